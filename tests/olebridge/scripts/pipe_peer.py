#!/usr/bin/env python3
"""An independent peer of the program's pipe, over AF_UNIX: the cases of
one request per connection, each printed as "name result". Run with the
socket's path and a wait in seconds for what must not come.

  answer      a whole request gets exactly the 20 answer bytes, then the close
  badmagic    another magic gets no bytes at all, then the close
  bytewise    a request sent one byte at a time is answered once, at the end
  sidebyside  a second connection is answered while the first is open and idle
  unknown     a request of an unknown number gets the error answer, at once
  flood       after hundreds of connections opened and closed, and as many
              as a peer may hold left open and idle, a request is answered
              within a second
  bound       a ninth connection of a peer that holds eight is closed at once,
              unanswered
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
    # A full backlog (the flood below) refuses for a moment: try again.
    for attempt in range(500):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.settimeout(30)
        try:
            s.connect(path)
            return s
        except BlockingIOError:
            s.close()
            time.sleep(0.01)
    raise RuntimeError("the pipe's backlog stayed full")

def read_to_close(s):
    data = b""
    while True:
        try:
            chunk = s.recv(1024)
        except ConnectionResetError:
            chunk = b""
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
started = time.time()
got_second = read_to_close(second)
second_took = time.time() - started
waiting = nothing_within(first, 0.05)
first.sendall(request(4542, 1, 0))
got_first = read_to_close(first)
report("sidebyside", waiting == "quiet" and got_first == ANSWER and got_second == ANSWER and second_took < quiet,
       "%s %.2f %s %s" % (waiting, second_took, got_first.hex(), got_second.hex()))

ERROR = "ZPOLE_ERR".encode("utf-16-le") + struct.pack("<H", 156)
s = connect()
started = time.time()
s.sendall(request(9999, 1, 2))
got = read_to_close(s)
report("unknown", got == ERROR and time.time() - started < quiet, got.hex())

for i in range(300):
    connect().close()
idle = [connect() for i in range(7)]
started = time.time()
s = connect()
s.sendall(request(4542, 4, 0))
got = read_to_close(s)
took = time.time() - started
report("flood", got == ANSWER and took < 1.0, "%.2f %s" % (took, got.hex()))
for c in idle:
    c.close()

idle = [connect() for i in range(8)]
s = connect()
s.sendall(request(4542, 5, 0))
got = read_to_close(s)
report("bound", got == b"", got.hex())
for c in idle:
    c.close()

s = connect()
s.sendall(request(4542, 3, 0)[:17])
got = read_to_close(s)
report("partial", got == b"", got.hex())
