#!/usr/bin/env bash
# Creates the Wine prefix named by WINEPREFIX, with "Segoe UI" mapped to
# DejaVu Sans (development prefixes only), and checks that it is complete.
# Run it inside the display session that will use the prefix: a prefix made
# without a display cannot open windows later. wineboot now and then leaves
# a prefix without its system files; such a prefix is made again.
set -uo pipefail
: "${WINEPREFIX:?}"
fonts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-fonts.reg"
for attempt in 1 2 3; do
  wine wineboot -i >/dev/null 2>&1
  wine regedit /S "$(winepath -w "$fonts")" >/dev/null 2>&1
  wineserver -w
  if [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] &&
     wine cmd /c exit 0 >/dev/null 2>&1; then
    wineserver -w
    exit 0
  fi
  echo "wine prefix incomplete (attempt $attempt), making it again" >&2
  wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1
  rm -rf "$WINEPREFIX"
done
exit 1
