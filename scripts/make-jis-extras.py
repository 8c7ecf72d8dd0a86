#!/usr/bin/env python3
"""Writes note/JisExtras.inc: the codes that Japanese encodings beyond CP932
and EUC-JP add, which ICU's converters do not read: JIS X 0213 plane 1 as
Shift_JIS-2004 and EUC-JIS-2004 write it (﨑, 鷗, 剝, 𠀋 …) and the IBM
extensions of eucJP-ms (8F F3 F3 to 8F F4 FE: 髙, 﨑 …). JIS X 0213 plane 2
(rare kanji) is left out, to keep the table small. Python's codecs and iconv give the
characters. Run from the source folder; the file is committed."""
import subprocess


def decode(data, codec):
    try:
        return data.decode(codec)
    except UnicodeDecodeError:
        return None


def iconv_ms(data):
    done = subprocess.run(["iconv", "-f", "EUC-JP-MS", "-t", "UTF-8"], input=data, capture_output=True)
    return done.stdout.decode("utf-8") if done.returncode == 0 else None


euc, sjis = {}, {}
for lead in range(0xA1, 0xFF):
    for trail in range(0xA1, 0xFF):
        code = bytes([lead, trail])
        text = decode(code, "euc_jis_2004")
        if text and decode(code, "euc_jp") is None and lead != 0xAD:
            euc[(lead << 8) | trail] = text
        if lead in (0xF3, 0xF4):
            text = iconv_ms(b"\x8f" + code)
            if text and "\ufffd" not in text:
                euc[0x8F0000 | (lead << 8) | trail] = text
for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xF0)):
    for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
        code = bytes([lead, trail])
        text = decode(code, "shift_jis_2004")
        if text and decode(code, "cp932") is None and lead != 0x87:
            sjis[(lead << 8) | trail] = text


def table(name, entries):
    rows = [f"constexpr JisExtra {name}[] = {{"]
    for code in sorted(entries):
        units = "".join(f"\\u{ord(c):04X}" if ord(c) < 0x10000 else f"\\U{ord(c):08X}" for c in entries[code])
        assert len(entries[code].encode("utf-16-le")) <= 8
        rows.append(f"    {{0x{code:06X}, u\"{units}\"}},")
    rows.append("};")
    return "\n".join(rows)


with open("note/JisExtras.inc", "w") as f:
    f.write("// Made by scripts/make-jis-extras.py: codes ICU's Shift_JIS and EUC-JP do not\n")
    f.write("// read, and the characters Shift_JIS-2004, EUC-JIS-2004 and eucJP-ms give them.\n")
    f.write(table("kEucJpExtras", euc) + "\n" + table("kShiftJisExtras", sjis) + "\n")
print(len(euc), len(sjis))
