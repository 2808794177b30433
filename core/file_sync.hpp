// The platform's half of a save that survives a power cut: the written data
// is flushed to the disk before the rename, and the rename itself is
// written through. file_sync_windows.cpp and file_sync_posix.cpp.
#pragma once

#include <cstdio>
#include <string_view>

#include "core/result.hpp"

namespace vuko {

// fflush, then FlushFileBuffers or fsync; false when any step failed.
bool flushToDisk(std::FILE* file);

// Renames over an existing file and returns once the change is on disk
// (MoveFileExW with MOVEFILE_WRITE_THROUGH; rename and fsync of the folder).
Status renameThrough(std::string_view from, std::string_view to);

}  // namespace vuko
