#include "core/SaveFailure.h"

#include "core/AppServices.h"
#include "core/PromptService.h"

#include <QFileDevice>
#include <QFileInfo>

namespace {

constexpr int SaveFailedMessage = 19;   // "Warning, an error occurred while attempting to save the file: "%1""

} // namespace

QString saveFailureReason(const QFileDevice &file)
{
    return file.error() == QFileDevice::NoError ? QString() : file.errorString();
}

void showSaveFailedMessage(const QString &path, const QString &reason, QWidget *parent)
{
    QString text = appErrorText(SaveFailedMessage).arg(QFileInfo(path).fileName(), 0, QLatin1Char(' '));
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    if (PromptService *prompts = promptService())
        prompts->showMessage(SaveFailedMessage, text, parent);
}
