#pragma once

#include <QColor>
#include <QDialog>
#include <QVector>

#include <functional>

class ColorPaletteWidget;
class QPainter;
class QPrinter;
class QRect;

// "Edit Color Palette": the plot's 72 colours, of which the grid shows and
// edits the 64 further ones (entries 8-71). Load and Save take and write
// all 72, the basic eight too; Print draws the 64 cells; Use Default Colors
// brings back the built-in palette. The caller's palette changes only on OK.
class EditPlotColorPalette : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PrintSquare = 288;   // printer device pixels
    static constexpr int PrintCell = 36;

    EditPlotColorPalette(QVector<QColor> *palette, QWidget *parent = nullptr);
    ~EditPlotColorPalette() override;

    // The colours as the grid holds them.
    const QVector<QColor> &editedColors() const;

    // Runs the print dialog on the printer; true when accepted. A test
    // puts its own in place (an empty one brings the dialog back).
    using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *parent)>;
    static void setPrintDialogRunner(PrintDialogRunner runner);

    // The printed sheet: a 288-pixel square centred in page (the painter's
    // page area, in device pixels), outlined in black, with a 36-pixel
    // cell of each colour 8-71 of colors that the list holds, 8 to a row.
    static void paintColorSheet(QPainter &painter, const QRect &page, const QVector<QColor> &colors);

public slots:
    void loadColors();
    void saveColors();
    void printColors();
    void setDefaultValues();
    void accept() override;

private:
    QVector<QColor> *m_palette;
    ColorPaletteWidget *m_grid = nullptr;
};
