/*
 * Shows the modal dialog in which the reading of a text file is set up, beside a live preview of
 * that file. The constructor builds the controls, settles the encoding, fills the controls from
 * the working copy and connects the signals last. The encoding and the skipped lines go into the
 * working copy as they change, because the preview is read again from them; the other choices are
 * collected when the dialog is accepted. The stream is shared with the caller, so the methods that
 * read from it go back to its start before and after.
 */
#include "files/TextFileInputFormat.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "core/DialogGeometry.h"
#include "core/TextCodecList.h"
#include "core/TextFileDialogs.h"
#include "core/editor_area.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCodec>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// MiscStrings numbers.
constexpr int UntitledText = 7;
// The longest format file the import button reads.
constexpr int MaxFormatFileCharacters = 900000000;
// The characters read to find a byte-order mark.
constexpr int DetectCharacters = 256;

// The function-local static is built on the first call, so a hook can be installed at any point of
// start-up. The reference lets one function serve both for storing the hook and for calling it.
TextFileInputFormat::ExecHook &execHook()
{
    static TextFileInputFormat::ExecHook hook;
    return hook;
}

// Empty until setHelpHandler() is called; showHelp() tests for that, since calling an empty
// std::function throws.
std::function<void()> &helpHandler()
{
    static std::function<void()> handler;
    return handler;
}

// The two display switches live in the application's settings.
bool &controlCharsSetting() { return appSettings().textImportOptions[0]; }
bool &lineNumbersSetting() { return appSettings().textImportOptions[1]; }

} // namespace

void TextFileInputFormat::setExecHook(ExecHook hook)
{
    execHook() = std::move(hook);
}

// The hook gets a fully built dialog, with encoding detected and preview loaded. It has to call
// accept() on it if the choices are to reach the caller's format; its return value alone copies
// nothing.
int TextFileInputFormat::runModal(QTextStream *stream, TextImportFormat *format)
{
    TextFileInputFormat dialog(stream, format, nullptr);
    if (execHook())
        return execHook()(dialog);
    return dialog.exec();
}

void TextFileInputFormat::setHelpHandler(std::function<void()> handler)
{
    helpHandler() = std::move(handler);
}

// The format is dereferenced at once and written through again in accept(), so it must not be null
// and must outlive the dialog. The stream may be null, which leaves the preview empty.
TextFileInputFormat::TextFileInputFormat(QTextStream *stream, TextImportFormat *format, QWidget *parent)
    : QDialog(parent)
    , m_stream(stream)
    , m_format(format)
    , m_working(*format)
    , m_codecs(TextCodecList::applicationList())
    , m_formatName(appText(UntitledText))
    , m_showControlChars(controlCharsSetting())
    , m_showLineNumbers(lineNumbersSetting())
{
    setObjectName(QStringLiteral("TextFileInputFormat"));
    setWindowTitle(tr("Text File Input Format"));
    buildControls();
    // Each run starts from the default encoding, not from the one the format last used. This has
    // to come before detectUnicode(), which replaces it only when it finds a Unicode encoding.
    m_working.importEncoding = m_working.defaultImportEncoding;
    detectUnicode();

    m_viewTextEdit->setReadOnly(true);
    m_viewTextEdit->setLineNumbersAllowed(false);
    m_viewTextEdit->setCustomContextMenu(true);
    resize(537, 419);
    // Follows resize(), so that the fixed size serves as the starting size and does not overwrite
    // the restored one.
    DialogGeometry::restore(this);
    loadControls();
    loadPreviewText();
    showPreview();

    // Connected only after loadControls(): filling the controls would otherwise fire these slots
    // and read the preview again for values that are already in the working copy.
    connect(m_specialDelButton, &QRadioButton::toggled, this, &TextFileInputFormat::special_changed);
    connect(m_textEncodingCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TextFileInputFormat::textCodecChanged);
    // The buttons without a member are found by object name, so these strings must match the names
    // given in buildControls().
    connect(findChild<QPushButton *>(QStringLiteral("helpButton")), &QPushButton::clicked, this,
            &TextFileInputFormat::showHelp);
    connect(findChild<QPushButton *>(QStringLiteral("importFormatButton")), &QPushButton::clicked, this,
            &TextFileInputFormat::showImportDialog);
    connect(findChild<QPushButton *>(QStringLiteral("exportFormatButton")), &QPushButton::clicked, this,
            &TextFileInputFormat::showExportDialog);
    connect(m_skipLinesBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TextFileInputFormat::skipLinesChanged);
    connect(m_showControlCharBox, &QCheckBox::toggled, this, &TextFileInputFormat::showControlCharsChanged);
    connect(m_showLineNumbersBox, &QCheckBox::toggled, this, &TextFileInputFormat::doShowLineNumbers);
    auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TextFileInputFormat::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TextFileInputFormat::reject);
}

