#!/usr/bin/env python3
"""Writes resources/napisy.xml from resources/napisy.tsv.

The program reads the result as UTF-16LE without a byte-order mark, so the
document is written that way: no XML declaration, everything on one line,
followed by CR LF. Run it after editing the .tsv and commit both files; the
build itself never runs Python.

Usage: make_napisy.py [source.tsv [target.xml]]
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
VERSION = "2.95"
ENTRY_COUNT = 511
KEY_PATTERN = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "s": " ", "\\": "\\"}


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        ch = text[i]
        if ch != "\\":
            out.append(ch)
            i += 1
            continue
        if i + 1 >= len(text) or text[i + 1] not in ESCAPES:
            raise ValueError(f"{where}: unknown escape in {text!r}")
        out.append(ESCAPES[text[i + 1]])
        i += 2
    return "".join(out)


def xml_text(text):
    # Line breaks and tabs become character references so the document stays
    # on one line and the parser keeps them verbatim.
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace("\r", "&#13;").replace("\n", "&#10;").replace("\t", "&#9;"))


def read_entries(source):
    entries = []
    seen = set()
    for number, line in enumerate(source.read_text(encoding="utf-8").split("\n"), 1):
        line = line.rstrip("\r")
        if not line or line.startswith("#"):
            continue
        where = f"{source.name}:{number}"
        key, tab, text = line.partition("\t")
        if not tab:
            raise ValueError(f"{where}: no tab between key and text")
        if not KEY_PATTERN.match(key):
            raise ValueError(f"{where}: bad key {key!r}")
        if key in seen:
            raise ValueError(f"{where}: duplicate key {key}")
        if "\t" in text:
            raise ValueError(f"{where}: a second tab in the text")
        seen.add(key)
        entries.append((key, unescape(text, where)))
    if len(entries) != ENTRY_COUNT:
        raise ValueError(f"{source.name}: {len(entries)} entries, expected {ENTRY_COUNT}")
    return entries


def build_document(entries):
    body = "".join(f"<{key}><Value>{xml_text(text)}</Value></{key}>" for key, text in entries)
    return f'<langRes version="{VERSION}">{body}</langRes>\r\n'


def main(argv):
    source = Path(argv[1]) if len(argv) > 1 else ROOT / "resources" / "napisy.tsv"
    target = Path(argv[2]) if len(argv) > 2 else ROOT / "resources" / "napisy.xml"
    try:
        entries = read_entries(source)
    except (OSError, ValueError) as err:
        print(f"make_napisy: {err}", file=sys.stderr)
        return 1
    data = build_document(entries).encode("utf-16-le")
    temporary = target.with_name(target.name + ".tmp")
    temporary.write_bytes(data)
    temporary.replace(target)
    print(f"make_napisy: {len(entries)} entries, {len(data)} bytes -> {target}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
