/*
 * Checks how text gets into a TextBox: scripts of plain text and brace tokens through TypeKeys,
 * plain text through ReplaceSelection, a pair of tags through WrapSelection. The table-driven
 * cases load a box from a marked-up string, make one call and draw the box back in the same
 * notation, so text, caret and selection are compared together. Further cases work close to
 * TextBox::MaxLength, and the last one uses the calls that take no box and act on the current
 * document.
 */
#include "builders/insertion.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "tests/support/test_environment.h"

#include <QtTest>

namespace {

// Sets the box from a picture of it: "|" is the caret, "[" and "]" enclose
// the selection (the caret at "]"); lines are joined with CR LF.
void setPicture(TextBox &box, QString picture)
{
    // Breaks are widened before the marks are looked up, because the box counts a line break as
    // two: in "ab\n|cd" the caret lands at 4, not 3.
    picture.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const qsizetype caret = picture.indexOf(QLatin1Char('|'));
    const qsizetype open = picture.indexOf(QLatin1Char('['));
    QString text = picture;
    text.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    box.setText(text);
    if (open >= 0) {
        const qsizetype close = picture.indexOf(QLatin1Char(']'));
        box.setSelStart(int(open));
        // In "a [old] b" the marks stand at 2 and 6, so the selection starts at 2 and is 6 - 2 - 1
        // = 3 long.
        box.setSelLength(int(close - open - 1));
    } else {
        box.setSelStart(int(caret < 0 ? 0 : caret));
    }
}

QString picture(const TextBox &box)
{
    QString text = box.text();
    const int start = box.selStart();
    const int length = box.selLength();
    if (length > 0) {
        // The later mark goes in first, since "[" would shift the place for "]" by one. The breaks
        // are narrowed after both, as start and length count CR LF as two.
        text.insert(start + length, QLatin1Char(']'));
        text.insert(start, QLatin1Char('['));
    } else {
        text.insert(start, QLatin1Char('|'));
    }
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for its
// namesake, which runs once per row. Column names and types must match the QFETCH lines.
class TestInsertion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typeKeys_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("after");
        QTest::newRow("replaces selection") << "a [old] b"
                                            << "<HR SIZE=1 WIDTH=500 ALIGN=Center>"
                                            << "a <HR SIZE=1 WIDTH=500 ALIGN=Center>| b";
        QTest::newRow("enter") << "ab|cd"
                               << "x{Enter}y"
                               << "abx\ny|cd";
        QTest::newRow("enter n, any case") << "|"
                                           << "{enter 2}z{ENTER}"
                                           << "\n\nz\n|";
        QTest::newRow("ends with enter") << "ab|cd"
                                         << "<P>{Enter}"
                                         << "ab<P>\n|cd";
        QTest::newRow("percent") << "|"
                                 << "WIDTH=50{%}"
                                 << "WIDTH=50%|";
        // {End} drops the selection without deleting it and goes to the end of the line, so the
        // break and the tag follow "three".
        QTest::newRow("end enter keeps selection") << "one [two] three\nnext"
                                                   << "{End}{Enter}<TABLE>"
                                                   << "one two three\n<TABLE>|\nnext";
        QTest::newRow("home") << "abc\nde|f"
                              << "{Home}<"
                              << "abc\n<|def";
        // The middle line has two characters, yet column 3 is remembered across it and used again
        // on the first line.
        QTest::newRow("up keeps column") << "abcdef\nxy\nabc|def"
                                         << "{Up 2}!"
                                         << "abc!|def\nxy\nabcdef";
        QTest::newRow("up clamps to short line") << "ab\nabcdef|"
                                                 << "{Up}!"
                                                 << "ab!|\nabcdef";
        QTest::newRow("up past first line") << "ab\nc|d"
                                            << "{Up 50}!"
                                            << "a!|b\ncd";
        QTest::newRow("down") << "a|b\ncd\nef"
                              << "{Down}{Down}!"
                              << "ab\ncd\ne!|f";
        QTest::newRow("down past last line") << "a|b\ncd"
                                             << "{Down 9}!"
                                             << "ab\nc!|d";
        QTest::newRow("left n") << "<B></B>|"
                                << "{Left 4}"
                                << "<B>|</B>";
        // A break is one step for {Left} though it takes two places in the text: the caret goes
        // from 4 to 2, not between CR and LF.
        QTest::newRow("left crosses line break") << "ab\n|cd"
                                                 << "{Left}!"
                                                 << "ab!|\ncd";
        QTest::newRow("left past start") << "ab|c"
                                         << "{Left 9999}!"
                                         << "!|abc";
        QTest::newRow("pgdn past end") << "a|b\ncd"
                                       << "{PGDN 30}!"
                                       << "ab\nc!|d";
        // This is the largest 32-bit int, so adding it to a caret position held in an int would
        // overflow; the caret has to stop at the end of the text.
        QTest::newRow("right with the largest count") << "a|b\ncd"
                                                      << "{Right 2147483647}!"
                                                      << "ab\ncd!|";
        QTest::newRow("at very start") << "|abc"
                                       << "<P>"
                                       << "<P>|abc";
        QTest::newRow("at very end") << "abc|"
                                     << "{End}{Enter}<P>"
                                     << "abc\n<P>|";
        QTest::newRow("movement never deletes") << "[abc]"
                                                << "{Home}x"
                                                << "x|abc";
        // An unknown name, a count that is no number and a brace that is not closed are all typed
        // as they stand.
        QTest::newRow("unknown brace text is literal") << "|"
                                                       << "{Foo}{Enter x}{"
                                                       << "{Foo}{Enter x}{|";
        // {Up 0} moves nothing. {Enter} opens an empty line above Apples, {Up} steps onto it, and
        // the last {Home} leaves the caret before the tag.
        QTest::newRow("list from selection script") << "Fruit:\nApples|"
                                                    << "{Home}{Up 0}{Enter}{Up}<OL>{Home}"
                                                    << "Fruit:\n|<OL>\nApples";
    }
    void typeKeys()
    {
        QFETCH(QString, before);
        QFETCH(QString, script);
        QFETCH(QString, after);
        TextBox box;
        setPicture(box, before);
        TypeKeys(&box, script);
        QCOMPARE(picture(box), after);
    }

