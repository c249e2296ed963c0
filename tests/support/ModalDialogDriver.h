#pragma once

#include "core/DialogGeometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QDialogButtonBox>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

// Acts on the modal dialog of class Dialog that the next exec() runs, as
// soon as it shows, so that a test drives the real dialog inside the code
// that opens it. A dialog the steps leave open is rejected, and a modal
// window of another kind is closed, so that a failed step never hangs the
// test.
template <class Dialog>
void whenModalShown(std::function<void(Dialog *)> steps)
{
    QTimer::singleShot(0, [steps] {
        QPointer<Dialog> dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            QFAIL(QByteArray("no modal ").append(Dialog::staticMetaObject.className()).append(" runs").constData());
        }
        steps(dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

// Runs the dialog modally with the steps acting on it; answers exec()'s result.
template <class Dialog>
int execWith(Dialog &dialog, std::function<void(Dialog *)> steps)
{
    whenModalShown<Dialog>(std::move(steps));
    return dialog.exec();
}

// Clicks a button of the dialog's button box, as a user does.
inline void pressStandardButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(box);
    QAbstractButton *b = box->button(which);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The geometry a dialog class keeps: a first dialog, moved and sized while
// it runs, is closed by `accept`; a second must come up where the first was
// left, is moved again and closed by `leave`, which must keep nothing; a
// third must come up where the first was left. A dialog whose layout needs
// more room than the size asked keeps its minimum size, so "where it was
// left" is the geometry it really had. make() builds each dialog; the saved
// geometries are forgotten first.
template <class Dialog>
void checkGeometryKeptOnAccept(const std::function<std::unique_ptr<Dialog>()> &make,
                               const std::function<void(Dialog *)> &accept,
                               const std::function<void(Dialog *)> &leave)
{
    DialogGeometry::clear();
    QRect placed(130, 70, 440, 400);
    const QRect elsewhere(20, 30, 480, 440);
    QRect seen;
    {
        const std::unique_ptr<Dialog> first = make();
        QCOMPARE(execWith<Dialog>(*first, [&](Dialog *d) {
                     d->setGeometry(placed);
                     QCOMPARE(d->geometry().topLeft(), placed.topLeft());
                     placed = d->geometry();
                     accept(d);
                 }),
                 int(QDialog::Accepted));
    }
    for (const bool second : {true, false}) {
        const std::unique_ptr<Dialog> next = make();
        execWith<Dialog>(*next, [&](Dialog *d) {
            seen = d->geometry();
            if (second) {
                d->setGeometry(elsewhere);
                leave(d);
            }
        });
        QCOMPARE(seen, placed);
    }
}
