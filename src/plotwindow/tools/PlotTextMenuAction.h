#pragma once

#include "plotwindow/tools/AlignMenuAction.h"
#include "plotwindow/tools/ColorMenuAction.h"
#include "plotwindow/tools/FontMenuAction.h"
#include "plotwindow/tools/RotationMenuAction.h"
#include "plotwindow/tools/SizeMenuAction.h"
#include "plotwindow/tools/StyleMenuAction.h"

#include <QStringList>
#include <QWidget>

class LAttributes;
class Plot;
class PlotColorPaletteAction;
class QMenu;

// The state of one run of the text tool's menu: the caller's label
// attributes being edited, one holder per submenu, and which attribute the
// last choice changed. Only that last one is applied to a selection; the
// record keeps every choice.
class PlotTextMenuAction : public QWidget
{
    Q_OBJECT
public:
    // The text attribute codes a choice leaves as the changed code.
    enum ChangedCode {
        NothingChanged = 0,
        RotationChanged = 1,
        AlignmentChanged = 2,
        FontChanged = 3,
        SizeChanged = 4,
        StyleChanged = 5,
        ColorChanged = 6,
        EraseBackgroundChanged = 7
    };

    // The attributes stay the caller's and must outlive the object.
    PlotTextMenuAction(LAttributes *attributes, const QStringList &fontList, bool variableColouredLabels,
                       bool colourDisabled, QWidget *parent = nullptr);

    // The plot's text tool menu around the holders, with the colour pop-up
    // marking the record's colour and feeding the colour holder. The caller
    // owns the menu; it must go before this object and the colour action.
    QMenu *buildMenu(Plot *plot, PlotColorPaletteAction *colourAction);

    LAttributes *attributes() const { return m_attributes; }
    int changedCode() const { return m_changedCode; }
    bool isChanged() const { return m_changed; }
    bool isColourDisabled() const { return m_colourDisabled; }
    bool variableColouredLabels() const { return m_variableColouredLabels; }

    FontMenuAction *fontHolder() { return &m_font; }
    SizeMenuAction *sizeHolder() { return &m_size; }
    StyleMenuAction *styleHolder() { return &m_style; }
    ColorMenuAction *colorHolder() { return &m_color; }
    RotationMenuAction *rotationHolder() { return &m_rotation; }
    AlignMenuAction *alignHolder() { return &m_align; }

public slots:
    void rotationMenuTriggered(int value);
    void alignMenuTriggered(int value);
    void fontMenuTriggered(const QString &family);
    // -1 asks for a size with the custom font size dialog.
    void sizeMenuTriggered(int value);
    void styleMenuTriggered(int value);
    // Ignored while the colour is disabled.
    void colorMenuTriggered(int value);
    void eraseBackgroundTriggered(bool checked);

private:
    void noteChange(ChangedCode code);

    LAttributes *m_attributes;
    FontMenuAction m_font;
    SizeMenuAction m_size;
    StyleMenuAction m_style;
    ColorMenuAction m_color;
    RotationMenuAction m_rotation;
    AlignMenuAction m_align;
    int m_changedCode = NothingChanged;
    bool m_variableColouredLabels;
    bool m_colourDisabled;
    bool m_changed = false;
};
