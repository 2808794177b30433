/*
 * Wraps std::filesystem and C stdio so that callers pass UTF-8 paths and get file errors as values
 * that name the operation, the path and the reason. Reading and writing open through openFile, and
 * the File it returns closes the stream on every early return. The folder, rename and remove
 * helpers convert with fsPath and use the error_code overloads, which report file-system errors
 * without throwing.
 */
#include "core/files.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "core/file_sync.hpp"
#include "core/text.hpp"

namespace vuko {

namespace fs = std::filesystem;

fs::path fsPath(std::string_view utf8) {
    // A char8_t string makes the path constructor take the bytes as UTF-8 whatever the system's
    // code page.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string pathText(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

std::string joinPath(std::string_view base, std::string_view name) {
#ifdef _WIN32
    constexpr char sep = '\\';
#else
    constexpr char sep = '/';
#endif
    std::string out(base);
    // An empty base gives the name alone, and a base that already ends in a separator gets no
    // second one. On Windows a trailing slash counts too.
    if (!out.empty() && out.back() != sep && out.back() != '/') out += sep;
    out += name;
    return out;
}

namespace {

Error fileError(const char* op, std::string_view path, const std::error_code& ec) {
    return Error{std::string(op) + " " + std::string(path) + ": " + ec.message()};
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(std::string_view path, const char* mode) {
#ifdef _WIN32
    const std::u16string wpath = toUtf16(path);
    const std::u16string wmode = toUtf16(mode);
    return File(_wfopen(reinterpret_cast<const wchar_t*>(wpath.c_str()),
                        reinterpret_cast<const wchar_t*>(wmode.c_str())));
#else
    return File(std::fopen(std::string(path).c_str(), mode));
#endif
}

// errno holds only until another call changes it, so this is called directly after the failure.
std::error_code lastError() { return std::error_code(errno, std::generic_category()); }

}  // namespace

Result<std::string> readFile(std::string_view path, size_t maxBytes) {
    File f = openFile(path, "rb");
    if (!f) return fileError("open", path, lastError());
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
        // Written as a subtraction because n + data.size() could overflow, while data.size() never
        // passes maxBytes. With a limit of 100000 and 65536 bytes held, a block above 34464 is
        // refused.
        if (n > maxBytes - data.size())
            return Error{"read " + std::string(path) + ": dosya çok büyük"};
        data.append(buf, n);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(f.get())) return fileError("read", path, lastError());
    return data;
}

Status writeFile(std::string_view path, std::string_view bytes, fs::perms mode,
                 Durability durability) {
    // Opening truncates, so a failure further down leaves the file empty or incomplete.
    File f = openFile(path, "wb");
    if (!f) return fileError("open", path, lastError());
#ifndef _WIN32
    std::error_code ignored;
    // The mode is set before the content is written; a failure to set it does not stop the write.
    fs::permissions(fsPath(path), mode, ignored);
#else
    (void)mode;
#endif
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return fileError("write", path, lastError());
    if (durability == Durability::Flushed && !flushToDisk(f.get()))
        return fileError("flush", path, lastError());
    // release gives up ownership so that FileCloser does not close the stream again. The result
    // counts, because buffered bytes may reach the file only here.
    if (std::fclose(f.release()) != 0) return fileError("close", path, lastError());
    return Status::success();
}

Status createFolders(std::string_view path, fs::perms mode) {
    std::error_code ec;
    const fs::path p = fsPath(path);
    if (fs::is_directory(p, ec)) return Status::success();
    fs::create_directories(p, ec);
    if (ec) return fileError("mkdir", path, ec);
#ifndef _WIN32
    // Only the last folder gets the mode, not the parents made on the way; a folder that already
    // existed returned above unchanged.
    fs::permissions(p, mode, ec);
#else
    (void)mode;
#endif
    return Status::success();
}

Status renameFile(std::string_view from, std::string_view to) {
    std::error_code ec;
    fs::rename(fsPath(from), fsPath(to), ec);
    if (ec) return Error{"rename " + std::string(from) + " " + std::string(to) + ": " + ec.message()};
    return Status::success();
}

Status removeFile(std::string_view path) {
    std::error_code ec;
    // remove answers false without an error when nothing was there; callers get that as a failure.
    if (!fs::remove(fsPath(path), ec) && !ec)
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (ec) return fileError("remove", path, ec);
    return Status::success();
}

bool pathExists(std::string_view path) {
    std::error_code ec;
    return fs::exists(fsPath(path), ec);
}

std::string environmentVariable(const char* name) {
#ifdef _WIN32
    const std::u16string wname = toUtf16(name);
    const wchar_t* v = _wgetenv(reinterpret_cast<const wchar_t*>(wname.c_str()));
    if (!v) return {};
    return fromUtf16(reinterpret_cast<const char16_t*>(v));
#else
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
#endif
}

}  // namespace vuko
