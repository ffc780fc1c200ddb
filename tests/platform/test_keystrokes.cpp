/*
 * Checks how strings of typed keys are parsed into strokes and then sent to widgets. The parse
 * tests look at the strokes alone, written out as readable text; the sending tests create a
 * TestEnvironment first, then a window with a text box, and compare text and caret afterwards.
 * Both halves rest on one rule: the keys before a fault are kept, so parse returns them beside the
 * error and send types them before it reports. DialogScript tells the tests which message boxes
 * came up.
 */
#include "app/main_window.h"
#include "documents/document_services.h"
#include "documents/text_box.h"
#include "platform/clipboard.h"
#include "platform/keystrokes.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>
#include <QtTest>

using platform::keys::KeyStroke;

namespace {

// "+^%" for Shift, Ctrl and Alt, then the typed text or the key's name.
QString describe(const QList<KeyStroke> &strokes)
{
    // A stroke whose text is empty or starts with a control character is written by its key name,
    // so Enter reads "Return" and not an unprintable character. Strokes are joined by blanks.
    QStringList out;
    for (const KeyStroke &s : strokes) {
        QString d;
        if (s.modifiers & Qt::ShiftModifier)
            d += QLatin1Char('+');
        if (s.modifiers & Qt::ControlModifier)
            d += QLatin1Char('^');
        if (s.modifiers & Qt::AltModifier)
            d += QLatin1Char('%');
        if (!s.text.isEmpty() && s.text.at(0).unicode() >= 0x20)
            d += s.text;
        else
            d += QKeySequence(s.key).toString(QKeySequence::PortableText);
        out.append(d);
    }
    return out.join(QLatin1Char(' '));
}

// A main window around a document text box, active and focused, with two
// commands on keys.
struct Frame {
    QMainWindow window;
    // Built with the window as parent, so window has to be declared before box; the window also
    // owns it and deletes it.
    TextBox *box = new TextBox(&window);
    int f5 = 0;
    int altX = 0;

    Frame()
    {
        window.setCentralWidget(box);
        auto *run = new QAction(QStringLiteral("Run"), &window);
        run->setShortcut(QKeySequence(Qt::Key_F5));
        // The handlers keep a pointer to this Frame, so it must stay where it was built while the
        // window lives.
        QObject::connect(run, &QAction::triggered, &window, [this] { ++f5; });
        auto *exit = new QAction(QStringLiteral("Exit"), &window);
        exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
        QObject::connect(exit, &QAction::triggered, &window, [this] { ++altX; });
        // A shortcut works only once its action belongs to a widget; being the window's child
        // object is not enough.
        window.addAction(run);
        window.addAction(exit);
        window.show();
        window.activateWindow();
        // Shortcuts and focus depend on the window being active. A constructor cannot end the test
        // that called it, so a failure is only logged here.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active");
        box->setFocus();
    }
};

} // namespace

