#!/usr/bin/env python3
"""Walks an enhanced or a Windows metafile with nothing but the published
record layouts and prints what it found as JSON, for the metafile tests to
compare with what the file should hold.

  metafile_walk.py emf FILE
  metafile_walk.py wmf FILE [EXTRACTED_EMF]   (writes the EMF its comment
                                               records carry)
"""
import json
import struct
import sys


def walk_emf(data):
    out = {}
    (itype, size) = struct.unpack_from('<II', data, 0)
    out['firstType'] = itype
    out['bounds'] = list(struct.unpack_from('<4i', data, 8))
    out['frame'] = list(struct.unpack_from('<4i', data, 24))
    (sig, ver, nbytes, nrecords, nhandles) = struct.unpack_from('<IIIIH', data, 40)
    out['signature'] = sig
    out['version'] = ver
    out['nBytes'] = nbytes
    out['nRecords'] = nrecords
    out['nHandles'] = nhandles
    out['device'] = list(struct.unpack_from('<2i', data, 72))
    out['millimetres'] = list(struct.unpack_from('<2i', data, 80))
    out['fileBytes'] = len(data)
    at, count, types, last, aligned, maxhandle = 0, 0, {}, None, True, 0
    while at + 8 <= len(data):
        (t, s) = struct.unpack_from('<II', data, at)
        if s < 8 or at + s > len(data):
            out['broken'] = at
            break
        aligned = aligned and s % 4 == 0
        types[t] = types.get(t, 0) + 1
        if t in (37, 40):  # select and delete: the handle
            (h,) = struct.unpack_from('<I', data, at + 8)
            if not h & 0x80000000:
                maxhandle = max(maxhandle, h)
        if t in (39, 82, 95):  # objects made into a handle
            (h,) = struct.unpack_from('<I', data, at + 8)
            maxhandle = max(maxhandle, h)
        count += 1
        last = t
        at += s
        if t == 14:
            break
    out['walkedBytes'] = at
    out['walkedRecords'] = count
    out['lastType'] = last
    out['aligned'] = aligned
    out['largestHandle'] = maxhandle
    out['types'] = {str(k): v for k, v in sorted(types.items())}
    return out


def walk_wmf(data, extract_to=None):
    out = {}
    if len(data) >= 22 and struct.unpack_from('<I', data, 0)[0] == 0x9AC6CDD7:
        words = struct.unpack_from('<10H', data, 0)
        check = 0
        for w in words:
            check ^= w
        out['placeableBox'] = list(struct.unpack_from('<4h', data, 6))
        (out['placeableInch'],) = struct.unpack_from('<H', data, 14)
        out['placeableChecksumOk'] = check == struct.unpack_from('<H', data, 20)[0]
        data = data[22:]
    (mtype, hsize, ver, size_words, nobjects, maxrec, nmembers) = struct.unpack_from('<HHHIHIH', data, 0)
    out.update(type=mtype, headerWords=hsize, version=ver, sizeWords=size_words, objects=nobjects,
               maxRecord=maxrec, members=nmembers, fileWords=len(data) // 2)
    at = hsize * 2
    largest, count, last, emf, funcs = 0, 0, None, b'', {}
    comment_ok = True
    while at + 6 <= len(data):
        (words, func) = struct.unpack_from('<IH', data, at)
        if words < 3 or at + words * 2 > len(data):
            out['broken'] = at
            break
        largest = max(largest, words)
        funcs[func] = funcs.get(func, 0) + 1
        if func == 0x020B:
            out['windowOrg'] = list(reversed(struct.unpack_from('<2h', data, at + 6)))
        elif func == 0x020C:
            out['windowExt'] = list(reversed(struct.unpack_from('<2h', data, at + 6)))
        elif func == 0x0103:
            (out['mapMode'],) = struct.unpack_from('<H', data, at + 6)
        elif func == 0x0626:
            (esc, nbytes, ident, ctype, cver, _chk, _flags, nrec, cur, remaining, total) = \
                struct.unpack_from('<HHIIIHIIIII', data, at + 6)
            if esc == 0x000F and ident == 0x43464D57 and ctype == 1:
                comment_ok = comment_ok and cver == 0x10000 and nbytes == 34 + cur
                emf += data[at + 6 + 38: at + 6 + 38 + cur]
                out['emfSize'] = total
                out['lastRemaining'] = remaining
                out['commentRecords'] = nrec
        count += 1
        last = func
        at += words * 2
        if func == 0:
            break
    out.update(walkedWords=at // 2, largestRecord=largest, records=count, lastFunction=last,
               commentsWellFormed=comment_ok, carriedEmfBytes=len(emf))
    out['functions'] = {str(k): v for k, v in sorted(funcs.items())}
    if extract_to:
        with open(extract_to, 'wb') as f:
            f.write(emf)
    return out


def main():
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, 'rb') as f:
        data = f.read()
    if kind == 'emf':
        result = walk_emf(data)
    else:
        result = walk_wmf(data, sys.argv[3] if len(sys.argv) > 3 else None)
    print(json.dumps(result))


main()
