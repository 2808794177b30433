#!/usr/bin/env python3
"""Turns the Markdown user guide into one HTML file that opens in any
browser, also straight from the zip: the screenshots it shows are put
inside the page as data: addresses.

Usage: guide_html.py GUIDE.md OUT.html VERSION
Needs Debian's python3-markdown.
"""
import base64
import html
import os
import re
import sys

import markdown
from markdown.extensions.toc import slugify

TURKISH_ASCII = str.maketrans("çğıİöşüÇĞÖŞÜ", "cgiIosuCGOSU")

STYLE = """
body{font-family:"Segoe UI",Arial,sans-serif;color:#17303b;max-width:920px;margin:30px auto;padding:0 20px;line-height:1.55}
h1{color:#047f88;margin-bottom:4px}
h2{border-bottom:2px solid #07bbc3;padding-bottom:6px;margin-top:36px}
h3{margin-top:24px}
img{max-width:100%;height:auto;border:1px solid #c9d6db;border-radius:6px;box-shadow:0 2px 8px rgba(0,0,0,.12)}
table{border-collapse:collapse;width:100%}
td,th{padding:7px 9px;border-bottom:1px solid #ddd;text-align:left;vertical-align:top}
th{background:#eef6f7}
code{background:#eef3f5;padding:1px 5px;border-radius:4px;font-family:Consolas,"Courier New",monospace;font-size:.93em}
pre{background:#eef3f5;padding:10px 14px;border-radius:6px;overflow-x:auto}
pre code{padding:0;background:none}
.toc{background:#f4f9fa;border:1px solid #d3e6e9;border-radius:6px;padding:6px 20px}
footer{color:#666;font-size:.9em;margin-top:40px;border-top:1px solid #ddd;padding-top:10px}
@media print{body{margin:0;max-width:none}img{box-shadow:none}}
"""

TYPES = {".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg"}


def inline_images(body, folder):
    def replace(match):
        src = html.unescape(match.group(2))
        if src.startswith(("data:", "http:", "https:")):
            return match.group(0)
        path = os.path.normpath(os.path.join(folder, src))
        kind = TYPES.get(os.path.splitext(path)[1].lower())
        if kind is None:
            sys.exit(f"unknown image type: {src}")
        try:
            with open(path, "rb") as f:
                data = base64.b64encode(f.read()).decode("ascii")
        except OSError as e:
            sys.exit(f"image of the guide missing: {e}")
        return f'{match.group(1)}"data:{kind};base64,{data}"'

    return re.sub(r'(<img\b[^>]*?\bsrc=)"([^"]*)"', replace, body)


def turkish_slug(value, separator):
    return slugify(value.translate(TURKISH_ASCII), separator)


def check_links(body):
    ids = set(re.findall(r'\bid="([^"]+)"', body))
    broken = sorted(set(re.findall(r'href="#([^"]+)"', body)) - ids)
    if broken:
        sys.exit("links to no heading: " + ", ".join(broken))


def main():
    source, target, version = sys.argv[1:4]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    title = text.splitlines()[0].lstrip("# ").strip()
    md = markdown.Markdown(
        extensions=["tables", "toc", "sane_lists", "fenced_code"],
        extension_configs={"toc": {"slugify": turkish_slug, "title": "İçindekiler", "toc_depth": "2-3"}},
        output_format="html",
    )
    body = md.convert(text)
    check_links(body)
    body = inline_images(body, os.path.dirname(os.path.abspath(source)))
    page = (
        "<!doctype html>\n"
        '<html lang="tr">\n<head>\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n"
        f"{body}\n"
        f"<footer>Vuko Ruzedivoru Ağ ve Rurozi Zirazu {html.escape(version)} — kullanım kılavuzu</footer>\n"
        "</body>\n</html>\n"
    )
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
