#pragma once

#include "plotwindow/pickers/StyleComboBox.h"

#include <QColor>
#include <QString>
#include <QVector>

// What the two colour combos share: a copy of a 72-colour palette, the
// palette index shown as a swatch (-1: none), the show flag that gates the
// swatch and the pop-up's mark, and the colour pop-up. It has no items.
class PaletteColorCombo : public StyleComboBox
{
    Q_OBJECT
public:
    ~PaletteColorCombo() override;

    int currentColor() const { return m_index; }
    bool showValue() const { return m_show; }
    const QVector<QColor> &colorPalette() const { return m_palette; }
    const QString &paletteTitle() const { return m_title; }

    // A basic colour 0-7 becomes its nearest extended entry, when one lies
    // close enough; emits nothing.
    void setCurrentColor(int index, bool show);
    // Takes the palette unless it is the copy already held; no repaint.
    void setColorPalette(const QVector<QColor> &colors);
    void setPaletteTitle(const QString &title);

    void showPopup() override;

public slots:
    // A colour chosen in the pop-up, taken as it comes.
    void receiveSelectionChanged(int value);

signals:
    void currentColorChanged(int value);

protected:
    PaletteColorCombo(const QString &title, QWidget *parent);

    void setShowFlag(bool show) { m_show = show; }
    // The swatch, outlined when it is palette entry 0's colour (white by
    // default) so that it stays visible.
    void paintSwatch(QPainter &painter, const QRect &field) const;

private:
    QVector<QColor> m_palette;
    QString m_title;
    bool m_show = false;
    int m_index = -1;
};
