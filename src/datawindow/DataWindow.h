#pragma once

#include "app/WindowBase.h"

#include <QPoint>

// The data document window as far as the window register, the window
// limits and the close rules need it: ids, the live count, the internal
// flag, the table's change signals and closing with its save question.
class DataWindow : public WindowBase
{
    Q_OBJECT
public:
    static constexpr int MaxColumns = 1000;

    DataWindow(int columns, int rows, QWidget *parent = nullptr);
    // A new window with source's shape.
    DataWindow(const DataWindow &source, QWidget *parent);
    ~DataWindow() override;

    int columnCount() const { return m_columns; }
    int rowCount() const { return m_rows; }

    // Marks the window as a plot's private copy of its source data.
    void setPlotDataCopy(bool on = true);
    bool isPlotDataCopy() const { return m_plotDataCopy; }

    bool okToClose() override;

    // Where the next window of the cascade starts again from the top.
    static void resetPlacement();

public slots:
    bool closeWindow(ZPWinSaveOptions option = WinSaveOption::AskWhenModified) override;
    bool doClose(bool withoutSaving = false) override;
    bool doSave() override;
    void adjustWindowPosition(bool restart = false) override;
    void receiveWindowPositionMove() override;

signals:
    void DWinBeginInsertRows(int first, int last);
    void DWinEndInsertRows();
    void DWinBeginInsertColumns(int first, int last);
    void DWinEndIsertColumns();
    void DWinBeginDeleteRows(int first, int last);
    void DWinEndDeleteRows();
    void DWinBeginDeleteColumns(int first, int last);
    void DWinEndDeleteColumns();
    void DWinDataModified(int startRow, int startColumn, int endRow, int endColumn);
    void DWinColumnHeaderModified(int startColumn, int endColumn);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void init();

public:
    qint32 dataWindowId = 0;
    // Data windows alive; the application makes none while 200 or more live.
    static int liveCount;

private:
    static qint32 s_lastId;
    static bool s_firstPlacement;
    static QPoint s_lastPosition;

    int m_columns = 0;
    int m_rows = 0;
    bool m_plotDataCopy = false;
};
