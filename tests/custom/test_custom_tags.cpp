/*
 * Exercises the custom tag list at two levels: the functions that build, read and write entries,
 * and the dialog in which a user adds and deletes them. The dialog tests start a main window, open
 * the form through its named command, work its fields and buttons, and then compare the list, the
 * recorded message boxes and the bytes of the file. Entries the dialog should show are written to
 * the file before it opens. Its list is a working copy: the Close button writes it back, while the
 * window's close box leaves the file as it was.
 */
#include "app/tag_lists.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "custom/custom_tags.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// A DOS-style path that the test environment maps to the host. The same file is custom.fle in
// env.hostApp(), which the failed-write test relies on.
const QString kFile = QStringLiteral("d:\\custom.fle");

// The command hands back no dialog, so the form is looked up by type among the loaded ones after
// pending events have run. The result is null when none is open, hence the QVERIFY after each
// call.
CustomTagDialog *openDialog()
{
    RunNamedCommand(cmd::CustomTags);
    flushEvents();
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *d = qobject_cast<CustomTagDialog *>(w))
            return d;
    }
    return nullptr;
}

QStringList listed(const CustomTagDialog *d)
{
    QStringList out;
    for (int i = 0; i < d->list()->count(); ++i)
        out.append(d->list()->item(i)->text());
    return out;
}

} // namespace

