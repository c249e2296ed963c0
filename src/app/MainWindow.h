#pragma once

#include <QHash>
#include <QMainWindow>
#include <QRect>
#include <QStringList>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QUrl;

// The program's one top-level window: a document area that holds every
// document and tool window, each in its own sub-window, and one tool bar of
// 21 numbered buttons. Files dropped on it are queued to open.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Wraps a window in a new sub-window of the document area; the frame
    // takes the window's former size.
    QMdiSubWindow *addDocumentWindow(QWidget *window);
    QMdiSubWindow *activeSubWindow() const;
    void setActiveSubWindow(QMdiSubWindow *sub);
    // The document area's geometry in the main window's coordinates: the
    // rectangle available for document windows.
    QRect documentAreaGeometry() const;
    QMdiArea *documentArea() const { return mdiArea; }

    // Numbers outside the tool bar are ignored.
    void setToolButtonEnabled(int button, bool on);
    void setToolButtonVisible(int button, bool on);
    QAction *toolButton(int button) const { return toolButtons.value(button); }
    void showEditButtons(bool on);
    void showFindButtons(bool on);
    void showUndoButtons(bool on);
    void showArrangeButtons(bool on);

    // The local file paths of dropped URLs, in order; URLs that are no
    // local files are left out.
    static QStringList localFilePaths(const QList<QUrl> &urls);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setButtonRangeVisible(int first, int last, bool on);

    QMdiArea *mdiArea = nullptr;
    QToolBar *toolBar = nullptr;
    QHash<int, QAction *> toolButtons;
};
