#!/usr/bin/env bash
# Creates the Wine prefix named by WINEPREFIX, with "Segoe UI" mapped to
# DejaVu Sans (development prefixes only), and checks that it is complete.
# Run it inside the display session that will use the prefix: a prefix made
# without a display cannot open windows later. wineboot now and then leaves
# a prefix without its system files; such a prefix is made again.
#
# When VUKO_WINE_TEMPLATE names a prefix made by `wine-prefix.sh --template
# DIR`, the new prefix is a copy of it: a copy takes a second or two, a
# wineboot half a minute. A prefix records no path of its own (drive c: is a
# relative link, and the wineserver is found by the folder's inode, so each
# copy has its own), so the copy works where it lies, on any display.
#
# `wine-prefix.sh --template DIR` makes DIR such a template, unless it is
# one already for this Wine and these fonts.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fonts="$here/wine-fonts.reg"
marker=.vuko-template

# What a template was made from; another Wine or font map makes it stale.
template_stamp() { printf '%s %s\n' "$(wine --version 2>/dev/null)" "$(md5sum <"$fonts" | cut -d' ' -f1)"; }

boot() {
  for attempt in 1 2 3; do
    wine wineboot -i >/dev/null 2>&1
    wine regedit /S "$(winepath -w "$fonts")" >/dev/null 2>&1
    wineserver -w
    if [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] &&
       wine cmd /c exit 0 >/dev/null 2>&1; then
      wineserver -w
      return 0
    fi
    echo "wine prefix incomplete (attempt $attempt), making it again" >&2
    wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
  done
  return 1
}

# A copy of the template whose program files (DLLs, EXEs, fonts: nearly
# all of its 700 MB, which nothing ever writes) are hard links to the
# template's, and whose every other file (the registry, win.ini, which Wine
# writes in place) is its own. Twenty tests copying 700 MB each filled the
# disk's write-back, and Wine processes stalled for tens of seconds behind
# it. Where links cannot be made (another file system), a whole copy.
copy_template() {
  # "$1/.": the template's files, also where $1 is a link to it.
  if ! { mkdir -p "$2" && cp -al "$1/." "$2/"; } 2>/dev/null; then
    rm -rf "$2"
    mkdir -p "$2" && cp -a "$1/." "$2/"
    return
  fi
  find "$2" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys' -o -iname '*.nls' \
    -o -iname '*.ttf' -o -iname '*.tlb' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.ax' \
    -o -iname '*.fon' -o -iname '*.ds' -o -iname '*.com' \) \
    -exec sh -c 'for f; do cp -p "$f" "$f.own" && mv -f "$f.own" "$f" || exit 1; done' _ {} +
}

if [ "${1:-}" = --template ]; then
  dir=${2:?template folder}
  [ "$(cat "$dir/$marker" 2>/dev/null)" = "$(template_stamp)" ] && exit 0
  # Made beside and renamed, so a copy never meets half a template.
  mkdir -p "$(dirname "$dir")"
  new=$(mktemp -d "$dir.new.XXXXXX")
  export WINEPREFIX="$new/prefix"
  boot || { rm -rf "$new"; exit 1; }
  wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1
  template_stamp >"$WINEPREFIX/$marker"
  rm -rf "$dir" && mv "$WINEPREFIX" "$dir" && rm -rf "$new"
  exit
fi

: "${WINEPREFIX:?}"
template=${VUKO_WINE_TEMPLATE:-}
if [ -n "$template" ] && [ ! -e "$WINEPREFIX" ] &&
   [ "$(cat "$template/$marker" 2>/dev/null)" = "$(template_stamp)" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  if copy_template "$template" "$WINEPREFIX" && rm -f "$WINEPREFIX/$marker" &&
     wine cmd /c exit 0 >/dev/null 2>&1; then
    exit 0
  fi
  echo "the copy of $template does not start; booting a prefix instead" >&2
  wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1
  rm -rf "$WINEPREFIX"
fi
boot
