#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class QLabel;
class QLineEdit;

// The dialog of the macro instruction "inpt": up to six numbers at once,
// each beside its label. Accepting stores the typed numbers into the
// values it was given; Cancel stores nothing.
class CProgInput : public QDialog
{
    Q_OBJECT
public:
    static constexpr int RowCount = 6;

    // values: the registers shown and, on accept, written; a list longer
    // than six shows and stores only its first six. digits: the significant
    // digits the values are shown with.
    CProgInput(const QString &prompt, const QStringList &labels, QVector<double> *values, int digits,
               QWidget *parent = nullptr);
    ~CProgInput() override;

    int rows() const { return m_rows; }
    QLineEdit *edit(int row) const { return m_edits.value(row); }
    QLabel *label(int row) const { return m_labels.value(row); }

public slots:
    void accept() override;

private:
    QVector<double> *m_values;
    int m_rows;
    QVector<QLineEdit *> m_edits;
    QVector<QLabel *> m_labels;
};
