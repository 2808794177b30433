/*
 * Connects the JSON encoding of a QualityStore to the shared stored-file routines, which choose
 * between the file and its spare when loading and replace the file when saving.
 */
#include "quality/quality_file.hpp"

#include "core/storage.hpp"

namespace vuko::quality {

Status loadQualityFile(std::string_view path, QualityStore& store) {
    // Each copy is decoded into its own slot, so `store` stays untouched until loadStoredText
    // names the one to use.
    std::array<QualityStore, 2> copies;  // the file, its spare
    const StoredLoad load = loadStoredText(path, [&](std::string_view text, StoredCopy copy) -> StoredOutcome {
        QualityRead read = decodeQuality(text);
        if (!read.readable) return {StoredTaken::nothing, *read.problem};
        copies[size_t(copy)] = std::move(read.store);
        if (read.problem) return {StoredTaken::part, *read.problem};
        return {StoredTaken::whole, Status::success()};
    });
    if (load.use) store = std::move(copies[size_t(*load.use)]);
    return load.status;
}

Status saveQualityFile(std::string_view path, const QualityStore& store) {
    // Encoding comes first: if it fails, the file on disk is not touched.
    Result<std::string> bytes = encodeQuality(store);
    if (!bytes) return bytes.error();
    return replaceFile(path, *bytes);
}

}  // namespace vuko::quality
