#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include <QString>
#include <QStringList>

class QAction;

// Chooses font style bits (1 bold, 2 italic, 4 underline, 8 overline,
// 16 strikeout; 0 plain, -1 none), shown as their letters or "Plain". The
// show flag gates the painting.
class FontStyleCombo : public StyleComboBox
{
    Q_OBJECT
public:
    explicit FontStyleCombo(QWidget *parent = nullptr);
    ~FontStyleCombo() override;

    short styleValue() const { return m_bits; }
    bool showValue() const { return m_show; }
    void setStyleValue(short bits, bool show);
    // "Plain" for no bits; otherwise the letters of the set bits in the
    // order B, I, U, O, S, each pair parted by the group separator and a
    // space.
    QString styleText(short bits) const;

    void showPopup() override;

public slots:
    // Stores the bits without repainting.
    void receiveSelectionChanged(short value);
    // Plain clears the bits; any other entry toggles its bit.
    void receiveMenuTriggered(QAction *action);

signals:
    void styleValueChanged(short value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    short m_bits = 0;
    bool m_show = true;
    QStringList m_names;
    QString m_separator;
    QString m_space;
};
