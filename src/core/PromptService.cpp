#include "core/PromptService.h"

#include <QDialogButtonBox>

namespace {

// QMessageBox's own roles of the standard buttons.
QDialogButtonBox::ButtonRole roleOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
    case QMessageBox::Save:
    case QMessageBox::Open:
    case QMessageBox::SaveAll:
    case QMessageBox::Retry:
    case QMessageBox::Ignore:
        return QDialogButtonBox::AcceptRole;
    case QMessageBox::Cancel:
    case QMessageBox::Close:
    case QMessageBox::Abort:
        return QDialogButtonBox::RejectRole;
    case QMessageBox::Discard:
        return QDialogButtonBox::DestructiveRole;
    case QMessageBox::Help:
        return QDialogButtonBox::HelpRole;
    case QMessageBox::Apply:
        return QDialogButtonBox::ApplyRole;
    case QMessageBox::Yes:
    case QMessageBox::YesToAll:
        return QDialogButtonBox::YesRole;
    case QMessageBox::No:
    case QMessageBox::NoToAll:
        return QDialogButtonBox::NoRole;
    case QMessageBox::Reset:
    case QMessageBox::RestoreDefaults:
        return QDialogButtonBox::ResetRole;
    default:
        return QDialogButtonBox::InvalidRole;
    }
}

QMessageBox::StandardButton onlyButtonWithRole(QMessageBox::StandardButtons buttons,
                                               QDialogButtonBox::ButtonRole role)
{
    QMessageBox::StandardButton found = QMessageBox::NoButton;
    for (uint bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        const auto button = QMessageBox::StandardButton(bit);
        if (!buttons.testFlag(button) || roleOf(button) != role)
            continue;
        if (found != QMessageBox::NoButton)
            return QMessageBox::NoButton;   // two of them: neither is chosen
        found = button;
    }
    return found;
}

} // namespace

PromptService::~PromptService() = default;

QMessageBox::StandardButton PromptService::escapeButton(QMessageBox::StandardButtons buttons)
{
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    QMessageBox::StandardButton single = QMessageBox::NoButton;
    int count = 0;
    for (uint bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (buttons.testFlag(QMessageBox::StandardButton(bit))) {
            single = QMessageBox::StandardButton(bit);
            ++count;
        }
    }
    if (count == 0)
        return QMessageBox::Ok;   // QMessageBox adds an OK button to a box without any
    if (count == 1)
        return single;
    const QMessageBox::StandardButton reject = onlyButtonWithRole(buttons, QDialogButtonBox::RejectRole);
    if (reject != QMessageBox::NoButton)
        return reject;
    return onlyButtonWithRole(buttons, QDialogButtonBox::NoRole);
}