class TestKeystrokes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("strokes");
        QTest::newRow("plain and tilde") << "ab~c"
                                         << "a b Return c";
        QTest::newRow("shift") << "+a"
                               << "+A";
        QTest::newRow("ctrl and alt") << "^c%f"
                                      << "^C %F";
        QTest::newRow("ctrl on a capital") << "^C"
                                           << "^C";
        QTest::newRow("modifiers stack") << "^+{F4}"
                                         << "+^F4";
        // The Shift sign covers everything in the parentheses and ends with them: a and b are
        // shifted, c is not.
        QTest::newRow("group") << "+(ab)c"
                               << "+A +B c";
        // Inner signs add to those of the group around them, so b gets both Shift and Ctrl while a
        // has Ctrl alone.
        QTest::newRow("nested group") << "^(a+(b))"
                                      << "^A +^B";
        QTest::newRow("repeat") << "{Left 3}"
                                << "Left Left Left";
        QTest::newRow("repeat a character") << "{h 3}"
                                            << "h h h";
        // A count of zero is valid and yields no stroke; it is neither a fault nor taken as one.
        QTest::newRow("zero repeat") << "{Down 0}x"
                                     << "x";
        QTest::newRow("escaped specials") << "{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}"
                                          << "+ ^ % ~ ( ) { } [ ]";
        QTest::newRow("named keys any case") << "{enter}{TAB}{bs}{Del}{HOME}{end}{PgDn}{esc}"
                                             << "Return Tab Backspace Del Home End PgDown Esc";
        QTest::newRow("function keys") << "{F1}{f12}{F16}"
                                       << "F1 F12 F16";
        // The blank is a stroke of its own, so between a and b stand the blank and its two
        // separators: three in a row.
        QTest::newRow("brackets and blanks") << "[a b]"
                                             << "[ a   b ]";
        QTest::newRow("braced blank") << "{ }"
                                      << " ";
    }
    void parse()
    {
        QFETCH(QString, keys);
        QFETCH(QString, strokes);
        const platform::keys::Parsed p = platform::keys::parse(keys);
        QVERIFY2(p.ok(), qPrintable(p.error));
        QCOMPARE(describe(p.strokes), strokes);
    }

    void parseFaults_data()
    {
        QTest::addColumn<QString>("keys");
        // Also what send would have typed by the time the fault is reached.
        QTest::addColumn<QString>("before"); // the keys read before the fault
        QTest::newRow("brace not closed") << "ab{Enter"
                                          << "a b";
        QTest::newRow("lone closing brace") << "ab}c"
                                            << "a b";
        QTest::newRow("unknown key") << "ab{Foo}cd"
                                     << "a b";
        // The fault is noticed only at the end of the string, when a and b have already been read
        // with Shift, so they stay.
        QTest::newRow("group not closed") << "x+(ab"
                                          << "x +A +B";
        QTest::newRow("lone closing parenthesis") << "a)b"
                                                  << "a";
        // The count is judged before any stroke is added, so not even a single Left comes out.
        QTest::newRow("bad count") << "{Left x}"
                                   << "";
        QTest::newRow("modifier at the end") << "ab^"
                                             << "a b";
        QTest::newRow("empty braces") << "{}"
                                      << "";
        QTest::newRow("no such function key") << "{F17}"
                                              << "";
    }
    void parseFaults()
    {
        QFETCH(QString, keys);
        QFETCH(QString, before);
        const platform::keys::Parsed p = platform::keys::parse(keys);
        QVERIFY(!p.ok());
        QCOMPARE(describe(p.strokes), before);
    }

    // Hostile strings: deep nesting must not exhaust the stack, and repeat
    // counts must not add up to millions of keys.
    void parseBounds_data()
    {
        using platform::keys::kMaxDepth;
        using platform::keys::kMaxKeys;
        // Puts one letter inside depth pairs of parentheses, for example "((a))" for 2.
        const auto nested = [](int depth) {
            return QString(depth, QLatin1Char('(')) + QLatin1Char('a') + QString(depth, QLatin1Char(')'));
        };
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("strokes"); // read before the fault, or all
        QTest::newRow("groups at the depth bound") << nested(kMaxDepth) << true << 1;
        // The bound is hit at an opening parenthesis, before the letter is reached, so no stroke
        // has been read.
        QTest::newRow("groups one past it") << nested(kMaxDepth + 1) << false << 0;
        QTest::newRow("30000 nested groups") << nested(30000) << false << 0;
        QTest::newRow("unclosed groups after keys")
            << QStringLiteral("ab") + QString(30000, QLatin1Char('(')) << false << 2;
        // A modifier sign uses up a level just as a parenthesis does, so a long run of signs is
        // bounded too.
        QTest::newRow("signs at the depth bound")
            << QString(kMaxDepth, QLatin1Char('+')) + QLatin1Char('a') << true << 1;
        QTest::newRow("signs one past it") << QString(kMaxDepth + 1, QLatin1Char('^')) + QLatin1Char('a') << false << 0;
        QTest::newRow("30000 mixed signs and groups") << QStringLiteral("+(^(%").repeated(10000) << false << 0;
        // The bound is inclusive: exactly kMaxKeys strokes pass, and the b of the next row is the
        // first one refused.
        QTest::newRow("keys at the total bound") << QStringLiteral("{a %1}").arg(kMaxKeys) << true << int(kMaxKeys);
        QTest::newRow("one key past it") << QStringLiteral("{a %1}b").arg(kMaxKeys) << false << int(kMaxKeys);
        // 60000 and 3000 make 63000 strokes. Another 1001 would make 64001, past the bound, and
        // the whole repeat is refused instead of being filled up to the limit.
        QTest::newRow("counts adding up past it") << QStringLiteral("{a 60000}{Left 3000}{b 1001}") << false << 63000;
        // The first repeat is already too large, so only the x before it is kept and the other 999
        // rounds are not read.
        QTest::newRow("a thousand capped counts") << QStringLiteral("x{a 65536}").repeated(1000) << false << 1;
        QTest::newRow("plain text past it") << QString(int(kMaxKeys) + 1, QLatin1Char('x')) << false << int(kMaxKeys);
    }
    void parseBounds()
    {
        QFETCH(QString, keys);
        QFETCH(bool, ok);
        QFETCH(int, strokes);
        const platform::keys::Parsed p = platform::keys::parse(keys);
        QCOMPARE(p.ok(), ok);
        QCOMPARE(p.strokes.size(), strokes);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        // The tilde puts in CR and LF, which count as two positions: 5 + 2 + 5 = 12.
        QTest::newRow("enter") << "" << 0 << "Hello~World"
                               << "Hello\r\nWorld" << 12;
        // Typing leaves the caret at 7; four steps left bring it to 3, just behind "<B>".
        QTest::newRow("left between tags") << "" << 0 << "<B></B>{Left 4}"
                                           << "<B></B>" << 3;
        // Shift with two steps left selects "bc", and the x takes its place.
        QTest::newRow("shift selection replaced") << "abc" << 3 << "+{Left 2}x"
                                                  << "ax" << 2;
        // The X makes the text 7 long, so Ctrl+End goes to 7 and the Y leaves the caret at 8.
        QTest::newRow("ctrl home and end") << "ab\r\ncd" << 1 << "^{Home}X^{End}Y"
                                           << "Xab\r\ncdY" << 8;
        QTest::newRow("backspace and delete") << "abcd" << 2 << "{BS}{Del}"
                                              << "ad" << 1;
        QTest::newRow("tab") << "ab" << 1 << "{Tab}"
                             << "a\tb" << 2;
        // Position 6 is behind the d on the second line. Up and End lead to the end of "abc" for
        // the "!", then Down and Home to the start of the second line, now at 6, where the "?"
        // moves the caret to 7.
        QTest::newRow("home end up down") << "abc\r\ndef" << 6 << "{Up}{End}!{Down}{Home}?"
                                          << "abc!\r\n?def" << 7;
        QTest::newRow("literal specials") << "" << 0 << "{+}{~}{{}{}}{%}"
                                          << "+~{}%" << 5;
        QTest::newRow("shift enter is a line break") << "ab" << 1 << "+~"
                                                     << "a\r\nb" << 3;
    }
    void typing()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        TestEnvironment env;
        Frame f;
        f.box->setText(text);
        // The caret is placed after the text is set, since its position counts within that text.
        f.box->setSelStart(caret);
        QVERIFY(platform::keys::send(keys));
        QCOMPARE(f.box->text(), after);
        QCOMPARE(f.box->selStart(), caretAfter);
        // A message box would mean that send took the string for a faulty one.
        QVERIFY(platform::DialogScript::shown().isEmpty());
    }

    void clipboardKeys()
    {
        TestEnvironment env;
        Frame f;
        f.box->setText(QStringLiteral("abc"));
        f.box->setSelStart(3);
        // Shift+Home selects all three letters for the copy. End then drops the selection, as
        // otherwise the paste would replace "abc" with itself.
        QVERIFY(platform::keys::send(QStringLiteral("+{Home}^c{End}^v")));
        QCOMPARE(f.box->text(), QStringLiteral("abcabc"));
        // The caret is behind the pasted text, so the two steps select the last "bc", which then
        // replaces "abc" on the clipboard.
        QVERIFY(platform::keys::send(QStringLiteral("+{Left 2}^x")));
        QCOMPARE(f.box->text(), QStringLiteral("abca"));
        QCOMPARE(platform::clipboard::text(), QStringLiteral("bc"));
    }

    void functionAndAltKeysReachTheWindowsCommands()
    {
        TestEnvironment env;
        Frame f;
        // The q shows that Alt holds for the x alone: it arrives as plain text, and neither
        // command key leaves a character in the box.
        QVERIFY(platform::keys::send(QStringLiteral("{F5}%xq")));
        QCOMPARE(f.f5, 1);
        QCOMPARE(f.altX, 1);
        QCOMPARE(f.box->text(), QStringLiteral("q"));
    }

    void altOpensTheMainWindowsMenus()
    {
        TestEnvironment env;
        MainWindow *main = env.startMainWindow();
        // No document is open yet, so the main window takes the focus and is also passed to send
        // as the fallback.
        main->setFocus();
        QVERIFY(!DocumentIsOpen());
        // Alt opens the menu with f; the n comes without Alt and picks the entry inside the open
        // menu.
        QVERIFY(platform::keys::send(QStringLiteral("%fn"), main)); // File > New File
        QTRY_VERIFY(DocumentIsOpen());
        FocusCurrentDocument();
        TextBox *text = CurrentText();
        // Empties whatever the new document starts with, so the comparison below sees only the
        // typed keys.
        text->setText(QString());
        QVERIFY(platform::keys::send(QStringLiteral("ok")));
        QCOMPARE(text->text(), QStringLiteral("ok"));
    }

    void aBadStringStopsTypingWithAMessage()
    {
        TestEnvironment env;
        Frame f;
        QVERIFY(!platform::keys::send(QStringLiteral("ab{Foo}cd")));
        // The c and d behind the unknown key must not arrive, although they are valid keys
        // themselves.
        QCOMPARE(f.box->text(), QStringLiteral("ab"));
        QCOMPARE(platform::DialogScript::shown().size(), 1);
        QCOMPARE(platform::DialogScript::shown().at(0).title, QStringLiteral("Tagsmith Message"));
        QVERIFY(platform::DialogScript::shown().at(0).text.contains(QStringLiteral("{Foo}")));
    }

    void aHostileStringIsTypedUpToTheFaultAndReported_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::newRow("deep nesting") << QStringLiteral("ab") + QString(30000, QLatin1Char('(')) + QStringLiteral("cd")
                                      << "ab";
        // The first repeat goes over the key bound by itself, so not one c is typed.
        QTest::newRow("too many keys") << QStringLiteral("ab{c 65536}").repeated(1000) << "ab";
    }
    void aHostileStringIsTypedUpToTheFaultAndReported()
    {
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        TestEnvironment env;
        Frame f;
        QVERIFY(!platform::keys::send(keys));
        QCOMPARE(f.box->text(), typed);
        QCOMPARE(platform::DialogScript::shown().size(), 1);
        // The message quotes the start of the string, not all of it.
        QVERIFY(platform::DialogScript::shown().at(0).text.size() < 400);
    }

    // A text box with no room left stops the rest of the string: no key after
    // the refused one moves the caret. A stop asked for outside a string
    // changes nothing.
    void aFullTextBoxStopsTheRest()
    {
        TestEnvironment env;
        Frame f;
        // Ending with a line break, the page needs none from the save.
        f.box->setText(QString(TextBox::MaxLength - 4, QLatin1Char('x')) + QStringLiteral("\r\n"));
        f.box->setSelStart(TextBox::MaxLength - 4);
        // The text is two short of full, so a and b fit and c is refused. Had d, Home or Z still
        // been sent, the caret would not stay behind the b, at MaxLength - 4 + 2. A full box is no
        // parse fault, so send still returns true.
        QVERIFY(platform::keys::send(QStringLiteral("abcd{Home}Z")));
        QCOMPARE(f.box->length(), TextBox::MaxLength);
        QVERIFY(f.box->text().endsWith(QStringLiteral("xab\r\n")));
        QCOMPARE(f.box->selStart(), TextBox::MaxLength - 2);
        platform::keys::stopSending();
        // Were the earlier stop remembered, this string would be cut short and Home would not
        // bring the caret to 0.
        QVERIFY(platform::keys::send(QStringLiteral("{BS}{BS}{Home}")));
        QCOMPARE(f.box->selStart(), 0);
    }

    // The widget typed into does not paint while the keys go in, and paints
    // again afterwards.
    void paintingWaitsForTheLastKey()
    {
        // Notes at each key press whether updates are on, before the base class handles the key
        // and changes the text.
        struct Box : TextBox {
            QList<bool> painting;
            void keyPressEvent(QKeyEvent *e) override
            {
                painting.append(updatesEnabled());
                TextBox::keyPressEvent(e);
            }
        };
        TestEnvironment env;
        QMainWindow window;
        auto *box = new Box;
        window.setCentralWidget(box);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QVERIFY(platform::keys::send(QStringLiteral("ab~c")));
        // One entry for each of the four keys, the line break included.
        QCOMPARE(box->painting, (QList<bool>{false, false, false, false}));
        QVERIFY(box->updatesEnabled());
        QCOMPARE(box->text(), QStringLiteral("ab\r\nc"));
    }

    // A key that a shortcut takes settles before the next one: what the
    // command set off (here a focus change it posts) is done first, as a
    // typist would wait for it.
    void aShortcutSettlesBeforeTheNextKey()
    {
        TestEnvironment env;
        Frame f;
        auto *other = new QLineEdit(&f.window);
        other->setObjectName(QStringLiteral("Other"));
        f.window.addToolBar(QStringLiteral("bar"))->addWidget(other);
        auto *jump = new QAction(QStringLiteral("Jump"), &f.window);
        jump->setShortcut(QKeySequence(Qt::Key_F6));
        QObject::connect(jump, &QAction::triggered, &f.window, [other] {
            // Queued, so the focus moves only when the event loop next runs, not while the
            // shortcut's handler is running.
            QMetaObject::invokeMethod(
                other, [other] { other->setFocus(); }, Qt::QueuedConnection);
        });
        f.window.addAction(jump);
        f.box->setFocus();
        // If b were sent before the queued call had run, it would still land in the text box next
        // to the a.
        QVERIFY(platform::keys::send(QStringLiteral("a{F6}bc")));
        QCOMPARE(f.box->text(), QStringLiteral("a"));
        QCOMPARE(other->text(), QStringLiteral("bc"));
    }

    void withoutFocusTheFallbackGetsTheKeys()
    {
        TestEnvironment env;
        TextBox box; // never shown: nothing has the focus
        // With no focus widget in the application, the keys go to the widget given as the second
        // argument.
        QVERIFY(platform::keys::send(QStringLiteral("ok~"), &box));
        QCOMPARE(box.text(), QStringLiteral("ok\r\n"));
        // Having no target is not an error: send still returns true.
        QVERIFY(platform::keys::send(QStringLiteral("lost"))); // nowhere to go: nothing happens
    }
};

// The tests create widgets, so a full QApplication is needed.
QTEST_MAIN(TestKeystrokes)
#include "test_keystrokes.moc"
