#pragma once

#include <QSize>
#include <QWidget>

class simple_editor;

// The line-number margin at the left of a simple_editor; the editor
// places, sizes and paints it.
class seLineNumberArea : public QWidget
{
    Q_OBJECT
public:
    explicit seLineNumberArea(simple_editor *editor);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    simple_editor *m_editor;
};
