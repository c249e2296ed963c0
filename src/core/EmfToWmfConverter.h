#pragma once

#include <QByteArray>
#include <QVector>

// Turns enhanced-metafile bytes into a Windows metafile in the anisotropic
// mapping: the window origin at (0, 0) and its extent the enhanced
// metafile's window, divided down so that every coordinate fits the 16 bits
// of the older format; the enhanced metafile itself is carried whole in
// comment records after the header, 8,192 bytes a record, for programs that
// read it. The records EmfPaintEngine writes are converted; others are
// skipped. Text is written in Windows-1252 (the comment's metafile keeps
// every character). Returns nothing for bytes that are not a complete
// enhanced metafile.
//
// A file on disk starts with the placeable header (its bounding box and
// units per inch), which readers size the picture by; memory metafiles
// (the clipboard, embedding) go without it.
class EmfToWmfConverter
{
public:
    enum Header { MemoryHeader, PlaceableHeader };
    static QByteArray convert(const QByteArray &emf, Header header = MemoryHeader);

private:
    explicit EmfToWmfConverter(const QByteArray &emf) : m_emf(emf) {}

    bool run();
    bool convertRecord(quint32 type, const char *data, quint32 size);
    void record(quint16 function, const QVector<qint16> &words);
    void beginRecord(quint16 function);
    void endRecord();
    void put16(qint16 v);
    void put32(quint32 v);
    qint16 coord(qint32 v) const;
    int createObject();
    void writeEscapes(QByteArray &out);

    const QByteArray &m_emf;
    QByteArray m_body;
    int m_recordStart = 0;
    quint32 m_maxRecordWords = 0;
    int m_divisor = 1;
    QVector<bool> m_used;      // WMF object table
    QVector<int> m_slots;      // enhanced-metafile handle to WMF object
    int m_nullPen = -1;
    int m_nullBrush = -1;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
};
