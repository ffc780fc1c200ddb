/*
 * Tests the general options both through the functions that convert, store and apply them and
 * through the dialog that presents them on four pages. The function tests pass a GeneralChoices to
 * ApplyGeneralChoices and look at the settings file, program().options and the open documents; the
 * dialog tests find controls by object name, press Close and look in the same places. Settings
 * meant to be in force at start-up are written before startMainWindow. Answers to message boxes
 * are queued in DialogScript before the step that asks for them, and the boxes shown are read back
 * from it afterwards.
 */
#include "app/main_window.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/general_options.h"
#include "custom/startup_password.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/line_number_margin.h"
#include "documents/spelling.h"
#include "documents/spelling_marks.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/spelling_dictionary.h"
#include "tests/support/test_environment.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;

namespace {

// Reads the settings file and not the shared state, so a test can tell the two apart. A key that
// was not written reads as an empty string, which several tests use to prove that nothing was
// stored.
QString option(const QString &key)
{
    return GetIni(ini::Options, key);
}

// Finds the form by type among the loaded ones, as the command itself returns nothing. Tests that
// go on to close the dialog keep the result in a QPointer, which shows whether it was destroyed.
GeneralOptionsDialog *openDialog()
{
    RunNamedCommand(cmd::GeneralOptions);
    flushEvents();
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *d = qobject_cast<GeneralOptionsDialog *>(w))
            return d;
    }
    return nullptr;
}

// Looks a control up by its object name, such as "Check3(5)", where the number in brackets tells
// apart controls that share a name. A wrong name or type gives null, and the warning then says
// which control was asked for.
template <typename T> T *control(QWidget *d, const QString &name)
{
    T *w = d->findChild<T *>(name);
    if (!w)
        qWarning() << "no control" << name;
    return w;
}

// The indexes used here are 0 for the autosave period, 1 for the font size, 2 for the font and 3
// for the spelling language. The text is empty when no entry is selected.
QString listText(QWidget *d, int i)
{
    return control<QComboBox>(d, QStringLiteral("List1(%1)").arg(i))->currentText();
}

// Presses the button that stores the options, unlike d->close(), which discards them. Events are
// flushed so that a dialog that accepted the Close is already destroyed on return; one that
// refused it is still there.
void pressClose(QWidget *d)
{
    control<QPushButton>(d, QStringLiteral("Command1"))->click();
    flushEvents();
}

// Turns on the three file options and leaves the bars and view options at their defaults. Numbers
// are texts because they stand for list entries, and "Default Font" is the list's wording for the
// stored name "MS Sans Serif".
GeneralChoices allOn()
{
    GeneralChoices c;
    c.backup = c.autoSave = c.autoBrowser = true;
    c.autoTime = QStringLiteral("15");
    c.fontSize = QStringLiteral("12");
    c.font = QStringLiteral("Default Font");
    return c;
}

} // namespace

class TestGeneralOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first three columns are values as the shared options hold them, with 0 or an empty text
    // for one not set; the last three are the list texts expected for them.
    void theListsShowTheSharedOptions_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("periodChoice");
        QTest::addColumn<QString>("sizeChoice");
        QTest::addColumn<QString>("fontChoice");
        // With no size set, the size the documents show.
        QTest::newRow("nothing set") << 0 << 0 << ""
                                     << "10" << QString::number(DocumentFont().pointSize()) << "Default Font";
        QTest::newRow("stored default font") << 25 << 24 << "MS Sans Serif"
                                             << "25"
                                             << "24"
                                             << "Default Font";
        QTest::newRow("a chosen font") << 2 << 10 << "Courier"
                                       << "2"
                                       << "10"
                                       << "Courier";
    }
    void theListsShowTheSharedOptions()
    {
        QFETCH(int, period);
        QFETCH(int, size);
        QFETCH(QString, font);
        QFETCH(QString, periodChoice);
        QFETCH(QString, sizeChoice);
        QFETCH(QString, fontChoice);
        QCOMPARE(PeriodChoice(period), periodChoice);
        QCOMPARE(FontSizeChoice(size), sizeChoice);
        QCOMPARE(FontChoice(font), fontChoice);
        // The way back from list to settings. A font that was not set shows as "Default Font" and
        // is stored as "MS Sans Serif", so the two cases become one after the first Close.
        QCOMPARE(StoredFontName(fontChoice), font.isEmpty() ? QStringLiteral("MS Sans Serif") : font);
    }

    void closeWritesEveryOptionAndTheSharedState()
    {
        TestEnvironment env;
        ApplyGeneralChoices(allOn());
        // A reference, so the checks after the second call see the new state without fetching it
        // again.
        const SharedOptions &o = program().options;
        QCOMPARE(option(ini::Backup), QStringLiteral("Yes"));
        QCOMPARE(option(ini::Autosave), QStringLiteral("Yes"));
        QCOMPARE(option(ini::AutoBrowser), QStringLiteral("Yes"));
        QCOMPARE(option(ini::AutoTime), QStringLiteral("15"));
        QCOMPARE(option(ini::Fontsize), QStringLiteral("12"));
        QCOMPARE(option(ini::Font), QStringLiteral("MS Sans Serif"));
        QCOMPARE(o.backup, QStringLiteral("Yes"));
        // The text "15" from the list is stored as text but shared as a number; the font size goes
        // the same way.
        QCOMPARE(o.autoSavePeriod, 15);
        QCOMPARE(o.fontSize, 12);
        QCOMPARE(o.fontName, QStringLiteral("MS Sans Serif"));

        // Backup, autosave and the browser option are not set here: their defaults are off, which
        // the stored "No" values below confirm.
        GeneralChoices off;
        off.autoTime = QStringLiteral("2");
        off.fontSize = QStringLiteral("8");
        off.font = QStringLiteral("Courier");
        off.buttonBar = off.toolBar = off.statusBar = false;
        ApplyGeneralChoices(off);
        QCOMPARE(option(ini::Backup), QStringLiteral("No"));
        QCOMPARE(option(ini::Autosave), QStringLiteral("No"));
        QCOMPARE(option(ini::AutoBrowser), QStringLiteral("No"));
        QCOMPARE(option(ini::Font), QStringLiteral("Courier"));
        QCOMPARE(option(ini::ToolBar), QStringLiteral("No"));
        QCOMPARE(o.autoSave, QStringLiteral("No"));
    }

    // Two documents are open before the change, so the new size must be pushed to existing windows
    // and not just used for later ones.
    void theFontReachesEveryOpenDocument()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        NewDocument();
        GeneralChoices c = allOn();
        c.fontSize = QStringLiteral("20");
        ApplyGeneralChoices(c);
        const QList<DocumentWindow *> windows = DocumentWindows();
        QCOMPARE(windows.size(), 2);
        for (DocumentWindow *w : windows)
            QCOMPARE(w->textBox()->font().pointSize(), 20);
        env.closeAllWindows();
    }

    // Close changes no document's font unless another one was chosen, and
    // documents opened before and after show the same font.
    void closeKeepsTheFontInUse()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        // A copy of the font, kept as the reference for documents opened after each Close.
        const QFont shown = CurrentText()->font();
        QCOMPARE(shown, DocumentFont());
        QPointer<GeneralOptionsDialog> d = openDialog();
        // Nothing was changed in the dialog, so this Close must leave both the open document and
        // the next new one with the font they had.
        pressClose(d);
        QVERIFY(!d);
        NewDocument();
        for (DocumentWindow *w : DocumentWindows()) {
            QCOMPARE(w->textBox()->font().family(), shown.family());
            QCOMPARE(w->textBox()->font().pointSize(), shown.pointSize());
        }
        d = openDialog();
        // The second round changes the size alone. All three documents, opened before the first
        // Close, after it and after this one, must then show 12 points in the same family as
        // before.
        auto *sizes = control<QComboBox>(d, QStringLiteral("List1(1)"));
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("12")));
        pressClose(d);
        NewDocument();
        QCOMPARE(DocumentWindows().size(), 3);
        for (DocumentWindow *w : DocumentWindows()) {
            QCOMPARE(w->textBox()->font().family(), shown.family());
            QCOMPARE(w->textBox()->font().pointSize(), 12);
        }
        env.closeAllWindows();
    }

    // The text's view options reach every open document at once, and a new
    // document takes them too.
    void theViewOfTheTextReachesEveryOpenDocument()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        NewDocument();
        // Starting from the current choices keeps every other option as it is, so only the two
        // view options change.
        GeneralChoices c = CurrentGeneralChoices();
        QVERIFY(c.highlight);
        QVERIFY(c.lineNumbers);
        c.highlight = false;
        c.lineNumbers = false;
        ApplyGeneralChoices(c);
        QCOMPARE(option(ini::Highlight), QStringLiteral("No"));
        QCOMPARE(option(ini::LineNumbers), QStringLiteral("No"));
        NewDocument();
        // Taken after the third document opens, so the list covers two windows that were switched
        // over and one that started with the views off.
        const QList<DocumentWindow *> windows = DocumentWindows();
        QCOMPARE(windows.size(), 3);
        for (DocumentWindow *w : windows) {
            QVERIFY(!w->isHighlighting());
            QVERIFY(!w->lineNumbers()->isShown());
        }
        // Switching line numbers back on must not bring highlighting back with it.
        c.lineNumbers = true;
        ApplyGeneralChoices(c);
        QCOMPARE(option(ini::LineNumbers), QStringLiteral("Yes"));
        for (DocumentWindow *w : windows) {
            QVERIFY(!w->isHighlighting());
            QVERIFY(w->lineNumbers()->isShown());
        }
        env.closeAllWindows();
    }

    // Settings of the old program have neither key: both views are on.
    // Only "No" switches one off, as for the bars.
    void theViewOfTheTextAtStartUp_data()
    {
        QTest::addColumn<QString>("stored"); // "-": no key at all
        QTest::addColumn<bool>("on");
        QTest::newRow("missing") << "-" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("Yes") << "Yes" << true;
        QTest::newRow("No") << "No" << false;
        // "Off" is not the word "No", so the view stays on.
        QTest::newRow("Off") << "Off" << true;
    }
    void theViewOfTheTextAtStartUp()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        TestEnvironment env;
        // Gives the program a settings file that exists but has neither view key. The "-" row
        // leaves it like that, while the empty row writes both keys without a value.
        env.writeFile(QStringLiteral("d:\\tagsm.ini"), "[Options]\r\nBackup=Yes\r\n");
        if (stored != QLatin1String("-")) {
            // Both keys have to be in the file before startMainWindow, as the shared options are
            // checked straight after it.
            WriteIni(ini::Options, ini::Highlight, stored);
            WriteIni(ini::Options, ini::LineNumbers, stored);
        }
        env.startMainWindow();
        QCOMPARE(program().options.highlight, on);
        QCOMPARE(program().options.lineNumbers, on);
        NewDocument();
        QCOMPARE(CurrentDocument()->isHighlighting(), on);
        QCOMPARE(CurrentDocument()->lineNumbers()->isShown(), on);
        env.closeAllWindows();
    }

    // Only "Lifted" lifts the limits: settings without the key, and any
    // other word, keep the original ones. The check box shows the option
    // and its Close stores it.
    void theLimitsOption_data()
    {
        QTest::addColumn<QString>("stored"); // "-": no key at all
        QTest::addColumn<bool>("lifted");
        QTest::newRow("missing") << "-" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("Lifted") << "Lifted" << true;
        // The word is compared with its case, so "lifted" keeps the limits.
        QTest::newRow("lower case") << "lifted" << false;
        QTest::newRow("Yes") << "Yes" << false;
        QTest::newRow("Original") << "Original" << false;
    }
    void theLimitsOption()
    {
        QFETCH(QString, stored);
        QFETCH(bool, lifted);
        TestEnvironment env;
        if (stored != QLatin1String("-"))
            WriteIni(ini::Options, ini::Limits, stored);
        env.startMainWindow();
        QCOMPARE(LimitsLifted(), lifted);
        QPointer<GeneralOptionsDialog> d = openDialog();
        auto *box = control<QCheckBox>(d, QStringLiteral("Check3(5)"));
        QCOMPARE(box->text(), QStringLiteral("Lift the original limits"));
        QCOMPARE(box->accessibleName(), QStringLiteral("Lift the original limits"));
        QCOMPARE(box->isChecked(), lifted);
        // Each row is turned to its opposite, so both directions are covered: a stored "Yes"
        // counts as not lifted and ends as "Lifted", while "Lifted" ends as "Original". The change
        // is in force as soon as the dialog closes.
        box->setChecked(!lifted);
        pressClose(d);
        QVERIFY(!d);
        QCOMPARE(LimitsLifted(), !lifted);
        QCOMPARE(option(ini::Limits), !lifted ? QStringLiteral("Lifted") : QStringLiteral("Original"));
        env.closeAllWindows();
    }

    // Spelling is off unless "Yes" says otherwise; the check box and the
    // language list store it and reach every open page.
    void theSpellingOption()
    {
        // The checks need a real dictionary on the host, so the test is skipped where American
        // English is not installed.
        if (!platform::installedDictionaries().contains(QStringLiteral("en_US")))
            QSKIP("the American English dictionary (hunspell-en-us) is not installed");
        TestEnvironment env;
        env.startMainWindow();
        QVERIFY(!SpellingOption().on);
        NewDocument();
        QPointer<GeneralOptionsDialog> d = openDialog();
        auto *box = control<QCheckBox>(d, QStringLiteral("Check3(6)"));
        auto *language = control<QComboBox>(d, QStringLiteral("List1(3)"));
        QCOMPARE(box->accessibleName(), QStringLiteral("Check Spelling"));
        QCOMPARE(language->accessibleName(), QStringLiteral("Spelling Language"));
        QVERIFY(!box->isChecked());
        // The list proposes a language although this test has stored none, and it holds one entry
        // for each installed dictionary.
        QCOMPARE(language->currentText(), QStringLiteral("en_US"));
        QCOMPARE(language->count(), platform::installedDictionaries().size());
        box->setChecked(true);
        pressClose(d);
        QVERIFY(!d);
        QCOMPARE(option(ini::Spelling), QStringLiteral("Yes"));
        QCOMPARE(option(ini::Dictionary), QStringLiteral("en_US"));
        // The extra parentheses keep the comma inside the braces from being read as a macro
        // argument separator.
        QCOMPARE(SpellingOption(), (SpellingChoice{true, QStringLiteral("en_US")}));
        // The page already open is marked at once, and a page opened later follows the same
        // option.
        QVERIFY(CurrentDocument()->spelling()->isShown());
        NewDocument();
        QVERIFY(CurrentDocument()->spelling()->isShown());

        d = openDialog();
        QVERIFY(control<QCheckBox>(d, QStringLiteral("Check3(6)"))->isChecked());
        control<QCheckBox>(d, QStringLiteral("Check3(6)"))->setChecked(false);
        pressClose(d);
        QCOMPARE(option(ini::Spelling), QStringLiteral("No"));
        // Switching off also has to reach both open pages, not just the current one.
        for (DocumentWindow *w : DocumentWindows())
            QVERIFY(!w->spelling()->isShown());
        CloseProgramSpellChecker();
        env.closeAllWindows();
    }

    // A language chosen once whose dictionary has gone since: the start
    // names it once and turns spelling off, the list still shows it, and
    // turning spelling on again names it once more.
    void aDictionaryThatIsNotInstalled()
    {
        TestEnvironment env;
        const QString missing =
            QStringLiteral("The dictionary for xx_XX is not installed.\n\nSpelling has been turned off.");
        // Both settings are in place before the start, so it is the start itself that finds the
        // dictionary missing.
        WriteIni(ini::Options, ini::Spelling, QStringLiteral("Yes"));
        WriteIni(ini::Options, ini::Dictionary, QStringLiteral("xx_XX"));
        env.startMainWindow();
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::lastText(), missing);
        // Only the switch is turned off, in the shared state and in the file. The language name is
        // kept, so the choice is still there for the list to show.
        QCOMPARE(SpellingOption(), (SpellingChoice{false, QStringLiteral("xx_XX")}));
        QCOMPARE(option(ini::Spelling), QStringLiteral("No"));
        NewDocument();
        QVERIFY(!CurrentDocument()->spelling()->isShown());
        QPointer<GeneralOptionsDialog> d = openDialog();
        QCOMPARE(listText(d, 3), QStringLiteral("xx_XX"));
        control<QCheckBox>(d, QStringLiteral("Check3(6)"))->setChecked(true);
        pressClose(d);
        QVERIFY(!d);
        // The count includes the message from the start: one there and one from this Close. The
        // dialog closes all the same, with spelling off again.
        QCOMPARE(DialogScript::shown().size(), 2);
        QCOMPARE(DialogScript::lastText(), missing);
        QVERIFY(!SpellingOption().on);
        QCOMPARE(option(ini::Spelling), QStringLiteral("No"));
        QVERIFY(!CurrentDocument()->spelling()->isShown());
        NewDocument();
        // Still two: opening a document does not repeat the message, because spelling is already
        // off.
        QCOMPARE(DialogScript::shown().size(), 2);
        env.closeAllWindows();
    }

    void hidingTheToolBarUnchecksItsViewItem()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        NewDocument();
        // The tool bar appears through this tick once a document is open. Calling it directly
        // brings the bar up at a known point in the test.
        main->housekeepingTick();
        QVERIFY(!program().frame.toolBar->isHidden());
        GeneralChoices c = CurrentGeneralChoices();
        QVERIFY(c.toolBar);
        c.toolBar = false;
        ApplyGeneralChoices(c);
        QVERIFY(program().frame.toolBar->isHidden());
        // The bars are independent, so hiding the tool bar must leave the button bar alone, both
        // on the screen and in the settings.
        QVERIFY(!program().frame.buttonBar->isHidden());
        if (QAction *item = MenuItem(QStringLiteral("MnuView"), 1))
            QVERIFY(!item->isChecked());
        QCOMPARE(option(ini::ToolBar), QStringLiteral("No"));
        QCOMPARE(option(ini::ButtonBar), QStringLiteral("Yes"));
        // Reading the choices again must give the new state, or the next dialog would show the old
        // one and its Close would undo the change.
        QVERIFY(!CurrentGeneralChoices().toolBar);

        c.toolBar = true;
        ApplyGeneralChoices(c);
        QVERIFY(!program().frame.toolBar->isHidden());
        env.closeAllWindows();
    }

    void theToolBarWaitsForADocument()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        QVERIFY(program().frame.toolBar->isHidden());
        // The option is on, yet applying it without a document must not show the bar. "Yes" is
        // still stored, as the setting records the choice and not what is on the screen at the
        // moment.
        ApplyGeneralChoices(CurrentGeneralChoices());
        QVERIFY(program().frame.toolBar->isHidden());
        QCOMPARE(option(ini::ToolBar), QStringLiteral("Yes"));
        NewDocument();
        main->housekeepingTick();
        QVERIFY(!program().frame.toolBar->isHidden());
        env.closeAllWindows();
    }

    // A field that is empty once its trailing blanks are gone means no change, so no question is
    // asked. In the "confirmed" row "secret  " is stored as if typed without the blanks.
    void aNewPasswordIsStoredOnlyWhenConfirmed_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<bool>("stored");
        QTest::newRow("empty") << "" << -1 << false;
        QTest::newRow("only blanks") << "   " << -1 << false;
        QTest::newRow("confirmed") << "secret  " << int(Answer::Yes) << true;
        QTest::newRow("declined") << "secret" << int(Answer::No) << false;
    }
    void aNewPasswordIsStoredOnlyWhenConfirmed()
    {
        QFETCH(QString, field);
        QFETCH(int, answer);
        QFETCH(bool, stored);
        TestEnvironment env;
        // An earlier password gives the settings a value to compare with, so a declined change can
        // be seen to leave it untouched.
        StorePassword(QStringLiteral("old"));
        const QString before = option(ini::PW);
        // The answer has to be queued before the call that asks. Rows with -1 queue none and
        // expect no box at all.
        if (answer >= 0)
            DialogScript::answer(Answer(answer));
        QCOMPARE(ConfirmNewPassword(field), stored);
        QCOMPARE(DialogScript::shown().size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(DialogScript::shown().first().text, QStringLiteral("Please confirm change of password."));
            QCOMPARE(DialogScript::shown().first().buttons, platform::Buttons::YesNo);
        }
        // Compares the stored text only with what was there before, so the test does not depend on
        // the form in which a password is kept.
        QCOMPARE(option(ini::PW) != before, stored);
        if (stored) {
            // Case and trailing blanks do not count when a password is entered, but the upper-case
            // word must not appear in the settings as it is.
            for (const char *entry : {"SECRET", "secret", "secret   "})
                QVERIFY(PasswordMatches(QString::fromLatin1(entry)));
            QVERIFY(!option(ini::PW).contains(QLatin1String("SECRET")));
        }
    }

    // Kind is the outcome and path the text that goes with it. For a file that exists the path
    // takes the letters the file was created with, so "c:\pages\home.htm" becomes
    // "c:\Pages\Home.HTM"; for a missing one the typed letters are kept. The bare root the field
    // starts with counts as unchanged.
    void theStartupFileField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("initial") << "c:\\" << int(StartupFileCheck::Unchanged) << "c:\\";
        QTest::newRow("empty") << "" << int(StartupFileCheck::Unchanged) << "";
        QTest::newRow("short with blanks") << "c:\\   " << int(StartupFileCheck::Unchanged) << "c:\\";
        QTest::newRow("existing, mixed case")
            << "C:\\Web\\Index.HTM  " << int(StartupFileCheck::Exists) << "c:\\web\\index.htm";
        QTest::newRow("existing, its own letters kept")
            << "c:\\pages\\home.htm" << int(StartupFileCheck::Exists) << "c:\\Pages\\Home.HTM";
        QTest::newRow("missing") << "c:\\None.htm" << int(StartupFileCheck::Missing) << "c:\\None.htm";
    }
    void theStartupFileField()
    {
        QFETCH(QString, field);
        QFETCH(int, kind);
        QFETCH(QString, path);
        TestEnvironment env;
        env.writeFile(QStringLiteral("c:\\web\\index.htm"), "<HTML>");
        env.writeFile(QStringLiteral("c:\\Pages\\Home.HTM"), "<HTML>");
        const StartupFileCheck check = CheckStartupFile(field);
        QCOMPARE(int(check.kind), kind);
        QCOMPARE(check.path, path);
    }

    void anExistingStartupFileIsStoredWhenConfirmed()
    {
        TestEnvironment env;
        // An older path is stored first, so a "No" can be shown to leave it in place.
        WriteIni(ini::Options, ini::Startup, QStringLiteral("c:\\old.htm"));
        DialogScript::answer(Answer::No);
        QVERIFY(!ConfirmStartupFile(QStringLiteral("c:\\web\\index.htm")));
        QCOMPARE(option(ini::Startup), QStringLiteral("c:\\old.htm"));
        DialogScript::answer(Answer::Yes);
        // No file is created in this test: the function asks and stores, while looking for the
        // file is the work of CheckStartupFile.
        QVERIFY(ConfirmStartupFile(QStringLiteral("c:\\web\\index.htm")));
        QCOMPARE(option(ini::Startup), QStringLiteral("c:\\web\\index.htm"));
        QCOMPARE(DialogScript::lastText(), QStringLiteral("Please confirm path of new Startup file.\n\nYour new "
                                                          "startup file path is c:\\web\\index.htm ?"));
    }

    // Flows with the real dialog.

    void opensWithDefaultsAndClosingStoresThem()
    {
        TestEnvironment env;
        env.startMainWindow();
        QPointer<GeneralOptionsDialog> d = openDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("General Options"));
        // The button bar is disabled while the dialog is open, and the tests use this as the sign
        // that the main window is locked.
        QVERIFY(!program().frame.buttonBar->isEnabled());
        QCOMPARE(d->currentPage(), 0);
        QCOMPARE(listText(d, 0), QStringLiteral("10"));
        // The size the documents show, as an entry or, when the list does not
        // offer it, as the list's placeholder.
        auto *sizes = control<QComboBox>(d, QStringLiteral("List1(1)"));
        QCOMPARE(sizes->currentIndex() >= 0 ? sizes->currentText() : sizes->placeholderText(),
                 QString::number(DocumentFont().pointSize()));
        QCOMPARE(listText(d, 2), QStringLiteral("Default Font"));
        auto *fonts = control<QComboBox>(d, QStringLiteral("List1(2)"));
        QCOMPARE(fonts->itemText(0), QStringLiteral("Default Font"));
        // The list holds each screen font plus "Default Font", which comes first.
        QCOMPARE(fonts->count(), 1 + int(platform::screen::fonts().size()));
        // The field starts with the bare root, which counts as unchanged. That is why the Close
        // below stores no startup file and asks nothing.
        QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text1(1)"))->text(), QStringLiteral("c:\\"));
        QVERIFY(control<QLineEdit>(d, QStringLiteral("Text1(0)"))->text().isEmpty());
        QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text1(0)"))->echoMode(), QLineEdit::Password);

        pressClose(d);
        QVERIFY(!d);
        QVERIFY(program().frame.buttonBar->isEnabled());
        // An untouched dialog still writes the values it showed, so the keys that were absent now
        // hold the defaults.
        QCOMPARE(option(ini::AutoTime), QStringLiteral("10"));
        QCOMPARE(option(ini::Font), QStringLiteral("MS Sans Serif"));
        QVERIFY(option(ini::Startup).isEmpty());
        QVERIFY(DialogScript::shown().isEmpty());

        d = openDialog();
        QCOMPARE(listText(d, 2), QStringLiteral("Default Font"));
        QCOMPARE(listText(d, 0), QStringLiteral("10"));
        d->close();
        flushEvents();
        env.closeAllWindows();
    }

    void theViewPageHoldsTheTextsViewOptions()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        QPointer<GeneralOptionsDialog> d = openDialog();
        // Within Check3, number 3 is highlighting and number 4 is line numbers.
        auto *colours = control<QCheckBox>(d, QStringLiteral("Check3(3)"));
        auto *numbers = control<QCheckBox>(d, QStringLiteral("Check3(4)"));
        QCOMPARE(colours->text(), QStringLiteral("Highlight HTML"));
        QCOMPARE(numbers->accessibleName(), QStringLiteral("Show Line Numbers"));
        QVERIFY(colours->isChecked());
        QVERIFY(numbers->isChecked());
        // Only one box is changed, so the stored values must differ: "No" for highlighting and
        // "Yes" for line numbers.
        colours->setChecked(false);
        pressClose(d);
        QVERIFY(!d);
        QCOMPARE(option(ini::Highlight), QStringLiteral("No"));
        QCOMPARE(option(ini::LineNumbers), QStringLiteral("Yes"));
        QVERIFY(!CurrentDocument()->isHighlighting());
        d = openDialog();
        QVERIFY(!control<QCheckBox>(d, QStringLiteral("Check3(3)"))->isChecked());
        d->close();
        flushEvents();
        env.closeAllWindows();
    }

    void clickingACaptionShowsItsPage()
    {
        TestEnvironment env;
        env.startMainWindow();
        GeneralOptionsDialog *d = openDialog();
        QTest::mouseClick(d->pageCaption(3), Qt::LeftButton);
        QCOMPARE(d->currentPage(), 3);
        QCOMPARE(control<QLabel>(d, QStringLiteral("Label2"))->text(),
                 QStringLiteral("Enter the path to the file you with to open when Tagsmith starts."));
        QTest::mouseClick(d->pageCaption(0), Qt::LeftButton);
        QCOMPARE(d->currentPage(), 0);
        // The space key on a caption must do the same as a click, so the pages can be reached
        // without a mouse.
        QTest::keyClick(d->pageCaption(2), Qt::Key_Space);
        QCOMPARE(d->currentPage(), 2);
        env.closeAllWindows();
    }

    // The dialog keeps the original's fixed size: every caption on every
    // page must still be shown whole.
    void everyCaptionIsShownWhole()
    {
        TestEnvironment env;
        env.startMainWindow();
        GeneralOptionsDialog *d = openDialog();
        // The loops below skip what is not visible, so without showing the dialog they would check
        // nothing and still pass.
        d->show();
        // A page's controls are visible only while it is selected, so each of the four has to be
        // brought up in turn.
        for (int page = 0; page < 4; ++page) {
            QTest::mouseClick(d->pageCaption(page), Qt::LeftButton);
            flushEvents();
            // QAbstractButton covers push buttons and check boxes alike. Their size hint is the
            // width the caption needs, so a narrower control would cut it off.
            for (QAbstractButton *box : d->findChildren<QAbstractButton *>()) {
                if (!box->isVisible() || box->text().isEmpty())
                    continue;
                QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
            }
            for (QLabel *label : d->findChildren<QLabel *>()) {
                // A label that wraps can be narrower than its size hint and still show its whole
                // text, so it is left out.
                if (!label->isVisible() || label->wordWrap() || label->text().isEmpty())
                    continue;
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            }
        }
        env.closeAllWindows();
    }

    // The last column is the index of the List1 control that shows the setting. None of the stored
    // values is among that list's entries.
    void aValueTheListsDoNotOfferIsKept_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("list");
        QTest::newRow("period") << ini::AutoTime << "7" << 0;
        QTest::newRow("size") << ini::Fontsize << "11" << 1;
        QTest::newRow("font gone from the screen") << ini::Font << "No Such Font" << 2;
    }
    void aValueTheListsDoNotOfferIsKept()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, list);
        TestEnvironment env;
        WriteIni(ini::Options, key, stored);
        env.startMainWindow();
        QPointer<GeneralOptionsDialog> d = openDialog();
        // No entry is selected, so Close has nothing to read from the list and must keep the
        // stored value: a period of 7 stays 7 instead of becoming empty or the default 10.
        QCOMPARE(control<QComboBox>(d, QStringLiteral("List1(%1)").arg(list))->currentIndex(), -1);
        pressClose(d);
        QVERIFY(!d);
        QCOMPARE(option(key), stored);
        env.closeAllWindows();
    }

    void theCloseBoxStoresNothing()
    {
        TestEnvironment env;
        env.startMainWindow();
        QPointer<GeneralOptionsDialog> d = openDialog();
        control<QCheckBox>(d, QStringLiteral("Check1(0)"))->setChecked(true);
        d->close();
        flushEvents();
        QVERIFY(!d);
        QVERIFY(program().frame.buttonBar->isEnabled());
        // Empty, not "No": the close box writes no value at all, and the shared options stay unset
        // too.
        QVERIFY(option(ini::Backup).isEmpty());
        QVERIFY(program().options.backup.isEmpty());
        env.closeAllWindows();
    }

    // The startup file is handled after the other options and the password, so those are already
    // stored and in force when its path turns out not to exist.
    void aMissingStartupFileKeepsTheDialogOpenAfterStoringTheRest()
    {
        TestEnvironment env;
        env.startMainWindow();
        QPointer<GeneralOptionsDialog> d = openDialog();
        control<QCheckBox>(d, QStringLiteral("Check1(0)"))->setChecked(true);
        control<QCheckBox>(d, QStringLiteral("Check3(1)"))->setChecked(false);
        control<QLineEdit>(d, QStringLiteral("Text1(0)"))->setText(QStringLiteral("pass"));
        control<QLineEdit>(d, QStringLiteral("Text1(1)"))->setText(QStringLiteral("c:\\none.htm"));
        // This one answer is for the password question. The missing file brings a message of its
        // own, which is the last one shown.
        DialogScript::answer(Answer::Yes);
        pressClose(d);
        QVERIFY(d);
        // The dialog turns to the page with the faulty path and selects the text, so that typing
        // replaces it.
        QCOMPARE(d->currentPage(), 3);
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("The new Startup file c:\\none.htm does not exist.\n\nPlease try again."));
        QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text1(1)"))->selectedText(), QStringLiteral("c:\\none.htm"));
        QCOMPARE(option(ini::Backup), QStringLiteral("Yes"));
        QCOMPARE(option(ini::ToolBar), QStringLiteral("No"));
        QVERIFY(program().frame.toolBar->isHidden());
        QVERIFY(PasswordMatches(QStringLiteral("PASS")));
        QVERIFY(option(ini::Startup).isEmpty());
        QVERIFY(!program().frame.buttonBar->isEnabled());
        d->close();
        flushEvents();
        QVERIFY(program().frame.buttonBar->isEnabled());
        env.closeAllWindows();
    }

    void decliningThePasswordStillStoresTheRest()
    {
        TestEnvironment env;
        env.startMainWindow();
        QPointer<GeneralOptionsDialog> d = openDialog();
        control<QCheckBox>(d, QStringLiteral("Check1(2)"))->setChecked(true);
        control<QLineEdit>(d, QStringLiteral("Text1(0)"))->setText(QStringLiteral("pass"));
        env.writeFile(QStringLiteral("c:\\web\\home.htm"), "<HTML>");
        control<QLineEdit>(d, QStringLiteral("Text1(1)"))->setText(QStringLiteral("C:\\Web\\Home.htm"));
        // Answers are used in the order they are queued: the password question comes first and is
        // declined, then the startup file question is accepted.
        DialogScript::answer(Answer::No);
        DialogScript::answer(Answer::Yes);
        pressClose(d);
        // Declining the password is no error, so the dialog closes, unlike after a missing startup
        // file. The path is stored with the letters of the file created above, not as typed.
        QVERIFY(!d);
        QVERIFY(option(ini::PW).isEmpty());
        QCOMPARE(option(ini::Startup), QStringLiteral("c:\\web\\home.htm"));
        QCOMPARE(option(ini::AutoBrowser), QStringLiteral("Yes"));
        QCOMPARE(program().options.autoBrowser, QStringLiteral("Yes"));
        env.closeAllWindows();
    }

    void aPasswordTheSettingsFileDidNotTakeIsReported()
    {
        // tagsm.ini a link into a folder that is not there: nothing is written.
        TestEnvironment env;
        env.startMainWindow();
        // A link can be made to a target that does not exist. It is put in place after the start,
        // so only the later writes fail.
        QVERIFY(QFile::link(env.hostApp() + QStringLiteral("/gone/tagsm.ini"),
                            env.hostApp() + QStringLiteral("/tagsm.ini")));
        QPointer<GeneralOptionsDialog> d = openDialog();
        control<QLineEdit>(d, QStringLiteral("Text1(0)"))->setText(QStringLiteral("pass"));
        DialogScript::answer(Answer::Yes);
        pressClose(d);
        // The password was confirmed but could not be stored, so the dialog stays open with an
        // error as its last message.
        QVERIFY(d);
        QCOMPARE(DialogScript::shown().last().title, ErrorMessageTitle);

        auto *button = control<QPushButton>(d, QStringLiteral("Command2"));
        d->showPage(2);
        // Clears the boxes from the Close above, so the count that follows belongs to the delete
        // button alone.
        DialogScript::clear();
        button->click();
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::shown().last().title, ErrorMessageTitle);
        // The button stays enabled because the deletion was not stored; after a successful one it
        // is disabled.
        QVERIFY(button->isEnabled());
        env.closeAllWindows();
    }

    // Options the settings file does not take are reported, and the dialog
    // stays open, instead of closing as if they were kept for the next start.
    void optionsTheSettingsFileDidNotTakeAreReported()
    {
        TestEnvironment env;
        env.startMainWindow();
        QVERIFY(QFile::link(env.hostApp() + QStringLiteral("/gone/tagsm.ini"),
                            env.hostApp() + QStringLiteral("/tagsm.ini")));
        QPointer<GeneralOptionsDialog> d = openDialog();
        // Nothing needs changing first, as Close writes the options even when they are untouched.
        pressClose(d);
        QVERIFY(d);
        QVERIFY(d->isVisible());
        // One message covers the whole failed Close, not one for each option.
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(DialogScript::shown().last().title, ErrorMessageTitle);
        env.closeAllWindows();
    }

    void deletingThePassword()
    {
        TestEnvironment env;
        env.startMainWindow();
        // Stored before the dialog opens, so there is a password to delete when the button is
        // pressed.
        StorePassword(QStringLiteral("old"));
        GeneralOptionsDialog *d = openDialog();
        auto *button = control<QPushButton>(d, QStringLiteral("Command2"));
        d->showPage(2);
        button->click();
        QVERIFY(option(ini::PW).isEmpty());
        QCOMPARE(DialogScript::lastText(), QStringLiteral("The current password has been deleted."));
        // With the password gone there is nothing left to delete, so the button is switched off
        // while the dialog stays open.
        QVERIFY(!button->isEnabled());
        env.closeAllWindows();
    }
};

QTEST_MAIN(TestGeneralOptions)
#include "test_general_options.moc"
