#!/usr/bin/env python3
"""Reads a screenshot (binary PPM) of a compositor whose background is pure
magenta and reports on the one window in it: its bounds, and whether any of
the background shows through inside it (a hole).

    wayland_frame.py SHOT.ppm            prints "none" or "x y width height holes dark"

holes: magenta pixels inside the window's bounds; dark: pixels darker than
mid-grey in the window's note area (below the title and menu bars, above the
button bar, left half), where the note's text or the no-note panel's caption
is drawn.
"""
import sys

BACKGROUND = (255, 0, 255)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    magenta = bytes(BACKGROUND)

    def pixel(x, y):
        i = (y * width + x) * 3
        return pixels[i:i + 3]

    rows = [y for y in range(height) if pixels[y * width * 3:(y + 1) * width * 3] != magenta * width]
    if not rows:
        print("none")
        return
    top, bottom = rows[0], rows[-1]
    columns = [x for x in range(width) if any(pixel(x, y) != magenta for y in range(top, bottom + 1, 2))]
    left, right = columns[0], columns[-1]

    holes = sum(1 for y in range(top, bottom + 1) for x in range(left, right + 1) if pixel(x, y) == magenta)
    # The note area: under the title and menu bars, above the button bar.
    w, h = right - left + 1, bottom - top + 1
    dark = 0
    for y in range(top + h * 25 // 100, top + h * 75 // 100):
        for x in range(left + w * 2 // 100, left + w // 2):
            r, g, b = pixel(x, y)
            if r + g + b < 3 * 100:
                dark += 1
    print(left, top, w, h, holes, dark)


main()
