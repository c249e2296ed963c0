#include "plotfit/DisplayFitResults.h"

#include "calc/FitToCalculator.h"
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/DialogGeometry.h"
#include "data/ColumnCurveFit.h"
#include "fit/FitKinds.h"
#include "objects/TablePicture.h"
#include "objects/ZPTable.h"
#include "plot/LabelTableOptions.h"
#include "plot/PlotSettings.h"
#include "plotfit/FitResultsClipboard.h"

#include <QLabel>
#include <QPicture>
#include <QPushButton>

#include <cmath>

namespace {

// MiscStrings numbers of the headings, "Linear Coefficients:" to "Power
// Coefficients:" in kind order, then the general fits'.
constexpr int FirstHeading = 747;
constexpr int GeneralHeading = 752;

} // namespace

int DisplayFitResults::headingText(int kind)
{
    if (ColumnCurveFit::isGeneralFitKind(kind))
        return GeneralHeading;
    if (FitKind::isRegression(kind))
        return FirstHeading + kind;
    return 0;
}

DisplayFitResults::DisplayFitResults(const ColumnCurveFit *fit, const GeneralFitTable *library, const QString &text,
                                     const ZPTable *table, QWidget *parent)
    : QDialog(parent), m_text(text), m_table(table), m_fit(fit), m_library(library)
{
    m_ui.setupUi(this);
    if (const int heading = m_fit ? headingText(m_fit->kind) : 0)
        m_ui.tblTypeLbl->setText(appText(heading));
    if (m_table) {
        // Drawn as new plots would draw it, whatever plot the fit is on.
        const PlotSettings &defaults = AppRecord<PlotSettings>::get();
        const QPicture picture =
            renderTableToPicture(*m_table, appColorPalette(), tableLabelOptionsOf(defaults.labelOptions));
        m_ui.tblDisplay->setPicture(picture);
        // A picture plays scaled from its own resolution to the screen's,
        // while the label measures it unscaled: the label makes room for
        // the picture as the screen shows it, drawn from its corner.
        const QSize size = picture.boundingRect().size();
        const double width = size.width() * double(m_ui.tblDisplay->logicalDpiX()) / picture.logicalDpiX();
        const double height = size.height() * double(m_ui.tblDisplay->logicalDpiY()) / picture.logicalDpiY();
        const int margins = 2 * m_ui.tblDisplay->margin();
        m_ui.tblDisplay->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_ui.tblDisplay->setMinimumSize(int(std::ceil(width)) + margins, int(std::ceil(height)) + margins);
    }
    connect(m_ui.copyToCalcButton, &QPushButton::clicked, this, &DisplayFitResults::doCopyToCalculator);
    connect(m_ui.copyToClipButton, &QPushButton::clicked, this, &DisplayFitResults::doCopyToClipboard);
    DialogGeometry::restore(this);
}

DisplayFitResults::~DisplayFitResults() = default;

void DisplayFitResults::doCopyToClipboard()
{
    static const ZPTable none;
    copyFitResults(m_text, m_table ? *m_table : none);
}

void DisplayFitResults::doCopyToCalculator()
{
    if (m_fit && m_library)
        copyFitToCalculator(*m_fit, *m_library);
}

void DisplayFitResults::accept()
{
    DialogGeometry::save(this);
    QDialog::accept();
}
