#!/usr/bin/env bash
# Turns the connection-quality watch off in the settings.json of the Wine
# prefix in WINEPREFIX, keeping its other keys, so that a program started
# for development, a test or a benchmark never probes an address beyond
# this machine. Only the test of that watch, in network namespaces of its
# own, writes it on.
set -euo pipefail
local_app=$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
data="$(winepath -u "$local_app" 2>/dev/null)/VukoVirivizude/DorvanetAnaliz"
mkdir -p "$data"
settings="$data/settings.json"
if [ ! -s "$settings" ]; then
  printf '{"qualityEnabled": false}' >"$settings"
  exit 0
fi
command -v python3 >/dev/null || { echo "quality-off.sh: python3 is needed to edit $settings" >&2; exit 1; }
python3 - "$settings" <<'PY'
import json, sys
path = sys.argv[1]
try:
    with open(path, encoding="utf-8-sig") as f:
        settings = json.load(f)
except (OSError, ValueError) as e:
    sys.exit(f"quality-off.sh: {path} is not readable JSON ({e}); left as it is")
if not isinstance(settings, dict):
    sys.exit(f"quality-off.sh: {path} holds no settings object; left as it is")
if settings.get("qualityEnabled") is not False:
    settings["qualityEnabled"] = False
    with open(path, "w", encoding="utf-8") as f:
        json.dump(settings, f, ensure_ascii=False, indent=2)
PY
