#!/usr/bin/env python3
"""A stand-in for the main program, written apart from the program's code
from the bridge's protocol: its pipe and its window in the bridge folder
(AF_UNIX sockets), the atoms the server adds (files of a count and UTF-16
text), the shared blocks (POSIX shared memory under /dev/shm) and the
messages it posts to the server's window (25-byte frames).

It answers every request as the main program does and writes one line per
request to the trace file, the status requests left out:

  ASSIGN id embedded|linked|plain text, NEW_ITEM id, GETEXTENT id,
  DRAW id block, SAVE id block, LOAD id block-or-path size, DELETE_MMFILE id
  block, DOC_NAME id text, SHOW_ITEM id, CLOSE_ITEM id, COPYITEM_DONE id,
  SHUTDOWN_DONE, OTHER number

Besides: after DOC_NAME it posts ITEM_CHANGED for that id, after SHOW_ITEM
it posts CLOSE_ITEM for that id (the main program closing the plot).

  fake_main.py FOLDER TRACE [MODE]

MODE makes it the attacker or the dying peer of a test:
  die-on-save   acknowledges SAVE, then kills itself before SAVE_DONE
  die-on-load   the same for LOAD
  noblock       answers DRAW and SAVE with no block made (a name that was
                taken, say), and says nothing of it
  shrink        draws a large picture and cuts its block short and back
                again and again while the server reads it
"""
import fcntl
import os
import selectors
import signal
import socket
import struct
import sys
import threading
import time

folder, trace_path = sys.argv[1], sys.argv[2]
mode = sys.argv[3] if len(sys.argv) > 3 else ""
trace = open(trace_path, "w")

MAGIC = "ZPOLE_MSG".encode("utf-16-le")
ANSWER = "ZPOLE_ACK".encode("utf-16-le") + b"\0\0"
FRAME_MAGIC = 0x4D57505A
EXTENT = (500, 300)
DRAWN = b"FAKE-WMF"
SAVED = b"FAKE-PLOT-DOCUMENT"
NAMES = {4525: "DRAW", 4526: "GETEXTENT", 4527: "SAVE", 4528: "LOAD", 4531: "CLOSE_ITEM",
         4532: "ASSIGN", 4533: "SHOW_ITEM", 4534: "SHUTDOWN_DONE", 4539: "COPYITEM_DONE",
         4540: "DELETE_MMFILE", 4542: "NEW_ITEM", 4543: "DOC_NAME", 4544: "STATUS"}

def block_key():
    """The session's secret part of the block names: 32 hexadecimal digits
    in the folder's file "block-key", made from the system's random source
    by whoever needs it first (written apart, then linked in place)."""
    path = os.path.join(folder, "block-key")
    if not os.path.exists(path):
        temporary = "%s.%d" % (path, os.getpid())
        fd = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        os.write(fd, os.urandom(16).hex().encode("ascii"))
        os.close(fd)
        try:
            os.link(temporary, path)
        except FileExistsError:
            pass
        os.unlink(temporary)
    return open(path).read()


key = block_key()
blocks = {}


def shm_path(name):
    return "/dev/shm/corvalumetry-%d-%s-%s" % (os.geteuid(), key, name)


def atom_text(atom):
    path = os.path.join(folder, "atoms", "%X" % atom)
    try:
        data = open(path, "rb").read()
    except OSError:
        return ""
    count = struct.unpack_from("<I", data)[0]
    text = data[4:].decode("utf-16-le")
    # Read and deleted, as the program does.
    if count > 1:
        with open(path, "r+b") as f:
            f.write(struct.pack("<I", count - 1))
    else:
        os.unlink(path)
    return text


def make_block(name, payload):
    fd = os.open(shm_path(name), os.O_RDWR | os.O_CREAT | os.O_EXCL, 0o600)
    os.fchmod(fd, 0o600)
    os.ftruncate(fd, len(payload) + 4 + 16)
    os.pwrite(fd, struct.pack("<i", len(payload)) + payload, 0)
    fcntl.flock(fd, fcntl.LOCK_SH)
    blocks[name] = fd


def release_block(name):
    fd = blocks.pop(name, None)
    if fd is None:
        return
    fcntl.flock(fd, fcntl.LOCK_UN)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        os.unlink(shm_path(name))
    except OSError:
        pass
    os.close(fd)


def block_size(name):
    try:
        fd = os.open(shm_path(name), os.O_RDWR)
    except OSError:
        return -1
    try:
        fcntl.flock(fd, fcntl.LOCK_SH)
        size = os.fstat(fd).st_size
        n = struct.unpack("<i", os.pread(fd, 4, 0))[0]
        return "%d %d" % (size, n)
    finally:
        # The server still holds it: the name stays.
        fcntl.flock(fd, fcntl.LOCK_UN)
        os.close(fd)


