#include "app/QuitDeferral.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVector>

namespace {

// Long enough for the closed dialogs' loops to return, short enough that
// the session's end is not held up.
constexpr int RetryMs = 50;
// Popups that reopen themselves on close cannot hold the quit for ever.
constexpr int MostPopups = 16;

bool isOpenModal(const QWidget *w)
{
    return w->isVisible() && (w->isModal() || w->windowModality() != Qt::NonModal);
}

} // namespace

QuitDeferral::QuitDeferral(int outerLoopLevel, QObject *parent)
    : QObject(parent), m_outerLoopLevel(outerLoopLevel)
{
}

bool QuitDeferral::mustWait(bool busy) const
{
    return busy || QApplication::activeModalWidget() || QApplication::activePopupWidget()
           || QThread::currentThread()->loopLevel() > m_outerLoopLevel;
}

void QuitDeferral::defer(bool askToSave, const std::function<void(bool)> &quit)
{
    m_askToSave = m_askToSave || askToSave;
    if (m_waiting)
        return;
    m_waiting = true;
    closeModalWindows();
    QTimer::singleShot(RetryMs, this, [this, quit] {
        m_waiting = false;
        const bool ask = m_askToSave;
        m_askToSave = false;
        quit(ask);
    });
}

void QuitDeferral::closeModalWindows()
{
    for (int i = 0; i < MostPopups && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    QVector<QPointer<QDialog>> dialogs;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && isOpenModal(dialog))
            dialogs.append(dialog);
    }
    for (const QPointer<QDialog> &dialog : dialogs) {
        if (!dialog)
            continue;
        // A box with an escape button answers it, as the user closing it would.
        if (qobject_cast<QMessageBox *>(dialog))
            dialog->close();
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
}
