#!/usr/bin/python3
"""Writes the compound files of other programs that the compound-file tests
read, and what python3-olefile reads from them.

Run once by hand (it needs LibreOffice, python3-xlwt and python3-olefile,
which the build does not); its outputs are committed beside it:

    /usr/bin/python3 tests/exchange/samples/make_office_samples.py

Each workbook is tuned until its streams have the sizes the tests need: a
Workbook stream of 4095 bytes (the largest mini stream) behind property
streams long enough that the last one starts at mini sector 128 or more,
and one of exactly 4096 bytes (the smallest regular stream).

streams.txt lists, for every stream that its name alone finds (no other
entry's name begins with it, nor it with another's), the file, the name in
hex, the size and the SHA-256 of the bytes olefile reads.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

import olefile
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))

FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:meta><dc:title>Samples</dc:title><dc:description>{desc}</dc:description>
<meta:user-defined meta:name="Note">{user}</meta:user-defined></office:meta>
<office:body><office:spreadsheet><table:table table:name="Values">
<table:table-row>
<table:table-cell office:value-type="float" office:value="1.5"><text:p>1.5</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>{fill}</text:p></table:table-cell>
</table:table-row>
<table:table-row>
<table:table-cell office:value-type="float" office:value="-2.25"><text:p>-2.25</text:p></table:table-cell>
<table:table-cell office:value-type="date" office:date-value="1999-12-31"><text:p>12/31/99</text:p></table:table-cell>
</table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
"""

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text">
<office:meta><dc:title>Sample text</dc:title><dc:description>{desc}</dc:description></office:meta>
<office:body><office:text>{paragraphs}</office:text></office:body></office:document>
"""


def convert(work, source_name, text, target_filter, suffix):
    source = os.path.join(work, source_name)
    with open(source, "w", encoding="utf-8") as f:
        f.write(text)
    subprocess.run(["soffice", "--headless", "--convert-to", target_filter, "--outdir", work, source],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.join(work, os.path.splitext(source_name)[0] + "." + suffix)


def stream_size(path, name):
    with olefile.OleFileIO(path) as ole:
        return ole.get_size(name)


def tuned_workbook(work, name, target, desc, user):
    fill = 100
    for _ in range(8):
        text = FODS.format(desc="d" * desc, user="u" * user, fill="x" * fill)
        out = convert(work, name + ".fods", text, 'xls:MS Excel 97', "xls")
        size = stream_size(out, "Workbook")
        if size == target:
            return out
        fill += target - size
    sys.exit("could not tune %s to %d bytes" % (name, target))


def write_xlwt(path, sheets, rows):
    book = xlwt.Workbook()
    for s in range(sheets):
        sheet = book.add_sheet("Sheet %d" % (s + 1))
        sheet.write(0, 0, "x")
        sheet.write(0, 1, "y")
        for r in range(1, rows + 1):
            sheet.write(r, 0, r * 0.5)
            sheet.write(r, 1, "row %d" % r)
    book.save(path)


def reader_name(entry):
    """The name as the reader keeps it: zero bytes dropped, a leading
    control character left off."""
    raw = entry.name.encode("utf-16-le").replace(b"\0", b"")
    if raw and (raw[0] < 0x20 or raw[0] >= 0x80):
        raw = raw[1:]
    return raw


def listing(path):
    lines = []
    with olefile.OleFileIO(path) as ole:
        entries = [e for e in ole.direntries if e is not None and e.entry_type != olefile.STGTY_EMPTY]
        names = [reader_name(e).lower() for e in entries]
        for i, e in enumerate(entries):
            if e.entry_type != olefile.STGTY_STREAM:
                continue
            name = names[i]
            if any(j != i and (n.startswith(name) or name.startswith(n)) for j, n in enumerate(names)):
                continue
            data = ole._open(e.isectStart, e.size, force_FAT=e.size >= ole.minisectorcutoff).read()
            assert len(data) == e.size
            lines.append("%s %s %d %s" % (os.path.basename(path), reader_name(e).hex(), e.size,
                                          hashlib.sha256(data).hexdigest()))
    return lines


def main():
    work = tempfile.mkdtemp()
    try:
        outputs = []
        # Summary 61 mini sectors long, so that the stream after it starts at
        # mini sector 4095/64 + 1 + CompObj + Ole + 61 >= 128.
        mini = tuned_workbook(work, "mini", 4095, 3720, 3000)
        outputs.append(("lo_mini_stream.xls", mini))
        regular = tuned_workbook(work, "regular", 4096, 10, 10)
        outputs.append(("lo_4096_stream.xls", regular))
        paragraphs = "".join("<text:p>Paragraph %d of the sample text.</text:p>" % i for i in range(200))
        doc = convert(work, "text.fodt", FODT.format(desc="s" * 2000, paragraphs=paragraphs),
                      "doc:MS Word 97", "doc")
        outputs.append(("lo_text.doc", doc))
        small = os.path.join(work, "xlwt_small.xls")
        write_xlwt(small, 1, 5)
        outputs.append(("xlwt_small.xls", small))
        multi = os.path.join(work, "xlwt_sheets.xls")
        write_xlwt(multi, 3, 400)
        outputs.append(("xlwt_sheets.xls", multi))

        lines = []
        for name, path in outputs:
            target = os.path.join(HERE, name)
            shutil.copyfile(path, target)
            lines += listing(target)
        with open(os.path.join(HERE, "streams.txt"), "w") as f:
            f.write("# file, stream name (hex), size, sha256 of the bytes python3-olefile reads\n")
            f.write("\n".join(lines) + "\n")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
