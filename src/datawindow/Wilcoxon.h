#pragma once

#include "datawindow/GroupTestDialog.h"

class QRadioButton;

// The rank tests of a data window's columns: the signed-rank test for a
// single group or paired data, and the rank-sum test for unpaired data.
// It has no unequal-variance test: a remembered one opens as unpaired.
class Wilcoxon : public GroupTestDialog
{
    Q_OBJECT
public:
    Wilcoxon(DataWindow *window, TestOptions *options, QWidget *parent = nullptr);

    void accept() override;

    QStringList headingLines() const override;
    CellTable groupInfoTable() const override;
    CellTable resultsTable() const override;

    static QByteArray &savedGeometry();

public slots:
    void singleClicked();
    void pairedClicked();
    void unPairedClicked();

protected:
    void takeOptions(const TestOptions &options) override;
    void storeOptions(TestOptions &options) const override;
    void showTestType(TestType type) override;

private:
    void setupWilcoxonUi();
    void retranslateWilcoxonUi();

    QRadioButton *m_singleButton = nullptr;
    QRadioButton *m_pairedButton = nullptr;
    QRadioButton *m_unpairedButton = nullptr;
};
