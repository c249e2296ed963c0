#!/usr/bin/env python3
"""Writes the seeds of the bridge's fuzz target (tests/fuzz/fuzz_bridge.cpp)
from the bridge's protocol, as the two programs speak it in the bridge's
tests: a kind byte (0 frames to the server's frame, 1 pipe bytes, 2 a
shared block), a byte that chooses how the bytes are cut, then the bytes.

  bridge_seeds.py FOLDER
"""
import os
import struct
import sys

FRAME_MAGIC = 0x4D57505A
POST, SEND = 1, 2


def frame(message, wparam=0, lparam=0, target=1, kind=POST, sequence=0):
    return struct.pack("<IBiiiiI", FRAME_MAGIC, kind, target, message, wparam, lparam, sequence)


def request(message, ole_id=0, argument=0, magic="ZPOLE_MSG"):
    return magic.encode("utf-16-le") + struct.pack("<iiI", message, ole_id, argument & 0xFFFFFFFF)


def counted(payload, length=None):
    return struct.pack("<i", len(payload) if length is None else length) + payload


def names(*texts):
    return b"".join(t.encode("utf-16-le") + b"\0\0" for t in texts)


# The main program's answers during an embedded object's life, as it posts
# them to the server's frame.
object_life = b"".join([
    frame(4544, 1), frame(4537, 0, 500), frame(4545, 0, 300), frame(4535, 0, 0),
    frame(4536, 0, 0), frame(4541, 1, 0), frame(4529, 0), frame(4531, 1),
])
copy = frame(4538, 0xC001, 1, kind=SEND, sequence=1) + frame(4524, 0) + frame(4544, 1)
# A DDE client's relay: open, connect, hot link off and on, request, data
# released, close; then the frame's quit.
relay = b"".join([
    frame(2024, 5, 9), frame(2026, 0, 1, target=2), frame(2036, 0, 0, target=2),
    frame(2036, 0, 0x4000000, target=2), frame(2035, 0, 0, target=2, kind=SEND, sequence=2),
    frame(2032, 0, 1234, target=2), frame(2030, 0, 0, target=2, kind=SEND, sequence=3),
    frame(2028, 5, 0), frame(2024, 6, 9), frame(2034, 2030, 0, target=3),
])
shutdown = frame(4544, 0) + frame(4530)

conversation = b"".join([
    request(4532, 0, 0x8000C001), request(4542, 0), request(4543, 0, 0xC002), request(4526, 0),
    request(4525, 0, 0xC003), request(4540, 0, 0xC003), request(4527, 0, 0xC004),
    request(4540, 0, 0xC004), request(4528, 1, 0xC005), request(4533, 1), request(4531, 1),
    request(4544), request(4534),
])
odd_requests = request(4529, 3) + request(9999, 1, 2) + request(4544, magic="ZPOLE_XXX") + request(4542, 3)[:17]

wmf = struct.pack("<HHHIHIH", 1, 9, 0x0300, 40, 0, 12, 0) + b"\0" * 40
plot = b"corvalumetry/plot-file-binary" + bytes(range(256)) * 4

seeds = {
    "frames-object": (0, 25, object_life),
    "frames-copy": (0, 7, copy),
    "frames-relay": (0, 1, relay),
    "frames-shutdown": (0, 3, shutdown),
    "pipe-conversation": (1, 30, conversation),
    "pipe-bytewise": (1, 1, request(4533, 7)),
    "pipe-odd": (1, 11, odd_requests),
    "block-metafile": (2, 0, counted(wmf) + b"\0" * 8),
    "block-plot": (2, 0, counted(plot)),
    "block-empty": (2, 0, counted(b"")),
    "block-lying": (2, 0, counted(b"abc", 0x7FFFFFFF)),
    "block-names": (2, 0, names("Excel", "[Budget.xls]Sheet1", "R1C1")),
    "block-names-open": (2, 0, names("Excel", "[Budget.xls]Sheet1")[:-2]),
}

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, (kind, cut, data) in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(bytes([kind, cut]) + data)
