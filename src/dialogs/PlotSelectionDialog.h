#pragma once

#include "dialogs/PlotSelectionGroup.h"
#include "dialogs/PlotSelectionLayout.h"
#include "dialogs/PlotSelectionRoleSlots.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <functional>

class ColumnHeaderProxyStyle;
class DataWindow;
class NoFocusCheckBoxDelegate;
class PlotDataSelection;
class PlotSettings;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The variable selection dialog: for a plot of one type the user picks the
// data windows and their columns in the type's roles (X, Y, the second
// list) and gathers them into plot groups, one group per use of a window.
// It reads the caller's selection as its groups and writes the groups back
// as a new selection only when Plot or Replot finds them fit for the type;
// Cancel leaves the selection and the button result untouched.
//
// Logic that needs no widget lives in PlotSelectionLayout (the type's
// columns), PlotSelectionRoleSlots (the rows' marks) and
// PlotSelectionRules (groups and the checks); this class drives the
// controls.
class PlotSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    // Item data roles of the group tree (Qt::UserRole is 256).
    enum ItemRole {
        GroupFlagsRole = 257,
        GroupWindowIndexRole = 258,
        GroupSecondIdRole = 259,
        GroupYCountRole = 260,
        GroupY2CountRole = 261,
        XChildRole = 262,
        YChildRole = 263,
        SecondChildRole = 264,
        ChildColumnRole = 265,
        EditModeRole = 266   // on a group's column 1
    };
    // What Plot and Replot set the button result to.
    static constexpr int PlotResult = 0;
    static constexpr int ReplotResult = 1;

    // windowIds: the data windows to offer, in the order to show them; ids
    // that name no data window are left out. settings may be null (no polar
    // naming). buttonResult receives PlotResult or ReplotResult.
    PlotSelectionDialog(int plotType, const QVector<int> &windowIds, PlotDataSelection *selection,
                        const PlotSettings *settings, int *buttonResult, bool plotEnabled, bool replotEnabled,
                        bool templateInUse, bool scriptMode, QWidget *parent = nullptr);
    ~PlotSelectionDialog() override;

    // What Help opens; the application puts its help page here.
    static void setHelpHandler(std::function<void()> handler);
    // Forgets the sizes and place kept since the program started.
    static void resetStatics();

    const PlotSelectionLayout &selectionLayout() const { return m_layout; }
    // The offered windows that exist, in their order.
    const QVector<int> &offeredWindowIds() const { return m_windowIds; }
    // The groups of the tree, in tree order.
    QVector<PlotSelectionGroup> groups() const;
    int currentWindowIndex() const { return m_currentWindow; }

public slots:
    void doVariableCellChanged(int row, int column);
    void doWindowListRowChanged(int row);
    void doWindowListSelectionChanged();
    void doGroupSelectionChanged();
    void doGroupItemCollapsed(QTreeWidgetItem *item);
    void doGroupItemDblClicked(QTreeWidgetItem *item, int column);
    void doGroupItemExpanded(QTreeWidgetItem *item);
    void doAddUpdateClicked();
    void doEditClicked();
    void doDeleteClicked();
    void doNewClicked();
    void doGroupMoveItemUp();
    void doGroupMoveItemDown();
    void doPlotClicked();
    void doReplotClicked();
    void doHelpClicked();
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void offerWindows(const QVector<int> &ids);
    void setPlotTypeLabel(bool templateInUse);
    void connectSignals();

    // The column table -------------------------------------------------
    void fillColumnTable(int windowIndex);
    void fitNameColumn();
    void resetRoleSlots();
    void setCheck(int row, int column, bool on);
    void uncheckRow(int row);
    void setSingleRole(int row, qint32 role, int column, bool checked);
    void markRows(int row, qint32 role, int column, bool checked, bool onlyOne);
    bool isNameSelected(int row) const;
    bool groupFromChecks(PlotSelectionGroup &group) const;
    void updateAddEnabling();

    // The group tree ---------------------------------------------------
    int groupCount() const;
    QTreeWidgetItem *groupItem(int index) const;
    QTreeWidgetItem *makeGroupItem(const PlotSelectionGroup &group) const;
    static PlotSelectionGroup groupOfItem(const QTreeWidgetItem *item);
    QString groupText(int windowIndex, bool editMode) const;
    QString columnTitle(int windowIndex, int column) const;
    int editedGroupIndex() const;
    void setEditMode(QTreeWidgetItem *group, bool on);
    void endEditMode();
    void updateAddText();
    void updateButtonEnabling();
    void addOrUpdateGroup();
    void editGroup(QTreeWidgetItem *group);
    void loadGroupsIntoTree();
    void moveSelectedItem(int delta);
    void finishWith(int result);

    int m_plotType;
    PlotDataSelection *m_selection;
    int *m_buttonResult;
    PlotSelectionLayout m_layout;
    PlotSelectionRoleSlots m_roles;
    QVector<int> m_windowIds;
    QVector<QPointer<DataWindow>> m_windows;
    QStringList m_windowNames;
    QVector<bool> m_multiCellSelections;
    int m_currentWindow = -1;
    // Set while the dialog changes its own checks, selection or window row.
    bool m_updating = false;

    ColumnHeaderProxyStyle *m_headerStyle = nullptr;
    NoFocusCheckBoxDelegate *m_checkDelegate = nullptr;
    QLabel *m_plotIconLabel = nullptr;
    QLabel *m_plotTypeLabel = nullptr;
    QListWidget *m_windowList = nullptr;
    QTableWidget *m_columnList = nullptr;
    QTreeWidget *m_groupList = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_replotButton = nullptr;
    QPushButton *m_plotButton = nullptr;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QSplitter *m_upperLowerSplitter = nullptr;
    QSplitter *m_leftRightSplitter = nullptr;
};
