/*
 * Checks how the header and footer lines become the template text that new documents start with.
 * ComposeTemplate is first tested alone on lists of lines; the other tests go through the settings
 * and the template file, and then through the dialog. Those tests build a TestEnvironment first,
 * since settings and files are reached through it, and the dialog tests start the main window
 * before they run the command. Results are read back from the HF settings, the file's bytes and
 * the dialog's own fields.
 */
#include "app/startup.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/header_footer.h"
#include "documents/document_services.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kTemplate = QStringLiteral("d:\\default.fle");

QStringList emptyLines()
{
    return QStringList(HeaderFooterLineCount, QString());
}

// Reads one stored line back by its key, so hf(4) asks for HF4. A line that was left empty reads
// as an empty string.
QString hf(int i)
{
    return GetIni(ini::HeadFoot, QStringLiteral("HF") + QString::number(i));
}

// Runs the command, lets pending events finish, then searches the loaded forms, since the command
// returns no pointer here. The result is null if no such form is loaded, so callers verify it
// before use.
HeaderFooterDialog *openDialog()
{
    RunNamedCommand(cmd::HeaderFooter);
    flushEvents();
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *d = qobject_cast<HeaderFooterDialog *>(w))
            return d;
    }
    return nullptr;
}

// Index 0 is OK and index 1 is Cancel. The lookup goes by object name, so renaming the buttons in
// the dialog breaks these tests.
QPushButton *button(QWidget *d, int i)
{
    return d->findChild<QPushButton *>(QStringLiteral("Command1(%1)").arg(i));
}

} // namespace

