#!/usr/bin/env bash
# Turns the connection-quality probes off in the settings.json of the Wine
# prefix WINEPREFIX (made, or merged with the keys already there), so that
# a development run, a test, a benchmark or a screenshot never pings an
# address outside this machine. Run it inside the prefix's display session.
set -euo pipefail
: "${WINEPREFIX:?}"
local_app=$(wine cmd /c echo "%LOCALAPPDATA%" 2>/dev/null | tr -d '\r')
folder="$(winepath -u "$local_app" 2>/dev/null)/VukoVirivizude/DorvanetAnaliz"
[ "$folder" != /VukoVirivizude/DorvanetAnaliz ] || { echo "no LOCALAPPDATA in $WINEPREFIX" >&2; exit 1; }
mkdir -p "$folder"
python3 - "$folder/settings.json" <<'PY'
import json, sys
path = sys.argv[1]
try:
    with open(path, encoding="utf-8-sig") as f:
        settings = json.load(f)
except FileNotFoundError:
    settings = {}
if not isinstance(settings, dict):
    sys.exit("%s is not a settings object; the probes could not be turned off" % path)
settings["qualityEnabled"] = False
with open(path, "w", encoding="utf-8") as f:
    json.dump(settings, f, ensure_ascii=False, indent=2)
PY
