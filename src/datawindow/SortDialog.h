#pragma once

#include "data/ColumnSelectionInfo.h"
#include "data/SortKey.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <array>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolBox;

// Chooses the columns that move with the rows of a sort and up to three
// keys, each with its direction. The column list's flags are edited in
// place (flag = the column moves); the keys are edited on a copy that OK
// hands back with the unused keys taken out, the used ones first.
class SortDialog : public QDialog
{
    Q_OBJECT
public:
    SortDialog(QVector<ColumnSelectionInfo> &columns, QVector<SortKey> &keys, QWidget *parent = nullptr);

    // Runs the dialog modally unless a prompt has been put in its place
    // (tests do, so nothing blocks); true for OK.
    using Prompt = std::function<bool(QVector<ColumnSelectionInfo> &columns, QVector<SortKey> &keys,
                                      QWidget *parent)>;
    static bool ask(QVector<ColumnSelectionInfo> &columns, QVector<SortKey> &keys, QWidget *parent);
    // An empty prompt brings the dialog back.
    static void setPrompt(Prompt prompt);

    // The dialog's own copy of the three keys.
    const QVector<SortKey> &editedKeys() const { return m_keys; }
    QListWidget *columnList() const { return m_list; }
    QToolBox *toolBox() const { return m_toolBox; }

public slots:
    void selectionChanged();
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void addKeyButton();
    void deleteKeyButton();
    void ascendingKeyButton(bool checked);
    void descendingKeyButton(bool checked);
    void selectAllButton();
    void accept() override;

private:
    struct Page
    {
        QWidget *page = nullptr;
        QRadioButton *ascending = nullptr;
        QRadioButton *descending = nullptr;
        QPushButton *addKey = nullptr;
        QPushButton *deleteKey = nullptr;
    };

    void buildWidgets();
    void showKey(int n);
    void showKeys();
    void applyPageRule();
    void applyAddKeyRule();
    bool currentItemSelected() const;

    QVector<ColumnSelectionInfo> &m_columns;
    QVector<SortKey> &m_callerKeys;
    QVector<SortKey> m_keys;
    QListWidget *m_list = nullptr;
    QToolBox *m_toolBox = nullptr;
    std::array<Page, 3> m_pages;
    // The page titles as set up, which every shown title starts with.
    QString m_pageTitles[3];
    // While a key is shown, the direction buttons' signals are not the
    // user's.
    bool m_showingKey = false;
};
