#pragma once

#include "plotscript/ScriptMenuCombo.h"

#include <QString>
#include <QVector>

class QAction;

// The template choice of the plot script form, "Graphic Template": a menu
// of the gallery types ("Gallery") and, while plot windows are open, of the
// plot windows a script may copy ("Plot"). It holds the choice and says
// when the user changes it; setTemplate sets it without a word.
class ScriptTemplateCombo : public ScriptMenuCombo
{
    Q_OBJECT
public:
    // The gallery types in the menu's order: the 26 types a plot can be
    // made of from data (no Template, Text or Function plots).
    static const QVector<int> &galleryTypes();

    explicit ScriptTemplateCombo(QWidget *parent = nullptr);

    void setTemplate(int value, bool isPlotTemplate, int refId);
    int value() const { return m_value; }
    bool isPlotTemplate() const { return m_isPlotTemplate; }
    int refId() const { return m_refId; }

    // Each action carries its type code or plot-window id; the current
    // choice is checked.
    QMenu *buildMenu() override;

signals:
    void templateChanged(int value, bool isPlotTemplate, int refId);

public slots:
    void receiveGalleryTemplateTriggered(QAction *action);
    // A plot window that has gone since the menu was built changes
    // nothing: the current choice is sent as it stands.
    void receivePlotTemplateTriggered(QAction *action);

private:
    int m_value = 1;
    int m_refId = -1;
    bool m_isPlotTemplate = false;
    QVector<QString> m_typeNames;
};
