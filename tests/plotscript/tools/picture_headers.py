#!/usr/bin/env python3
"""The header fields of a picture file, read with struct alone, as JSON on
standard output, for the formula-script picture tests.

  picture_headers.py png FILE   signature, width, height, bit depth, colour type
  picture_headers.py bmp FILE   magic, file size, width, height, bits per pixel
  picture_headers.py jpeg FILE  start marker, width, height, components
  picture_headers.py emf FILE   the EMR_HEADER fields and the last record
"""
import json
import struct
import sys


def png(data):
    ok = data[:8] == b"\x89PNG\r\n\x1a\n"
    length, kind = struct.unpack(">I4s", data[8:16])
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    return {"signature": ok, "chunk": kind.decode("latin-1"), "width": width, "height": height,
            "depth": depth, "colour": colour}


def bmp(data):
    magic, size = struct.unpack("<2sI", data[:6])
    offset, = struct.unpack("<I", data[10:14])
    header, width, height, planes, bits = struct.unpack("<IiiHH", data[14:30])
    return {"magic": magic.decode("latin-1"), "size": size, "actual": len(data), "offset": offset,
            "header": header, "width": width, "height": abs(height), "bits": bits}


def jpeg(data):
    result = {"soi": data[:2] == b"\xff\xd8"}
    i = 2
    while i + 4 <= len(data):
        if data[i] != 0xFF:
            break
        marker = data[i + 1]
        length, = struct.unpack(">H", data[i + 2:i + 4])
        if marker in (0xC0, 0xC1, 0xC2):
            precision, height, width, components = struct.unpack(">BHHB", data[i + 4:i + 10])
            result.update({"width": width, "height": height, "components": components})
            break
        i += 2 + length
    return result


def emf(data):
    kind, size = struct.unpack("<II", data[:8])
    bounds = struct.unpack("<iiii", data[8:24])
    frame = struct.unpack("<iiii", data[24:40])
    signature, version, total, records, handles = struct.unpack("<IIIIH", data[40:58])
    device = struct.unpack("<ii", data[72:80])
    millimetres = struct.unpack("<ii", data[80:88])
    # Walk the records to the end.
    i = 0
    count = 0
    last = None
    while i + 8 <= len(data):
        rtype, rsize = struct.unpack("<II", data[i:i + 8])
        if rsize < 8 or rsize % 4:
            break
        last = rtype
        count += 1
        i += rsize
    return {"type": kind, "size": size, "bounds": bounds, "frame": frame,
            "signature": signature == 0x464D4520, "version": version, "bytes": total,
            "actual": len(data), "records": records, "walked": count, "end": i, "last": last,
            "device": device, "millimetres": millimetres}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        data = f.read()
    print(json.dumps({"png": png, "bmp": bmp, "jpeg": jpeg, "emf": emf}[kind](data)))


main()
