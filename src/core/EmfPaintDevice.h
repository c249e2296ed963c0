#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>

#include <memory>

class EmfPaintEngine;

// A paint device that records QPainter drawing as enhanced-metafile
// records. Its pixels are those of a reference device of 96 dots per inch
// (its physical resolution); its logical resolution is a picture's, so a
// QPicture replays on it at its own size. The buffer size is a hint: the
// engine grows its buffer as records come. The bytes are final once the
// painter has ended; empty before that.
class EmfPaintDevice : public QPaintDevice
{
public:
    static constexpr int ReferenceDpi = 96;

    EmfPaintDevice(const QSize &pixelSize, qint64 bufferHint);
    ~EmfPaintDevice() override;

    QPaintEngine *paintEngine() const override;
    QSize size() const { return m_size; }
    QByteArray bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<EmfPaintEngine> m_engine;
};
