#!/usr/bin/env bash
# Install and uninstall with ProgramFiles and ProgramData in folders whose
# names hold a single quote and a blank.
source "$(dirname "$0")/lib.sh"
prepare_prefix

drive_c="$WINEPREFIX/drive_c"
program_files="$drive_c/Bob's Files"
program_data="$drive_c/Bob's Data"
installed="$program_files/Vuko Ruzedivoru/Ag ve Rurozi Zirazu/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe"
shortcut="$program_data/Microsoft/Windows/Start Menu/Programs/Vuko Ruzedivoru/Vuko Ruzedivoru Ağ ve Rurozi Zirazu.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VukoVirivizudeAgRuroziZirazu'
mkdir -p "$program_data"

# Wine sets ProgramFiles and ProgramData for every process from the
# registry, so the folders are moved there.
wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir /d "C:\Bob's Files" /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramW6432Dir /d "C:\Bob's Files" /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\ProfileList' /v ProgramData /d "C:\Bob's Data" /f >/dev/null 2>&1
wineserver -w
[ "$(wine cmd /c echo %ProgramFiles% 2>/dev/null | tr -d '\r')" = "C:\Bob's Files" ] || fail "ProgramFiles not moved"

# Runs the program and answers its message box.
run_answering() {  # run_answering EXE SWITCH TITLE: the box's text in $BOX_TEXT, exit code in $RUN_EXIT
  wine "$1" "$2" >/dev/null 2>&1 &
  local pid=$!
  BOX_TEXT=$(drv dialog "$3" 60) || fail "no \"$3\" message box"
  set +e; wait "$pid"; RUN_EXIT=$?; set -e
}

run_answering "$VUKO_EXE" --install "Kurulum tamamlandı"
[ "$RUN_EXIT" -eq 0 ] || fail "--install exited $RUN_EXIT"
cmp -s "$VUKO_EXE" "$installed" || fail "the installed file is missing or differs"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
# Exported as a .reg file (UTF-16), which keeps every character exactly.
wine reg export "$key" "$(winepath -w "$E2E_DIR/entry.reg")" /y >"$E2E_DIR/reg.log" 2>&1 ||
  fail "no uninstall entry (reg export: $(tr -d '\r' <"$E2E_DIR/reg.log"))"
entry=$(iconv -f UTF-16LE -t UTF-8 "$E2E_DIR/entry.reg" | tr -d '\r')
installed_win="C:\\Bob's Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu\\Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe"
expect_value() {
  local escaped
  escaped=$(sed -e 's/\\/\\\\/g' -e 's/"/\\"/g' <<<"$2")
  grep -qxF "\"$1\"=\"$escaped\"" <<<"$entry" || fail "uninstall value $1 is not \"$2\": $entry"
}
expect_value DisplayName "Vuko Ruzedivoru Ağ ve Rurozi Zirazu"
expect_value DisplayVersion "3.3.0"
expect_value Publisher "Vuko Ruzedivoru"
expect_value DisplayIcon "$installed_win,0"
expect_value InstallLocation "C:\\Bob's Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu"
expect_value UninstallString "\"$installed_win\" --uninstall"
pass "installed: file, six uninstall values and shortcut"

run_answering "$installed" --install "Kurulum hatası"
[ "$RUN_EXIT" -eq 1 ] || fail "installing from the installed path exited $RUN_EXIT"
[ "$BOX_TEXT" = "Çalışan kurulu EXE üzerine yazılamaz. Güncelleme için yeni EXE'yi farklı klasörden açın ve eski sürümü tepsi simgesinin “Programdan çık” komutuyla kapatın" ] ||
  fail "unexpected refusal: $BOX_TEXT"
pass "installing from the installed path is refused"

run_answering "$VUKO_EXE" --uninstall-elevated "Kaldırma tamamlandı"
[ "$RUN_EXIT" -eq 0 ] || fail "--uninstall-elevated exited $RUN_EXIT"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry is still there"; fi
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
wait_for 10 bash -c "[ ! -e \"\$0\" ] && [ ! -e \"\$(dirname \"\$0\")\" ]" "$installed" ||
  fail "the installed file or its folder is still there"
pass "uninstalled: entry, shortcut, file and folder gone"
