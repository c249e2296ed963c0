#pragma once

#include "objects/ObjectAttributes.h"

#include <QColor>
#include <QDialog>
#include <QVector>

class PlotColorTool2;
class PlotLineStyleTool;
class PlotPatternTool;

// "Background Selections": the colours, patterns and line of the layout
// page's background. The colour tool shows the layout plot's own palette.
// Works on a copy of the attributes and writes them back on OK.
class LayoutBackground : public QDialog
{
    Q_OBJECT
public:
    LayoutBackground(const QVector<QColor> &palette, ObjectAttributes *attributes, QWidget *parent = nullptr);
    ~LayoutBackground() override;

    const ObjectAttributes &workingAttributes() const { return m_work; }

public slots:
    void receiveAttribForeColor(int value);
    void receiveAttribBackColor(int value);
    void receiveAttribPenPattern(int value);
    void receiveAttribFillPattern(int value);
    void receiveAttribLineStyle(int value);
    void receiveAttribLineWidth(int value);
    void accept() override;

private:
    ObjectAttributes *m_record;
    ObjectAttributes m_work;
    PlotColorTool2 *m_colorTool = nullptr;
    PlotPatternTool *m_patternTool = nullptr;
    PlotLineStyleTool *m_lineStyleTool = nullptr;
};
