/*
 * Checks search and replace on three levels: the plain text functions, the edits a text box makes
 * from a list of pieces, and the Find and Replace dialog driven as a user would drive it. The text
 * tests pass a string and options in and compare positions, plans or the changed string. The box
 * tests make the same change in two ways and require equal text, saved bytes, caret and undo. The
 * dialog tests set up a TestEnvironment and main window first, load documents, open the form in a
 * mode, fill it, queue answers where questions will come, and then run it. Message boxes are read
 * back from DialogScript, which both supplies the answers and records what was shown.
 */
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/find_form.h"
#include "documents/find_replace.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "tests/support/test_environment.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;

namespace {

// ShowFindForm takes no argument, so the mode travels through SetDialogMode and has to be set
// first. The form is then looked up by its caption, which is the same word as the mode. The cast
// gives null when no FindForm has that caption, so a test that must open the dialog checks the
// result.
FindForm *showDialog(const QString &mode)
{
    SetDialogMode(DialogModeFromWord(mode));
    ShowFindForm();
    return qobject_cast<FindForm *>(platform::Forms::findByCaption(mode));
}

// Finds a control by its object name, such as "Text1(0)", and its type. A wrong name or type ends
// the whole run through qFatal, which is why callers use the pointer without testing it.
template <typename T> T *control(QWidget *form, const QString &name)
{
    T *w = form->findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// Sets both fields and both check boxes on each call, so an argument left out clears its control.
// In Replace mode this also overwrites a term the form took from the selection; a test of that
// behaviour must set its fields one by one.
void fill(FindForm *form, const QString &term, const QString &replacement = QString(), bool wholeWord = false,
          bool matchCase = false)
{
    control<QLineEdit>(form, QStringLiteral("Text1(0)"))->setText(term);
    control<QLineEdit>(form, QStringLiteral("Text1(1)"))->setText(replacement);
    control<QCheckBox>(form, QStringLiteral("Check1(0)"))->setChecked(wholeWord);
    control<QCheckBox>(form, QStringLiteral("Check1(1)"))->setChecked(matchCase);
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs before the slot
// of the same name and gives it rows, and QFETCH reads a row by column name, so the names and
// types in the two have to agree.
class TestFindReplace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Positions count from 0. An occurrence is whole when both neighbours are accepted, and an
    // edge of the text counts as accepted. One refused neighbour is enough to fail it.
    void wholeWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("whole");
        QTest::newRow("blank before, blank after") << "a tag b" << 2 << 3 << true;
        // The word stands at 3, after x, CR and LF. Its neighbours are the LF at 2 and the CR at
        // 6, so a word alone on its line is whole.
        QTest::newRow("line feed before, carriage return after") << "x\r\ntag\r\ny" << 3 << 3 << true;
        QTest::newRow("full stop after") << " tag." << 1 << 3 << true;
        QTest::newRow("comma after") << " tag," << 1 << 3 << true;
        // The blank after the word does not make up for the bracket before it. This is what keeps
        // a whole-word search off tag names.
        QTest::newRow("tag bracket before") << "<tag " << 1 << 3 << false;
        QTest::newRow("hyphen after") << " tag-x" << 1 << 3 << false;
        // A tab is not treated as a blank, so a word indented by a tab is not whole.
        QTest::newRow("tab before") << "\ttag " << 1 << 3 << false;
        QTest::newRow("letter after") << " tags" << 1 << 3 << false;
        QTest::newRow("start of text") << "tag here" << 0 << 3 << true;
        QTest::newRow("end of text") << "a tag" << 2 << 3 << true;
    }
    void wholeWord()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, length);
        QFETCH(bool, whole);
        QCOMPARE(IsWholeWord(text, position, length), whole);
    }

    // The found column holds the position of the first accepted occurrence, or -1 when there is
    // none.
    void findFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("found");
        // In " <tags> a tag." the term first stands at 2, inside the tag name, where the bracket
        // before and the letter after refuse it. The search has to go on to 10, where a blank and
        // a full stop surround it. The next row drops the whole-word option and stops at 2.
        QTest::newRow("whole word skips a tag name") << " <tags> a tag."
                                                     << "tag" << true << false << 10;
        QTest::newRow("without whole word the tag name matches") << " <tags> a tag."
                                                                 << "tag" << false << false << 2;
        QTest::newRow("case ignored") << "see Word here"
                                      << "word" << false << false << 4;
        QTest::newRow("match case") << "Word word"
                                    << "word" << false << true << 5;
        QTest::newRow("match case, none") << "WORD"
                                          << "word" << false << true << -1;
        QTest::newRow("empty document") << ""
                                        << "a" << false << false << -1;
        // Text of one character gives -1 even when it equals the term. Tests that need a match
        // must therefore use at least two characters.
        QTest::newRow("one-character document is not searched") << "a"
                                                                << "a" << false << false << -1;
        QTest::newRow("term longer than text") << "ab"
                                               << "abc" << false << false << -1;
        // The term is made of characters that have a meaning in regular expressions, and it must
        // match as written, at 1, just after the x.
        QTest::newRow("regex characters are plain text") << "x.*[](){}^$\\y"
                                                         << ".*[](){}^$\\" << false << false << 1;
        QTest::newRow("dot is not any character") << "abc"
                                                  << "a.c" << false << false << -1;
        QTest::newRow("whole word at the start") << "tag is"
                                                 << "tag" << true << false << 0;
        // A pasted term may hold a lone line feed or carriage return; half a
        // CR LF pair is no match.
        QTest::newRow("line feed alone") << "a\r\nb\nc"
                                         << "\nb" << false << false << -1;
        QTest::newRow("carriage return alone") << "a\r\nb"
                                               << "a\r" << false << false << -1;
        // A break taken as a whole pair does match, unlike the two halves in the rows above.
        QTest::newRow("whole line break") << "a\r\nb"
                                          << "a\r\n"
                                          << false << false << 0;
    }
    void findFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(int, found);
        // The replacement stays at its default, since the search uses the term and the two
        // switches.
        SearchOptions o;
        o.term = term;
        o.wholeWord = wholeWord;
        o.matchCase = matchCase;
        QCOMPARE(FindFirstAccepted(text, o), found);
    }

    // The found column says whether an occurrence was accepted, not whether the letters occur:
    // "cat" lies in "cats", but with whole words on nothing is found and the text stays as it was.
    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("found");
        // The scan must go on after the text it has just put in. Three letters become six; a scan
        // that looked at its own replacement again would find another "a" each time and not end.
        QTest::newRow("a by aa on aaa") << "aaa"
                                        << "a"
                                        << "aa" << false << "aaaaaa" << true;
        QTest::newRow("abc by x on abcabc") << "abcabc"
                                            << "abc"
                                            << "x" << false << "xx" << true;
        QTest::newRow("replacement holds the term") << "cat cat"
                                                    << "cat"
                                                    << "cats" << false << "cats cats" << true;
        // The match ends exactly at the end of the text, which catches a loop that stops one
        // character early.
        QTest::newRow("last character") << "ba"
                                        << "a"
                                        << "c" << false << "bc" << true;
        QTest::newRow("case ignored") << "A a"
                                      << "a"
                                      << "b" << false << "b b" << true;
        QTest::newRow("regex characters") << "1+1=2 1+1"
                                          << "1+1"
                                          << "two" << false << "two=2 two" << true;
        QTest::newRow("whole words only") << "cat cats cat."
                                          << "cat"
                                          << "dog" << true << "dog cats dog." << true;
        QTest::newRow("none whole") << "cats"
                                    << "cat"
                                    << "dog" << true << "cats" << false;
        QTest::newRow("none") << "abc"
                              << "x"
                              << "y" << false << "abc" << false;
        QTest::newRow("to nothing") << "a<b>c"
                                    << "<b>"
                                    << "" << false << "ac" << true;
        // The whole-word test sees the text as replaced so far.
        QTest::newRow("word after a replaced one") << " a a"
                                                   << " a"
                                                   << "b " << true << "b b " << true;
        // Once the first " a" is gone, the second one starts the text and so is whole, and nothing
        // is left. In the text before any replacement it stands at 2, right after a letter, and
        // would be refused.
        QTest::newRow("word after an emptied one") << " a a"
                                                   << " a"
                                                   << "" << true << "" << true;
        // The LF at 2 belongs to the CR LF pair that starts at 1. Taking "\ny" would leave a lone
        // CR, so the occurrence is passed over and counts as not found.
        QTest::newRow("half a line break is left") << "x\r\ny\r\n"
                                                   << "\ny"
                                                   << "z" << false << "x\r\ny\r\n"
                                                   << false;
        QTest::newRow("whole line breaks") << "x\r\ny\r\nz"
                                           << "\r\n"
                                           << " " << false << "x y z" << true;
    }
    // Steps a ReplaceScan by hand: next() moves to the following accepted occurrence and returns
    // false at the end, and replace() changes the one it stands on. PlanReplaceAll runs on the
    // same input and has to agree on whether anything was found.
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(QString, replacement);
        QFETCH(bool, wholeWord);
        QFETCH(QString, result);
        QFETCH(bool, found);
        // The values go in by position: term, replacement, whole word, match case. The last two
        // are both bool, so swapping them would still compile and silently change the search.
        SearchOptions o{term, replacement, wholeWord, false};
        ReplaceScan scan(text, o);
        while (scan.next())
            scan.replace();
        QCOMPARE(scan.changedText(), result);
        QCOMPARE(PlanReplaceAll(text, o).found, found);
    }

    // A plan that reaches the limit keeps the pieces that fit and sets stoppedAtLimit. That flag
    // is separate from found, and here both are true.
    void replaceStopsAtTheLimit()
    {
        const SearchOptions o{QStringLiteral("a"), QStringLiteral("bbb"), false, false};
        const ReplacePlan plan = PlanReplaceAll(QStringLiteral("aaaa"), o, 9);
        // 4 + 2 + 2 = 8; a third replacement would make 10.
        QCOMPARE(plan.pieces.size(), 2);
        QVERIFY(plan.stoppedAtLimit);
        QVERIFY(plan.found);
    }

    // The question shows the line around the occurrence, with the occurrence in brackets. The line
    // is cut in an uneven way that the rows fix: it keeps the CR at its end, and a line after the
    // first also keeps the LF before it, which makes three line feeds in a row instead of two.
    void verifyQuestion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("question");
        QTest::newRow("first line") << "one two\r\nthree" << 4 << "Do you want to replace.\n\none (two)\r";
        QTest::newRow("middle line") << "a\r\nb two c\r\nz" << 5 << "Do you want to replace.\n\n\nb (two) c\r";
        // The last line has no break after it, so the question ends without the CR that the other
        // rows have.
        QTest::newRow("last line") << "a\r\nx two" << 5 << "Do you want to replace.\n\n\nx (two)";
    }
    void verifyQuestion()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, question);
        // The 3 is the length of "two", the occurrence in each row.
        QCOMPARE(VerifyQuestion(text, position, 3), question);
    }

    // Piece positions refer to text(), where a break counts as two characters whatever the file
    // holds. The bytes saved must still give each break that was not touched its own kind: the CR
    // LF after "c" survives, and the LF after "d" stays an LF.
    void piecesKeepTheOtherLineBreaks()
    {
        TextBox box;
        box.loadBytes("a\nb\nc\r\nd\n");
        QCOMPARE(box.text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
        // Both starts are positions in the text before any change, so the second is not shifted by
        // the first. The first piece takes "\r\nb" at 1 to 3, and the second takes "c" at 6.
        box.replacePieces({{1, 3, QStringLiteral("X")}, {6, 1, QStringLiteral("y\r\nz")}});
        QCOMPARE(box.text(), QStringLiteral("aX\r\ny\r\nz\r\nd\r\n"));
        // The replacement's break is of the page's kind, LF.
        QCOMPARE(box.bytesForSave(), QByteArray("aX\ny\nz\r\nd\n"));
        // The new text begins aX, CR, LF, y, CR, LF, z, with z at 7, so the caret stands at 8,
        // just after the last piece.
        QCOMPARE(box.selStart(), 8);
        box.undoOrRedo();
        QCOMPARE(box.text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    }

    // Pieces put in at once (one on each line, many on a line, pieces that
    // take line breaks away or bring them, pieces that take text away) make
    // the page that putting each in on its own makes, byte for byte, with
    // its size counted right; the caret goes after the last one. One undo
    // gives the page back with the caret at the end of the last piece's old
    // text, and redo the edited page with the caret as before.
    void piecesMakeThePageEachEditMakes_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("replacement");
        QByteArray rows;
        // Mixes the three kinds of break in one page: row 4 ends in CR LF, row 7 in a lone CR, and
        // rows 0 to 3 in LF. A box that saved one kind for the whole page would fail the
        // comparison of bytes.
        for (int i = 0; i < 40; ++i)
            rows += "<P>cat " + QByteArray::number(i) + "</P>" + (i % 9 == 4 ? "\r\n" : i % 9 == 7 ? "\r" : "\n");
        // Three lines of 30 words give 90 pieces, so many pieces share a line and each shifts the
        // ones after it on that line.
        QByteArray crowded;
        for (int i = 0; i < 3; ++i)
            crowded += QByteArray("cat ").repeated(30) + "\n";
        QTest::newRow("one on each line") << rows << "cat"
                                          << "dog";
        QTest::newRow("many on a line") << crowded << "cat"
                                        << "dog";
        // The term is looked up in text(), where an LF break reads as CR LF, so it matches rows
        // that end in LF in the file too. Each piece joins two lines.
        QTest::newRow("line breaks taken away") << rows << "</P>\r\n<P>"
                                                << "</P> <P>";
        QTest::newRow("line breaks brought") << rows << "cat"
                                             << "c\r\na\nt";
        QTest::newRow("text taken away") << rows << "cat "
                                         << "";
        QTest::newRow("a break for each break") << rows << "\r\n"
                                                << "\r\n\r\n";
        // The bytes of the lines the pieces change, in the page's encoding.
        QByteArray wide;
        // The accented letter takes two bytes in UTF-8 and the emoji four, while in the text they
        // are one and two units, so sizes counted in characters come out wrong. The literal is
        // split before "cat" because c and a are hexadecimal digits and would be read as part of
        // the \x80 escape.
        for (int i = 0; i < 12; ++i)
            wide += "caf\xc3\xa9 cat \xf0\x9f\x98\x80"
                    "cat\xf0\x9f\x98\x80 " +
                    QByteArray::number(i) + "\n";
        QTest::newRow("characters of several bytes")
            << wide << "cat" << QString::fromUtf8("ch\xc3\xa2t \xf0\x9f\x90\x88");
        // U+1F600 is stored as the units D83D and DE00. The term is the second unit, so replacing
        // it by "x" leaves D83D without its partner, and the saved bytes must still be those of
        // the single edits.
        QTest::newRow("a piece that parts a surrogate pair") << wide << QString(QChar(0xDE00)) << "x";
        // Here the second unit becomes DE01, which forms U+1F601 with the D83D that stays. The
        // piece covers half a character, but the whole character has to be encoded anew.
        QTest::newRow("a piece that keeps a surrogate pair")
            << wide << QString(QChar(0xDE00)) << QString(QChar(0xDE01));
        QByteArray western;
        for (int i = 0; i < 12; ++i)
            western += "\xe9t\xe9 cat " + QByteArray::number(i) + "\r\n";
        // The euro sign has a byte of its own in Windows-1252 and the Greek omega has none, so one
        // piece brings both a plain byte and a numeric reference, and the saved length has to
        // count both.
        QTest::newRow("Windows-1252 and its references")
            << western << "cat" << QString::fromUtf8("\xe2\x82\xac \xce\xa9");
        // Starts with the little-endian byte order mark, and the loop then adds the low byte of
        // each unit before the high one. The bytes are added singly because most high bytes here
        // are zero and would end a string literal.
        QByteArray utf16("\xff\xfe");
        for (const QChar c : QStringLiteral("cat \u00e9 cat\r\ncat\r\n")) {
            utf16 += char(c.unicode() & 0xff);
            utf16 += char(c.unicode() >> 8);
        }
        QTest::newRow("UTF-16") << utf16 << "cat" << QString::fromUtf8("\xc3\xa2");
    }
    // Builds the expected page with ordinary selections and setSelText in one box, then puts the
    // same pieces into the other box in one call and compares the two.
    void piecesMakeThePageEachEditMakes()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, term);
        QFETCH(QString, replacement);
        TextBox box;
        TextBox oneByOne;
        box.loadBytes(page);
        oneByOne.loadBytes(page);
        QList<TextBox::Piece> pieces;
        const QString text = box.text();
        // Moves on by the length of the term, so the pieces come out in rising order and do not
        // overlap.
        for (qsizetype at = text.indexOf(term); at >= 0; at = text.indexOf(term, at + term.size()))
            pieces.append({int(at), int(term.size()), replacement});
        // Guards the rows themselves: with too few matches the test would pass without trying many
        // pieces. The UTF-16 row has exactly three.
        QVERIFY(pieces.size() > 2);
        // Goes from the last piece to the first, so an edit does not move the places still to be
        // edited and the original starts stay valid.
        for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
            oneByOne.setSelStart(pieces.at(i).start);
            oneByOne.setSelLength(pieces.at(i).length);
            oneByOne.setSelText(pieces.at(i).text);
        }
        const QByteArray edited = oneByOne.bytesForSave();
        QVERIFY(edited != page);
        // Each piece changes the length by as much.
        const int grown = (oneByOne.length() - box.length()) / int(pieces.size());
        const TextBox::Piece &last = pieces.last();
        const int end = last.start + last.length + int(pieces.size()) * grown;
        box.replacePieces(pieces);
        // Passes 0, 1 and 2 see the edited page, the page after undo and the page after redo.
        // undoOrRedo switches between the two states, so the same call at the end of each pass
        // serves for both directions.
        for (int step = 0; step < 3; ++step) {
            const bool undone = step == 1;
            QCOMPARE(box.text(), undone ? text : oneByOne.text());
            QCOMPARE(box.bytesForSave(), undone ? page : edited);
            // The box reports its saved size separately from the bytes it writes, and the replace
            // limit relies on that number, so it has to stay right after undo and redo as well.
            QCOMPARE(box.savedLength(), box.bytesForSave().size());
            QCOMPARE(box.selStart(), undone ? last.start + last.length : end);
            QCOMPARE(box.selLength(), 0);
            box.undoOrRedo();
        }
    }

    // The places other windows keep in the page (a check's rows, the matched
    // tags) move with the pieces as each edit made on its own moves them:
    // before a piece, at its start, inside it, at its end, between two,
    // across one's edge and after the last, and back again with the undo.
    void piecesMoveThePlacesOthersKeep()
    {
        QByteArray page;
        for (int i = 0; i < 20; ++i)
            page += "<TR><TD>Item " + QByteArray::number(i) + "</TD></TR>\r\n";
        TextBox box;
        TextBox eachOnItsOwn;
        box.loadBytes(page);
        eachOnItsOwn.loadBytes(page);
        // Uses the widget's own text, in which a break is one character, because QTextCursor
        // positions count the same way. Positions from text() would be one too far for each line
        // before them.
        const QString text = box.widgetText();
        QList<TextBox::Piece> pieces;
        for (qsizetype at = text.indexOf(QLatin1String("Item")); at >= 0;
             at = text.indexOf(QLatin1String("Item"), at + 4))
            pieces.append({int(at), 4, QStringLiteral("Thing")});
        const int first = pieces.first().start;
        const int third = pieces.at(2).start;
        // Pairs of anchor and position. The sixth runs from the start of "<TD>" into the third
        // "Item". The seventh is a backward selection from inside that word to the start of its
        // row, so the order of the two ends has to survive too.
        const QList<std::pair<int, int>> places = {{0, 0},
                                                   {first, first},
                                                   {first + 2, first + 2},
                                                   {first + 4, first + 4},
                                                   {first + 9, first + 9},
                                                   {third - 4, third + 2},
                                                   {third + 3, third - 8},
                                                   {int(text.size()), int(text.size())}};
        // Makes the cursors on the given box's document. Qt moves a QTextCursor as its document is
        // edited, which is the behaviour compared here, so both sets have to exist before the
        // first edit.
        const auto placed = [&places](TextBox &in) {
            QList<QTextCursor> cursors;
            for (const auto &[anchor, position] : places) {
                QTextCursor c(in.document());
                c.setPosition(anchor);
                c.setPosition(position, QTextCursor::KeepAnchor);
                cursors.append(c);
            }
            return cursors;
        };
        const QList<QTextCursor> kept = placed(box);
        const QList<QTextCursor> each = placed(eachOnItsOwn);
        // Compares anchors and positions pairwise, and warns about the first pair that differs,
        // because a plain false would not say which place went wrong.
        const auto sameAsEach = [&] {
            for (qsizetype i = 0; i < kept.size(); ++i) {
                if (kept.at(i).anchor() != each.at(i).anchor() || kept.at(i).position() != each.at(i).position()) {
                    qWarning("place %d: %d-%d, each on its own %d-%d", int(i), kept.at(i).anchor(),
                             kept.at(i).position(), each.at(i).anchor(), each.at(i).position());
                    return false;
                }
            }
            return true;
        };
        box.replaceWidgetPieces(box.widgetText(), pieces);
        int moved = 0; // by the pieces before
        // This time the edits go from front to back, so each start is shifted by what the earlier
        // pieces added. "Thing" is one longer than "Item", so the third piece goes in at its start
        // plus 2.
        for (const TextBox::Piece &p : std::as_const(pieces)) {
            QTextCursor c(eachOnItsOwn.document());
            c.setPosition(p.start + moved);
            c.setPosition(p.start + moved + p.length, QTextCursor::KeepAnchor);
            c.insertText(p.text);
            moved += int(p.text.size()) - p.length;
        }
        QCOMPARE(eachOnItsOwn.widgetText(), box.widgetText());
        QVERIFY(sameAsEach());
        box.undoOrRedo();
        // Here each replacement is its own undo step, so it takes one undo per piece to get back.
        // The box that took the pieces together needs a single undoOrRedo.
        for (qsizetype i = 0; i < pieces.size(); ++i)
            eachOnItsOwn.document()->undo();
        QCOMPARE(box.widgetText(), text);
        QCOMPARE(eachOnItsOwn.widgetText(), text);
        QVERIFY(sameAsEach());
    }

    // A box that took the pieces in one by one shows what a box that took
    // the stretch from the first to the end of the last as one replacement
    // shows: the lines in sight, the scroll bars' ranges and places, the
    // caret.
    void piecesLeaveTheScreenAsOneReplacementWould()
    {
        QByteArray page;
        for (int i = 0; i < 300; ++i)
            page += "<TR><TD>Item " + QByteArray::number(i) + "</TD><TD>a wider cell of the row</TD></TR>\r\n";
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        // These widgets are made without a parent. Adding them to the layout makes them children
        // of the window, which deletes them when it goes out of scope.
        auto *pieces = new TextBox;
        auto *whole = new TextBox;
        auto *elsewhere = new QLineEdit; // the focus, so that neither box blinks
        // Equal fixed sizes are needed for the scroll ranges and the pictures of the two boxes to
        // be comparable.
        for (TextBox *box : {pieces, whole}) {
            box->setFixedSize(300, 260);
            layout->addWidget(box);
        }
        layout->addWidget(elsewhere);
        window.resize(900, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        elsewhere->setFocus();
        for (TextBox *box : {pieces, whole}) {
            box->loadBytes(page);
            // Puts the caret in the middle and scrolls to it, so there are changed lines above,
            // within and below the part in sight. A box that lost its scroll place during the edit
            // would show it here.
            box->setSelStart(box->length() / 2);
            box->centerCursor();
        }
        // Lets pending layout and scrolling finish, so both boxes start from a settled state. The
        // same is done again after the edits, before the comparison.
        QCoreApplication::processEvents();
        const QString text = pieces->text();
        QList<TextBox::Piece> list;
        for (qsizetype at = text.indexOf(QLatin1String("Item")); at >= 0; at = text.indexOf(QLatin1String("Item"), at + 4))
            list.append({int(at), 4, QStringLiteral("Thing")});
        pieces->replacePieces(list);
        // Both ends are places in the text before the edit, so the single replacement covers
        // exactly the stretch from the first piece to the last.
        const int from = list.first().start;
        const int to = list.last().start + list.last().length;
        whole->setSelection(from, to - from);
        whole->setSelText(text.mid(from, to - from).replace(QLatin1String("Item"), QLatin1String("Thing")));
        QCoreApplication::processEvents();
        QCOMPARE(pieces->bytesForSave(), whole->bytesForSave());
        QCOMPARE(pieces->selStart(), whole->selStart());
        // Goes through the two scroll bars by pointer to member function, so the same checks run
        // on both boxes and both directions.
        for (const auto bar : {&QAbstractScrollArea::horizontalScrollBar, &QAbstractScrollArea::verticalScrollBar}) {
            QCOMPARE((pieces->*bar)()->maximum(), (whole->*bar)()->maximum());
            QCOMPARE((pieces->*bar)()->value(), (whole->*bar)()->value());
        }
        QCOMPARE(pieces->grab().toImage(), whole->grab().toImage());
    }

    // Replace All in the box's own characters (each line break one
    // separator) makes what it makes in the text with CR LF breaks: the
    // same text and bytes, the same stop at the limit, the caret in the same
    // place, and undo gives the page back.
    void replaceAllInTheBoxMatchesTheText_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("limit");
        // Holds the three kinds of break and an empty line, with words at the start and end of
        // lines, so a break has to count as a word's edge in both forms of the text.
        const QByteArray mixed = "cat\r\ncat cat.\ncat,cat\rcats\r\n\r\ncat";
        QTest::newRow("whole words at the lines' ends") << mixed << "cat"
                                                        << "dog" << true << false << 64000;
        QTest::newRow("every one") << mixed << "cat"
                                   << "a" << false << false << 64000;
        QTest::newRow("case kept") << QByteArray("Cat cat\nCAT\r\ncat") << "cat"
                                   << "dog" << false << true << 64000;
        QTest::newRow("case ignored") << QByteArray("Cat cat\nCAT\r\ncat") << "cat"
                                      << "dog" << true << false << 64000;
        QTest::newRow("after a replaced one") << QByteArray(" a a\n a a") << " a"
                                              << "b " << true << false << 64000;
        QTest::newRow("to nothing") << QByteArray("<b>x</b>\r\n<b>\r\n</b>") << "<b>"
                                    << "" << false << false << 64000;
        // The page is 8 bytes as saved and a replacement adds 2, so two fit exactly (12) and a
        // third would make 14. Counted with CR LF breaks the page would be 12 already and none
        // would fit.
        QTest::newRow("stops at the limit") << QByteArray("a\na\na\na\n") << "a"
                                            << "bbb" << false << false << 12;
        // The file itself contains U+2029, a paragraph separator, between two words, and both ways
        // must still agree on it. The literal is split because the c after it would be read as
        // part of the escape.
        QTest::newRow("a separator of the file") << QByteArray("cat\xe2\x80\xa9" "cat x\ncat") << "cat"
                                                 << "dog" << true << false << 64000;
        QTest::newRow("none") << mixed << "cow"
                              << "dog" << false << false << 64000;
    }
    void replaceAllInTheBoxMatchesTheText()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, term);
        QFETCH(QString, replacement);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(int, limit);
        const SearchOptions o{term, replacement, wholeWord, matchCase};
        // Replacing in the widget's own text is tried for searches that stay within a line. A row
        // with a term or replacement that does not would fail here and not in a later comparison.
        QVERIFY(ReplacesWithinLines(o));
        TextBox text;
        TextBox own;
        text.loadBytes(page);
        own.loadBytes(page);
        // Gives the plan the saved size and the encoding, so the limit is measured in bytes of the
        // file. Both boxes hold the same page, so one value serves both plans.
        const PageSize size{text.savedLength(), text.encoding()};
        const ReplacePlan simple = PlanReplaceAll(text.text(), o, limit, size);
        text.replacePieces(simple.pieces);
        const ReplacePlan inBox = PlanReplaceAll(own.widgetText(), o, limit, size, LineBreaks::Separators);
        own.replaceWidgetPieces(own.widgetText(), inBox.pieces);
        QCOMPARE(inBox.found, simple.found);
        QCOMPARE(inBox.stoppedAtLimit, simple.stoppedAtLimit);
        // The numbers of pieces can be compared, but not their starts: the "cat" on the second
        // line of the mixed page is at 5 in text() and at 4 in the widget's text, where the break
        // is one character.
        QCOMPARE(inBox.pieces.size(), simple.pieces.size());
        QCOMPARE(own.text(), text.text());
        QCOMPARE(own.bytesForSave(), text.bytesForSave());
        QCOMPARE(own.selStart(), text.selStart());
        // With no pieces there is no edit to take back, so the undo is checked just for rows that
        // changed something.
        if (!inBox.pieces.isEmpty()) {
            own.undoOrRedo();
            QCOMPARE(own.bytesForSave(), page);
        }
    }

    // The dialog ------------------------------------------------------------

    void findModeSelectsTheOccurrence()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "<p>Hello World</p>\r\nworld");
        FindForm *form = showDialog(QStringLiteral("Find"));
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Find"));
        // In Find mode the replacement field and the third button are hidden, not absent, which is
        // why control() can still find them.
        QVERIFY(control<QLineEdit>(form, QStringLiteral("Text1(1)"))->isHidden());
        QVERIFY(control<QPushButton>(form, QStringLiteral("Command1(2)"))->isHidden());
        auto *ok = control<QPushButton>(form, QStringLiteral("Command1(0)"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // The OK button waits for a term, and the choice of all documents stays disabled while a
        // single document is open.
        QVERIFY(!ok->isEnabled());
        QVERIFY(!control<QRadioButton>(form, QStringLiteral("Option1(1)"))->isEnabled());
        fill(form, QStringLiteral("world"));
        QVERIFY(ok->isEnabled());
        // The QPointer turns null when the form is deleted. flushEvents has to run before the
        // check so that the deletion can take place, and the form pointer must not be used
        // afterwards.
        QPointer<FindForm> guard(form);
        ok->click();
        flushEvents();
        QVERIFY(guard.isNull());
        // "<p>" takes 0 to 2 and "Hello " 3 to 8, so the word starts at 9. The term was typed in
        // lower case and the selected text keeps the document's capital.
        QCOMPARE(doc->textBox()->selStart(), 9);
        QCOMPARE(doc->textBox()->selText(), QStringLiteral("World"));
        QCOMPARE(DialogScript::shown().last().text, QStringLiteral("Search complete."));
        QCOMPARE(DialogScript::shown().last().title, QStringLiteral("Tagsmith Message"));
    }

    void findNothingCollapsesAndSays()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "some text");
        // Starts with a selection, so the test can tell that a search without a result removes it.
        doc->textBox()->setSelStart(2);
        doc->textBox()->setSelLength(3);
        FindForm *form = showDialog(QStringLiteral("Find"));
        fill(form, QStringLiteral("xyz"));
        form->runOk();
        QCOMPARE(doc->textBox()->selLength(), 0);
        const platform::ShownBox box = DialogScript::shown().last();
        QCOMPARE(box.text, QStringLiteral("Cant find (xyz) please try another search term."));
        QCOMPARE(box.icon, platform::Icon::Exclamation);
    }

    void findInAllDocumentsStopsAtTheFirst()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *a = loadDocument(QStringLiteral("c:\\a.htm"), "nothing here");
        DocumentWindow *b = loadDocument(QStringLiteral("c:\\b.htm"), "the needle");
        DocumentWindow *c = loadDocument(QStringLiteral("c:\\c.htm"), "needle too");
        a->textBox()->setFocus();
        QMdiArea *mdi = a->mdiArea();
        // Makes the first document the active one and checks it, so the search has to begin in a,
        // find nothing there and move on to b.
        mdi->setActiveSubWindow(a);
        QCOMPARE(CurrentDocument(), a);
        FindForm *form = showDialog(QStringLiteral("Find"));
        auto *all = control<QRadioButton>(form, QStringLiteral("Option1(1)"));
        QVERIFY(all->isEnabled());
        all->setChecked(true);
        fill(form, QStringLiteral("needle"));
        form->runOk();
        QCOMPARE(CurrentDocument(), b);
        QCOMPARE(b->textBox()->selStart(), 4);
        // The third document also holds the term, so an empty selection in it shows that the
        // search ended at the first hit.
        QCOMPARE(c->textBox()->selLength(), 0);
        QCOMPARE(DialogScript::lastText(), QStringLiteral("Search complete."));
    }

    void replaceModeTakesTheSelection()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "red green red");
        // The selection has to be made before the dialog opens, since the form takes its term from
        // it. fill() is not used in this test because it would replace that term.
        doc->textBox()->setSelStart(0);
        doc->textBox()->setSelLength(3);
        FindForm *form = showDialog(QStringLiteral("Replace"));
        QVERIFY(form);
        QCOMPARE(control<QLineEdit>(form, QStringLiteral("Text1(0)"))->text(), QStringLiteral("red"));
        QCOMPARE(control<QPushButton>(form, QStringLiteral("Command1(0)"))->text(), QStringLiteral("Replace All"));
        QVERIFY(!control<QPushButton>(form, QStringLiteral("Command1(2)"))->isHidden());
        // The third button, which Find mode hides, is already enabled here because the selection
        // has supplied a term.
        QVERIFY(control<QPushButton>(form, QStringLiteral("Command1(2)"))->isEnabled());
        control<QLineEdit>(form, QStringLiteral("Text1(1)"))->setText(QStringLiteral("blue"));
        form->runOk();
        QCOMPARE(doc->textBox()->text(), QStringLiteral("blue green blue"));
        QVERIFY(doc->isChanged());
        QCOMPARE(DialogScript::lastText(), QStringLiteral("Search and replace complete."));
        // One undo takes the whole Replace All back.
        doc->textBox()->undoOrRedo();
        QCOMPARE(doc->textBox()->text(), QStringLiteral("red green red"));
    }

    void replaceAllKeepsTheFileLineBreaks()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "a x\nb x\r\nc x\n");
        FindForm *form = showDialog(QStringLiteral("Replace"));
        fill(form, QStringLiteral("x"), QStringLiteral("yy"));
        form->runOk();
        QCOMPARE(doc->textBox()->bytesForSave(), QByteArray("a yy\nb yy\r\nc yy\n"));
    }

    void replaceAllInEveryDocument()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *a = loadDocument(QStringLiteral("c:\\a.htm"), "one cat");
        // This document has no occurrence and must stay unchanged in both text and changed mark,
        // so a replace through all documents may not mark the ones it merely looked at.
        DocumentWindow *b = loadDocument(QStringLiteral("c:\\b.htm"), "no dogs");
        DocumentWindow *c = loadDocument(QStringLiteral("c:\\c.htm"), "cat cat");
        FindForm *form = showDialog(QStringLiteral("Replace"));
        control<QRadioButton>(form, QStringLiteral("Option1(1)"))->setChecked(true);
        fill(form, QStringLiteral("cat"), QStringLiteral("dog"));
        form->runOk();
        QCOMPARE(a->textBox()->text(), QStringLiteral("one dog"));
        QCOMPARE(b->textBox()->text(), QStringLiteral("no dogs"));
        QCOMPARE(c->textBox()->text(), QStringLiteral("dog dog"));
        QVERIFY(a->isChanged());
        QVERIFY(!b->isChanged());
        QCOMPARE(CurrentDocument(), c);
    }

    void verifyAsksForEachOccurrence()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "a1 a2\r\na3");
        FindForm *form = showDialog(QStringLiteral("Replace"));
        fill(form, QStringLiteral("a"), QStringLiteral("bb"));
        // The answers are queued before runVerify, because the questions come up while it runs.
        // They are used in order, one for each occurrence.
        DialogScript::answer(Answer::Yes);
        DialogScript::answer(Answer::No);
        DialogScript::answer(Answer::Yes);
        form->runVerify();
        QCOMPARE(doc->textBox()->text(), QStringLiteral("bb1 a2\r\nbb3"));
        const QList<platform::ShownBox> shown = DialogScript::shown();
        // Three questions and the closing message. The second question shows "bb1 (a)2", so it is
        // built from the text with the first replacement already made, and the declined one is
        // left behind as the search moves on.
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.at(0).text, QStringLiteral("Do you want to replace.\n\n(a)1 a2\r"));
        QCOMPARE(shown.at(0).buttons, platform::Buttons::YesNoCancel);
        QCOMPARE(shown.at(1).text, QStringLiteral("Do you want to replace.\n\nbb1 (a)2\r"));
        QCOMPARE(shown.at(2).text, QStringLiteral("Do you want to replace.\n\n\n(a)3"));
        QCOMPARE(shown.at(3).text, QStringLiteral("Search and replace complete."));
    }

    void verifyCancelKeepsEarlierReplacements()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "x x x");
        FindForm *form = showDialog(QStringLiteral("Replace"));
        fill(form, QStringLiteral("x"), QStringLiteral("y"));
        // Yes to the first and Cancel to the second: the first replacement stays, the rest of the
        // text is left alone, and the form closes without a closing message.
        DialogScript::answer(Answer::Yes);
        DialogScript::answer(Answer::Cancel);
        QPointer<FindForm> guard(form);
        form->runVerify();
        flushEvents();
        QVERIFY(guard.isNull());
        QCOMPARE(doc->textBox()->text(), QStringLiteral("y x x"));
        QCOMPARE(DialogScript::shown().size(), 2); // no summary
        QCOMPARE(doc->textBox()->selLength(), 0);
    }

    void verifyDeclinedStillCountsAsFound()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "x");
        // Text of one character is not searched, so the document is given a second one before the
        // dialog is opened.
        doc->textBox()->setText(QStringLiteral("ax"));
        FindForm *form = showDialog(QStringLiteral("Replace"));
        fill(form, QStringLiteral("x"), QStringLiteral("y"));
        // Declining the single occurrence leaves the text alone but still ends in the message for
        // a completed replace, because an occurrence was found.
        DialogScript::answer(Answer::No);
        form->runVerify();
        QCOMPARE(doc->textBox()->text(), QStringLiteral("ax"));
        QCOMPARE(DialogScript::lastText(), QStringLiteral("Search and replace complete."));
    }

    void replaceAtTheLimitStopsWhole()
    {
        TestEnvironment env;
        env.startMainWindow();
        // Fills the document to exactly the maximum with a letter that is not the term, leaving
        // the two occurrences in the last four characters. A page of exactly this size still
        // loads.
        QByteArray bytes(TextBox::MaxLength - 4, 'q');
        bytes += "a a ";
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\big.htm"), bytes);
        FindForm *form = showDialog(QStringLiteral("Replace"));
        fill(form, QStringLiteral("a"), QStringLiteral("bbbb"));
        form->runOk();
        const QString text = doc->textBox()->text();
        // Neither replacement fits: 63996 + 4 + 3 > 64000. Nothing half-made.
        QCOMPARE(text.size(), TextBox::MaxLength);
        QVERIFY(text.endsWith(QStringLiteral("a a ")));
        QVERIFY(DialogScript::shown().size() >= 2);
        QCOMPARE(DialogScript::shown().at(0).text, QStringLiteral("The file (c:\\big.htm) is to big for Tagsmith."));
    }

    // The limit counts the page as saved: LF breaks are one byte, and a
    // replacement of other bytes in the page's encoding counts those.
    void replaceCountsThePageAsSaved_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("made");
        // Two bytes a line leave 10 bytes free below 64000, and each replacement adds one, so 10
        // are made and the page ends exactly at the limit. Counted with CR LF breaks it would be
        // over the limit before the start.
        const QByteArray lf = QByteArray("x\n").repeated(31995); // 63990 bytes
        const QByteArray line(63995, 'x');
        QTest::newRow("lf page") << lf << "yy" << false << 10;
        QTest::newRow("lf page, verified") << lf << "yy" << true << 10;
        // The accented letter is one character like the x it replaces, but two bytes in UTF-8.
        // From 63995 bytes, five replacements reach 64000, although the number of characters does
        // not change.
        QTest::newRow("two-byte characters") << line << QStringLiteral("\u00e9") << false << 5;
        // The page starts at 63992 bytes. The omega is saved as a reference of six bytes in place
        // of one, so the first replacement makes 63997 and the second would make 64002.
        QTest::newRow("a reference in the code page")
            << QByteArray(63990, '\xe9') + "xx" << QStringLiteral("\u03a9") << false << 1; // "&#937;"
    }
    void replaceCountsThePageAsSaved()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, replacement);
        QFETCH(bool, verify);
        QFETCH(int, made);
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\big.htm"), page);
        FindForm *form = showDialog(QStringLiteral("Replace"));
        fill(form, QStringLiteral("x"), replacement);
        if (verify) {
            // Queues one answer more than the replacements expected: the occurrence that does not
            // fit is also asked about, and the message about the size comes after the Yes to it.
            for (int i = 0; i <= made; ++i)
                DialogScript::answer(Answer::Yes);
            form->runVerify();
        } else {
            form->runOk();
        }
        const QByteArray saved = doc->textBox()->bytesForSave();
        // Counts in the text, where a replacement is its character even if the saved bytes hold a
        // reference for it.
        QCOMPARE(int(doc->textBox()->text().count(replacement)), made);
        QVERIFY2(saved.size() <= TextBox::MaxLength, qPrintable(QString::number(saved.size())));
        // Makes sure the replacing did not stop too early. The largest growth in the rows is 5
        // bytes, so a page stopped by the limit must end within that distance of it.
        QVERIFY(saved.size() > TextBox::MaxLength - 6);
        QVERIFY(DialogScript::shown().size() >= 2);
        // With Verify, the questions take places 0 to made in the list, so the message is at made
        // + 1. Without it the message is the first box shown.
        QCOMPARE(DialogScript::shown().at(verify ? made + 1 : 0).text,
                 QStringLiteral("The file (c:\\big.htm) is to big for Tagsmith."));
    }

    void cancelClosesAndEnablesTheMainWindow()
    {
        TestEnvironment env;
        env.startMainWindow();
        loadDocument(QStringLiteral("c:\\a.htm"), "x");
        FindForm *form = showDialog(QStringLiteral("Find"));
        QWidget *bar = program().frame.buttonBar;
        // The button bar is disabled while the dialog is open, so it has to be enabled again on
        // the way out through Cancel, or the main window would stay locked.
        QVERIFY(bar && !bar->isEnabled());
        QPointer<FindForm> guard(form);
        control<QPushButton>(form, QStringLiteral("Command1(1)"))->click();
        flushEvents();
        QVERIFY(guard.isNull());
        QVERIFY(bar->isEnabled());
    }
};

// Supplies the main function with an application object, which the widgets need. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestFindReplace)
#include "test_find_replace.moc"
