#!/usr/bin/env python3
"""Side by side on the same held-out files: the note decoder (RESULTS, as
bench_heldout writes it) and two reference detectors, `nkf -g` and `uchardet`,
each asked for the encoding alone. Prints a Markdown table of the share each
names right, by encoding as written, and the files the decoder misses.

    reference-detectors.py FOLDER RESULTS"""
import os
import subprocess
import sys

# The names each tool gives, by the encoding the program should name.
FAMILIES = {
    "ShiftJis": {"SHIFT_JIS", "CP932", "WINDOWS-31J", "SJIS", "SHIFT_JIS-2004"},
    "EucJp": {"EUC-JP", "EUCJP-MS", "CP51932", "EUC-JIS-2004"},
    "Iso2022Jp": {"ISO-2022-JP"},
    "Utf8": {"UTF-8"},
    "Utf8Bom": {"UTF-8", "UTF-8 (BOM)"},
    "Utf16LE": {"UTF-16", "UTF-16LE", "UTF-16 (LE)"},
    "Utf16BE": {"UTF-16", "UTF-16BE", "UTF-16 (BE)"},
    "Utf16LEBare": {"UTF-16", "UTF-16LE", "UTF-16 (LE)"},
    "Utf16BEBare": {"UTF-16", "UTF-16BE", "UTF-16 (BE)"},
}


def ask(command, path):
    done = subprocess.run(command + [path], capture_output=True, text=True, errors="replace")
    return done.stdout.strip().upper()


def main():
    folder, results_path = sys.argv[1], sys.argv[2]
    ours = {}
    with open(results_path, encoding="utf-8") as f:
        for line in f:
            name, right, told = line.rstrip("\n").split("\t")
            ours[name] = (right == "1", told == "1")
    labels, rows = [], {}
    with open(os.path.join(folder, "index.tsv"), encoding="utf-8") as f:
        for line in f:
            name, label, expected, kind, text = line.rstrip("\n").split("\t")
            path = os.path.join(folder, name)
            names = FAMILIES[expected]
            if label not in rows:
                labels.append(label)
                rows[label] = [0, 0, 0, 0, 0]
            row = rows[label]
            row[0] += 1
            row[1] += ours[name][0]
            row[2] += not ours[name][0] and not ours[name][1]
            row[3] += ask(["nkf", "-g"], path) in names
            row[4] += ask(["uchardet"], path) in names
    print("| encoding | files | this program | silent misses | `nkf -g` | `uchardet` |")
    print("|---|---:|---:|---:|---:|---:|")
    total = [0, 0, 0, 0, 0]
    for label in labels:
        row = rows[label]
        total = [a + b for a, b in zip(total, row)]
        print(f"| {label} | {row[0]} | {row[1]} | {row[2]} | {row[3]} | {row[4]} |")
    print(f"| all | {total[0]} | {total[1]} | {total[2]} | {total[3]} | {total[4]} |")


if __name__ == "__main__":
    main()
