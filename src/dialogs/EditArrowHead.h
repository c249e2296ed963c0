#pragma once

#include "objects/ArrowHeadSpec.h"

#include <QDialog>
#include <QVector>

class ArrowComboBox;
class DrawArrowHead;
class QSpinBox;

// "Edit Arrowhead": the sizes of the arrowheads of a table, one entry at a
// time, with a preview. The plot's table holds one head per style 0-10;
// a line's own head comes as a table of one, and then the style combo is
// hidden. The spin boxes show half the stored quarter points and store
// twice their value (a height at least 1), so an odd size comes back even.
class EditArrowHead : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxEntries = ArrowHeadSpec::TableSize;
    static constexpr int MaxSpinValue = 999;

    // startIndex is limited to the table's entries (-1 gives the first).
    EditArrowHead(QVector<ArrowHeadSpec> *table, int startIndex, QWidget *parent = nullptr);
    ~EditArrowHead() override;

    int currentIndex() const { return m_index; }
    const ArrowHeadSpec &currentEntry() const { return m_current; }
    const QVector<ArrowHeadSpec> &workingTable() const { return m_work; }

public slots:
    void lengthModified(int value);
    void heightModified(int value);
    void insetModified(int value);
    void indexModified(int index);
    void setDefaultValues();
    void accept() override;

private:
    QSpinBox *spinBox(const char *name);
    void storeCurrentEntry();
    // Shows the current entry in the spin boxes, through their own change
    // slots, and in the preview.
    void showCurrentEntry();
    int entryCount() const;

    QVector<ArrowHeadSpec> *m_table;
    QVector<ArrowHeadSpec> m_work;
    ArrowHeadSpec m_current;
    int m_index = 0;

    ArrowComboBox *m_styles = nullptr;
    QSpinBox *m_height = nullptr;
    QSpinBox *m_length = nullptr;
    QSpinBox *m_inset = nullptr;
    DrawArrowHead *m_preview = nullptr;
};
