#pragma once

#include <QDialog>

class QLabel;

// The program's picture, notice, version and build date.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    // "Version: " and the program's version number.
    static QString versionText();
    // The day the program was built: month name, day and year.
    static QString buildDateText();

public slots:
    void accept() override;

private:
    struct Form;
    Form *ui = nullptr;
};
