#pragma once

#include "core/ImageExportOptions.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Export Settings": the size, units, colour, white-space trimming,
// transparency, resolution, JPEG quality and TIFF compression of the
// pictures made from plots. It edits a working copy of the caller's
// record and writes it back, with the unit system shown, only on OK.
// The kind of picture decides which controls are shown; a hidden control
// is disabled too.
class ImageExportSettings : public QDialog
{
    Q_OBJECT
public:
    // The kinds of picture; any other kind is shown as Bmp.
    enum Kind {
        // Metafiles, SVG, PDF and the clipboard and embedded copies.
        Vector = 0,
        Bmp = 1,
        Jpeg = 2,
        Tiff = 3,
        Png = 4
    };
    static constexpr int OtherDpiChoice = 7;
    static constexpr int ResolutionChoices = 14;
    static constexpr int QualityChoices = 5;
    static constexpr int CompressionChoices = 2;

    ImageExportSettings(ImageExportOptions *options, int kind, QWidget *parent = nullptr);
    ~ImageExportSettings() override;

    // The working copy, as the slots have left it.
    const ImageExportOptions &workingOptions() const { return m_work; }
    bool showsCentimetres() const { return m_metric; }

public slots:
    void accept() override;
    void doSameAsPlot(bool checked);
    void doFixedSize(bool checked);
    void doUseAxisSize(bool checked);
    void doUseFrameSize(bool checked);
    void doUseIn(bool checked);
    void doUseCm(bool checked);
    void doMinWhiteSpace(bool checked);
    void doUseColor(bool checked);
    void doIsTransparent(bool checked);
    void doSetScreenScaling(int index);
    void doSetDpi(int index);
    void doSetQuality(int index);
    void doSetCompression(int index);
    void axisYChanged(const QString &text);
    void frameYChanged(const QString &text);

private:
    void buildForm();
    void fill();
    void showKind(int kind);
    void connectSlots();
    void setUnit(bool metric);
    // Writes a length into one of the four size edits and remembers it.
    void showLength(int edit, double hundredths);
    // Checks a radio button without any slot acting on it.
    void check(QRadioButton *button);
    double lengthOf(const QLineEdit *edit) const;
    // The length of size edit i: the one written there while its text is
    // as written, so that switching units and back keeps every digit.
    double lengthAt(int edit) const;

    ImageExportOptions *m_record;
    ImageExportOptions m_work;
    bool m_metric = false;
    bool m_updating = false;

    QRadioButton *m_usePlotSize = nullptr;
    QRadioButton *m_useFixedSize = nullptr;
    QRadioButton *m_useAxisSize = nullptr;
    QRadioButton *m_useFrameSize = nullptr;
    QLineEdit *m_axisX = nullptr;
    QLineEdit *m_axisY = nullptr;
    QLineEdit *m_frameX = nullptr;
    QLineEdit *m_frameY = nullptr;
    QRadioButton *m_inches = nullptr;
    QRadioButton *m_centimetres = nullptr;
    QCheckBox *m_color = nullptr;
    QCheckBox *m_whiteSpace = nullptr;
    QCheckBox *m_transparent = nullptr;
    QComboBox *m_screenRatio = nullptr;
    QComboBox *m_dpi = nullptr;
    QLabel *m_qualityLabel = nullptr;
    QComboBox *m_quality = nullptr;
    QLabel *m_compressionLabel = nullptr;
    QComboBox *m_compression = nullptr;

    // Axis width, height, frame width, height.
    static constexpr int SizeEdits = 4;
    QLineEdit *m_sizeEdits[SizeEdits] = {};
    double m_shownLengths[SizeEdits] = {};
    QString m_shownTexts[SizeEdits];
};

// Runs the dialog on options for a picture of that kind; true when it was
// accepted, and only then options holds the edited values.
bool runImageExportSettings(ImageExportOptions &options, int kind, QWidget *parent = nullptr);