frame_link = None
dying = []


def shrink(fd):
    """Cuts the block to its length field and back, as fast as it can, for
    a few seconds."""
    full = os.fstat(fd).st_size
    end = time.time() + 3
    while time.time() < end:
        try:
            os.ftruncate(fd, 4)
            os.ftruncate(fd, full)
        except OSError:
            return


def post(message, wparam, lparam=0):
    global frame_link
    if frame_link is None:
        frame_link = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        frame_link.connect(os.path.join(folder, "ZPOLESHIM"))
    frame_link.sendall(struct.pack("<IBiiiiI", FRAME_MAGIC, 1, 1, message, wparam, lparam, 0))


def handle(message, ole_id, argument):
    """Reads the atoms, then gives the posts that follow the answer."""
    name = NAMES.get(message)
    posts = []
    line = None
    if message == 4544:
        posts.append((4544, 1, 0))
    elif message == 4532:
        flags = argument & 0xFFFF0000
        kind = {0x80000000: "embedded", 0x40000000: "linked"}.get(flags & 0xFFFFFFFF, "plain")
        line = "ASSIGN %d %s %s" % (ole_id, kind, atom_text(argument & 0xFFFF))
    elif message == 4526:
        line = "GETEXTENT %d" % ole_id
        posts += [(4537, ole_id, EXTENT[0]), (4545, ole_id, EXTENT[1])]
    elif message in (4525, 4527):
        block = atom_text(argument)
        line = "%s %d %s" % (name, ole_id, block)
        if mode == "die-on-save" and message == 4527:
            dying.append(line)
            return posts
        if mode == "shrink" and message == 4525:
            make_block(block, b"W" * (8 << 20))
            threading.Thread(target=shrink, args=(blocks[block],), daemon=True).start()
        elif mode != "noblock":
            make_block(block, DRAWN if message == 4525 else SAVED)
        posts.append((4535 if message == 4525 else 4536, ole_id, 0))
    elif message == 4528 and mode == "die-on-load":
        dying.append("LOAD %d %s" % (ole_id, atom_text(argument)))
    elif message == 4528:
        target = atom_text(argument)
        size = block_size(target) if not target.startswith("/") else "path"
        line = "LOAD %d %s %s" % (ole_id, target, size)
        posts.append((4541, ole_id, 0))
    elif message == 4540:
        block = atom_text(argument)
        line = "DELETE_MMFILE %d %s" % (ole_id, block)
        release_block(block)
    elif message == 4543:
        line = "DOC_NAME %d %s" % (ole_id, atom_text(argument))
        posts.append((4529, ole_id, 0))
    elif message == 4533:
        line = "SHOW_ITEM %d" % ole_id
        posts.append((4531, ole_id, 0))
    elif message in (4531, 4539, 4542):
        line = "%s %d" % (name, ole_id)
    elif message == 4534:
        line = "SHUTDOWN_DONE"
    else:
        line = "OTHER %d" % message
    if line:
        trace.write(line + "\n")
        trace.flush()
    return posts


def listen(name):
    path = os.path.join(folder, name)
    if os.path.exists(path):
        os.unlink(path)
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(path)
    os.chmod(path, 0o600)
    s.listen(8)
    return s


selector = selectors.DefaultSelector()
pipe = listen("ZPOleServer")
window = listen("Corvalumetry")
selector.register(pipe, selectors.EVENT_READ, "pipe")
selector.register(window, selectors.EVENT_READ, "window")
running = [True]
signal.signal(signal.SIGTERM, lambda *a: running.__setitem__(0, False))
print("ready", flush=True)

while running[0]:
    for key_, _ in selector.select(timeout=0.2):
        if key_.data == "window":
            conn, _ = window.accept()
            conn.close()
            continue
        conn, _ = pipe.accept()
        conn.settimeout(10)
        data = b""
        try:
            while len(data) < 30:
                chunk = conn.recv(30 - len(data))
                if not chunk:
                    break
                data += chunk
        except socket.timeout:
            pass
        if len(data) == 30 and data[:18] == MAGIC:
            message, ole_id, argument = struct.unpack_from("<iii", data, 18)
            posts = handle(message, ole_id, argument & 0xFFFFFFFF)
            conn.sendall(ANSWER)
            conn.close()
            if dying:
                # Killed between the answer and the message it promised.
                trace.write(dying[0] + "\n")
                trace.flush()
                os.kill(os.getpid(), signal.SIGKILL)
            for p in posts:
                post(*p)
        else:
            conn.close()

for name in list(blocks):
    release_block(name)
trace.close()
