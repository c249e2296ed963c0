#pragma once

#include "objects/ArrowHeadSpec.h"

#include <QRect>
#include <QWidget>

// The preview of the arrowhead editor: a dotted frame with the head drawn
// at its centre, pointing right, at 144 dots per inch. Heads at both ends
// (styles 6 to 10) show one head. Nothing is painted until a frame is set.
class DrawArrowHead : public QWidget
{
    Q_OBJECT
public:
    explicit DrawArrowHead(QWidget *parent = nullptr);
    ~DrawArrowHead() override;

    QSize sizeHint() const override { return m_frame.size(); }
    const ArrowHeadSpec &arrowHead() const { return m_head; }
    QRect frame() const { return m_frame; }

public slots:
    void setArrowHead(const ArrowHeadSpec &head);
    void setFrame(const QRect &frame);
    void ArrowModified();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ArrowHeadSpec m_head;
    QRect m_frame;
};
