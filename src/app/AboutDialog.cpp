/*
 * Builds a fixed-size dialog in code, with a picture, a notice, the version, the build date and an
 * OK button stacked in one column. The version and date texts come from static functions that need
 * no dialog object. Form holds pointers to the widgets for the dialog's lifetime. The geometry is
 * restored as the last step of construction and saved when the dialog is accepted.
 */
#include "app/AboutDialog.h"

#include "core/DialogGeometry.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr char ProgramVersion[] = "5.0.0";

// __DATE__ is "Mmm dd yyyy" (the day padded with a space).
QDate compiledDate()
{
    // The month names in __DATE__ are English, so the C locale reads them whatever the user's
    // locale is. simplified() reduces the two spaces before a one-digit day to one, as the pattern
    // expects: "Jan  5" becomes "Jan 5".
    return QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
}

} // namespace

struct AboutDialog::Form
{
    QLabel *mainPicture = nullptr;
    QLabel *noticeLbl = nullptr;
    QLabel *versionLbl = nullptr;
    QLabel *buildLbl = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), ui(new Form)
{
    setWindowTitle(tr("About Corvalumetry"));
    setFixedSize(426, 370);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *layout = new QVBoxLayout(this);
    ui->mainPicture = new QLabel(this);
    ui->mainPicture->setObjectName(QStringLiteral("mainPicture"));
    ui->mainPicture->setPixmap(QPixmap(QStringLiteral(":/app/resources/app/logorust400.png")));
    ui->mainPicture->setAlignment(Qt::AlignCenter);
    layout->addWidget(ui->mainPicture);

    ui->noticeLbl = new QLabel(this);
    ui->noticeLbl->setObjectName(QStringLiteral("noticeLbl"));
    ui->noticeLbl->setWordWrap(true);
    ui->noticeLbl->setText(tr("Data windows, formulas and macros, statistics, curve fits, "
                              "plots and page layouts."));
    layout->addWidget(ui->noticeLbl);

    auto *versionRow = new QHBoxLayout;
    ui->versionLbl = new QLabel(versionText(), this);
    ui->versionLbl->setObjectName(QStringLiteral("versionLbl"));
    versionRow->addWidget(ui->versionLbl);
    versionRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(versionRow);

    auto *buildRow = new QHBoxLayout;
    ui->buildLbl = new QLabel(buildDateText(), this);
    ui->buildLbl->setObjectName(QStringLiteral("buildLbl"));
    buildRow->addWidget(ui->buildLbl);
    buildRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buildRow);

    auto *bottomRow = new QHBoxLayout;
    bottomRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ui->buttonBox->setObjectName(QStringLiteral("buttonBox"));
    bottomRow->addWidget(ui->buttonBox);
    layout->addLayout(bottomRow);

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &AboutDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &AboutDialog::reject);

    DialogGeometry::restore(this);
}

AboutDialog::~AboutDialog()
{
    // This frees just the struct of pointers. The labels and the button box are children of the
    // dialog, and Qt deletes them with it.
    delete ui;
}

QString AboutDialog::versionText()
{
    return tr("Version: ") + QLatin1String(ProgramVersion);
}

QString AboutDialog::buildDateText()
{
    const QDate date = compiledDate();
    // When the compiler's text does not parse as a date, it is shown unchanged.
    if (!date.isValid())
        return QString::fromLatin1(__DATE__);
    return QLocale::c().toString(date, QStringLiteral("MMMM d, yyyy"));
}

void AboutDialog::accept()
{
    // reject() is not overridden, so closing the dialog that way leaves the saved geometry as it
    // was.
    DialogGeometry::save(this);
    QDialog::accept();
}
