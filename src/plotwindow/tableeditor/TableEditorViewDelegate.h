#pragma once

#include "objects/TableLabelOptions.h"
#include "objects/ZPTableCellStyle.h"
#include "plotwindow/tableeditor/TableEditorLineEdit.h"

#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVector>

class ZPLabel;

// The table editor grid's cells drawn roughly as the finished table draws
// them (background, rich text, bottom and right lines), sized to their
// text, and edited in place as plain text with the escape codes showing.
// A cell's style lives in the item roles of TableStyleRoles.h.
class TableEditorViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TableEditorViewDelegate(const QVector<QColor> &palette, const TableLabelOptions &labelOptions,
                            QObject *parent = nullptr);
    ~TableEditorViewDelegate() override;

    // The default cell style with every style role the index holds as a
    // valid, non-null value.
    static ZPTableCellStyle styleFromIndex(const QModelIndex &index);
    // Horizontal line allowances of sizeHint (added to the height, or to the
    // width for a vertical line): 4 for 2-point lines, 6 for 3-point and
    // double ones, 2 for any other.
    static int lineAllowance(int lineStyle);
    // A background pattern's Qt brush: 3-6 Dense7, Dense6, Dense4 and Dense3,
    // 7 solid; NoBrush for those that fill nothing.
    static Qt::BrushStyle backgroundBrushStyle(int pattern);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    const QVector<QColor> &palette() const { return m_palette; }
    void setPalette(const QVector<QColor> &palette) { m_palette = palette; }
    const TableLabelOptions &labelOptions() const { return m_labelOptions; }
    // The editor now open, null when none.
    TableEditorLineEdit *openEditor() const { return m_openEditor; }
    bool isModified() const { return m_modified; }

signals:
    // Tab, Backtab or keypad Enter ended an edit (Qt::Key_Tab,
    // Qt::Key_Backtab, Qt::Key_Enter).
    void editFinished(int keyChar);
    void cellModified(int row, int column);
    void clearModifiedFlag();
    void editorCreated(TableEditorLineEdit *editor);

public slots:
    void textModified();
    void receiveClearModify();
    void receiveEditorCreated(TableEditorLineEdit *editor);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    ZPLabel cellLabel(const QString &text, const ZPTableCellStyle &style, int color) const;
    void paintBottomLine(QPainter &painter, const QRect &r, const ZPTableCellStyle &style) const;
    void paintRightLine(QPainter &painter, const QRect &r, const ZPTableCellStyle &style) const;
    QPen linePen(int lineStyle, int color, int width) const;

    QVector<QColor> m_palette;
    TableLabelOptions m_labelOptions;
    // Set by the open editor's text changes (loading included), cleared
    // once cellModified has gone out. Written from the const overrides.
    mutable bool m_modified = false;
    QPointer<TableEditorLineEdit> m_openEditor;
};
