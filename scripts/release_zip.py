#!/usr/bin/env python3
"""Packs one folder into a zip that is the same, byte for byte, wherever and
whenever it is made: entries sorted by name, every entry dated
SOURCE_DATE_EPOCH (UTC), fixed permissions, no extra fields.

Usage: release_zip.py ZIP PARENT NAME  (packs PARENT/NAME as NAME/...)
"""
import os
import sys
import time
import zipfile


def entry(name, epoch, mode):
    info = zipfile.ZipInfo(name, date_time=time.gmtime(max(epoch, 315532800))[:6])
    info.create_system = 3  # Unix, so the permission bits below are read
    info.external_attr = mode << 16
    return info


def main():
    target, parent, top = sys.argv[1:4]
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    root = os.path.join(parent, top)
    files = []
    for folder, dirs, names in os.walk(root):
        for n in names:
            full = os.path.join(folder, n)
            files.append(os.path.relpath(full, parent).replace(os.sep, "/"))
    files.sort()
    with zipfile.ZipFile(target, "w") as z:
        d = entry(top + "/", epoch, 0o40755)
        d.external_attr |= 0x10  # MS-DOS directory flag
        z.writestr(d, b"")
        for name in files:
            mode = 0o100755 if name.endswith(".exe") else 0o100644
            info = entry(name, epoch, mode)
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(parent, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
