#pragma once

#include "core/MacRect.h"
#include "core/PictDrawingState.h"

#include <QByteArray>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

class PictStream;
enum class PictVerb;
class QDataStream;
struct PictImage;

// Plays QuickDraw pictures (PICT, versions 1 and 2) with QPainter, each
// time they are painted: the pictures of older documents and of placed
// PICT files. The bytes start at the picture's size word, after any file
// header.
//
// The picture frame (or the source rectangle of an extended version-2
// header) is mapped onto the target. Drawing never leaves the target, nor
// any clip the painter already had; a damaged picture ends quietly where
// its data stops making sense, keeping what it drew.
class PictRenderer
{
public:
    // The bytes of the size word and the frame.
    static constexpr int HeaderBytes = 10;

    // Empty: size 0, an empty frame, no bytes.
    PictRenderer() = default;
    // Bytes too short for the size word and the frame give an empty renderer.
    explicit PictRenderer(const QByteArray &pict);

    bool isEmpty() const { return m_bytes.isEmpty(); }
    qint16 pictureSize() const { return m_size; }
    const MacRect &frame() const { return m_frame; }
    // The frame in picture coordinates (x from left, y from top).
    QRectF pictureFrame() const { return m_frame.toRectF(); }
    const QByteArray &bytes() const { return m_bytes; }

    // Plays the whole picture into the target; the text scale multiplies
    // every text size. The painter's state is saved before and restored
    // after. True when the picture has no size word and frame (nothing is
    // drawn); false otherwise, also when the picture stops early or maps
    // onto nothing (a frame, source rectangle or target without area).
    bool renderPict(QPainter &painter, const QRectF &target, double textScale);
    // int32 byte count, then the bytes: the form documents keep.
    void writePictBytes(QDataStream &out) const;

    // What the last rendering found in the header: version 1 or 2, the
    // resolutions (72 unless an extended header gave others) and the
    // rectangle mapped onto the target.
    int version() const { return m_version; }
    double horizontalResolution() const { return m_hRes; }
    double verticalResolution() const { return m_vRes; }
    const MacRect &sourceRect() const { return m_source; }
    // The drawing state as the last rendering left it.
    const PictDrawingState &state() const { return m_state; }

    // The QuickDraw transfer mode as a composition mode: 0 source-over, 1
    // multiply, 2, 3 and 7 xor (inverting where the source is black, as
    // QuickDraw does), 4 destination-over, 5 screen, 6 difference, any
    // other source-over.
    static QPainter::CompositionMode compositionMode(int transferMode);
    // The eight old-style colour constants; others give fallback.
    static QColor oldStyleColor(qint32 constant, const QColor &fallback);

    // The program's player of legacy pictures (LegacyPictureRenderer).
    static void drawLegacyPicture(QPainter &painter, const QByteArray &pict, const QRectF &target, double textScale);

private:
    bool readHeader(PictStream &in, int &firstOpcode);
    bool setMapping(const QRectF &target);
    void play(int opcode);
    void skipData(qint64 n);
    void skipLengthPrefixed();
    void skipLongData();
    void setPenAndBrush();
    void setForeground(const QColor &colour);
    void setBackground(const QColor &colour);
    void setClip(const MacRect &box);
    void line(const QPointF &from, const QPointF &to);
    void text(const QPointF *at, int dh, int dv);
    // The pen and brush of a verb on the painter (saved by the caller).
    void setVerb(PictVerb verb);
    void shape(int opcode);
    void polygon(int verb);
    void image(int opcode);
    void drawImage(const PictImage &image);
    // A byte-counted text in the application's text codec.
    QString readText();

    qint16 m_size = 0;
    MacRect m_frame;
    QByteArray m_bytes;

    int m_version = 1;
    double m_hRes = 72;
    double m_vRes = 72;
    MacRect m_source;
    PictDrawingState m_state;

    // While rendering.
    QPainter *m_painter = nullptr;
    PictStream *m_in = nullptr;
    QTransform m_baseTransform;
    QPainterPath m_baseClip;
};