TextFileInputFormat::~TextFileInputFormat() = default;

// The widgets and layouts get the dialog or one of its children as parent, directly or when added
// to a layout, so Qt deletes them with the dialog.
void TextFileInputFormat::buildControls()
{
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto *delimiterGroup = new QGroupBox(tr("Delimiter:"), this);
    named(delimiterGroup, "delimiterGroup");
    m_delimiters = new QButtonGroup(this);
    auto *delimiterLayout = new QGridLayout(delimiterGroup);
    auto addDelimiter = [&](const char *name, const QString &text, int kind, int row, int column) {
        auto *b = new QRadioButton(text, delimiterGroup);
        named(b, name);
        m_delimiters->addButton(b, kind);
        delimiterLayout->addWidget(b, row, column);
        return b;
    };
    // The third argument is the button's id, which loadControls() matches against delimiterKind
    // and accept() stores there. It does not follow the position in the grid: Comma is 4 and
    // Special is 2. Moving a button is harmless, but a changed id would alter the meaning of
    // stored formats.
    QWidget *tab = addDelimiter("tabDelButton", tr("Tab"), 0, 0, 0);
    QWidget *space = addDelimiter("spaceDelButton", tr("Space"), 1, 1, 0);
    QWidget *comma = addDelimiter("commaDelButton", tr("Comma"), 4, 2, 0);
    QWidget *other = addDelimiter("otherDelButton", tr("Other"), 3, 0, 1);
    m_otherDelEdit = new QLineEdit(delimiterGroup);
    named(m_otherDelEdit, "otherDelEdit");
    m_otherDelEdit->setFixedWidth(40);
    m_otherDelEdit->setToolTip(tr("Custom Delimiter Character"));
    delimiterLayout->addWidget(m_otherDelEdit, 0, 2);
    m_specialDelButton = addDelimiter("specialDelButton", tr("Special"), 2, 1, 1);

    auto *numberGroup = new QGroupBox(tr("Number:"), this);
    named(numberGroup, "numberGroup");
    m_counts = new QButtonGroup(this);
    auto *numberLayout = new QVBoxLayout(numberGroup);
    const char *countNames[] = {"oneButton", "geOneButton", "geTwoButton", "geThreeButton"};
    const QString countTexts[] = {tr("= 1"), tr(">= 1"), tr(">= 2"), tr(">= 3")};
    QWidget *countButtons[4];
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(countTexts[i], numberGroup);
        named(b, countNames[i]);
        // The index is the id kept as delimiterCount, so it is one of 0 to 3 and not the number on
        // the label: "= 1" is 0 and ">= 2" is 2.
        m_counts->addButton(b, i);
        numberLayout->addWidget(b);
        countButtons[i] = b;
    }

    auto *optionsLayout = new QGridLayout;
    auto *skipLabel = new QLabel(tr("Lines Skipped:"), this);
    named(skipLabel, "LinesSkippedLabel");
    m_skipLinesBox = new QSpinBox(this);
    named(m_skipLinesBox, "skipLinesBox");
    m_skipLinesBox->setRange(0, 1000000000);
    m_skipLinesBox->setMinimumWidth(120);
    skipLabel->setBuddy(m_skipLinesBox);
    m_readTitlesBox = new QCheckBox(tr("Read Titles"), this);
    named(m_readTitlesBox, "readTitlesBox");
    auto *helpButton = new QPushButton(tr("Help..."), this);
    named(helpButton, "helpButton");
    // Push buttons in a dialog are auto-default, so Enter could press this one; switched off here
    // and for the import and export buttons, it leaves Enter to OK.
    helpButton->setAutoDefault(false);
    m_textEncodingCombo = new QComboBox(this);
    named(m_textEncodingCombo, "textEncodingCombo");
    m_textEncodingCombo->setMinimumWidth(280);
    optionsLayout->addWidget(skipLabel, 0, 0);
    optionsLayout->addWidget(m_skipLinesBox, 0, 1);
    optionsLayout->addWidget(m_readTitlesBox, 1, 0, 1, 2);
    optionsLayout->addWidget(helpButton, 2, 0);
    optionsLayout->addWidget(m_textEncodingCombo, 3, 0, 1, 2);

    m_specialGroup = new QFrame(this);
    named(m_specialGroup, "specialGroup");
    m_specialGroup->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *specialLayout = new QGridLayout(m_specialGroup);
    auto *titleLabel = new QLabel(tr("Title Format:"), m_specialGroup);
    named(titleLabel, "titleFormatLabel");
    m_titleFormatEdit = new QLineEdit(m_specialGroup);
    named(m_titleFormatEdit, "titleFormatEdit");
    m_titleFormatEdit->setToolTip(tr("Custom Title Format"));
    auto *dataLabel = new QLabel(tr("Data Format:"), m_specialGroup);
    named(dataLabel, "dataFormatLabel");
    m_dataFormatEdit = new QLineEdit(m_specialGroup);
    named(m_dataFormatEdit, "dataFormatEdit");
    m_dataFormatEdit->setToolTip(tr("Custom Data Format"));
    auto *importButton = new QPushButton(tr("Import from file..."), m_specialGroup);
    named(importButton, "importFormatButton");
    importButton->setAutoDefault(false);
    auto *exportButton = new QPushButton(tr("Save to file..."), m_specialGroup);
    named(exportButton, "exportFormatButton");
    exportButton->setAutoDefault(false);
    specialLayout->addWidget(titleLabel, 0, 0);
    specialLayout->addWidget(m_titleFormatEdit, 0, 1);
    specialLayout->addWidget(importButton, 0, 2);
    specialLayout->addWidget(dataLabel, 1, 0);
    specialLayout->addWidget(m_dataFormatEdit, 1, 1);
    specialLayout->addWidget(exportButton, 1, 2);

    m_viewTextEdit = new editor_area(editor_area::CustomContextMenu, QString(), this);
    named(m_viewTextEdit, "viewTextEdit");
    m_showControlCharBox = new QCheckBox(
        tr("Control Char:  \u2022 = Tab  \u25c7 = Space \u00ac = Return  \u00bf = Other"), this);
    named(m_showControlCharBox, "showControlCharBox");
    m_showLineNumbersBox = new QCheckBox(tr("Show Line Numbers"), this);
    named(m_showLineNumbersBox, "showLineNumbers");
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    named(buttons, "buttonBox");

    auto *top = new QHBoxLayout;
    top->addWidget(delimiterGroup);
    top->addWidget(numberGroup);
    top->addLayout(optionsLayout);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_showControlCharBox);
    bottom->addWidget(m_showLineNumbersBox);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_specialGroup);
    layout->addWidget(m_viewTextEdit, 1);
    layout->addLayout(bottom);

    // The array's order is the order of the Tab key. It differs from the order of creation: the
    // import button, for one, comes before the title field.
    QWidget *order[] = {tab, space, comma, other, m_otherDelEdit, m_specialDelButton, countButtons[0],
                        countButtons[1], countButtons[2], countButtons[3], m_skipLinesBox, m_readTitlesBox,
                        helpButton, m_textEncodingCombo, importButton, m_titleFormatEdit, m_dataFormatEdit,
                        m_showControlCharBox};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Lets QTextStream look for a byte-order mark by reading a few characters with its detection on,
