#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>

class QLabel;

// Drives the picture of the grid's Home button, QTableView's own corner
// button between the two headers, through a label that the pane places on
// it, and reports the release of the button.
class HomeButton : public QObject
{
    Q_OBJECT
public:
    explicit HomeButton(QObject *parent = nullptr);

    void setHomeLabel(QLabel *label) { homeLabel = label; }
    QLabel *label() const { return homeLabel; }

    // The picture at rest or pressed, 48 x 28 pixels.
    static QPixmap homePixmap(bool pressed);

signals:
    void HomeButtonPressed();

public slots:
    // Connected to the corner button's released and pressed.
    void setHomeButtonNormal();
    void setHomeButtonPressed();

private:
    QPointer<QLabel> homeLabel;
};
