/*
 * Builds the list of text encodings that Qt can supply and picks the codec for a given use. The
 * constructor fills the entries from a fixed table and then derives the special indices by
 * searching them, so the entries have to come first. An index is a position in this list, while
 * the MIB number ties an entry to its Qt codec. One list can be registered for the application,
 * and the application codec then follows that list's current entry.
 */
#include "core/TextCodecList.h"

#include <QLocale>
#include <QPointer>
#include <QTextCodec>

#include <langinfo.h>

namespace {

struct CodecRow
{
    const char *codecName;
    const char *displayName;
    bool isUnicode;
};

// Sorted by display name; the index of an entry is its row when every codec
// is available.
const CodecRow kCodecRows[] = {
    {"Windows-1256", "Arabic (Arabic Windows)", false},
    {"ISO-8859-6", "Arabic (ISO 8859-6)", false},
    {"Windows-1257", "Baltic (Baltic Windows)", false},
    {"ISO-8859-13", "Baltic (ISO Latin-7)", false},
    {"ISO-8859-14", "Celtic (ISO Latin-8)", false},
    {"Windows-1250", "Central European (Windows Latin-2)", false},
    {"IBM866", "Cyrillic (DOS)", false},
    {"ISO-8859-5", "Cyrillic (ISO 8859-5)", false},
    {"KOI8-R", "Cyrillic (KOI8-R)", false},
    {"Windows-1251", "Cyrillic (Windows Cyrillic)", false},
    {"ISO-8859-2", "Eastern European (ISO Latin-2)", false},
    {"ISO-8859-7", "Greek (ISO 8859-7)", false},
    {"Windows-1253", "Greek (Windows)", false},
    {"Windows-1255", "Hebrew (Hebrew Windows)", false},
    {"ISO-8859-8", "Hebrew (ISO 8859-8)", false},
    {"EUC-JP", "Japanese (EUC)", false},
    {"ISO-2022-JP", "Japanese (ISO 2022-JP)", false},
    {"SHIFT-JIS", "Japanese (Shift-JIS)", false},
    {"EUC-KR", "Korean (EUC)", false},
    {"Windows-949", "Korean (Windows Korean)", false},
    {"macintosh", "MacRoman", false},
    {"ISO-8859-10", "Nordic (ISO Latin-6)", false},
    {"ISO-8859-4", "Northern European (ISO Latin-4)", false},
    {"GB18030", "Simplified Chinese (GB 18030)", false},
    {"GB2312", "Simplified Chinese (GB 2312)", false},
    {"GBK", "Simplified Chinese (Windows)", false},
    {"ISO-8859-3", "Southern European (ISO Latin-3)", false},
    {"TIS-620", "Thai (TIS-620)", false},
    {"IBM874", "Thai (Windows, Dos)", false},
    {"Big5-HKSCS", "Traditional Chinese (Big 5 HKSCS)", false},
    {"Big5", "Traditional Chinese (Big 5)", false},
    {"ISO-8859-9", "Turkish (ISO Latin-5)", false},
    {"Windows-1254", "Turkish (Turkish Windows)", false},
    {"KOI8-U", "Ukrainian (KOI8-U)", false},
    {"UTF-8", "Unicode (UTF-8)", true},
    {"UTF-16BE", "Unicode (UTF-16)", true},
    {"UTF-16LE", "Unicode (UTF-16 Little-Endian)", true},
    {"UTF-32BE", "Unicode (UTF-32)", true},
    {"UTF-32LE", "Unicode (UTF-32 Little-Endian)", true},
    {"Windows-1258", "Vietnamese (Vietnamese Windows)", false},
    {"IBM850", "Western (DOS Latin-1)", false},
    {"ISO-8859-1", "Western (ISO Latin-1)", false},
    {"ISO-8859-15", "Western (ISO Latin-9)", false},
    {"Windows-1252", "Western (Windows Latin-1)", false},
};

// Not owned. QPointer turns null by itself when the list is destroyed, and applicationCodec then
// falls back to the locale's codec.
QPointer<TextCodecList> g_applicationList;

} // namespace