// then asks which codec it ended up with. Without a stream or a codec list the default encoding
// stands.
void TextFileInputFormat::detectUnicode()
{
    if (!m_stream || !m_codecs)
        return;
    m_stream->seek(0);
    m_stream->setCodec(m_codecs->codecAt(m_codecs->detectIndex()));
    m_stream->setAutoDetectUnicode(true);
    m_stream->read(DetectCharacters);
    if (QTextCodec *used = m_stream->codec()) {
        const int index = m_codecs->indexOfMib(used->mibEnum());
        // A codec that is missing from the list (index below 0) or is not Unicode leaves the
        // default encoding in place.
        if (index >= 0 && m_codecs->isUnicode(index))
            m_working.importEncoding = index;
    }
    // Undoes the trial read. Detection is switched off again so that a mark cannot override an
    // encoding the user picks later, and the stream gets the codec that the preview will decode
    // with.
    m_stream->seek(0);
    m_stream->setAutoDetectUnicode(false);
    m_stream->setCodec(m_codecs->codecAt(m_working.importEncoding));
}

void TextFileInputFormat::loadControls()
{
    // button() gives null for an id that no button has. Nothing is then checked, and accept()
    // keeps the stored value.
    if (QAbstractButton *b = m_delimiters->button(m_working.delimiterKind))
        b->setChecked(true);
    // Set directly because special_changed() is not connected yet, and would not fire anyway if
    // the button's state did not change.
    m_specialGroup->setVisible(m_working.delimiterKind == 2);
    if (QAbstractButton *b = m_counts->button(m_working.delimiterCount))
        b->setChecked(true);
    m_readTitlesBox->setChecked(m_working.readTitles);
    m_otherDelEdit->setText(QString(m_working.otherDelimiter));
    m_skipLinesBox->setValue(m_working.linesSkipped);
    m_titleFormatEdit->setText(m_working.titleFormat);
    m_dataFormatEdit->setText(m_working.dataFormat);
    if (m_codecs)
        m_textEncodingCombo->addItems(m_codecs->displayNames());
    m_textEncodingCombo->setCurrentIndex(m_working.importEncoding);
    m_showControlCharBox->setChecked(m_showControlChars);
    m_showLineNumbersBox->setChecked(m_showLineNumbers);
    m_viewTextEdit->setLineNumberAreaVisible(m_showLineNumbers);
}

