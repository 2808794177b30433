/*
 * Computes the paths of an installation and the PowerShell commands, registry values and reg.exe
 * argument lists that register and remove it; it only builds text and runs none of it. The result
 * of installPaths feeds shortcutCommand, cleanupCommand and uninstallValues, so they agree on
 * where things are. Both command builders put their values into a pattern with fill, after
 * powerShellQuoted has made each path fit between single quotes.
 */
#include "install/install_plan.hpp"

#include "core/text.hpp"

namespace vuko::install {

namespace {

// Installations are Windows paths whatever machine computes them.
std::string join(std::string_view base, std::initializer_list<std::string_view> names) {
    // A separator is added only where one is missing: "D:\" and "D:" both give "D:\Apps" for the
    // name "Apps". An empty base gets no leading backslash.
    std::string out(base);
    for (std::string_view n : names) {
        if (!out.empty() && out.back() != '\\') out += '\\';
        out += n;
    }
    return out;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto value = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Each "%s" takes the next value in order. Inserted values are not scanned again, so a
        // path that itself holds "%s" stays whole; once the values run out, a further "%s" is
        // copied as it stands.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            value != values.end()) {
            out += *value++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

InstallPaths installPaths(std::string_view programFiles, std::string_view programData) {
    InstallPaths p;
    const std::string_view root = programFiles.empty() ? "C:\\Program Files" : programFiles;
    p.folder = join(root, {"Vuko Ruzedivoru", "Ag ve Rurozi Zirazu"});
    p.programFile = join(p.folder, {"Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe"});
    p.startMenuFolder =
        join(programData, {"Microsoft", "Windows", "Start Menu", "Programs", "Vuko Ruzedivoru"});
    p.shortcut = join(p.startMenuFolder, {"Vuko Ruzedivoru Ağ ve Rurozi Zirazu.lnk"});
    p.oldShortcut = join(p.startMenuFolder, {"Rurozi ve Ag Analizi.lnk"});
    return p;
}

std::string powerShellQuoted(std::string_view text) {
    // PowerShell also ends a single-quoted string at the typographic single
    // quotes U+2018 to U+201B; each quote is escaped by doubling it.
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const DecodedRune d = decodeRune(text, i);
        // The source bytes are copied rather than the rune encoded again, so "it's" becomes
        // "it''s" and a typographic quote is doubled as itself.
        const std::string_view piece = text.substr(i, d.size);
        out += piece;
        if (d.rune == '\'' || (d.valid && d.rune >= 0x2018 && d.rune <= 0x201B)) out += piece;
        i += d.size;
    }
    return out;
}

std::string shortcutCommand(const InstallPaths& p) {
    // The values must keep the order of the placeholders: link, target, working folder, icon file.
    // The quoted strings are temporaries, which live until fill has returned a string of its own.
    return fill(
        "$ErrorActionPreference='Stop'; $w=New-Object -ComObject WScript.Shell; "
        "$l=$w.CreateShortcut('%s'); $l.TargetPath='%s'; $l.WorkingDirectory='%s'; "
        "$l.IconLocation='%s,0'; $l.Save()",
        {powerShellQuoted(p.shortcut), powerShellQuoted(p.programFile), powerShellQuoted(p.folder),
         powerShellQuoted(p.programFile)});
}

std::string cleanupCommand(const InstallPaths& p, uint32_t uninstallerProcessId) {
    // The process number is plain digits and needs no quotes. The loop makes at most 20 tries with
    // half a second after each failed one, about ten seconds in all, and stops as soon as the file
    // is gone.
    return fill(
        "Wait-Process -Id %s -Timeout 86400 -ErrorAction SilentlyContinue; "
        "foreach ($try in 1..20) { Remove-Item -LiteralPath '%s' -Force -ErrorAction SilentlyContinue; "
        "if (-not (Test-Path -LiteralPath '%s')) { break }; Start-Sleep -Milliseconds 500 }; "
        "Remove-Item -LiteralPath '%s' -Force -ErrorAction SilentlyContinue",
        {std::to_string(uninstallerProcessId), powerShellQuoted(p.programFile), powerShellQuoted(p.programFile),
         powerShellQuoted(p.folder)});
}

std::vector<std::pair<std::string, std::string>> uninstallValues(const InstallPaths& p) {
    // The program path is quoted in UninstallString because it holds spaces; without the quotes it
    // could be split at the first one.
    return {
        {"DisplayName", "Vuko Ruzedivoru Ağ ve Rurozi Zirazu"},
        {"DisplayVersion", std::string(kVersion)},
        {"Publisher", "Vuko Ruzedivoru"},
        {"DisplayIcon", p.programFile + ",0"},
        {"InstallLocation", p.folder},
        {"UninstallString", "\"" + p.programFile + "\" --uninstall"},
    };
}

std::vector<std::string> regAddString(std::string_view key, std::string_view name,
                                      std::string_view data) {
    // "/f" overwrites an existing value without asking; reg.exe would otherwise wait for an
    // answer.
    return {"ADD", std::string(key), "/v", std::string(name), "/t", "REG_SZ",
            "/d", std::string(data), "/f"};
}

std::vector<std::string> regDeleteValue(std::string_view key, std::string_view name) {
    return {"DELETE", std::string(key), "/v", std::string(name), "/f"};
}

std::vector<std::string> regDeleteKey(std::string_view key) {
    // Without "/v" the whole key goes, with its values and subkeys.
    return {"DELETE", std::string(key), "/f"};
}

std::string autostartData(std::string_view programFile) {
    std::string data = "\"";
    data += programFile;
    data += "\" --background --portable";
    return data;
}

}  // namespace vuko::install
