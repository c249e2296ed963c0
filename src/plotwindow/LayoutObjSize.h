#pragma once

#include "core/PageSettings.h"
#include "objects/LayoutGeometry.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Plot Size": where a layout item places its plot, by the origin and the
// axis (frame) or frame (page) size, in the application's unit; and the
// page orientation. Works on a copy of the geometry and writes it back on
// OK, with the unit and the orientation.
class LayoutObjSize : public QDialog
{
    Q_OBJECT
public:
    explicit LayoutObjSize(LayoutGeometry *geometry, QWidget *parent = nullptr);
    ~LayoutObjSize() override;

    const LayoutGeometry &workingGeometry() const { return m_work; }
    // Whether OK changed the application's page orientation.
    bool orientationChanged() const { return m_orientationChanged; }

public slots:
    void receiveSetToMetric(bool on);
    void receiveSetToEnglish(bool on);
    void receiveSetToPortrait(bool on);
    void receiveSetToLandscape(bool on);
    void xOriginTextEdited(const QString &text);
    void yOriginTextEdited(const QString &text);
    void xAxisTextEdited(const QString &text);
    void yAxisTextEdited(const QString &text);
    void xFrameTextEdited(const QString &text);
    void yFrameTextEdited(const QString &text);
    void accept() override;

private:
    void setMetric(bool metric);
    void showPaper();
    void showLengths();
    QLineEdit *lengthEdit(const char *name);

    LayoutGeometry *m_record;
    LayoutGeometry m_opened;
    LayoutGeometry m_work;
    PageSettings m_page;
    bool m_metric = false;
    bool m_orientationChanged = false;
    QRadioButton *m_sameSize = nullptr;
    QRadioButton *m_fixSize = nullptr;
    QRadioButton *m_inch = nullptr;
    QRadioButton *m_cm = nullptr;
    QRadioButton *m_useAxis = nullptr;
    QRadioButton *m_useFrame = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QLabel *m_paperWidth = nullptr;
    QLabel *m_paperHeight = nullptr;
    QLineEdit *m_xOrigin = nullptr;
    QLineEdit *m_yOrigin = nullptr;
    QLineEdit *m_xAxis = nullptr;
    QLineEdit *m_yAxis = nullptr;
    QLineEdit *m_xFrame = nullptr;
    QLineEdit *m_yFrame = nullptr;
};
