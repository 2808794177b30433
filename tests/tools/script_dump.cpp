// Writes the product's two PowerShell scripts into a folder, byte for byte,
// so that the PowerShell grammar checker can read them.
#include <cstdio>
#include <filesystem>

#include "collect/scripts.hpp"
#include "core/files.hpp"

// Exit code 2 means a wrong argument count, 1 a folder or file that could not be made, and 0 that
// both scripts are written. The first failed write ends the run, so the adapter script may already
// be there when the audit script fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: script_dump FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    struct Script {
        const char* file;
        const std::string& text;
    } scripts[] = {{"adapter_report.ps1", vuko::adapterScript()}, {"audit.ps1", vuko::auditScript()}};
    // The folder has to exist before the loop writes into it.
    if (auto s = vuko::createFolders(folder, std::filesystem::perms::owner_all); !s) {
        std::fprintf(stderr, "%s\n", s.error().text.c_str());
        return 1;
    }
    for (const Script& s : scripts) {
        const std::string path = vuko::joinPath(folder, s.file);
        if (auto w = vuko::writeFile(path, s.text, mode); !w) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), w.error().text.c_str());
            return 1;
        }
        // The size counts bytes, not characters, so it can be compared with the file's size.
        std::printf("%s (%zu bytes)\n", path.c_str(), s.text.size());
    }
    return 0;
}
