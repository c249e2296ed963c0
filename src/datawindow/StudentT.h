#pragma once

#include "datawindow/GroupTestDialog.h"

class QCheckBox;
class QRadioButton;

// The t tests of a data window's columns: single group, paired, and
// unpaired with equal or unequal variance, with the correlation and the F
// test as options.
class StudentT : public GroupTestDialog
{
    Q_OBJECT
public:
    StudentT(DataWindow *window, TestOptions *options, QWidget *parent = nullptr);

    void accept() override;

    QStringList headingLines() const override;
    CellTable groupInfoTable() const override;
    CellTable resultsTable() const override;

    // The place of the dialog last closed with OK, for this run.
    static QByteArray &savedGeometry();

public slots:
    void singleClicked();
    void pairedClicked();
    void unPairedEqualClicked();
    void unPairedUnEqualClicked();
    void cTestClicked(bool on);
    void fTestClicked(bool on);

protected:
    void takeOptions(const TestOptions &options) override;
    void storeOptions(TestOptions &options) const override;
    void showTestType(TestType type) override;

private:
    void setupStudentTUi();
    void retranslateStudentTUi();

    QRadioButton *m_singleButton = nullptr;
    QRadioButton *m_pairedButton = nullptr;
    QRadioButton *m_equalButton = nullptr;
    QRadioButton *m_unequalButton = nullptr;
    QCheckBox *m_corrCheck = nullptr;
    QCheckBox *m_fTestCheck = nullptr;
};
