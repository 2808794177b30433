// Stored files that could not be read in full are copied aside once, as
// <name>.bad-YYYYMMDD-HHMMSS beside them, before anything writes over them,
// so that the user's data can still be recovered by hand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "core/zoned_time.hpp"

namespace vuko {

// Copies of one file kept at most: the oldest, made when the file first
// went wrong, and the newest others.
constexpr size_t kAsideCopiesKept = 5;

// The mark belongs to the file on disk, not to one App, so it is kept per
// path for the whole process.
void markForAside(std::string_view path);
bool markedForAside(std::string_view path);

// <path>.bad-YYYYMMDD-HHMMSS in the time's own offset.
std::string asideName(std::string_view path, const ZonedTime& at);

// When path is marked, copies it to its aside name (a number is added when
// that name is taken), clears the mark and removes the copies past
// kAsideCopiesKept. On an error the partial copy is removed, the mark
// stays and the caller must not write over the file.
Status setAsideIfMarked(std::string_view path, const ZonedTime& at);

// The aside copies of path beside it, oldest first (by the time and
// number in their names).
std::vector<std::string> asideCopiesOf(std::string_view path);

}  // namespace vuko
