#pragma once

#include <QDialog>
#include <QFlags>
#include <QSize>

class QDialogButtonBox;
class QLabel;
class QSpinBox;

// The small modal dialogs that ask for one whole number (a font or marker
// size, a number of markers, a polynomial order, a smoothing factor): a
// label and its spin box between two expanding spacers, OK and Cancel
// below. The caller's int goes in through the spin box, which brings it
// into the box's range, and comes back on OK brought into the range the
// caller stores; Cancel leaves it as it was.
class SpinBoxPrompt : public QDialog
{
    Q_OBJECT
public:
    enum class Option {
        // The size and place of the last accepted dialog of the class come
        // back for the rest of the run.
        KeepsGeometry = 0x1,
        // The text starts selected, so that typing replaces it.
        SelectsText = 0x2
    };
    Q_DECLARE_FLAGS(Options, Option)

    // What tells the dialogs apart. The form name is the dialog's class
    // name: its object name (when it has none), the context of its texts
    // and the name its geometry is kept under.
    struct Form
    {
        const char *formName;
        const char *title;
        QSize size;
        const char *labelName;
        const char *labelText;
        const char *spinBoxName;
        int minimum;
        int maximum;
        const char *suffix = nullptr;
    };
    // What OK writes back is brought into this range.
    struct StoredRange
    {
        int minimum;
        int maximum;
    };

    QSpinBox *spinBox() const { return m_spinBox; }
    QLabel *label() const { return m_label; }

public slots:
    void accept() override;

protected:
    SpinBoxPrompt(int *value, const Form &form, StoredRange stored, Options options, QWidget *parent);

private:
    void setupUi(const Form &form);

    int *m_value;
    const char *m_formName;
    StoredRange m_stored;
    Options m_options;
    QLabel *m_label = nullptr;
    QSpinBox *m_spinBox = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SpinBoxPrompt::Options)
