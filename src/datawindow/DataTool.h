#pragma once

#include <QToolButton>

// The three pictures of a tool-strip button, as icon numbers of the
// application's icon table.
struct DataToolIcons
{
    qint32 normalIcon = -1;
    qint32 disabledIcon = -1;
    qint32 pressedIcon = -1;
};

bool operator==(const DataToolIcons &a, const DataToolIcons &b);
inline bool operator!=(const DataToolIcons &a, const DataToolIcons &b) { return !(a == b); }

// One 24 x 24 icon button of a data window's tool strip: a borderless
// button that never takes the keyboard focus and shows its own pictures
// for the pressed and the disabled state.
class DataTool : public QToolButton
{
    Q_OBJECT
public:
    explicit DataTool(const DataToolIcons &icons, QWidget *parent = nullptr);
    ~DataTool() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Stores the pictures and shows the normal or the disabled one by the
    // button's state.
    void setIcons(const DataToolIcons &icons);
    const DataToolIcons &icons() const { return m_icons; }
    // The icon number the button shows now.
    int shownIcon() const { return m_shownIcon; }

public slots:
    void setToolPressed();
    void setToolReleased();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showIcon(int number);
    // The picture of the state the button rests in.
    int restingIcon() const;

    DataToolIcons m_icons;
    int m_shownIcon = -1;
};
