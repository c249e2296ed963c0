#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextCodec;

struct TextCodecEntry
{
    QString codecName;
    QString displayName;
    qint32 mib = 0;
    bool isUnicode = false;
};

// The text encodings the program offers, each named by its index. Only the
// encodings the platform's codec layer can supply become entries.
class TextCodecList : public QObject
{
    Q_OBJECT
public:
    explicit TextCodecList(QObject *parent = nullptr);
    ~TextCodecList() override;

    QTextCodec *codecAt(int index) const;
    QTextCodec *currentCodec() const;
    int indexOfMib(int mib) const;
    int indexOfName(const QString &codecName) const;
    int defaultIndex() const;
    QStringList displayNames() const;
    bool isUnicode(int index) const;
    void setCurrentIndex(int index);

    // The entry text files of this system are read in unless the user chose
    // another: the encoding of the locale's character set (an nl_langinfo
    // CODESET name) when it is offered, else UTF-8, also for the C and
    // POSIX locales' ASCII, which no user chose for their files.
    int systemIndexFor(const QByteArray &localeCodeset) const;
    // The character set of the running locale.
    static QByteArray localeCodeset();

    int count() const { return m_entries.size(); }
    const TextCodecEntry &entry(int index) const { return m_entries.at(index); }
    int currentIndex() const { return m_currentIndex; }
    // The default encoding of imported text files.
    int systemIndex() const { return m_systemIndex; }
    int detectIndex() const { return m_detectIndex; }
    int utf8Index() const { return m_utf8Index; }
    int utf16Index() const { return m_utf16Index; }
    int defaultMib() const { return m_defaultMib; }

    // The list whose current codec the document string primitives use. The
    // application registers its own; without one the locale's codec serves.
    static void setApplicationList(TextCodecList *list);
    static TextCodecList *applicationList();
    static QTextCodec *applicationCodec();

private:
    QVector<TextCodecEntry> m_entries;
    qint32 m_defaultMib = 0;
    qint32 m_systemIndex = -1;
    qint32 m_currentIndex = -1;
    qint32 m_detectIndex = -1;
    qint32 m_utf8Index = -1;
    qint32 m_utf16Index = -1;
};
