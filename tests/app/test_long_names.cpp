// Every dialog that names a file, under the original limits and with them
// lifted: a long name keeps its case, spaces and dots; a name the host or a
// DOS path cannot hold is refused with the dialog's own message, and then
// nothing is written.

#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/general_options.h"
#include "documents/change_dialog.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "projects/projects.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QLineEdit>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;

namespace {

// Finds the first visible form of the given type among those loaded, or returns null if the dialog
// did not open or has closed.
template <typename T> T *visible()
{
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

// The mode is set before the dialog is shown, because the same form serves several purposes. The
// directory is set afterwards, on the form that appeared; null comes back if none did.
FileDialog *showFileDialog(DialogMode mode, const QString &directory)
{
    SetDialogMode(mode);
    ShowDialog(QStringLiteral("FileDialog"));
    FileDialog *d = visible<FileDialog>();
    if (d)
        d->setDirectory(directory);
    return d;
}

// The dialog must have a line edit named Text1, as both the file dialog and the change dialog used
// here do.
void typeName(QWidget *dialog, const QString &text)
{
    dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(text);
}

// The first message box shown (not an input box), or "".
QString firstMessage()
{
    // Prompts for a name are recorded in the same list as messages, so they are passed over.
    for (const platform::ShownBox &box : DialogScript::shown()) {
        if (!box.isInput)
            return box.text;
    }
    return QString();
}

// The name must be given as the program shows it: under the original limits that is the
// lower-cased one, with the limits lifted the name as typed.
QString cantBeUsed(const QString &name)
{
    return QStringLiteral("The file name (") + name + QStringLiteral(") cant be used.\n\nPlease try again.");
}
QString toLong(const QString &name)
{
    return QStringLiteral("The file name (") + name + QStringLiteral(") is to long.\n\nPlease try again.");
}
// Takes the full path, such as c:\web\a|b.html, where the other texts take only the name.
QString pathCantBeUsed(const QString &path)
{
    return QStringLiteral("The file name or path (") + path + QStringLiteral(") cant be used.\n\nPlease try again.");
}
QString memberCharacters(const QString &name)
{
    return QStringLiteral("The file name (") + name +
           QStringLiteral(") contains charachers that cant be used.\n\nPlease try again.");
}
// Making a directory gives this general error for every refusal, without naming the directory.
const QString kBadFileName = QStringLiteral("A critical-error has occured.\n\nError 52, Bad file name or number.");

// Reads the host folder behind c:\web directly, so names come back in the case they really have on
// disk. The listing is sorted, so two of them can be compared as they are.
QStringList entries(TestEnvironment &env)
{
    return QDir(env.hostC() + QStringLiteral("/web")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// A project site.tsp in `directory` with the member a.htm.
void openProject(TestEnvironment &env, const QString &directory)
{
    // The member is written before the project that names it is opened.
    env.writeFile(directory + QStringLiteral("\\a.htm"), "<P>a");
    env.writeFile(directory + QStringLiteral("\\site.tsp"), (directory + QStringLiteral("\\a.htm\r\n")).toUtf8());
    OpenDocumentFile(directory + QStringLiteral("\\site.tsp"));
}

// Names `name` in `dialog` as the user would, aiming at c:\web; `before`
// gets what c:\web holds just before. The first message shown, or "".
QString nameIn(TestEnvironment &env, const QString &dialog, const QString &name, QStringList &before)
{
    // The project lives in c:\proj, so the saved project file is the only thing that can appear in
    // c:\web.
    if (dialog == QLatin1String("Save Project As")) {
        openProject(env, QStringLiteral("c:\\proj"));
        // Taken after the set-up and before the dialog, here and in the other branches, so files
        // made as preparation do not count as a change.
        before = entries(env);
        StartSaveProjectAs();
        FileDialog *d = visible<FileDialog>();
        d->setDirectory(QStringLiteral("c:\\web"));
        typeName(d, name);
        d->ok();
    } else if (dialog == QLatin1String("New File")) {
        openProject(env, QStringLiteral("c:\\web"));
        before = entries(env);
        // Both answers are queued before the command, since it asks while it runs.
        DialogScript::input(name);
        DialogScript::input(QString()); // gives up when asked again
        RunNamedCommand(QStringLiteral("NewFile"));
        // Saved after a refusal as well, which shows that a refused member leaves no file behind.
        SaveCurrentProject();
    } else if (dialog == QLatin1String("Add File")) {
        openProject(env, QStringLiteral("c:\\web"));
        env.writeFile(QStringLiteral("c:\\src\\other.htm"), "<P>other");
        // A file name on the host can hold 255 bytes, so the file with the 256-byte name cannot be
        // made. Bytes are counted in UTF-8, not characters.
        if (name.toUtf8().size() <= 255)
            env.writeFile(QStringLiteral("c:\\src\\") + name, "<P>added");
        before = entries(env);
        FileDialog *d = showFileDialog(DialogMode::AddProjectFile, QStringLiteral("c:\\src"));
        typeName(d, name);
        d->ok();
        SaveCurrentProject();
    } else if (dialog == QLatin1String("Rename") || dialog == QLatin1String("Move")) {
        // Renaming starts from a page already in c:\web and moving from one in c:\old, so for both
        // the result belongs in c:\web.
        const bool move = dialog == QLatin1String("Move");
        const QString source = move ? QStringLiteral("c:\\old\\page.htm") : QStringLiteral("c:\\web\\page.htm");
        env.writeFile(source, "<P>page");
        OpenDocumentFile(source);
        before = entries(env);
        SetDialogMode(move ? DialogMode::MoveFile : DialogMode::RenameFile);
        ShowDialog(QStringLiteral("ChangeDialog"));
        auto *d = visible<ChangeDialog>();
        // Moving expects a full path in the box, renaming only the new name.
        typeName(d, move ? QStringLiteral("c:\\web\\") + name : name);
        d->ok();
    } else if (dialog == QLatin1String("Make Directory")) {
        before = entries(env);
        NewDocument();
        FileDialog *d = showFileDialog(DialogMode::SaveFileAs, QStringLiteral("c:\\web"));
        // The name of the directory is asked for in an input box, so the answer has to be waiting
        // before the call.
        DialogScript::input(name);
        d->makeDirectory();
    }
    flushEvents();
    // The first message is the refusal itself; later boxes, if any, do not matter. It must be read
    // before the records are cleared.
    const QString shown = firstMessage();
    DialogScript::clear();
    return shown;
}

} // namespace

class TestLongNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachDialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal"); // empty: the name is made in c:\web as typed
        const QString page = QStringLiteral("About Us.v2.html");
        // 250 letters and the five characters of ".html" make 255 bytes, the longest name that is
        // accepted.
        const QString longest = QString(250, QLatin1Char('a')) + QStringLiteral(".html");
        const QString over = QLatin1Char('b') + longest; // 256 bytes
        const QString bar = QStringLiteral("a|b.html");
        // With the original limits the refusal shows the name in lower case, so the expected text
        // needs this form.
        const QString lower = page.toLower();
        const QString project = QStringLiteral("Our Web Site.tsp");

        // Adds four rows for one dialog: the ordinary name refused under the original limits, the
        // same name accepted with them lifted, then a name of 256 bytes and one with a bar, both
        // refused even when lifted.
        auto rows = [&](const char *dialog, const QString &name, const QString &off, const QString &tooLong,
                        const QString &unusable, const QString &barName) {
            const QString d = QLatin1String(dialog);
            QTest::addRow("%s", dialog) << d << false << name << off;
            QTest::addRow("%s, lifted", dialog) << d << true << name << QString();
            QTest::addRow("%s, lifted, 256 bytes", dialog) << d << true << over << tooLong;
            QTest::addRow("%s, lifted, a bar", dialog) << d << true << barName << unusable;
        };
        rows("Save Project As", project, cantBeUsed(project.toLower()), cantBeUsed(over), cantBeUsed(bar), bar);
        rows("New File", page, toLong(lower), toLong(over), memberCharacters(bar), bar);
        rows("Add File", page, cantBeUsed(lower), cantBeUsed(over), cantBeUsed(bar), bar);
        rows("Rename", page, toLong(lower), toLong(over), pathCantBeUsed(QStringLiteral("c:\\web\\") + bar), bar);
        rows("Move", page, toLong(lower), toLong(over), pathCantBeUsed(QStringLiteral("c:\\web\\") + bar), bar);
        rows("Make Directory", QStringLiteral("My Pictures"), kBadFileName, kBadFileName, kBadFileName, bar);
        // Together with the 256-byte row this marks the limit from both sides.
        QTest::newRow("Rename, lifted, 255 bytes") << "Rename" << true << longest << QString();
        // Two dots mean the parent folder and can never be a file name, whatever the limits.
        QTest::newRow("Save Project As, lifted, ..") << "Save Project As" << true << ".." << cantBeUsed("..");
    }
    void eachDialog()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, lifted);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        TestEnvironment env;
        // Chosen before the main window starts, so the whole run works under one setting.
        env.liftLimits(lifted);
        // Makes sure that c:\web exists and is not empty in the rows that prepare nothing there
        // themselves.
        env.writeFile(QStringLiteral("c:\\web\\keep.txt"), "x");
        env.startMainWindow();
        // Drops anything shown while starting, so the first message found belongs to the dialog.
        DialogScript::clear();
        QStringList before;
        const QString shown = nameIn(env, dialog, name, before);
        const QStringList after = entries(env);
        if (refusal.isEmpty()) {
            QCOMPARE(shown, QString());
            // The lookup respects case, so a file stored as "about us.v2.html" would fail. The
            // message lists what the folder really holds.
            QVERIFY2(after.contains(name), qPrintable(after.join(QLatin1Char(','))));
        } else {
            QCOMPARE(shown, refusal);
            // Nothing written, nothing moved away.
            QCOMPARE(after, before);
        }
        env.closeAllWindows();
    }

    // The start-up file, a file found on disk, is stored as its folder holds
    // it, with the limits or without.
    void theStartupFile_data()
    {
        // Both rows expect the same path: a file that already exists keeps its capitals and its
        // blank even under the original limits.
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("original") << false << "c:\\web\\About Us.html";
        QTest::newRow("lifted") << true << "c:\\web\\About Us.html";
    }
    void theStartupFile()
    {
        QFETCH(bool, lifted);
        QFETCH(QString, stored);
        TestEnvironment env;
        program().options.limits = lifted ? Limits::Lifted : Limits::Original;
        env.writeFile(QStringLiteral("c:\\web\\About Us.html"), "<P>");
        // The two blanks at the end are not part of the name and must be gone from the path that
        // is stored.
        const StartupFileCheck check = CheckStartupFile(QStringLiteral("c:\\web\\About Us.html  "));
        QCOMPARE(check.kind, StartupFileCheck::Exists);
        QCOMPARE(check.path, stored);
        // The confirmation asks a question, so the answer is queued first. The value is looked up
        // in the ini only after it was accepted.
        DialogScript::answer(Answer::Yes);
        QVERIFY(ConfirmStartupFile(check.path));
        QCOMPARE(GetIni(ini::Options, ini::Startup), stored);
    }
};

QTEST_MAIN(TestLongNames)
#include "test_long_names.moc"
