/*
 * Win32 versions of the disk flush and the replacing rename, which report failure by their return
 * value.
 */
#include <io.h>

#include "core/file_sync.hpp"
#include "core/win32_windows.hpp"

namespace vuko {

bool flushToDisk(std::FILE* file) {
    // The C library's buffer is emptied first, because FlushFileBuffers acts only on data already
    // handed to Windows.
    if (std::fflush(file) != 0) return false;
    const intptr_t handle = _get_osfhandle(_fileno(file));
    return handle != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(handle));
}

Status renameThrough(std::string_view from, std::string_view to) {
    const U16 source = u16(from), target = u16(to);
    if (!source || !target) return Error{"rename: invalid path"};
    if (MoveFileExW(source.get(), target.get(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Status::success();
    return Error{"rename " + std::string(from) + " " + std::string(to) + ": " +
                 win32ErrorText(GetLastError())};
}

}  // namespace vuko
