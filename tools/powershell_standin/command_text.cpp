/*
 * Turns the arguments of one run into a request the rest of the program can act on. The text found
 * by commandOf goes to commandKind, and for shortcut and clean-up commands the same text then goes
 * to the matching parser. Both parsers cut it up with quotedLiterals and recognise each path by
 * the unquoted text in front of it, not by its position. The functions share no state, and
 * unusable input comes back as an Error with a message.
 */
#include "tools/powershell_standin/command_text.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>

#include "core/json.hpp"
#include "core/text.hpp"

namespace vuko::standin {

namespace {

// The length test has to come first: std::equal is given no end for b and would read past a
// shorter one.
bool equalsAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Without the cast a negative char would be undefined behaviour in std::tolower.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Opening and closing marks need not match, so a string opened with ' may be closed by U+2019.
bool isQuote(char32_t r) {
    return r == '\'' || (r >= 0x2018 && r <= 0x201B);
}

// The text of the literal that directly follows anchor (outside any literal),
// ignoring white space between them.
Result<std::string> literalAfter(const std::vector<QuotedLiteral>& literals, std::string_view anchor) {
    for (const QuotedLiteral& l : literals) {
        // Holds only the text since the previous literal, so an anchor that occurs inside a quoted
        // path cannot match. Blanks are allowed after the anchor but not within it, and the case
        // must agree.
        std::string_view before = l.before;
        while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) before.remove_suffix(1);
        if (endsWith(before, anchor)) return l.text;
    }
    return Error{"the command has no quoted text after " + std::string(anchor)};
}

}  // namespace

Result<std::string> commandOf(const std::vector<std::string>& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (equalsAscii(a, "-NoProfile") || equalsAscii(a, "-NonInteractive")) continue;
        if (equalsAscii(a, "-WindowStyle")) {
            // The increment steps onto the style, and the loop's own increment then steps past it.
            // The style itself is not checked.
            if (++i == arguments.size()) return Error{"Missing an argument for parameter 'WindowStyle'."};
            continue;
        }
        if (equalsAscii(a, "-Command")) {
            if (i + 1 == arguments.size()) return Error{"Missing an argument for parameter 'Command'."};
            std::string command;
            // Everything after -Command belongs to the command, even words that look like
            // switches: "-Command", "a", "-NoProfile" gives "a -NoProfile".
            for (size_t j = i + 1; j < arguments.size(); ++j) {
                if (j > i + 1) command += ' ';
                command += arguments[j];
            }
            return command;
        }
        return Error{"The parameter '" + a + "' is not known to this PowerShell stand-in."};
    }
    return Error{"No -Command was given; this PowerShell stand-in has no interactive mode."};
}

CommandKind commandKind(std::string_view command) {
    // The first hit decides, so the order matters. The search is case-sensitive and also sees text
    // inside quotes.
    if (contains(command, "Get-NetAdapterStatistics")) return CommandKind::AdapterReport;
    if (contains(command, "Win32_OperatingSystem")) return CommandKind::Audit;
    if (contains(command, "CreateShortcut")) return CommandKind::Shortcut;
    if (contains(command, "Wait-Process -Id ") && contains(command, "Remove-Item")) return CommandKind::CleanUp;
    return CommandKind::Unknown;
}

// Alternates between collecting unquoted text and reading one literal. For a 'x''y' b the result
// is a single literal with "a " before it and the text x'y; unquoted text after the last literal
// is dropped.
Result<std::vector<QuotedLiteral>> quotedLiterals(std::string_view command) {
    std::vector<QuotedLiteral> out;
    std::string before;
    size_t i = 0;
    while (i < command.size()) {
        DecodedRune r = decodeRune(command, i);
        if (!isQuote(r.rune)) {
            before.append(command.substr(i, r.size));
            i += r.size;
            continue;
        }
        i += r.size;
        QuotedLiteral literal{std::move(before), {}};
        // A moved-from string has no guaranteed content, so it is emptied before it collects the
        // next stretch.
        before.clear();
        bool closed = false;
        while (i < command.size()) {
            r = decodeRune(command, i);
            if (isQuote(r.rune)) {
                i += r.size;
                // A quote ends the literal only if no other quote follows. The two may differ in
                // form, and the second one is kept.
                const bool doubled = i < command.size() && isQuote(decodeRune(command, i).rune);
                if (!doubled) {
                    closed = true;
                    break;
                }
                // Two quotes in a row: the second one is the character.
                r = decodeRune(command, i);
            }
            literal.text.append(command.substr(i, r.size));
            i += r.size;
        }
        if (!closed) return Error{"The string is missing the terminator: '."};
        out.push_back(std::move(literal));
    }
    return out;
}

Result<ShortcutRequest> parseShortcutCommand(std::string_view command) {
    auto literals = quotedLiterals(command);
    if (!literals) return literals.error();
    auto link = literalAfter(*literals, "CreateShortcut(");
    auto target = literalAfter(*literals, ".TargetPath=");
    auto folder = literalAfter(*literals, ".WorkingDirectory=");
    auto icon = literalAfter(*literals, ".IconLocation=");
    // The first part missing in this order supplies the error message.
    for (const auto* part : {&link, &target, &folder, &icon}) {
        if (!*part) return part->error();
    }
    ShortcutRequest request{*link, *target, *folder, *icon, 0};
    // "path,index": the index is the digits after the last comma.
    const size_t comma = request.iconPath.rfind(',');
    // "C:\a.exe,3" becomes the path "C:\a.exe" and index 3. A comma at the very end is ruled out
    // here, because the empty digits would pass all_of and make std::stoi throw.
    if (comma != std::string::npos && comma + 1 < request.iconPath.size()) {
        const std::string digits = request.iconPath.substr(comma + 1);
        // At most five digits keep std::stoi within int. Anything else after the comma stays part
        // of the path, with index 0.
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            digits.size() < 6) {
            request.iconIndex = std::stoi(digits);
            request.iconPath.resize(comma);
        }
    }
    return request;
}

Result<CleanUpRequest> parseCleanUpCommand(std::string_view command) {
    auto literals = quotedLiterals(command);
    if (!literals) return literals.error();
    std::vector<std::string> paths;
    for (const QuotedLiteral& l : *literals) {
        std::string_view before = l.before;
        while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
        // For a file named twice and then a folder this collects {file, file, folder}. The check
        // below wants all but the last to be equal, which is why front() is the file and back()
        // the folder.
        if (endsWith(before, "-LiteralPath")) paths.push_back(l.text);
    }
    // The file, named again where it is looked for, then the folder.
    if (paths.size() < 2 || !std::all_of(paths.begin(), paths.end() - 1, [&](const std::string& p) { return p == paths[0]; }))
        return Error{"the clean-up command must name one file and then one folder with -LiteralPath"};
    constexpr std::string_view kWait = "Wait-Process -Id ";
    const size_t at = command.find(kWait);
    uint32_t pid = 0;
    const char* digits = at == std::string_view::npos ? nullptr : command.data() + at + kWait.size();
    // from_chars stops at the first character that is not a digit, such as the semicolon, and
    // fails if there is no digit or the number exceeds 32 bits.
    if (!digits || std::from_chars(digits, command.data() + command.size(), pid).ec != std::errc())
        return Error{"the clean-up command must name the process it waits for with Wait-Process -Id"};
    return CleanUpRequest{pid, paths.front(), paths.back()};
}

std::string argumentLogLine(const std::vector<std::string>& arguments) {
    std::string line = "[";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ',';
        json::appendQuoted(line, arguments[i]);
    }
    line += "]\n";
    return line;
}

}  // namespace vuko::standin
