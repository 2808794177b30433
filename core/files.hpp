// File-system helpers with UTF-8 paths and error texts ready to show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace vuko {

// UTF-8 text to a path and back; on Windows a plain std::string would be
// read in the ANSI code page.
std::filesystem::path fsPath(std::string_view utf8);
std::string pathText(const std::filesystem::path& p);
// Joins with the platform's separator.
std::string joinPath(std::string_view base, std::string_view name);

// A file longer than maxBytes is not read; the error says it is too large.
Result<std::string> readFile(std::string_view path, size_t maxBytes = SIZE_MAX);

enum class Durability { Cached, Flushed };
// Creates or truncates; mode applies where the platform has modes. Flushed
// returns only once the bytes are on the disk.
Status writeFile(std::string_view path, std::string_view bytes, std::filesystem::perms mode,
                 Durability durability = Durability::Cached);
// Creates the folder and its missing parents.
Status createFolders(std::string_view path, std::filesystem::perms mode);
Status renameFile(std::string_view from, std::string_view to);
Status removeFile(std::string_view path);
bool pathExists(std::string_view path);

// The environment variable's value in UTF-8, empty when unset.
std::string environmentVariable(const char* name);

constexpr auto kOwnerOnlyFolder = std::filesystem::perms::owner_all;  // 0700
constexpr auto kOwnerOnlyFile =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;  // 0600

}  // namespace vuko
