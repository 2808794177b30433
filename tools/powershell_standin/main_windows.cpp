// powershell.exe for development under Wine, whose own powershell.exe prints
// nothing. It answers the four commands the product sends, from Win32
// readings, and refuses anything else. Never shipped with the product.
//
// Environment:
//   VUKO_STANDIN_ADAPTER_FIXTURE  file whose bytes replace the adapter report
//   VUKO_STANDIN_AUDIT_FIXTURE    file whose bytes replace the audit report
//   VUKO_STANDIN_LOG              file that gets one JSON line of arguments per run

#include <string>
#include <vector>

#include "core/files.hpp"
#include "core/win32_windows.hpp"
#include "tools/powershell_standin/adapter_report_windows.hpp"
#include "tools/powershell_standin/audit_report_windows.hpp"
#include "tools/powershell_standin/command_text.hpp"
#include "tools/powershell_standin/console_windows.hpp"
#include "tools/powershell_standin/shortcut_windows.hpp"

namespace vuko::standin {

namespace {

constexpr int kFailure = 1;

int fail(const std::string& message) {
    writeStderr(message + "\r\n");
    return kFailure;
}

// The fixture's bytes when the variable names a file, the live report else.
template <class Live>
int printReport(const char* fixtureVariable, Live live) {
    const std::string fixture = environmentVariable(fixtureVariable);
    if (!fixture.empty()) {
        auto bytes = readFile(fixture);
        if (!bytes) return fail(std::string(fixtureVariable) + ": " + bytes.error().text);
        writeStdout(*bytes);
        return 0;
    }
    auto report = live();
    if (!report) return fail(report.error().text);
    writeStdout(asciiJson(*report) + "\r\n");
    return 0;
}

std::string firstWord(const std::string& command) {
    const size_t start = command.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    const size_t end = command.find_first_of(" \t\r\n;(", start);
    return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int run(const std::vector<std::string>& arguments) {
    if (const std::string log = environmentVariable("VUKO_STANDIN_LOG"); !log.empty()) {
        appendToFile(log, argumentLogLine(arguments));
    }
    auto command = commandOf(arguments);
    if (!command) return fail(command.error().text);

    switch (commandKind(*command)) {
        case CommandKind::AdapterReport:
            return printReport("VUKO_STANDIN_ADAPTER_FIXTURE", []() -> Result<std::string> {
                auto r = readAdapterReport();
                if (!r) return r.error();
                return adapterReportJson(*r);
            });
        case CommandKind::Audit:
            return printReport("VUKO_STANDIN_AUDIT_FIXTURE",
                               []() -> Result<std::string> { return auditReportJson(readAuditReport()); });
        case CommandKind::Shortcut: {
            auto request = parseShortcutCommand(*command);
            if (!request) return fail(request.error().text);
            if (Status s = createShortcut(*request); !s) return fail(s.error().text);
            return 0;
        }
        case CommandKind::CleanUp: {
            auto request = parseCleanUpCommand(*command);
            if (!request) return fail(request.error().text);
            runCleanUp(*request);
            return 0;
        }
        case CommandKind::Unknown:
            break;
    }
    const std::string word = firstWord(*command);
    return fail(word + " : The term '" + word +
                "' is not recognized as the name of a cmdlet, function, script file, or operable program. "
                "(This powershell.exe is a development stand-in that knows only the product's adapter report, "
                "audit, shortcut and clean-up commands.)");
}

}  // namespace

}  // namespace vuko::standin

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(vuko::fromWide(argv[i]));
    return vuko::standin::run(arguments);
}