// Fills m_preview with the text after the skipped lines, decoded by the stream's current codec, so
// a new codec must be set before the call. A file with fewer lines than are to be skipped gives an
// empty preview.
void TextFileInputFormat::loadPreviewText()
{
    m_preview.clear();
    if (!m_stream)
        return;
    m_stream->seek(0);
    const QChar cr = QLatin1Char('\r');
    const QChar lf = QLatin1Char('\n');
    int passed = 0;
    QChar last;
    QChar ch;
    // One character at a time: the stream's >> would skip white space.
    while (passed < m_working.linesSkipped && !m_stream->atEnd()) {
        const QString one = m_stream->read(1);
        if (one.isEmpty())
            break;
        ch = one.at(0);
        // A line ends at CR, LF or CR LF, and the LF of a pair is not counted again. With two
        // lines skipped, "a\r\nb\nc" counts the CR and the LF after b, and the preview starts at
        // c.
        if (ch == cr || (ch == lf && last != cr))
            ++passed;
        last = ch;
    }
    // The loop stops on the CR of the last skipped line, before a possible LF. One more character
    // is read: an LF belongs to that line end and is dropped, while anything else is already
    // preview text and is kept. With one line skipped, "a\r\nb" and "a\rb" both give "b".
    if (passed >= m_working.linesSkipped && last == cr && m_working.linesSkipped > 0 && !m_stream->atEnd()) {
        const QString one = m_stream->read(1);
        if (!one.isEmpty() && one.at(0) != lf)
            m_preview.append(one);
    }
    m_preview.append(m_stream->read(PreviewCharacters));
    m_stream->seek(0);
}

QString TextFileInputFormat::visibleControlCharacters(const QString &text)
{
    QString shown;
    // A lone CR or LF grows to two characters, the sign and a line feed, hence the extra eighth:
    // 800 characters reserve 900. Text with more line ends than that still fits, as the string
    // grows.
    shown.reserve(text.size() + text.size() / 8);
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\t')) {
            shown += QChar(0x2022);
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // Steps over the LF of a pair, so that CR LF shows one sign and one line break.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            shown += QChar(0x00ac);
            shown += QLatin1Char('\n');
        } else if (ch.isSpace()) {
            // Catches the other white space as well as the plain space, a no-break space for
            // example.
            shown += QChar(0x25c7);
        } else if (ch.isPrint() || ch.isSurrogate()) {
            shown += ch;
        } else {
            shown += QChar(0x00bf);
        }
    }
    return shown;
}

// Derived from the stored raw text on each call, so switching the control characters on or off
// needs no new read of the file.
QString TextFileInputFormat::previewText() const
{
    return m_showControlChars ? visibleControlCharacters(m_preview) : m_preview;
}

void TextFileInputFormat::showPreview()
{
    m_viewTextEdit->setText(previewText(), true);
}

