#!/bin/sh
# Draws the program icon — a bold turquoise V whose lower right ends in a
# feathered swoosh, on a transparent background — and writes the seven PNG
# images (16 to 256 px, 8-bit RGBA) and the icon group directory that
# vuko.rc puts into the program file. The outputs are committed; run this
# again after changing the drawing. Needs ImageMagick.
#
# The group directory is written here rather than by windres from an .ico:
# windres turns a planes value of 0 into 1, and the directory must say
# colour count 0, planes 0, bit count 32 for every image.
set -eu
cd "$(dirname "$0")/icon"

magick_convert() {
  if command -v magick >/dev/null 2>&1; then magick "$@"; else convert "$@"; fi
}

# The drawing on a 256-unit square, rendered at four times that and scaled
# down, so every size is the same picture.
colour='#1BDAE1'
v='M 14,20 L 76,20 L 124,146 L 172,20 L 234,20 L 154,204 L 94,204 Z'
swoosh='M 94,204 C 118,238 196,240 254,160 C 214,200 176,212 154,204 Z'
feather1='M 146,234 C 190,240 228,222 252,190 C 234,222 200,246 150,244 Z'
feather2='M 178,250 C 210,250 234,236 250,218 C 238,240 214,256 182,256 Z'

master=$(mktemp /tmp/vuko-icon.XXXXXX.png)
trap 'rm -f "$master"' EXIT
magick_convert -size 1024x1024 xc:none -fill "$colour" -stroke none \
  -draw "scale 4,4 path '$v'" \
  -draw "scale 4,4 path '$swoosh'" \
  -draw "scale 4,4 fill-opacity 0.6 path '$feather1'" \
  -draw "scale 4,4 fill-opacity 0.3 path '$feather2'" \
  "PNG32:$master"

sizes="16 24 32 48 64 128 256"
for s in $sizes; do
  magick_convert "$master" -filter Lanczos -resize "${s}x${s}" -strip \
    -define png:exclude-chunks=date,time "PNG32:vuko-$s.png"
done

# Little-endian integers as raw bytes.
byte() { printf "\\$(printf '%03o' $(($1 & 255)))"; }
le16() { byte "$1"; byte $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }

{
  le16 0; le16 1; le16 7            # reserved, type icon, count
  id=1
  for s in $sizes; do
    edge=$((s == 256 ? 0 : s))      # 256 is stored as 0
    byte $edge; byte $edge          # width, height
    byte 0; byte 0                  # colour count, reserved
    le16 0; le16 32                 # planes, bit count
    le32 "$(wc -c < "vuko-$s.png")" # bytes in the resource
    le16 $id                        # RT_ICON identifier
    id=$((id + 1))
  done
} > vuko-group.bin
