#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include <QString>

// Chooses a marker type 0-59 (-1 none), shown as its symbol or "Bar" for
// the bar marker 21. The show flag gates only the pop-up's mark. The
// placeholder index is read as a cell of the marker grid, so a keyboard or
// wheel change picks the marker of that cell.
class MarkerTypeCombo : public StyleComboBox
{
    Q_OBJECT
public:
    static constexpr int CellCount = 60;

    explicit MarkerTypeCombo(QWidget *parent = nullptr);
    ~MarkerTypeCombo() override;

    int markerValue() const { return m_type; }
    bool showValue() const { return m_show; }
    void setMarkerValue(int type, bool show);

    QSize sizeHint() const override;
    void showPopup() override;

public slots:
    // A cell of the marker grid, taken as the marker it shows.
    void receiveSelectionChanged(int value);
    void receiveCurrentIndexChanged(int value);

signals:
    void currentMarkerChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takeCell(int cell);

    QString m_title;
    QString m_barText;
    bool m_show = false;
    int m_type = -1;
};