    void userValuesArriveLiterally_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("key specials") << "~ + ^ % ( ) [ ] { }";
        QTest::newRow("url") << "../~user/a+b(1).htm";
        QTest::newRow("token look-alikes") << "{Enter}{Left 3}{%}{{}}";
    }
    void userValuesArriveLiterally()
    {
        QFETCH(QString, value);
        TextBox box;
        // Only the value goes through Literal. The {Enter} after it is still a key, as the CR LF
        // in the expected text shows; without Literal the {Left 3} in the last row would move the
        // caret.
        TypeKeys(&box, QStringLiteral("<A HREF=\"") + Literal(value) + QStringLiteral("\">{Enter}"));
        QCOMPARE(box.text(), QStringLiteral("<A HREF=\"") + value + QStringLiteral("\">\r\n"));
    }

    void typingStopsAtTheLengthLimit()
    {
        TextBox box;
        const QString full = QString(TextBox::MaxLength - 5, QLatin1Char('x'));
        // Ending with a line break: the save adds none.
        box.setText(QStringLiteral("head\r\n") + full.left(full.size() - 8) + QStringLiteral("\r\n"));
        // The text is 6 + (MaxLength - 13) + 2 = MaxLength - 5 long, so five characters of the
        // first tag fit. The rest of the script adds nothing, and the text after the caret is not
        // pushed out.
        box.setSelStart(4);
        TypeKeys(&box, QStringLiteral("<TABLE>{Enter}<TR>{Home}{End}more"));
        QCOMPARE(box.length(), TextBox::MaxLength);
        QVERIFY(box.text().startsWith(QStringLiteral("head<TABL\r\n")));
        QVERIFY(box.text().endsWith(full.left(full.size() - 8) + QStringLiteral("\r\n")));
    }

    void aHugeEnterCountFillsTheTextAndStops()
    {
        TextBox box;
        box.setText(QStringLiteral("ab\r\n"));
        box.setSelStart(1);
        // Each break takes two characters and goes in whole or not at all, so at most one place
        // stays free at the end.
        TypeKeys(&box, QStringLiteral("{Enter 2000000000}"));
        QVERIFY(box.length() <= TextBox::MaxLength);
        QVERIFY(box.length() > TextBox::MaxLength - 2);
        QVERIFY(box.text().startsWith(QStringLiteral("a\r\n\r\n")));
        QVERIFY(box.text().endsWith(QStringLiteral("\r\nb\r\n")));
    }

    void replaceSelectionIsNeverInterpreted()
    {
        TextBox box;
        box.setText(QStringLiteral("abc"));
        box.setSelStart(1);
        box.setSelLength(1);
        ReplaceSelection(&box, QStringLiteral("{Enter}~"));
        QCOMPARE(box.text(), QStringLiteral("a{Enter}~c"));
        QCOMPARE(box.selStart(), 9);
        QCOMPARE(box.selLength(), 0);
    }

    void setCaretCountsLineBreaksAsTwo()
    {
        TextBox box;
        box.setText(QStringLiteral("ab\r\ncd"));
        // Offset 5 counts a, b, CR, LF and c, so the next insertion lands before d.
        SetCaret(&box, 5);
        QCOMPARE(box.selStart(), 5);
        QCOMPARE(box.selLength(), 0);
        ReplaceSelection(&box, QStringLiteral("!"));
        QCOMPARE(box.text(), QStringLiteral("ab\r\nc!d"));
    }

    void wrapSelection_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // With nothing selected the caret ends between the tags; with a selection it ends after
        // the closing tag.
        QTest::newRow("empty selection at 10") << "0123456789|xyz"
                                               << "0123456789<B>|</B>xyz";
        QTest::newRow("selection") << "x [abc] y"
                                   << "x <B>abc</B>| y";
        QTest::newRow("selection over lines") << "[a\nb]"
                                              << "<B>a\nb</B>|";
    }
    void wrapSelection()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        TextBox box;
        setPicture(box, before);
        WrapSelection(&box, QStringLiteral("<B>"), QStringLiteral("</B>"));
        QCOMPARE(picture(box), after);
    }

    void wrapThatDoesNotFitKeepsTheSelection()
    {
        TextBox box;
        // Three places are free. The opening tag alone would fit, but the pair needs seven, so
        // neither goes in and the five characters stay selected.
        box.setText(QString(TextBox::MaxLength - 3, QLatin1Char('x')));
        box.setSelStart(10);
        box.setSelLength(5);
        WrapSelection(&box, QStringLiteral("<B>"), QStringLiteral("</B>"));
        QCOMPARE(box.length(), TextBox::MaxLength - 3);
        QCOMPARE(box.selLength(), 5);
    }

    void primitivesActOnTheCurrentDocument()
    {
        TestEnvironment env;
        env.startMainWindow();
        NewDocument();
        TextBox *text = CurrentText();
        QVERIFY(text);
        text->setText(QString());
        // The calls below name no box, so the test first makes sure that the current document's
        // box is the active one.
        FocusCurrentDocument();
        QCOMPARE(ActiveTextBox(), text);
        TypeKeys(QStringLiteral("<H1>{Enter}"));
        WrapSelection(QStringLiteral("<I>"), QStringLiteral("</I>"));
        QCOMPARE(text->text(), QStringLiteral("<H1>\r\n<I></I>"));
        QVERIFY(CurrentDocument()->isChanged());
    }
};

QTEST_MAIN(TestInsertion)
#include "test_insertion.moc"
