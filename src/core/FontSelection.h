#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;

// "Font Selection": any installed font family, each shown in its own face.
// The caller's family comes in and, once the dialog is accepted, goes out
// through the QString it points at; Cancel leaves it as it was. The size
// and place come back for the rest of the run from the last time OK closed
// it (a double-click on a family accepts without keeping them).
class FontSelection : public QDialog
{
    Q_OBJECT
public:
    // Items are shown at this size.
    static constexpr int ItemPointSize = 18;

    FontSelection(QString *family, QWidget *parent = nullptr);

    QListWidget *fontList() const { return m_fontList; }

public slots:
    void receiveDoubleClick(QListWidgetItem *item);
    // Beeps and stays open when no family is selected.
    void accept() override;

private:
    void setupUi();
    void fillFontList();

    QString *m_family;
    QListWidget *m_fontList = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