void TextFileInputFormat::special_changed(bool checked)
{
    m_specialGroup->setVisible(checked);
    // Lays the dialog out again at once, so the preview takes or gives up the frame's room without
    // waiting for a later event.
    if (layout())
        layout()->activate();
}

// This is how a choice in the combo box reaches the working copy, since accept() does not read the
// box. A negative index means that nothing is selected. The codec is changed before the preview is
// loaded, or the text would be decoded in the previous encoding.
void TextFileInputFormat::textCodecChanged(qint32 index)
{
    if (index == m_working.importEncoding || index < 0)
        return;
    m_working.importEncoding = index;
    if (m_stream && m_codecs)
        m_stream->setCodec(m_codecs->codecAt(index));
    loadPreviewText();
    showPreview();
}

void TextFileInputFormat::skipLinesChanged(qint32 lines)
{
    if (lines == m_working.linesSkipped)
        return;
    // Stored before loading, because loadPreviewText() takes the count from the working copy and
    // not from the spin box.
    m_working.linesSkipped = lines;
    loadPreviewText();
    showPreview();
}

void TextFileInputFormat::showControlCharsChanged(bool show)
{
    if (show == m_showControlChars)
        return;
    // Kept in the member only; accept() copies it to the settings, so Cancel leaves them as they
    // were.
    m_showControlChars = show;
    showPreview();
}

void TextFileInputFormat::doShowLineNumbers(bool show)
{
    m_showLineNumbers = show;
    m_viewTextEdit->setLineNumberAreaVisible(show);
}

void TextFileInputFormat::showHelp()
{
    if (helpHandler())
        helpHandler()();
    // Moves the focus from the Help button to OK, whether or not a handler was set.
    if (auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setFocus();
}

// Takes the first line of the chosen file as the title format and the second as the data format;
// later lines are ignored. An empty first line changes neither field, and an empty second line
// leaves the data format alone.
void TextFileInputFormat::showImportDialog()
{
    QString text;
    if (readTextFileWithDialog(text, MaxFormatFileCharacters, m_formatName))
        return;
    const int first = text.indexOf(QLatin1Char('\n'));
    // Without a line feed first is -1, and left(-1) returns the whole text, so a one-line file
    // still sets the title format.
    const QString title = text.left(first);
    if (title.isEmpty())
        return;
    m_titleFormatEdit->setText(title);
    if (first < 0)
        return;
    const int second = text.indexOf(QLatin1Char('\n'), first + 1);
    // In "ab\ncd\n" first is 2 and second is 5, so two characters are taken from position 3: "cd".
    // A length of -1 takes the rest when the second line has no line feed.
    const QString data = text.mid(first + 1, second < 0 ? -1 : second - first - 1);
    if (!data.isEmpty())
        m_dataFormatEdit->setText(data);
}

void TextFileInputFormat::showExportDialog()
{
    // Title line, then data line, each closed by a line feed: the layout showImportDialog() reads
    // back.
    const QString text = m_titleFormatEdit->text() + QLatin1Char('\n') + m_dataFormatEdit->text() + QLatin1Char('\n');
    saveTextWithDialog(text, m_formatName);
}

void TextFileInputFormat::accept()
{
    m_working.readTitles = m_readTitlesBox->isChecked();
    m_working.linesSkipped = std::max(0, m_skipLinesBox->value());
    const QString other = m_otherDelEdit->text();
    // An empty field keeps the previous delimiter, and of a longer entry only the first character
    // counts.
    if (!other.isEmpty())
        m_working.otherDelimiter = other.at(0);
    // checkedId() is -1 when no button is checked; the stored kind, and likewise the count below,
    // is then kept.
    if (m_delimiters->checkedId() >= 0)
        m_working.delimiterKind = m_delimiters->checkedId();
    if (m_counts->checkedId() >= 0)
        m_working.delimiterCount = m_counts->checkedId();
    m_working.titleFormat = m_titleFormatEdit->text();
    m_working.dataFormat = m_dataFormatEdit->text();
    // The display switches are stored with the application's settings, not in the format, and only
    // when the dialog is accepted.
    controlCharsSetting() = m_showControlChars;
    lineNumbersSetting() = m_showLineNumbers;
    *m_format = m_working;
    DialogGeometry::save(this);
    QDialog::accept();
}
