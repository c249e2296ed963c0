#pragma once

#include "data/ColumnSelectionInfo.h"
#include "data/SortKey.h"
#include "datawindow/SliceOptions.h"

#include <QDialog>
#include <QVector>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Chooses up to three factor columns for slicing a column and the four
// options. The options and the factors are edited in place; OK leaves the
// used factors alone in the vector, in order.
class SliceDialog : public QDialog
{
    Q_OBJECT
public:
    SliceDialog(SliceOptions *options, const QVector<ColumnSelectionInfo> &columns, int slicingColumn,
                QVector<SortKey> &factors, QWidget *parent = nullptr);

    // Runs the dialog modally unless a prompt has been put in its place
    // (tests do, so nothing blocks); true for OK.
    using Prompt = std::function<bool(SliceOptions *options, const QVector<ColumnSelectionInfo> &columns,
                                      int slicingColumn, QVector<SortKey> &factors, QWidget *parent)>;
    static bool ask(SliceOptions *options, const QVector<ColumnSelectionInfo> &columns, int slicingColumn,
                    QVector<SortKey> &factors, QWidget *parent);
    // An empty prompt brings the dialog back.
    static void setPrompt(Prompt prompt);

    QListWidget *factorList() const { return m_list; }
    QPushButton *factorButton(int n) const { return m_buttons[size_t(n)]; }
    QLabel *factorLabel(int n) const { return m_labels[size_t(n)]; }

public slots:
    void selectionChanged();
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void itemDoubleClicked(QListWidgetItem *item);
    void add_deleteFactor1();
    void add_deleteFactor2();
    void add_deleteFactor3();
    void autoSizeChanged(bool checked);
    void accept() override;

private:
    void buildWidgets();
    void addOrDelete(int n);
    void addFactor(int n);
    void deleteFactor(int n);
    void applyButtonRule();
    bool currentItemSelected() const;

    SliceOptions *m_options;
    const QVector<ColumnSelectionInfo> &m_columns;
    int m_slicingColumn;
    QVector<SortKey> &m_factors;
    QLabel *m_slicingLabel = nullptr;
    QListWidget *m_list = nullptr;
    std::array<QPushButton *, 3> m_buttons{};
    std::array<QLabel *, 3> m_labels{};
    QCheckBox *m_showSummary = nullptr;
    QCheckBox *m_autoSize = nullptr;
    QCheckBox *m_minimizeEmpty = nullptr;
    QCheckBox *m_useFactorNames = nullptr;
};