class TestHeaderFooter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows fix where each line goes: 0 to 3 inside HEAD, 4 as attributes within the BODY tag,
    // 5 and 6 at the top of the body, then two blank lines, and 7 to 9 before the closing tag.
    void composingTheTemplate_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("all empty") << emptyLines() << DefaultTemplateText();
        QStringList body = emptyLines();
        body[4] = QStringLiteral("BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\"");
        QTest::newRow("body formatting") << body
                                         << "<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\" "
                                            "TEXT=\"#000000\">\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n";
        QStringList titled = emptyLines();
        titled[0] = QStringLiteral("<TITLE>My page</TITLE>");
        titled[7] = QStringLiteral("<HR>");
        QTest::newRow("title and rule")
            << titled
            << "<HTML>\r\n<HEAD>\r\n<TITLE>My "
               "page</TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n<HR>\r\n</BODY>\r\n</HTML>\r\n";
        QStringList gaps = emptyLines();
        gaps[1] = QStringLiteral("h2");
        gaps[3] = QStringLiteral("h4");
        gaps[6] = QStringLiteral("top2");
        gaps[9] = QStringLiteral("end3");
        QTest::newRow("empty lines are left out")
            << gaps
            << "<HTML>\r\n<HEAD>\r\nh2\r\nh4\r\n</HEAD>\r\n<BODY>\r\ntop2\r\n\r\n\r\nend3\r\n</BODY>\r\n</HTML>\r\n";
        QStringList all;
        for (int i = 0; i < HeaderFooterLineCount; ++i)
            all.append(QStringLiteral("L%1").arg(i));
        QTest::newRow("all filled")
            << all
            << "<HTML>\r\n<HEAD>\r\nL0\r\nL1\r\nL2\r\nL3\r\n</HEAD>\r\n<BODY L4>\r\nL5\r\nL6\r\n"
               "\r\n\r\nL7\r\nL8\r\nL9\r\n</BODY>\r\n</HTML>\r\n";
    }
    void composingTheTemplate()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QCOMPARE(ComposeTemplate(lines), text);
    }

    void savingKeepsTheLinesAndWritesTheTemplate()
    {
        TestEnvironment env;
        QStringList lines = emptyLines();
        // The three trailing blanks must be gone from both the setting and the file.
        lines[0] = QStringLiteral("<META NAME=\"x\">   ");
        // These characters have a meaning in macro strings and must pass through here unchanged;
        // the accented one also shows that the file is written as UTF-8.
        lines[5] = QStringLiteral("+ ^ % ~ ( ) { } [ ] \u00e9");
        SaveHeaderFooter(lines);
        QCOMPARE(hf(0), QStringLiteral("<META NAME=\"x\">"));
        QCOMPARE(hf(5), QStringLiteral("+ ^ % ~ ( ) { } [ ] \u00e9"));
        QCOMPARE(hf(9), QString());
        QCOMPARE(QString::fromUtf8(env.readFile(kTemplate)),
                 QStringLiteral("<HTML>\r\n<HEAD>\r\n<META NAME=\"x\">\r\n</HEAD>\r\n<BODY>\r\n"
                                "+ ^ % ~ ( ) { } [ ] \u00e9\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n"));
        QCOMPARE(ReadHeaderFooterLines().at(5), QStringLiteral("+ ^ % ~ ( ) { } [ ] \u00e9"));
        // New documents start with it.
        env.startMainWindow();
        NewDocument();
        QCOMPARE(CurrentText()->text(), ComposeTemplate(ReadHeaderFooterLines()));
    }

    void okStoresAndCancelLeavesAlone_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void okStoresAndCancelLeavesAlone()
    {
        QFETCH(bool, ok);
        TestEnvironment env;
        env.startMainWindow();
        WriteIni(ini::HeadFoot, QStringLiteral("HF0"), QStringLiteral("<TITLE>Old</TITLE>"));
        // Taken after the setting was changed directly, so the Cancel case compares against the
        // file as it stood just before the dialog opened.
        const QByteArray before = env.readFile(kTemplate);
        HeaderFooterDialog *d = openDialog();
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("HeadFoot"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Header and Footer"));
        QVERIFY(!program().frame.mdi->isEnabled());
        QCOMPARE(d->lineText(0)->text(), QStringLiteral("<TITLE>Old</TITLE>"));
        QCOMPARE(d->lineText(1)->text(), QString());
        QCOMPARE(d->lineText(4)->maxLength(), 100);
        QCOMPARE(d->lineText(5)->maxLength(), 250);
        QCOMPARE(d->lineText(9)->maxLength(), 250);
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("LineText(7)")), d->lineText(7));
        // Any child that can take focus needs both an object name and an accessible name. Names
        // beginning with qt_ belong to widgets Qt creates itself and are passed over.
        for (QWidget *w : d->findChildren<QWidget *>()) {
            if (w->focusPolicy() != Qt::NoFocus && !w->objectName().startsWith(QLatin1String("qt_")))
                QVERIFY2(!w->objectName().isEmpty() && !w->accessibleName().isEmpty(),
                         qPrintable(w->metaObject()->className() + QStringLiteral(" ") + w->objectName()));
        }

        d->lineText(0)->setText(QStringLiteral("<TITLE>My page</TITLE>"));
        d->lineText(4)->setText(QStringLiteral("BGCOLOR=\"#FFFFFF\"  "));
        d->lineText(7)->setText(QStringLiteral("<HR>"));
        // The guard turns null only when the dialog is deleted, so hiding it would not be enough.
        // After the click, d must not be used again.
        QPointer<HeaderFooterDialog> guard(d);
        button(d, ok ? 0 : 1)->click();
        flushEvents();
        QVERIFY(guard.isNull());
        QVERIFY(program().frame.mdi->isEnabled());
        if (ok) {
            QCOMPARE(hf(0), QStringLiteral("<TITLE>My page</TITLE>"));
            QCOMPARE(hf(4), QStringLiteral("BGCOLOR=\"#FFFFFF\""));
            QCOMPARE(
                env.readFile(kTemplate),
                QByteArray("<HTML>\r\n<HEAD>\r\n<TITLE>My page</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n"
                           "\r\n\r\n<HR>\r\n</BODY>\r\n</HTML>\r\n"));
        } else {
            QCOMPARE(hf(0), QStringLiteral("<TITLE>Old</TITLE>"));
            QCOMPARE(hf(4), QString());
            QCOMPARE(env.readFile(kTemplate), before);
        }
    }

    void aTemplateThatCannotBeWrittenKeepsTheDialogOpen()
    {
        TestEnvironment env;
        env.startMainWindow();
        HeaderFooterDialog *d = openDialog();
        QVERIFY(d);
        // A directory in place of the template makes the write fail. The file has to go first,
        // because mkdir cannot create a directory under a name already taken.
        QDir(env.hostApp()).remove(QStringLiteral("default.fle"));
        QVERIFY(QDir(env.hostApp()).mkdir(QStringLiteral("default.fle")));
        d->lineText(2)->setText(QStringLiteral("<BASE HREF=\"x\">"));
        QPointer<HeaderFooterDialog> guard(d);
        button(d, 0)->click();
        flushEvents();
        QVERIFY(!guard.isNull());
        QCOMPARE(platform::DialogScript::shown().size(), 1);
        QCOMPARE(hf(2), QStringLiteral("<BASE HREF=\"x\">")); // the settings are kept
        QCOMPARE(d->lineText(2)->text(), QStringLiteral("<BASE HREF=\"x\">"));
        // The dialog is still open after the failed OK, so it is dismissed here to see the main
        // window enabled again.
        d->reject();
        flushEvents();
        QVERIFY(program().frame.mdi->isEnabled());
    }
};

QTEST_MAIN(TestHeaderFooter)
#include "test_header_footer.moc"
