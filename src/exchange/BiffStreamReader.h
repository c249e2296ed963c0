#pragma once

#include "exchange/BiffRecord.h"

#include <QByteArray>
#include <QString>

#include <vector>

class CompoundStream;

// The records of a workbook stream, read through a window of 20,009 bytes
// that moves on in halves of 10,004: while the stream has them, at least
// 10,004 bytes lie ahead of the read offset, a whole record with its
// header. The state can be saved and restored, so that a sheet is read a
// second time after its first pass without reopening anything.
//
// Every read stops at the stream's end; a short stream (a damaged chain)
// is a failure, never bytes of an earlier fill.
class BiffStreamReader
{
public:
    static constexpr int WindowSize = 20009;
    static constexpr int Half = 10004;
    static constexpr int MaxBody = 10000;
    static constexpr int RecordBufferSize = 10005;
    static constexpr int ContinueType = 0x003C;
    static constexpr int BofType = 0x0809;

    explicit BiffStreamReader(CompoundStream *stream);

    qint64 position() const { return m_position; }
    qint64 length() const { return m_length; }
    bool atEnd() const { return m_position >= m_length; }

    // count bytes from the window into destination; true on failure (the
    // stream read failed or fewer bytes are left).
    bool readStreamBytes(char *destination, int count);
    // The next record into the record buffer. With fewer than 4 bytes left
    // the position moves to the end and no record is read (record().type
    // is then -1). True on failure: a body longer than 10,000 bytes or a
    // failed read.
    bool readBiffRecord();
    const BiffRecord &record() const { return m_record; }
    // The type of the record after the current one, not consumed; false
    // when fewer than 4 bytes are left or the read failed.
    bool peekNextType(int &type);
    // Records up to the next BOF of a BIFF5/8 substream, its version and
    // substream type; -1 for both at the stream's end. True on failure.
    bool findNextBof(int &version, int &substreamType);

    // Where a value runs on over CONTINUE records: the offset in the
    // current record's body.
    struct Cursor
    {
        int offset = 0;
    };
    // count bytes from the cursor into destination (none: passed over),
    // running on into the CONTINUE records that follow. True on failure: a
    // CONTINUE needed and not there, or a failed read.
    bool readContinuedBytes(char *destination, qint64 count, Cursor &cursor);
    // count characters, 16-bit when wide, else Latin-1 bytes. Each
    // CONTINUE a string runs on into starts with an option byte that gives
    // the width of the characters after it, which may change from there.
    bool readContinuedChars(int count, bool wide, QString &text, Cursor &cursor);

    // The reader as it stands, to come back to.
    struct State
    {
        std::vector<char> window;
        int offset = -1;
        int filled = 0;
        qint64 position = 0;
        qint64 streamPosition = 0;
    };
    State save() const;
    // True on failure (the stream could not seek back).
    bool restore(const State &state);

private:
    // At least n bytes from the offset while the stream has them; true on
    // a failed stream read.
    bool fill(int n);
    bool nextContinue(Cursor &cursor);

    CompoundStream *m_stream = nullptr;
    std::vector<char> m_window;
    // The read offset (-1 before the first fill) and the bytes the window
    // holds from its start.
    int m_offset = -1;
    int m_filled = 0;
    qint64 m_position = 0;
    qint64 m_length = 0;
    std::vector<uchar> m_body;
    BiffRecord m_record;
};
