#!/usr/bin/env python3
"""Writes held-out notes (NOTES, default notes.txt beside this script) in every
encoding a note may come in, into FOLDER, with FOLDER/index.tsv: file,
encoding as written, the encoding the program should name, kind of note, the
text (UTF-8, \\n escaped). A note an encoding cannot hold is left out of that
encoding.

    make-notes.py FOLDER [NOTES]"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def notes(path):
    kind, lines = None, []
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("# ") and kind is None:
                continue
            if line.startswith("= "):
                kind, lines = line[2:].strip(), []
            elif line == "--":
                yield kind, "\r\n".join(lines)
                kind = None
            elif kind is not None:
                lines.append(line)


def iconv(target):
    def encode(text):
        done = subprocess.run(["iconv", "-f", "UTF-8", "-t", target], input=text.encode("utf-8"),
                              capture_output=True)
        if done.returncode != 0:
            raise UnicodeEncodeError(target, text, 0, 1, "iconv")
        return done.stdout
    return encode


def codec(name, prefix=b""):
    return lambda text: prefix + text.encode(name)


# label, how the bytes are made, what the program should call them
ENCODINGS = [
    ("Shift_JIS (CP932)", codec("cp932"), "ShiftJis"),
    ("Shift_JIS-2004", codec("shift_jis_2004"), "ShiftJis"),
    ("EUC-JP", codec("euc_jp"), "EucJp"),
    ("eucJP-ms", iconv("EUC-JP-MS"), "EucJp"),
    ("EUC-JIS-2004", codec("euc_jis_2004"), "EucJp"),
    ("ISO-2022-JP", codec("iso2022_jp"), "Iso2022Jp"),
    ("UTF-8", codec("utf-8"), "Utf8"),
    ("UTF-8 with BOM", codec("utf-8", b"\xef\xbb\xbf"), "Utf8Bom"),
    ("UTF-16LE with BOM", codec("utf-16-le", b"\xff\xfe"), "Utf16LE"),
    ("UTF-16BE with BOM", codec("utf-16-be", b"\xfe\xff"), "Utf16BE"),
    ("UTF-16LE without BOM", codec("utf-16-le"), "Utf16LEBare"),
    ("UTF-16BE without BOM", codec("utf-16-be"), "Utf16BEBare"),
]


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rows = []
    path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "notes.txt")
    for number, (kind, text) in enumerate(notes(path)):
        for index, (label, encode, expected) in enumerate(ENCODINGS):
            try:
                data = encode(text)
            except (UnicodeEncodeError, UnicodeError):
                continue
            name = f"{number:03d}-{index:02d}.txt"
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
            rows.append("\t".join([name, label, expected, kind, text.replace("\r\n", "\\n")]))
    with open(os.path.join(folder, "index.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")
    print(f"{len(rows)} files in {folder}", file=sys.stderr)


main()
