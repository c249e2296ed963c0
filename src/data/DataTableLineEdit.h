#pragma once

#include <QLineEdit>

// The cell editor of the grid. When it takes the focus it follows the
// application's data-entry mode: in overwrite mode the whole text is
// selected, so that typing replaces the cell; in insert mode nothing is
// selected and typing adds to the text. A double-click selects the whole
// text, not a word.
class DataTableLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DataTableLineEdit(QWidget *parent = nullptr);

    // The application's data-entry mode; insert without an application.
    static bool overwriteMode();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};
