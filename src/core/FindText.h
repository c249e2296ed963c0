#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QWidget;

// What the Find commands of data windows and text editors look for; one
// record shared by all of them for the run.
struct FindSettings
{
    QString findText;
    bool caseSensitive = true;
    bool wholeWords = true;
    bool searchBackward = false;
    bool wrapSearch = true;
};

bool operator==(const FindSettings &a, const FindSettings &b);
inline bool operator!=(const FindSettings &a, const FindSettings &b) { return !(a == b); }

// The modal Find dialog over a record: accepting it writes the edited text
// and options into the record, cancelling leaves the record as it was.
class FindText : public QDialog
{
    Q_OBJECT
public:
    FindText(FindSettings &settings, QWidget *parent = nullptr);

    void accept() override;

    // Asks the user for the find settings: true when accepted, which leaves
    // the edited values in settings. The dialog runs modally unless a
    // prompt has been put in its place (tests do, so nothing blocks).
    using Prompt = std::function<bool(FindSettings &settings, QWidget *parent)>;
    static bool ask(FindSettings &settings, QWidget *parent);
    // An empty prompt brings the dialog back.
    static void setPrompt(Prompt prompt);

    // The first steps of every Find command: find takes the application's
    // find settings; unless again is set and a text is already known, the
    // dialog edits them and, when accepted, they become the application's.
    // Answers whether there is a text to search for (after Cancel, the
    // previous search).
    static bool prepare(bool again, FindSettings &find, QWidget *parent);

private:
    FindSettings &m_settings;
    QLineEdit *m_findTextEdit = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_wholeWord = nullptr;
    QCheckBox *m_searchBack = nullptr;
    QCheckBox *m_wrapSearch = nullptr;

    // Where the user last left the dialog, for the rest of the run.
    static QByteArray s_geometry;
};
