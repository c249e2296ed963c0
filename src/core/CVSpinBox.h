#pragma once

#include <QSpinBox>

// An integer spin box that can show an empty field in place of its value,
// for a value that differs between the things it describes. The empty field
// stands for the stored value until the user types or steps.
class CVSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit CVSpinBox(QWidget *parent = nullptr);
    ~CVSpinBox() override;

    // Sets the value; with show false the field is left empty. Setting the
    // value here never turns the show flag back on, so an empty field keeps
    // standing for the value given, not for the minimum.
    void setShownValue(int value, bool show);

    bool showFlag() const { return m_show; }
    int storedValue() const { return m_stored; }

public slots:
    void receiveShowValueTrue();
    void receiveValueChanged(int value);

signals:
    // valueFromText cannot change the box itself; this carries its word.
    void setShowValueTrue();

public:
    // An empty text reads as the stored value while nothing is shown, else
    // as the minimum.
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;

protected:
    // Shortcut overrides are refused, so a menu shortcut such as Undo is
    // never taken by the field.
    bool event(QEvent *e) override;

private:
    int m_stored = 0;
    bool m_show = true;
    bool m_setting = false;
};
