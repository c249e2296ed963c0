// Functions > Bin Data... as the application runs it: the front data
// window's dialog, whose choices reach the next opening and the
// preferences file only through OK.

#include "app/ZPApplication.h"
#include "binning/BinData.h"
#include "binning/BinDataForm.h"
#include "commands/PreferencesFile.h"
#include "core/BinSettings.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// MenuStrings action number of Bin Data...
constexpr int BinDataAction = 116;

// Keeps a callback installed in SmallDialogRunner for one scope. The destructor clears it even
// when a failed check returns early, so a lambda holding references to locals is not left behind.
// It puts back nullptr, not an earlier callback, so two of these must not be nested.
class Runner
{
public:
    explicit Runner(std::function<int(QDialog &)> f) { SmallDialogRunner::setRunner(std::move(f)); }
    ~Runner() { SmallDialogRunner::setRunner(nullptr); }
};

} // namespace

class BinDataCommandTest : public QObject
{
    Q_OBJECT

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    std::unique_ptr<MainWindowFixture> m_fixture;

    // Runs Bin Data on the front window, clicking the buttons and closing
    // with OK or Escape; answers the window the dialog was opened for.
    QWidget *runBinData(const QStringList &buttons, bool ok)
    {
        // Stays null when no dialog opens, so the caller's comparison with the window fails.
        QWidget *parent = nullptr;
        Runner runner([&](QDialog &d) {
            auto &dialog = dynamic_cast<BinData &>(d);
            parent = dialog.parentWidget();
            // Each name must be the object name of a radio button in the dialog, since the result
            // of the search is used at once. click() acts as a user's click does and emits the
            // button's signals.
            for (const QString &name : buttons)
                dialog.findChild<QRadioButton *>(name)->click();
            if (ok)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
        app()->action(BinDataAction)->trigger();
        return parent;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<MainWindowFixture>();
        // The settings belong to the application, which outlives each test, so they are put back
        // to defaults here and again in cleanup().
        app()->appSettings.binSettings = BinSettings();
    }
    void cleanup()
    {
        app()->appSettings.binSettings = BinSettings();
        MainWindowFixture::clearRegister();
        m_fixture.reset();
    }

    void okReachesThePreferencesFile()
    {
        DataWindow *w = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
        QVERIFY(w);
        // The same three choices are cancelled first: the settings must still equal the defaults,
        // which shows that clicking alone stores nothing.
        QCOMPARE(runBinData({"PercentButton", "CenterEdgeButton", "StepButton"}, false), static_cast<QWidget *>(w));
        QCOMPARE(app()->appSettings.binSettings, BinSettings());

        QCOMPARE(runBinData({"PercentButton", "CenterEdgeButton", "StepButton"}, true), static_cast<QWidget *>(w));
        BinSettings chosen;
        chosen.samplePosition = BinSettings::CentreOfBin;
        chosen.exportFormat = BinSettings::StepPlot;
        chosen.yUnits = BinSettings::Percent;
        QCOMPARE(app()->appSettings.binSettings, chosen);

        // The next opening starts from them.
        bool preselected = false;
        {
            // A callback of its own, because this opening must look at the buttons before anything
            // clicks them. It rejects the dialog, so looking changes no setting.
            Runner runner([&](QDialog &d) {
                const BinDataForm &form = dynamic_cast<BinData &>(d).form();
                preselected = form.PercentButton->isChecked() && form.CenterEdgeButton->isChecked()
                    && form.StepButton->isChecked();
                d.reject();
                return d.result();
            });
            app()->action(BinDataAction)->trigger();
        }
        QVERIFY(preselected);

        // And the next run, through the preferences file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.yprf"));
        QVERIFY(!writePreferencesFile(path));
        // Back to defaults between writing and reading, so the chosen values can only come from
        // the file. Both file functions answer something false on success.
        app()->appSettings.binSettings = BinSettings();
        QVERIFY(!readPreferencesFile(path, false));
        QCOMPARE(app()->appSettings.binSettings, chosen);
    }

    void withoutADataWindowNothingOpens()
    {
        // No data window is created here, so the callback must not run even once.
        int runs = 0;
        Runner runner([&](QDialog &d) {
            ++runs;
            return int(d.result());
        });
        app()->action(BinDataAction)->trigger();
        QCOMPARE(runs, 0);
    }
};

ZP_TEST_MAIN(BinDataCommandTest)
#include "tst_BinDataCommand.moc"
