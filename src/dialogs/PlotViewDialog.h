#pragma once

#include <QDialog>

#include <functional>

class QAction;
class QMenu;
class QSpinBox;

// "Set Plot View": the magnification a plot window shows its plot at, in
// percent, 25 to 1000 in steps of 25; the spin box's context menu offers
// the usual magnifications. OK writes the value back to the caller's int.
class PlotViewDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MinimumPercent = 25;
    static constexpr int MaximumPercent = 1000;
    static constexpr int StepPercent = 25;

    PlotViewDialog(int *percent, QWidget *parent = nullptr);
    ~PlotViewDialog() override;

    // Runs the context menu at a global position; a test puts its own in
    // place of exec(). An empty runner brings exec() back.
    using MenuRunner = std::function<void(QMenu *menu, const QPoint &globalPos)>;
    static void setMenuRunner(MenuRunner runner);

public slots:
    void doContextMenu(const QPoint &pos);
    void menuTriggered(QAction *action);
    void accept() override;

private:
    int *m_percent;
    QSpinBox *m_spin = nullptr;
};
