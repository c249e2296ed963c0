/*
 * Keeps a label's text and its style runs in step and moves both to and from a stream. A run
 * stores just its start, so it reaches to the start of the next run or to the end of the text, and
 * the order of the runs is the order of the text. Edits that replace the text leave run starts as
 * they are; starts that then lie outside it are clamped when runs are looked up, not when the text
 * changes. Reading fills local values first and hands them to the label at the end.
 */
#include "core/ZPLabel.h"

#include "core/AppServices.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"

#include <QDataStream>

#include <algorithm>

namespace {

// The smallest run record: tag, version, an empty family, size, five flags,
// colour and start.
constexpr qint64 MinimumRunRecordBytes = 4 + 2 + 4 + 2 + 5 + 2 + 4;

} // namespace

ZPLabel::ZPLabel() : m_secondFamily(appFont(5).family()) {}

ZPLabel::ZPLabel(const QString &text, ZPStyleRun run) : ZPLabel()
{
    m_text = text;
    run.start = 0;
    m_runs.append(run);
}

ZPLabel::ZPLabel(const ZPLabel &other)
    : m_text(other.m_text)
    , m_runs(other.m_runs)
    , m_scale(other.m_scale)
    , m_superscriptOffset(other.m_superscriptOffset)
    , m_subscriptOffset(other.m_subscriptOffset)
    , m_scriptSize(other.m_scriptSize)
    , m_secondFamily(other.m_secondFamily)
{
}

ZPLabel &ZPLabel::operator=(const ZPLabel &other)
{
    if (this != &other) {
        m_text = other.m_text;
        m_runs = other.m_runs;
        m_scale = other.m_scale;
        m_scratchFont = other.m_scratchFont;
        m_superscriptOffset = other.m_superscriptOffset;
        m_subscriptOffset = other.m_subscriptOffset;
        m_scriptSize = other.m_scriptSize;
        m_secondFamily = other.m_secondFamily;
    }
    return *this;
}

ZPLabel::~ZPLabel() = default;

QDataStream &ZPLabel::write(QDataStream &out) const
{
    // The field order here is the one read() expects: header, text, scale, count, runs.
    writeRecordHeader(out, RecordTags::ZPLabel);
    out << m_text;
    writeDouble(out, m_scale);
    out << qint32(m_runs.size());
    for (const ZPStyleRun &run : m_runs)
        run.write(out);
    return out;
}

QDataStream &ZPLabel::read(QDataStream &in)
{
    readRecordHeader(in, RecordTags::ZPLabel);
    QString text;
    in >> text;
    const double scale = readDouble(in);
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return in;

    // A run covers at least its first character, so a text of n characters
    // has at most n + 1 runs (the last may start at the end); checking here
    // keeps a hostile count from sizing anything.
    if (count < 0 || count > qint64(text.size()) + 1)
        throwDamagedStream();
    // This has to stand before the reserve below, so that the count is held against the smallest
    // record size, 23 bytes, before memory is taken for it.
    checkStreamCount(in, count, MinimumRunRecordBytes);

    QVector<ZPStyleRun> runs;
    runs.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        ZPStyleRun run;
        run.read(in);
        // Tested before the start is judged, so that a stream that runs out returns quietly
        // instead of throwing.
        if (in.status() != QDataStream::Ok)
            return in;
        if (run.start < 0 || run.start > text.size())
            throwDamagedStream();
        runs.append(run);
    }

    // No member is touched above this point, which is what keeps the label whole on an early
    // return or a throw.
    m_text = text;
    m_scale = scale;
    m_runs = runs;
    return in;
}

void ZPLabel::setText(const QString &text)
{
    m_text = text;
}

void ZPLabel::setPlainText(const QString &text)
{
    // Cuts to one run at most, but cannot create one; the next call covers the label without runs.
    truncateRuns(0);
    ensureDefaultRun();
    m_text = text;
}

void ZPLabel::appendText(const QString &text)
{
    m_text += text;
    ensureDefaultRun();
}

void ZPLabel::appendRun(const ZPStyleRun &run)
{
    m_runs.append(run);
}

void ZPLabel::appendStyledText(const QString &s, ZPStyleRun run)
{
    if (m_text.isEmpty()) {
        m_text = s;
        run.start = 0;
        m_runs = {run};
        return;
    }
    // Taken before s is appended. With "ab" in the label and s "cd" the run starts at 2 and covers
    // "cd"; taken afterwards it would start at 4 and cover nothing.
    run.start = m_text.size();
    m_runs.append(run);
    m_text += s;
}

void ZPLabel::ensureDefaultRun()
{
    if (m_runs.isEmpty())
        m_runs.append(ZPStyleRun());
}

void ZPLabel::clear()
{
    m_text.clear();
    m_runs.clear();
}

void ZPLabel::resetText()
{
    m_text.clear();
    truncateRuns(0);
    ensureDefaultRun();
}

void ZPLabel::truncateRuns(int n)
{
    // n is the index of the last run to keep: 2 keeps three runs, and 0 or a negative n keeps one.
    const int keep = std::max(1, n + 1);
    if (m_runs.size() > keep)
        m_runs.resize(keep);
}

ZPStyleRun &ZPLabel::styleRunAt(int i)
{
    // Without a run the upper bound of the clamp would be -1. The reference answered points into
    // m_runs, so adding or cutting runs makes it invalid.
    ensureDefaultRun();
    return m_runs[std::clamp(i, 0, m_runs.size() - 1)];
}

const ZPStyleRun &ZPLabel::styleRunAt(int i) const
{
    return layoutRun(i);
}

const ZPStyleRun &ZPLabel::layoutRun(int i) const
{
    if (m_runs.isEmpty()) {
        // Never destroyed: a font must not outlive the font system.
        static const ZPStyleRun *const fallback = new ZPStyleRun();
        return *fallback;
    }
    return m_runs.at(std::clamp(i, 0, m_runs.size() - 1));
}

QString ZPLabel::runText(int i, ZPStyleRun &out) const
{
    if (m_runs.isEmpty()) {
        out = ZPStyleRun();
        return m_text;
    }
    i = std::clamp(i, 0, m_runs.size() - 1);
    out = m_runs.at(i);
    // Run 0 counts from 0 whatever its stored start. In "abcdef" with starts 0, 2 and 9, run 1
    // answers "cdef" and run 2, clamped to 6, answers nothing.
    const int from = std::clamp(i == 0 ? 0 : m_runs.at(i).start, 0, m_text.size());
    const int to = i + 1 < m_runs.size() ? std::clamp(m_runs.at(i + 1).start, 0, m_text.size())
                                         : m_text.size();
    // Two runs with the same start, or starts out of order, give an empty text for the earlier
    // one.
    return to > from ? m_text.mid(from, to - from) : QString();
}

QStringList ZPLabel::fontFamilies() const
{
    QStringList families;
    for (const ZPStyleRun &run : m_runs) {
        const QString family = run.family();
        if (!families.contains(family))
            families.append(family);
    }
    return families;
}

void ZPLabel::setScriptOptions(double superscript, double subscript, double size,
                               const QString &family)
{
    m_superscriptOffset = superscript;
    m_subscriptOffset = subscript;
    m_scriptSize = size;
    m_secondFamily = family;
}

int ZPLabel::rotationAngle(int code)
{
    switch (code) {
    case 1: return -90;
    case 2: return -180;
    case 3: return -270;
    default: return 0;
    }
}
