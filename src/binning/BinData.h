#pragma once

#include "binning/DataBinning.h"

#include <QDialog>

#include <memory>

class BDProxyStyle;
class DataWindow;
class QRadioButton;
struct BinDataForm;
struct BinSettings;

// The Bin Data dialog: the bin counts of the selected columns in a table,
// a spike preview of the column the table is scrolled to, the range and
// count fields, the y units, the sample position and the export format,
// and the copy of the bins to the clipboard. It opens with automatic
// bins and changes nothing in the data window; OK writes the three codes
// back into the settings and keeps the dialog's place for the run.
class BinData : public QDialog
{
    Q_OBJECT
public:
    BinData(DataWindow *window, BinSettings *settings, QWidget *parent = nullptr);
    ~BinData() override;

    void accept() override;

    const DataBinning &binning() const { return m_binning; }
    const BinDataForm &form() const { return *m_form; }

    // Reads the three fields into the next computation's choices.
    void readRangeFields();
    // Chooses the range and the count, counts every column, refills the
    // table and the fields and refreshes the preview.
    void computeBins();
    // As the radio buttons do, for a code given by program: a code other
    // than the three is stored as it is and checks no button.
    void setSamplePosition(qint32 code);
    void setExportFormat(qint32 code);

public slots:
    void recalculate();
    void clipboard();
    void doBinCounts();
    void doPercent();
    void doLeftEdge();
    void doCenterEdge();
    void doRightEdge();
    void doExportHistogram();
    void doExportStep();
    void doExportSpike();
    // The preview and the name label follow the column scrolled to.
    void doChangeCurrentColumn(int value);

private:
    void initialize();
    void fillBinTable();
    void setSampleLabels();
    void setCountLabels();
    void setYUnits(qint32 code);
    void installCornerLabel();

    DataWindow *m_window = nullptr;
    BinSettings *m_settings = nullptr;
    std::unique_ptr<BinDataForm> m_form;
    std::unique_ptr<BDProxyStyle> m_style;
    DataBinning m_binning;
    int m_currentColumn = 0;
    bool m_busy = false;
};
