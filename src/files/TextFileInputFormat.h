#pragma once

#include "core/TextImportFormat.h"

#include <QDialog>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTextStream;
class TextCodecList;
class editor_area;

// The "Text File Input Format" dialog: how a text file is to be read, with
// a preview of the file after the skipped lines in the chosen encoding. It
// edits a working copy of the caller's format and writes the whole copy
// back only on OK. A byte-order mark in the file selects its Unicode
// encoding whatever the preferences say.
class TextFileInputFormat : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PreviewCharacters = 16384;

    // The stream is the file being imported (not owned); its codec is left
    // at the chosen encoding.
    TextFileInputFormat(QTextStream *stream, TextImportFormat *format, QWidget *parent = nullptr);
    ~TextFileInputFormat() override;

    // Runs the dialog modally without a parent; the result of exec(), or
    // of the hook that tests put in its place (an empty one restores exec).
    using ExecHook = std::function<int(TextFileInputFormat &dialog)>;
    static void setExecHook(ExecHook hook);
    static int runModal(QTextStream *stream, TextImportFormat *format);
    // What Help opens; the application puts its help page here.
    static void setHelpHandler(std::function<void()> handler);

    const TextImportFormat &workingFormat() const { return m_working; }
    // The preview as shown, with the control characters made visible when
    // asked.
    QString previewText() const;
    static QString visibleControlCharacters(const QString &text);

public slots:
    void showHelp();
    void showImportDialog();
    void showExportDialog();
    void special_changed(bool checked);
    void textCodecChanged(qint32 index);
    void skipLinesChanged(qint32 lines);
    void showControlCharsChanged(bool show);
    void doShowLineNumbers(bool show);
    void accept() override;

private:
    void buildControls();
    void loadControls();
    void detectUnicode();
    void loadPreviewText();
    void showPreview();

    QTextStream *m_stream;
    TextImportFormat *m_format;
    TextImportFormat m_working;
    TextCodecList *m_codecs;
    QString m_preview;
    QString m_formatName;
    bool m_showControlChars = true;
    bool m_showLineNumbers = false;

    QButtonGroup *m_delimiters = nullptr;
    QButtonGroup *m_counts = nullptr;
    QLineEdit *m_otherDelEdit = nullptr;
    QRadioButton *m_specialDelButton = nullptr;
    QSpinBox *m_skipLinesBox = nullptr;
    QCheckBox *m_readTitlesBox = nullptr;
    QComboBox *m_textEncodingCombo = nullptr;
    QFrame *m_specialGroup = nullptr;
    QLineEdit *m_titleFormatEdit = nullptr;
    QLineEdit *m_dataFormatEdit = nullptr;
    editor_area *m_viewTextEdit = nullptr;
    QCheckBox *m_showControlCharBox = nullptr;
    QCheckBox *m_showLineNumbersBox = nullptr;
};
