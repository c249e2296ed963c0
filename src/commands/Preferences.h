#pragma once

#include "commands/PrefValues.h"

#include <QDialog>
#include <QVector>

#include <memory>

class QToolButton;
class QTreeWidgetItem;
struct PreferencesForm;

// The Preferences dialog: edits a PrefValues record on its General, File
// Settings and Column pages, and the menu shortcuts on its Menu Shortcuts
// page. The caller's record is written only when the dialog is accepted;
// the shortcuts then take effect at once, everything else when the caller
// applies the record.
class Preferences : public QDialog
{
    Q_OBJECT
public:
    // Tree column 1's data roles: the action number and its key-pool index.
    static constexpr int ActionRole = Qt::UserRole + 1;
    static constexpr int KeyIndexRole = Qt::UserRole + 2;

    enum Page { GeneralPage, FilePage, ColumnPage, ShortcutsPage };

    Preferences(PrefValues *target, QWidget *parent = nullptr);
    ~Preferences() override;

    // The controls, for the tests that drive them.
    PreferencesForm *form() const { return ui.get(); }
    const PrefValues &workingValues() const { return values; }
    // Every action item of the shortcut tree, in menu order.
    const QVector<QTreeWidgetItem *> &actionItems() const { return shortcutItems; }
    // The item of an action; null when the tree does not list it.
    QTreeWidgetItem *itemForAction(int action) const;
    bool isEditingShortcut() const { return keyEditActive; }
    bool shortcutsChanged() const { return shortcutsModified; }

public slots:
    void NumberTypeChanged(int index);
    void NumberFormatChanged(int index);
    void NumberDigitsChanged(int index);
    void GetDefaultDirectoryClicked();
    void DefaultValuesClicked();
    void doKeyEditFinished();
    void doMenuListCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void doMenuListItemDblClicked(QTreeWidgetItem *item, int column);
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showValues();
    void fillEncodingCombos();
    void runTypeLogic();
    void setDigitsLabelFor(int formatIndex);
    void fillFormatList(const QVector<QString> &texts, int current);
    void showAlignment(const bool on[3]);
    void showAlignmentFromValues();
    void pressAlignment(int which);
    void chooseAlignment(int which);

    void buildShortcutTree();
    void setItemKey(QTreeWidgetItem *item, int keyIndex);
    void endKeyEdit();
    void clearKeyEdit();
    void resetShortcuts();
    void readControls();
    // The folder of the edit with "/" separators.
    QString folderText() const;

    std::unique_ptr<PreferencesForm> ui;
    PrefValues *target = nullptr;
    PrefValues values;
    bool numberTypeUpdating = false;
    bool keyEditProgrammatic = false;
    bool keyEditActive = false;
    bool shortcutsModified = false;
    QVector<QTreeWidgetItem *> shortcutItems;
};
