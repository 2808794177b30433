#!/usr/bin/env bash
# The zip packer gives the same bytes whatever the files' times, permissions
# and the umask, dated SOURCE_DATE_EPOCH; the guide converter puts the images
# inside the page and refuses a broken heading link or a missing image.
set -euo pipefail
scripts="$(cd "$(dirname "$0")/../../scripts" && pwd)"
py=/usr/bin/python3
work=$(mktemp -d /tmp/vuko-release-tools.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Two stagings of the same files, made differently.
stage() {  # stage DIR MTIME UMASK
  (umask "$3"; mkdir -p "$1/pkg"
   printf 'MZ program' > "$1/pkg/b.exe"
   printf '<p>kılavuz</p>' > "$1/pkg/a.html"
   printf 'sums\n' > "$1/pkg/SHA256SUMS"
   touch -d "$2" "$1/pkg"/*)
}
stage "$work/one" "2001-02-03 04:05:06" 022
stage "$work/two" "2030-12-31 23:59:59" 077
chmod 700 "$work/two/pkg/a.html"
SOURCE_DATE_EPOCH=1700000000 "$py" "$scripts/release_zip.py" "$work/one.zip" "$work/one" pkg
SOURCE_DATE_EPOCH=1700000000 "$py" "$scripts/release_zip.py" "$work/two.zip" "$work/two" pkg
cmp "$work/one.zip" "$work/two.zip" || fail "the same files gave different zips"
SOURCE_DATE_EPOCH=1700000002 "$py" "$scripts/release_zip.py" "$work/later.zip" "$work/one" pkg
! cmp -s "$work/one.zip" "$work/later.zip" || fail "the entry times do not follow SOURCE_DATE_EPOCH"

"$py" - "$work/one.zip" <<'PY' || fail "zip entries"
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
names = [i.filename for i in z.infolist()]
assert names == ["pkg/", "pkg/SHA256SUMS", "pkg/a.html", "pkg/b.exe"], names
for i in z.infolist():
    assert i.date_time == (2023, 11, 14, 22, 13, 20), (i.filename, i.date_time)
    assert i.extra == b"", i.filename
modes = {i.filename: i.external_attr >> 16 for i in z.infolist()}
assert modes["pkg/a.html"] == 0o100644 and modes["pkg/b.exe"] == 0o100755, modes
assert z.read("pkg/a.html").decode() == "<p>kılavuz</p>"
PY

# The guide: images inside, Turkish headings reachable by their links.
mkdir -p "$work/doc/images"
printf '\x89PNG\r\n\x1a\nfake' > "$work/doc/images/s.png"
cat > "$work/doc/g.md" <<'MD'
# Kılavuz

Bkz. [Ağ testleri ve sonuçları](#ag-testleri-ve-sonuclari).

## Ağ testleri ve sonuçları

![Ekran](images/s.png)
MD
"$py" "$scripts/guide_html.py" "$work/doc/g.md" "$work/g.html" 9.8.7
grep -q 'id="ag-testleri-ve-sonuclari"' "$work/g.html" || fail "no Turkish heading id"
grep -q 'src="data:image/png;base64,iVBORw0KGgpmYWtl"' "$work/g.html" || fail "the image is not inside the page"
grep -q '<html lang="tr">' "$work/g.html" && grep -q '<meta charset="utf-8">' "$work/g.html" || fail "page head"
grep -q '9.8.7' "$work/g.html" || fail "no version in the page"

sed 's/#ag-testleri-ve-sonuclari/#ag-testleri/' "$work/doc/g.md" > "$work/doc/broken.md"
! "$py" "$scripts/guide_html.py" "$work/doc/broken.md" "$work/b.html" 1 2>/dev/null || fail "a broken link was accepted"
sed 's/s.png/missing.png/' "$work/doc/g.md" > "$work/doc/noimage.md"
! "$py" "$scripts/guide_html.py" "$work/doc/noimage.md" "$work/n.html" 1 2>/dev/null || fail "a missing image was accepted"

# The guide itself: every heading link has its heading, every image is
# there, and none is wider than the page shows images, so none is scaled
# down and its text stays as large as on the screen.
docs="$scripts/../docs"
"$py" "$scripts/guide_html.py" "$docs/KULLANIM.md" "$work/guide.html" 0 || fail "docs/KULLANIM.md does not convert"
"$py" - "$scripts/guide_html.py" "$docs" <<'PY' || fail "guide images"
import os, re, struct, sys
style = open(sys.argv[1], encoding="utf-8").read()
page = int(re.search(r"body\{[^}]*max-width:(\d+)px", style).group(1))
guide = open(os.path.join(sys.argv[2], "KULLANIM.md"), encoding="utf-8").read()
images = re.findall(r"!\[[^\]]*\]\(([^)]+)\)", guide)
assert images, "no images in the guide"
for name in images:
    with open(os.path.join(sys.argv[2], name), "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", name
    width = struct.unpack(">I", head[16:20])[0]
    assert width <= page, f"{name} is {width} pixels wide, the page shows {page}"
PY
echo "ok: zip packer, guide converter and the guide"
