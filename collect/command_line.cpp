#include "collect/command_line.hpp"

#include "core/text.hpp"

namespace vuko {

std::string quoteWindowsArgument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
        return std::string(argument);

    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Each backslash before a quote is doubled, and the quote escaped.
            out.append(backslashes * 2 + 1, '\\');
        } else {
            out.append(backslashes, '\\');
        }
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes precede the closing quote, so they are doubled.
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

std::string windowsCommandLine(std::string_view program, const std::vector<std::string>& arguments) {
    std::string line = quoteWindowsArgument(program);
    for (const std::string& a : arguments) {
        line += ' ';
        line += quoteWindowsArgument(a);
    }
    return line;
}

std::string exitStatusText(unsigned long exitCode) {
    return "exit status " + std::to_string(exitCode);
}

Error runFailure(std::string_view program, std::string_view failure, std::string_view output,
                 ErrorKind kind) {
    std::string printed = cutWithEllipsis(output, kFailureOutputLimit);
    std::string text(program);
    text += ": ";
    text += failure;
    text += ": ";
    text += printed;
    return Error{std::move(text), kind, std::move(printed)};
}

std::string notFoundText(std::string_view program) {
    std::string text = "exec: \"";
    text += program;
    text += "\": executable file not found in %PATH%";
    return text;
}

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// C:\folder or \\server\share; a bare "folder" or "C:folder" depends on the
// current folder and is never searched.
bool isAbsoluteWindowsPath(std::string_view p) {
    if (p.size() >= 3 && p[1] == ':' && isSeparator(p[2]) &&
        ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')))
        return true;
    return p.size() >= 3 && isSeparator(p[0]) && isSeparator(p[1]) && !isSeparator(p[2]);
}

std::string joinFolder(std::string_view folder, std::string_view name) {
    std::string full(folder);
    if (!isSeparator(full.back())) full += '\\';
    full += name;
    return full;
}

}  // namespace

std::string findOnSearchPath(std::string_view program, std::string_view pathValue,
                             const FileExists& exists) {
    if (program.empty()) return {};
    if (program.find_first_of("\\/:") != std::string_view::npos) {
        // A name with a folder part is never searched for; only a full path
        // is accepted as it stands.
        if (isAbsoluteWindowsPath(program) && exists(std::string(program)))
            return std::string(program);
        return {};
    }
    // Split at ";" outside quotes; the quotes themselves are dropped.
    std::vector<std::string> folders(1);
    bool quoted = false;
    for (char c : pathValue) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            folders.emplace_back();
        else
            folders.back() += c;
    }
    for (const std::string& folder : folders) {
        if (!isAbsoluteWindowsPath(folder)) continue;
        std::string candidate = joinFolder(folder, program);
        if (exists(candidate)) return candidate;
    }
    return {};
}

}  // namespace vuko
