#pragma once

#include "plotwindow/pickers/StylePopupAction.h"

#include <QColor>
#include <QString>
#include <QVector>

// Carries a PlotColorPalette into a menu, with its own copy of the colours.
// Owners that build it into a larger menu make it with -1 and set the
// colour to mark with setDefaultValue, before the menu shows and whenever
// that colour changes.
class PlotColorPaletteAction : public StylePopupAction
{
    Q_OBJECT
public:
    PlotColorPaletteAction(const QVector<QColor> &colors, int value, const QString &title,
                           QObject *parent = nullptr);
    ~PlotColorPaletteAction() override;

    int defaultValue() const { return m_value; }
    // Pop-ups made from now on mark the value; those open now are told.
    void setDefaultValue(int value);

signals:
    void defaultValueChanged(int value);

protected:
    QWidget *createWidget(QWidget *parent) override;
    StylePopupWidget *makePopup(QWidget *parent) override;

private:
    QVector<QColor> m_colors;
    int m_value;
    QString m_title;
};