TextCodecList::TextCodecList(QObject *parent)
    : QObject(parent)
{
    for (const CodecRow &row : kCodecRows) {
        QTextCodec *codec = QTextCodec::codecForName(QByteArray(row.codecName));
        // A skipped row moves all later entries up, so an index must be looked up by name or MIB,
        // not taken from the table.
        if (!codec)
            continue;
        // The table's spelling is kept, not the codec's own name, because indexOfName compares
        // exactly, including case.
        m_entries.append(TextCodecEntry{QString::fromLatin1(row.codecName),
                                        tr(row.displayName), codec->mibEnum(), row.isUnicode});
    }
    m_utf8Index = indexOfName(QStringLiteral("UTF-8"));
    m_utf16Index = indexOfName(QStringLiteral("UTF-16BE"));

    m_defaultMib = QTextCodec::codecForLocale()->mibEnum();
    // A locale codec outside the list gives way to UTF-8, so that defaultIndex can find an entry.
    // Without UTF-8 either, the locale's MIB stays and codecAt can still reach that codec.
    if (indexOfMib(m_defaultMib) < 0 && m_utf8Index >= 0)
        m_defaultMib = m_entries.at(m_utf8Index).mib;

    // Document texts keep the 8-bit encoding stored documents were written
    // in, whatever the locale.
    const bool japanese = QLocale::system().language() == QLocale::Japanese;
    // This is -1 when the codec was not available; codecAt then answers with the default codec.
    m_currentIndex = indexOfName(japanese ? QStringLiteral("SHIFT-JIS") : QStringLiteral("Windows-1252"));
    m_detectIndex = m_currentIndex;
    // Needs m_utf8Index, the fallback of systemIndexFor, to be set already.
    m_systemIndex = systemIndexFor(localeCodeset());
}

int TextCodecList::systemIndexFor(const QByteArray &localeCodeset) const
{
    QTextCodec *codec = localeCodeset.isEmpty() ? nullptr : QTextCodec::codecForName(localeCodeset);
    // US-ASCII by its MIB number, the C locale's set under any of its names.
    constexpr int AsciiMib = 3;
    // Matching by MIB rather than by name lets any alias of a character set find its entry. An
    // unknown name, ASCII and a set not in the list all give -1 here and end at UTF-8.
    const int index = codec && codec->mibEnum() != AsciiMib ? indexOfMib(codec->mibEnum()) : -1;
    return index >= 0 ? index : m_utf8Index;
}

QByteArray TextCodecList::localeCodeset()
{
    // The bytes are copied because a later nl_langinfo or setlocale call may overwrite the C
    // library's buffer. The answer follows the locale set at the time of the call.
    return QByteArray(nl_langinfo(CODESET));
}

TextCodecList::~TextCodecList() = default;

int TextCodecList::indexOfName(const QString &codecName) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).codecName == codecName)
            return i;
    return -1;
}

int TextCodecList::indexOfMib(int mib) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).mib == mib)
            return i;
    return -1;
}

QTextCodec *TextCodecList::codecAt(int index) const
{
    QTextCodec *codec = nullptr;
    // Three steps: the entry's codec, then the default MIB's, then the locale's. An index of -1 is
    // therefore a valid argument and selects the default.
    if (index >= 0 && index < m_entries.size())
        codec = QTextCodec::codecForMib(m_entries.at(index).mib);
    if (!codec)
        codec = QTextCodec::codecForMib(m_defaultMib);
    if (!codec)
        codec = QTextCodec::codecForLocale();
    return codec;
}

QTextCodec *TextCodecList::currentCodec() const
{
    return codecAt(m_currentIndex);
}

int TextCodecList::defaultIndex() const
{
    const int index = indexOfMib(m_defaultMib);
    return index >= 0 ? index : m_utf8Index;
}

QStringList TextCodecList::displayNames() const
{
    QStringList names;
    names.reserve(m_entries.size());
    for (const TextCodecEntry &e : m_entries)
        names.append(e.displayName);
    return names;
}

bool TextCodecList::isUnicode(int index) const
{
    return index >= 0 && index < m_entries.size() && m_entries.at(index).isUnicode;
}

void TextCodecList::setCurrentIndex(int index)
{
    // An index outside the list selects the default entry instead of being ignored.
    if (index >= 0 && index < m_entries.size())
        m_currentIndex = index;
    else
        m_currentIndex = indexOfMib(m_defaultMib);
}

void TextCodecList::setApplicationList(TextCodecList *list)
{
    g_applicationList = list;
}

TextCodecList *TextCodecList::applicationList()
{
    return g_applicationList.data();
}

QTextCodec *TextCodecList::applicationCodec()
{
    if (TextCodecList *list = g_applicationList.data())
        return list->currentCodec();
    return QTextCodec::codecForLocale();
}
