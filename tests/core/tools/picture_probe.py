#!/usr/bin/env python3
"""What an outside reader (Pillow) sees in a picture file, for the picture
export tests.

  picture_probe.py jpeg FILE QUALITY   "ok" when the luminance table is the
                                       standard one scaled for QUALITY
  picture_probe.py mode FILE           the mode, "grey" or "colour", and
                                       the corner pixel as Pillow reads it
"""
import sys

from PIL import Image

# The luminance quantisation table of the JPEG standard (Annex K), in
# natural order.
LUMINANCE = [
    16, 11, 10, 16, 24, 40, 51, 61,
    12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77,
    24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101,
    72, 92, 95, 98, 112, 100, 103, 99,
]

ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
]


def scaled(quality):
    scale = 5000 // quality if quality < 50 else 200 - 2 * quality
    return [min(255, max(1, (v * scale + 50) // 100)) for v in LUMINANCE]


def main():
    kind, path = sys.argv[1], sys.argv[2]
    image = Image.open(path)
    if kind == 'jpeg':
        table = list(image.quantization[0])
        want = scaled(int(sys.argv[3]))
        print('ok' if table in (want, [want[i] for i in ZIGZAG]) else 'table %s want %s' % (table, want))
    else:
        grey = image.mode == 'L' or (image.mode == 'P' and all(
            r == g == b for r, g, b in zip(*[iter(image.getpalette()[:768])] * 3)))
        print(image.mode, 'grey' if grey else 'colour', image.convert('RGBA').getpixel((0, 0)))


main()
