#!/usr/bin/env python3
"""Fails when the objects of the given folders hold mutable state of their own:
a namespace-level variable, or a function-local or class static, that is not
const. The compiler's symbol tables find every such variable (writable data
or zero-filled sections); a name found there passes only where its
declaration in the folder's sources is const or constexpr (a constant with a
dynamic initialiser lands in writable data too).

usage: mutable_statics_test.py NM --sources PATH... --objects FILE...
(a source path is a folder or a file; an object file may be an archive)
"""
import re
import subprocess
import sys
from pathlib import Path

WRITABLE = set("bBdD")
SKIPPED_PREFIXES = ("guard variable for ", ".", "__")


def writable_symbols(nm, obj):
    out = subprocess.run([nm, "-C", obj], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in WRITABLE and not parts[2].startswith(SKIPPED_PREFIXES):
            yield parts[2]


def variable_name(symbol):
    """The last name of a demangled variable: vuko::f(int)::cache -> cache."""
    symbol = re.sub(r"\[abi:[^\]]*\]", "", symbol)
    return re.split(r"::", symbol)[-1].strip()


def declared_const(name, sources):
    # `static const auto x =`, `inline const std::vector<...> x =`,
    # `constexpr T x{`: const or constexpr before the name, on its line.
    pattern = re.compile(r"\b(const|constexpr)\b[^;(){}]*[\s*&>]" + re.escape(name) + r"\s*(=|\{|\[|;)")
    return any(pattern.search(text) for text in sources)


def source_texts(paths):
    files = []
    for path in map(Path, paths):
        files += sorted(path.rglob("*")) if path.is_dir() else [path]
    return [f.read_text(encoding="utf-8", errors="replace") for f in files if f.suffix in (".cpp", ".hpp")]


def main():
    args = sys.argv[1:]
    if len(args) < 5 or args[1] != "--sources" or "--objects" not in args:
        sys.exit(__doc__)
    nm, split = args[0], args.index("--objects")
    sources, objects = source_texts(args[2:split]), args[split + 1:]
    if not sources or not objects:
        sys.exit("no sources or no object files given")
    found = []
    for obj in objects:
        for symbol in writable_symbols(nm, obj):
            if not declared_const(variable_name(symbol), sources):
                found.append(f"{Path(obj).name}: {symbol}")
    for line in sorted(set(found)):
        print("mutable state:", line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
