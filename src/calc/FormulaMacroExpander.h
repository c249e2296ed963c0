#pragma once

#include <QChar>
#include <QString>
#include <QVector>

// The formula macros: user-defined words of the library text that are
// replaced by text before a formula is compiled. A call's expansion is
// pushed back onto the input and read again, so that macros inside an
// expansion expand too. Made on the stack for one job.
class FormulaMacroExpander
{
public:
    // More expansions than this in one formula can only be a macro that
    // calls itself; the expansion then fails with message 89.
    static constexpr int MaxExpansions = 20000;
    static constexpr int EvalBufferSize = 4096;
    static constexpr int MaxSlots = 12;

    explicit FormulaMacroExpander(const QString &libraryText);

    // Replaces the definitions by those of text; on a syntax error every
    // definition is discarded (the messages have been shown).
    void loadLibrary(const QString &text);
    // The formula with its macros expanded; empty after an error.
    QString expand(const QString &formula);
    // The names of all definitions, trimmed, sorted without regard to case.
    QVector<QString> macroNames() const;
    // Scans the formula for the first call of a macro whose body is body;
    // true = none found or an error.
    bool findMacroByBody(const QString &formula, const QString &body, QString &name);
    // The trimmed, non-empty pieces of text between separators.
    static QVector<QString> splitTrimmedPieces(const QString &text, QChar separator);

    bool failed() const { return m_failed; }
    int definitionCount() const { return m_definitions.size(); }

private:
    struct Definition
    {
        QString name;   // with the blank every word token ends with
        QString body;
    };

    static constexpr ushort EndOfInput = 0xFFFF;
    static constexpr ushort WordMarker = 0x0002;

    QChar nextChar();
    void pushBackText(const QString &text);
    ushort nextToken();
    void skipLine();
    bool readLibrary();
    bool readDefinition(QString name);
    // Expands the input into m_output; stops at a call of a macro whose
    // body is stopBody (when not null) and stores its name.
    void run(const QString *stopBody, QString *stopName);
    int findDefinition(const QString &word) const;
    bool addToEval(int n);
    void fail(int message);

    QChar m_decimalPoint;
    QChar m_lineFeed;
    bool m_reportOverflow = true;
    bool m_failed = false;
    QString m_input;
    int m_inputPosition = 0;
    QVector<QChar> m_pushBack;
    QString m_token;
    QString m_output;
    int m_evalTop = 0;
    QVector<Definition> m_definitions;
};
