// Writes the PowerShell texts the product sends, taken from the built code,
// for the engine tests: the two report scripts byte for byte, and
// install.json with the shortcut and clean-up commands for installations
// under folder names that PowerShell could misread (all below one root
// folder), with the paths each command must reach.
#include <cstdio>
#include <string>

#include "collect/scripts.hpp"
#include "core/files.hpp"
#include "core/json.hpp"
#include "install/install_plan.hpp"

namespace {

struct FolderCase {
    const char* name;
    const char* folder;  // holds the program files and data folders
};

// Each breaks a command that quotes a path carelessly: a quote ends the
// string, ` $ ; & ( [ mean something outside one.
constexpr FolderCase kFolders[] = {
    {"plain", "Program Files"},
    {"apostrophe", "O'Brien's Programs"},
    {"typographic_quotes", "\u2018K\u0131vr\u0131k\u2019 \u201At\u0131rnak\u201B Programlar"},
    {"backtick_dollar", "Back`tick `$x $env:TEMP $(Get-Date)"},
    {"semicolon", "a; Remove-Item -Recurse b; c"},
    {"ampersand_parenthesis_bracket", "Tom & Jerry (x86) [1] & calc"},
    {"quote_injection", "x'; New-Item kaza; '"},
    {"turkish", "\u00C7a\u011Fr\u0131 \u0130\u015Flem \u011E\u00DC\u015E\u0130\u00D6\u00C7 \u0131\u011F\u00FC\u015Fi\u00F6\u00E7"},
    {"everything", "\u2018a\u2019 `b $c; &d (e) \u0130\u0131 'f' g"},
};

// The uninstalling process the clean-up waits for, as the commands name it.
constexpr uint32_t kUninstallerProcessId = 4242;

bool write(const std::string& path, std::string_view bytes) {
    if (auto w = vuko::writeFile(path, bytes, vuko::kOwnerOnlyFile); !w) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), w.error().text.c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}

void field(vuko::json::Writer& w, std::string_view key, std::string_view value) {
    w.key(key);
    w.string(value);
}

std::string installCases(const std::string& root) {
    vuko::json::Writer w(true);
    w.beginObject();
    field(w, "root", root);
    field(w, "uninstallerProcessId", std::to_string(kUninstallerProcessId));
    w.key("cases");
    w.beginArray();
    for (const FolderCase& c : kFolders) {
        const std::string base = root + "/" + c.folder;
        const vuko::install::InstallPaths p = vuko::install::installPaths(base, base + "/ProgramData");
        w.beginObject();
        field(w, "name", c.name);
        field(w, "shortcutCommand", vuko::install::shortcutCommand(p));
        field(w, "cleanupCommand", vuko::install::cleanupCommand(p, kUninstallerProcessId));
        field(w, "shortcut", p.shortcut);
        field(w, "programFile", p.programFile);
        field(w, "folder", p.folder);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w.take();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: powershell_texts FOLDER INSTALL_ROOT\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (auto s = vuko::createFolders(folder, vuko::kOwnerOnlyFolder); !s) {
        std::fprintf(stderr, "%s\n", s.error().text.c_str());
        return 1;
    }
    const bool ok = write(vuko::joinPath(folder, "adapter.ps1"), vuko::adapterScript()) &&
                    write(vuko::joinPath(folder, "audit.ps1"), vuko::auditScript()) &&
                    write(vuko::joinPath(folder, "install.json"), installCases(argv[2]));
    return ok ? 0 : 1;
}
