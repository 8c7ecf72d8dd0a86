#!/usr/bin/env python3
"""Writes note/KanjiLevels.inc: which CJK ideographs (U+4E00 to U+9FFF) are
JIS X 0208 level 1 (the 2965 everyday kanji, rows 16 to 47) and which level 2
(rows 48 to 84), as two bit sets, from Python's own JIS tables.
Run from the source folder; the file is committed."""

FIRST, LAST = 0x4E00, 0x9FFF


def level(ch):
    try:
        code = ch.encode("euc_jp")
    except UnicodeEncodeError:
        return 0
    if len(code) != 2:
        return 0
    row = code[0] - 0xA0
    return 1 if 16 <= row <= 47 else 2 if 48 <= row <= 84 else 0


def bits(wanted):
    out = bytearray((LAST - FIRST + 1 + 7) // 8)
    for cp in range(FIRST, LAST + 1):
        if level(chr(cp)) == wanted:
            out[(cp - FIRST) // 8] |= 1 << ((cp - FIRST) % 8)
    return out


def literal(name, data):
    lines = [f"constexpr unsigned char {name}[] = {{"]
    for i in range(0, len(data), 24):
        lines.append("    " + ", ".join(f"0x{b:02x}" for b in data[i:i + 24]) + ",")
    lines.append("};")
    return "\n".join(lines)


level1, level2 = bits(1), bits(2)
assert sum(bin(b).count("1") for b in level1) == 2965
with open("note/KanjiLevels.inc", "w") as f:
    f.write("// Made by scripts/make-kanji-levels.py: JIS X 0208 level 1 and level 2\n")
    f.write("// kanji as bits over U+4E00 to U+9FFF, one bit a code point.\n")
    f.write(f"constexpr char32_t kKanjiFirst = 0x{FIRST:04X};\nconstexpr char32_t kKanjiLast = 0x{LAST:04X};\n")
    f.write(literal("kLevel1", level1) + "\n" + literal("kLevel2", level2) + "\n")
