// Quitting with an unsaved data window after its cells were exported as
// text: the save the quit path offers writes a data document, whatever
// text type the last Save As used, so the formats and the note are kept,
// or the quit stops with the window still open.
#include "app/ZPApplication.h"
#include "core/editor_area.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/FileDialogFilters.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedExitPrompt.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }

QTemporaryDir &configFolder()
{
    static QTemporaryDir dir;
    return dir;
}

QByteArray head(const QString &path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// The first three columns' types, attributes and first six rows.
QVector<QByteArray> columnsOf(const DataWindow &w)
{
    QVector<QByteArray> parts;
    for (int c = 0; c < 3; ++c) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        const DataColumnPtr column = w.worksheet()->column(c);
        out << qint32(column ? column->type() : -1);
        if (column) {
            column->info.write(out);
            column->write(out, 0, 6, 0);
        }
        parts.append(bytes);
    }
    return parts;
}

} // namespace

class QuitSavesDataTest : public QObject
{
    Q_OBJECT
public:
    static void initMain()
    {
        // The preferences the quit writes go to this run's folder.
        qputenv("XDG_CONFIG_HOME", configFolder().path().toLocal8Bit());
    }

private slots:
    void init();
    void cleanup();
    void quitAfterATextExport_data();
    void quitAfterATextExport();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void QuitSavesDataTest::init()
{
    app()->quitting = false;
    app()->appFolders = AppFolders();
    dialogs()->clear();
    RecordingPromptService::installed()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void QuitSavesDataTest::cleanup()
{
    m_fixture.reset();
    app()->quitting = false;
    app()->appFolders = AppFolders();
    app()->setExitPrompt(nullptr);
}

void QuitSavesDataTest::quitAfterATextExport_data()
{
    QTest::addColumn<int>("exportFilter");   // position in the data Save As list
    QTest::addColumn<QString>("exported");
    QTest::addColumn<QString>("typed");      // the name typed in the quit's save dialog
    QTest::addColumn<int>("typedFilter");    // the filter chosen there, -1 to keep the first
    QTest::addColumn<int>("version");        // of the data document written, 0 for none
    QTest::newRow("comma text, then a plain name") << 2 << "cells.csv" << "cells" << -1 << 14;
    QTest::newRow("tab text, then a plain name") << 1 << "cells.txt" << "cells" << -1 << 14;
    QTest::newRow("UTF-8 text, then a data name") << 3 << "cells.txt" << "kept.yda" << -1 << 14;
    QTest::newRow("comma text, then the older document") << 2 << "cells.csv" << "older" << 1 << 13;
    QTest::newRow("comma text, then a text name") << 2 << "cells.csv" << "again.csv" << -1 << 0;
}

void QuitSavesDataTest::quitAfterATextExport()
{
    QFETCH(int, exportFilter);
    QFETCH(QString, exported);
    QFETCH(QString, typed);
    QFETCH(int, typedFilter);
    QFETCH(int, version);
    QTemporaryDir dir;
    // Data windows asked for; plots, layout, macros, script and style never saved.
    for (qint16 &choice : app()->appFolders.exitSaveChoices)
        choice = 2;
    app()->appFolders.exitSaveChoices[0] = 1;
    ScriptedExitPrompt *exitPrompt = ScriptedExitPrompt::install();
    exitPrompt->answerWith(ScriptedExitPrompt::Answer::Ok);

    // Values, a text column, a title, a number format and a note: what a
    // text file cannot keep.
    QPointer<DataWindow> d = app()->createDataWindow(3, 20, NewWindowFlag::Shown);
    Worksheet &sheet = *d->worksheet();
    for (int r = 0; r < 6; ++r) {
        sheet.setCellValue(r, 0, r * 1.5 - 2);
        sheet.setCellValue(r, 1, 1000 + r);
    }
    QVERIFY(!d->changeColumnType(2, AbstractDataColumn::TextType, false));
    sheet.setCellText(0, 2, QStringLiteral("first"));
    sheet.columnInfo(0)->setName(QStringLiteral("mass"));
    sheet.columnInfo(1)->setDigits(7);
    sheet.columnInfo(1)->setNotation(NumberFormat::Scientific);
    d->noteEditor()->setText(QStringLiteral("measured on Tuesday"), true);
    d->setModifiedFlag(true);
    d->storePostedNoteText();
    const QVector<QByteArray> columns = columnsOf(*d);

    // The text through Save As, which remembers its filter.
    const QStringList all = dataSaveFilters();
    dialogs()->answer(dir.filePath(exported), all.at(exportFilter));
    QVERIFY(!d->doSaveAs());
    QVERIFY(QFileInfo(dir.filePath(exported)).size() > 0);
    QVERIFY(d->modified && !d->canSaveInPlace);
    QCOMPARE(app()->appFolders.saveFilters[0], all.at(exportFilter));

    // Quit > OK: the save dialog offers the data documents alone, on the
    // current one; the user types a name.
    const QStringList documents{all.at(0), all.at(5)};
    dialogs()->answer(dir.filePath(typed), typedFilter < 0 ? QString() : documents.at(typedFilter));
    const int exits = app()->exitRequests();
    app()->quitApplication(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(exitPrompt->count(), 1);
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    QCOMPARE(dialogs()->shown.size(), 2);
    const ScriptedDocumentDialogs::Shown &asked = dialogs()->shown.at(1);
    QCOMPARE(asked.filters, documents.join(QStringLiteral(";;")));
    QCOMPARE(asked.selectedFilter, all.at(0));
    // Save As keeps its own choice.
    QCOMPARE(app()->appFolders.saveFilters[0], all.at(exportFilter));
    const bool quits = version > 0;
    QCOMPARE(app()->exitRequests(), exits + (quits ? 1 : 0));
    if (quits) {
        const QString document = dir.filePath(typed.endsWith(QLatin1String(".yda")) ? typed : typed + ".yda");
        QCOMPARE(head(document, 2), QByteArray("\x00", 1) + char(version));
        QVERIFY(!d);
        // The document holds what the text could not.
        app()->quitting = false;
        QVERIFY(!openDocumentFile(document, OpenFlags()));
        auto *reopened = qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::AllWindows));
        QVERIFY(reopened);
        QCOMPARE(*reopened->postedNoteText(), QStringLiteral("measured on Tuesday"));
        if (version == 14)
            QCOMPARE(columnsOf(*reopened), columns);
        QCOMPARE(reopened->worksheet()->columnName(0), QStringLiteral("mass"));
        QCOMPARE(reopened->worksheet()->column(2)->text(0), QStringLiteral("first"));
    } else {
        // The text is written; the window stays, unsaved, and the program runs on.
        QVERIFY(QFileInfo(dir.filePath(typed)).size() > 0);
        QVERIFY(d);
        QVERIFY(d->modified && !d->canSaveInPlace);
        QVERIFY(!app()->quitting);
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.yda")}, QDir::Files).isEmpty());
    }
}

ZP_TEST_MAIN(QuitSavesDataTest)
#include "tst_QuitSavesData.moc"
