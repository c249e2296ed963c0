#pragma once

#include <QDialog>

#include <functional>

class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;
struct AnovaEngine;

// Dunnett's choice of the control group: the engine's group names, the
// first one preselected; OK (or a double click) stores the current row in
// controlGroup, kept within the groups.
class DunnetControl : public QDialog
{
    Q_OBJECT
public:
    explicit DunnetControl(AnovaEngine &engine, QWidget *parent = nullptr);

    QListWidget *variableList() const { return m_list; }
    // The place of the dialog last closed with OK, for this run.
    static QByteArray &savedGeometry();
    // The engine's chooser that runs this dialog through SmallDialogRunner,
    // over parent while it is there.
    static std::function<bool(AnovaEngine &)> chooser(QWidget *parent = nullptr);

public slots:
    void accept() override;
    void itemDoubleClicked(QListWidgetItem *item);

private:
    AnovaEngine &m_engine;
    QListWidget *m_list = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
