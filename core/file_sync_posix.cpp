#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/file_sync.hpp"
#include "core/files.hpp"

namespace vuko {

bool flushToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

Status renameThrough(std::string_view from, std::string_view to) {
    const std::string source(from), target(to);
    if (std::rename(source.c_str(), target.c_str()) != 0)
        return Error{"rename " + source + " " + target + ": " + std::strerror(errno)};
    // The rename is a change of the folder; it is durable once the folder is.
    const std::string folder = pathText(fsPath(target).parent_path());
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
    return Status::success();
}

}  // namespace vuko
