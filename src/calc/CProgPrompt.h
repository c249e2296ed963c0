#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The dialog of the macro instruction "prmt": one number under a title
// with a description beside it. Accepting stores the typed number through
// the caller's pointer; Cancel stores nothing.
class CProgPrompt : public QDialog
{
    Q_OBJECT
public:
    CProgPrompt(const QString &description, const QString &title, double *value, int digits,
                QWidget *parent = nullptr);
    ~CProgPrompt() override;

    QLineEdit *valueEdit() const { return m_valueEdit; }

public slots:
    void accept() override;

private:
    double *m_value;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    QLineEdit *m_valueEdit = nullptr;
};
