#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// The file-name extensions the program knows, by file-kind number 0 to 31.
// 32 stands for no kind.
class FileTypes : public QObject
{
    Q_OBJECT
public:
    static constexpr int NoKind = 32;
    // The zipped XML workbook, "xlsx".
    static constexpr int XlsxKind = 15;
    // QuickDraw pictures, "pict" and "pct", and SVG pictures, "svg".
    static constexpr int PictKind = 16;
    static constexpr int PctKind = 17;
    static constexpr int SvgKind = 29;

    explicit FileTypes(QObject *parent = nullptr);

    QString text(int kind) const { return m_texts.value(kind); }
    int count() const { return m_texts.size(); }

    // Exact, case-sensitive comparison; callers lower-case a suffix first.
    int kindOfExtension(const QString &extension) const { return kindOfExtension(extension, NoKind); }
    int kindOfExtension(const QString &extension, int defaultKind) const;
    bool isKnownExtension(const QString &extension) const;

private:
    QHash<int, QString> m_texts;
};