class TestCustomTags : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty third column means the pair is refused. Trailing blanks are dropped before the
    // brackets are checked but leading ones are not, so "<Blink>  " passes while " <B>" fails
    // because its first character is a space.
    void entriesNeedEnclosedTags_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("entry");
        QTest::newRow("pair") << "<BLINK>"
                              << "</BLINK>"
                              << "<BLINK>...</BLINK>";
        QTest::newRow("trailing spaces go, case stays") << "<Blink>  "
                                                        << "</blink> "
                                                        << "<Blink>...</blink>";
        QTest::newRow("inner text is free") << "<A NAME=x.y>"
                                            << "</A>"
                                            << "<A NAME=x.y>...</A>";
        QTest::newRow("bare brackets") << "<>"
                                       << "</>"
                                       << "<>...</>";
        QTest::newRow("start without >") << "<Q"
                                         << "</Q>"
                                         << "";
        QTest::newRow("start without <") << "B>"
                                         << "</B>"
                                         << "";
        QTest::newRow("close without >") << "<B>"
                                         << "</B"
                                         << "";
        QTest::newRow("leading space") << " <B>"
                                       << "</B>"
                                       << "";
        QTest::newRow("lone bracket") << ">"
                                      << "</B>"
                                      << "";
    }
    void entriesNeedEnclosedTags()
    {
        QFETCH(QString, start);
        QFETCH(QString, close);
        QFETCH(QString, entry);
        QCOMPARE(CustomTagEntry(start, close), entry);
    }

    void theFileHoldsOneEntryALine()
    {
        TestEnvironment env;
        QCOMPARE(ReadCustomTags(), QStringList()); // missing file
        // The repeated entry is deliberate: duplicates must survive both writing and reading.
        WriteCustomTags(
            {QStringLiteral("<B>...</B>"), QStringLiteral("<B>...</B>"), QStringLiteral("<A NAME=x.y>...</A>")});
        // Each entry ends in CR LF, the last one too, yet reading gives three entries and no empty
        // fourth.
        QCOMPARE(env.readFile(kFile), QByteArray("<B>...</B>\r\n<B>...</B>\r\n<A NAME=x.y>...</A>\r\n"));
        QCOMPARE(ReadCustomTags().size(), 3);
        // The tool bar splits at the first and last full stop.
        const QStringList custom = tags::categoryEntries(tags::CustomCategory);
        QCOMPARE(custom.size(), 3);
        QString open, close;
        // In "<A NAME=x.y>...</A>" the first full stop is the one inside x.y and the last is the
        // third of the dots. What lies between them is lost, so the opening half comes back as "<A
        // NAME=x".
        QVERIFY(tags::splitPair(custom.at(2), open, close));
        QCOMPARE(open, QStringLiteral("<A NAME=x"));
        QCOMPARE(close, QStringLiteral("</A>"));
        // An empty list leaves a file of no bytes instead of removing it.
        WriteCustomTags({});
        QVERIFY(env.fileExists(kFile));
        QCOMPARE(env.readFile(kFile), QByteArray());
    }

    void addingAPair()
    {
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(kFile, "<Q>...</Q>\r\n");
        CustomTagDialog *d = openDialog();
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("CustomTag"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Custom Tags"));
        // The document area is disabled for as long as the dialog is open and must come back once
        // it has gone.
        QVERIFY(!program().frame.mdi->isEnabled());
        QCOMPARE(listed(d), QStringList{QStringLiteral("<Q>...</Q>")});
        QCOMPARE(d->startTag()->text(), QStringLiteral("<>"));
        // With the cursor between the brackets, typed letters land inside them: BLINK turns "<>"
        // into "<BLINK>".
        QCOMPARE(d->startTag()->cursorPosition(), 1);
        QCOMPARE(d->startTag()->maxLength(), 25);
        QVERIFY(!d->closeTag()->isEnabled());
        QVERIFY(!d->addButton()->isEnabled());
        QVERIFY(!d->deleteButton()->isEnabled());
        // Every child that can take the focus needs an object name and an accessible name. Qt's
        // own inner widgets, whose names begin with qt_, are exempt.
        for (QWidget *w : d->findChildren<QWidget *>()) {
            if (w->focusPolicy() != Qt::NoFocus && !w->objectName().startsWith(QLatin1String("qt_")))
                QVERIFY2(!w->objectName().isEmpty() && !w->accessibleName().isEmpty(),
                         qPrintable(w->metaObject()->className() + QStringLiteral(" ") + w->objectName()));
        }

        d->activateWindow();
        d->startTag()->setFocus();
        QTest::keyClicks(d->startTag(), QStringLiteral("BLINK"));
        QCOMPARE(d->startTag()->text(), QStringLiteral("<BLINK>"));
        QVERIFY(d->closeTag()->isEnabled());
        // A start tag alone opens the close field but not the Add button, which waits for the
        // close tag.
        QVERIFY(!d->addButton()->isEnabled());
        QTest::keyClick(d->startTag(), Qt::Key_Tab);
        QTRY_VERIFY(d->closeTag()->hasFocus());
        // Tabbing into a QLineEdit normally selects its whole text, and typing would then replace
        // "</>". The cursor has to stand after the slash with nothing selected for BLINK to give
        // "</BLINK>".
        QCOMPARE(d->closeTag()->cursorPosition(), 2);
        QCOMPARE(d->closeTag()->selectedText(), QString());
        QTest::keyClicks(d->closeTag(), QStringLiteral("BLINK"));
        QCOMPARE(d->closeTag()->text(), QStringLiteral("</BLINK>"));
        QVERIFY(d->addButton()->isEnabled());

        d->addButton()->click();
        // A new entry goes to the end, and both fields return to their opening state, ready for
        // another pair.
        QCOMPARE(listed(d), (QStringList{QStringLiteral("<Q>...</Q>"), QStringLiteral("<BLINK>...</BLINK>")}));
        QCOMPARE(d->startTag()->text(), QStringLiteral("<>"));
        QCOMPARE(d->closeTag()->text(), QStringLiteral("</>"));
        QCOMPARE(d->startTag()->cursorPosition(), 1);
        QVERIFY(!d->addButton()->isEnabled());
        QVERIFY(!d->closeTag()->isEnabled());
        QVERIFY(platform::DialogScript::shown().isEmpty());

        // The guard turns null only when the dialog is destroyed, so this tells deletion from mere
        // hiding.
        QPointer<CustomTagDialog> guard(d);
        d->closeButton()->click();
        flushEvents();
        QVERIFY(guard.isNull());
        QVERIFY(program().frame.mdi->isEnabled());
        QCOMPARE(env.readFile(kFile), QByteArray("<Q>...</Q>\r\n<BLINK>...</BLINK>\r\n"));
    }

    void unenclosedTagsAreRefused_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("close");
        QTest::newRow("no >") << "<Q"
                              << "</Q>";
        QTest::newRow("no <") << "B>"
                              << "</B>";
    }
    void unenclosedTagsAreRefused()
    {
        QFETCH(QString, start);
        QFETCH(QString, close);
        TestEnvironment env;
        env.startMainWindow();
        CustomTagDialog *d = openDialog();
        QVERIFY(d);
        d->startTag()->setText(start);
        d->closeTag()->setText(close);
        // Add is enabled even for badly formed tags, since the brackets are checked on the click
        // and not while typing.
        QVERIFY(d->addButton()->isEnabled());
        d->addButton()->click();
        QCOMPARE(platform::DialogScript::shown().size(), 1);
        const platform::ShownBox box = platform::DialogScript::shown().first();
        QCOMPARE(box.title, QStringLiteral("Tagsmith Message"));
        QCOMPARE(box.text,
                 QStringLiteral("You have not enclosed your tags.\n\nYour tag needs to start with < and end with >"));
        QCOMPARE(box.buttons, platform::Buttons::Ok);
        // A refusal adds nothing and leaves both fields as they were, so the user can correct
        // them.
        QCOMPARE(d->list()->count(), 0);
        QCOMPARE(d->startTag()->text(), start);
        QCOMPARE(d->closeTag()->text(), close);
        d->reject();
    }

    void deletingAndClosing_data()
    {
        QTest::addColumn<bool>("withClose");
        QTest::newRow("Close writes") << true;
        QTest::newRow("close box discards") << false;
    }
    void deletingAndClosing()
    {
        QFETCH(bool, withClose);
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(kFile, "<A>...</A>\r\n<B>...</B>\r\n");
        CustomTagDialog *d = openDialog();
        QVERIFY(d);
        d->list()->setFocus();
        QTRY_VERIFY(d->list()->hasFocus());
        // Focus on the list is enough to have its first row current and Delete enabled.
        QCOMPARE(d->list()->currentRow(), 0);
        QVERIFY(d->deleteButton()->isEnabled());
        d->deleteButton()->click();
        QCOMPARE(listed(d), QStringList{QStringLiteral("<B>...</B>")});
        // After row 0 is deleted the next entry moves up and is current, so a second click removes
        // it without a new selection.
        QCOMPARE(d->list()->currentRow(), 0);
        d->deleteButton()->click();
        QCOMPARE(d->list()->count(), 0);
        QVERIFY(!d->deleteButton()->isEnabled());
        QPointer<CustomTagDialog> guard(d);
        if (withClose)
            d->closeButton()->click();
        else
            d->close();
        flushEvents();
        QVERIFY(guard.isNull());
        QVERIFY(program().frame.mdi->isEnabled());
        // Both entries are gone from the list in either case. Close writes that as an empty file;
        // the close box leaves the two original lines.
        QCOMPARE(env.readFile(kFile), withClose ? QByteArray() : QByteArray("<A>...</A>\r\n<B>...</B>\r\n"));
    }

    void typingDisablesDelete()
    {
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(kFile, "<A>...</A>\r\n");
        CustomTagDialog *d = openDialog();
        QVERIFY(d);
        d->list()->setCurrentRow(0);
        QVERIFY(d->deleteButton()->isEnabled());
        // setText emits textChanged but not textEdited, so a dialog listening only for the latter
        // would leave Delete enabled here.
        d->startTag()->setText(QStringLiteral("<I>"));
        QVERIFY(!d->deleteButton()->isEnabled());
        d->reject();
    }

    void aFileThatCannotBeWrittenKeepsTheDialogOpen()
    {
        TestEnvironment env;
        env.startMainWindow();
        CustomTagDialog *d = openDialog();
        QVERIFY(d);
        d->startTag()->setText(QStringLiteral("<B>"));
        d->closeTag()->setText(QStringLiteral("</B>"));
        d->addButton()->click();
        // A folder in the file's place cannot be replaced.
        QVERIFY(QDir(env.hostApp()).mkdir(QStringLiteral("custom.fle")));
        QPointer<CustomTagDialog> guard(d);
        d->closeButton()->click();
        flushEvents();
        // After a failed write the dialog, its entries and the disabled document area all stay,
        // with one message shown, so nothing added is lost. Only reject() then gives the window
        // back.
        QVERIFY(!guard.isNull());
        QCOMPARE(platform::DialogScript::shown().size(), 1);
        QCOMPARE(listed(d), QStringList{QStringLiteral("<B>...</B>")});
        QVERIFY(!program().frame.mdi->isEnabled());
        d->reject();
        flushEvents();
        QVERIFY(program().frame.mdi->isEnabled());
    }
};

QTEST_MAIN(TestCustomTags)
#include "test_custom_tags.moc"
