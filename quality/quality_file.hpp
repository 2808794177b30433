// internet-quality.json on disk, through the same safe path as the other
// stored files: `.new` recovery, aside copies of a file not read in full,
// the size cap, and saves that flush before they rename.
#pragma once

#include <string_view>

#include "core/result.hpp"
#include "quality/quality_store.hpp"

namespace vuko::quality {

// The store is changed only when something was taken from the file; the
// error tells what was not (then the file is copied aside before the next
// save writes over it).
Status loadQualityFile(std::string_view path, QualityStore& store);
Status saveQualityFile(std::string_view path, const QualityStore& store);

}  // namespace vuko::quality
