#pragma once

#include "core/MacFontTable.h"

#include <QtGlobal>

class QDataStream;
struct StyleContents;

// The style documents of versions 4 to 6, after the file version: a
// 512-byte header of fourteen settings words (h1 to h14) and nine flag
// bytes (A to I) whose bits say which optional parts the body holds, then
// a body of legacy records read in 27 steps into the record given, which
// starts from the defaults. The settings take what every step gave only
// in the last step, after the whole body was read.
//
// Where the values land: "general plot options field k" is the k-th field
// of GeneralPlotOptions in its stream order; the fit block is the plot
// settings' four fit values (point count, option bits, smoothing, order);
// the closing switches are the twelve bools that end the plot settings.
class LegacyStyleReader
{
public:
    static constexpr int HeaderBytes = 512;

    LegacyStyleReader(QDataStream &in, StyleContents &contents);

    // True on failure: the stream ran out, a count or a skip leaves the
    // file. Throws ZPException for a damaged record. The record is then
    // only partly filled and the caller drops it.
    bool read();

private:
    void readHeader();
    void applyHeader();
    void readAxes();
    void readTextStyles();
    void readFrameGeometries(int first, int count, int form);
    void readUnusedLabels();
    void readLabelFormats();
    void readDrawingDefaults();
    void readPalette();
    void readHistogramAndThickness();
    void readOptionalParts();
    void readFlagsE();
    void readFlagsF();
    void readFlagsG();
    void readFlagsH();
    void readFlagsI();
    void finish();

    // Skips stay inside the file: a count beyond the bytes left fails.
    void skip(qint64 bytes);
    void readDroppedFontTable();
    qint16 readWord();

    QDataStream &m_in;
    StyleContents &m_contents;
    MacFontTable m_fonts;

    qint16 m_h[15] = {};   // h1 .. h14 at their own numbers
    quint8 m_flagsA = 0;
    quint8 m_flagsB = 0;
    quint8 m_flagsC = 0;
    quint8 m_flagsD = 0;
    quint8 m_flagsE = 0;
    quint8 m_flagsF = 0;
    quint8 m_flagsG = 0;
    quint8 m_flagsH = 0;
    quint8 m_flagsI = 0;
    // The second script factor came with the header.
    bool m_headerScriptFactor = false;
    qint32 m_arrowStyle = 0;
};
