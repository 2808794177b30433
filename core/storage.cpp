#include "core/storage.hpp"

namespace vuko {

namespace {

template <class T>
Status loadInto(std::string_view path, T& target) {
    Result<std::string> bytes = readFile(path);
    if (!bytes) return bytes.error();
    return json::decodeJson(*bytes, target);
}

std::string parentFolder(std::string_view path) {
    return pathText(fsPath(path).parent_path());
}

}  // namespace

Status loadJSON(std::string_view path, Config& target) { return loadInto(path, target); }
Status loadJSON(std::string_view path, std::vector<Snapshot>& target) {
    return loadInto(path, target);
}

Status replaceFile(std::string_view path, std::string_view bytes) {
    if (Status s = createFolders(parentFolder(path), kOwnerOnlyFolder); !s) return s;
    const std::string temp = std::string(path) + ".new";
    if (Status s = writeFile(temp, bytes, kOwnerOnlyFile); !s) return s;
    if (renameFile(temp, path)) return Status::success();
    (void)removeFile(path);
    return renameFile(temp, path);
}

}  // namespace vuko
