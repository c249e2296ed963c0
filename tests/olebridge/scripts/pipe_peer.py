#!/usr/bin/env python3
"""An independent peer of the program's pipe, over AF_UNIX: the cases of
one request per connection, each printed as "name result". Run with the
socket's path and a wait in seconds for what must not come.

  answer      a whole request gets exactly the 20 answer bytes, then the close
  badmagic    another magic gets no bytes at all, then the close
  bytewise    a request sent one byte at a time is answered once, at the end
  queued      a second connection gets nothing while the first is open
  partial     a request that stops short is dropped, unanswered, after the limit
"""
import socket
import struct
import sys
import time

path = sys.argv[1]
quiet = float(sys.argv[2])
ANSWER = "ZPOLE_ACK".encode("utf-16-le") + b"\0\0"

def request(message, ole_id=0, argument=0):
    return "ZPOLE_MSG".encode("utf-16-le") + struct.pack("<iii", message, ole_id, argument)

def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(30)
    s.connect(path)
    return s

def read_to_close(s):
    data = b""
    while True:
        chunk = s.recv(1024)
        if not chunk:
            return data
        data += chunk

def nothing_within(s, seconds):
    s.settimeout(seconds)
    try:
        data = s.recv(1024)
        return data == b"" and "closed" or "data"
    except socket.timeout:
        return "quiet"
    finally:
        s.settimeout(30)

def report(name, ok, detail=""):
    print("%s %s %s" % (name, "ok" if ok else "FAIL", detail), flush=True)

s = connect()
s.sendall(request(4544, 0, 0))
got = read_to_close(s)
report("answer", got == ANSWER, got.hex())

s = connect()
s.sendall("ZPOLE_XXX".encode("utf-16-le") + struct.pack("<iii", 4544, 0, 0))
got = read_to_close(s)
report("badmagic", got == b"", got.hex())

s = connect()
data = request(4533, 7, 0)
early = b""
for i, byte in enumerate(data):
    s.sendall(bytes([byte]))
    if i < len(data) - 1 and i % 10 == 0:
        if nothing_within(s, 0.02) != "quiet":
            early = b"x"
    else:
        time.sleep(0.002)
got = read_to_close(s)
report("bytewise", got == ANSWER and early == b"", got.hex())

first = connect()
second = connect()
second.sendall(request(4542, 2, 0))
waiting = nothing_within(second, quiet)
first.sendall(request(4542, 1, 0))
got_first = read_to_close(first)
got_second = read_to_close(second)
report("queued", waiting == "quiet" and got_first == ANSWER and got_second == ANSWER,
       "%s %s %s" % (waiting, got_first.hex(), got_second.hex()))

s = connect()
s.sendall(request(4542, 3, 0)[:17])
got = read_to_close(s)
report("partial", got == b"", got.hex())
