#include "documents/text_box.h"
#include "tests/support/test_environment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTextCursor>
#include <QtTest>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(TextBox::Piece)

class TestTextBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unchangedTextGivesTheBytesBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("crlf") << QByteArray("<HTML>\r\n<BODY>\r\n</HTML>\r\n");
        QTest::newRow("lf only") << QByteArray("<HTML>\n<BODY>\n\n</HTML>");
        QTest::newRow("cr only") << QByteArray("a\rb\r\rc\r");
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\n\r\ne");
        QTest::newRow("latin-1") << QByteArray("<P>caf\xe9</P>\r\n\xa0nbsp");
        QTest::newRow("1252") << QByteArray("\x93q\x94 \x80\x81\n");
        QTest::newRow("utf-8 with mark") << QByteArray("\xef\xbb\xbf<P>\xe2\x82\xac</P>\n");
        QTest::newRow("nul bytes") << QByteArray("a\0b\r\n\0", 6);
        QTest::newRow("paragraph separator") << QByteArray("a\xe2\x80\xa9" "b\xe2\x80\xa8" "c");
        QTest::newRow("tabs and blanks") << QByteArray("\t<P>  </P>  \r\n  ");
    }
    void unchangedTextGivesTheBytesBack()
    {
        QFETCH(QByteArray, bytes);
        TextBox box;
        box.loadBytes(bytes);
        QCOMPARE(box.bytesForSave(), bytes);
        QCOMPARE(box.savedLength(), int(bytes.size()));
    }

    // The box puts a text into its document line by line itself: what the
    // document then holds (lines, pieces, formats, positions), its history,
    // the caret and what the widget tells about it are what the widget's
    // own setPlainText() gives, over a text already there, edited and with
    // a selection.
    void aTextGoesInAsTheWidgetPutsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one line") << QStringLiteral("<P>caf\u00e9</P>");
        QTest::newRow("every kind of break") << QStringLiteral("a\r\nb\nc\rd\u2029e\uFDD0f\uFDD1g");
        QTest::newRow("breaks only") << QStringLiteral("\r\n\n\r\r\n");
        QTest::newRow("cr before cr lf") << QStringLiteral("x\r\r\ny\r");
        QTest::newRow("line separator, tab, nul") << QStringLiteral("a\u2028b\tc") + QChar(0) + QStringLiteral("\n");
        QTest::newRow("long line") << QString(5000, QLatin1Char('w')) + QStringLiteral("\r\nend");
        // A character of more than one byte anywhere in a run of eight.
        QString wide;
        for (int at = 0; at < 9; ++at)
            wide += QString(at, QLatin1Char('a')) + QStringLiteral("\u00e9") + QString(17 - at, QLatin1Char('b')) +
                    (at % 2 ? QStringLiteral("\U0001F600\r\n") : QStringLiteral("\u20ac\n"));
        QTest::newRow("wide characters") << wide;
    }
    void aTextGoesInAsTheWidgetPutsIt()
    {
        QFETCH(QString, text);
        TextBox box;
        QPlainTextEdit plain;
        const QString before = QStringLiteral("old\r\ntext\r\n");
        box.setText(before);
        plain.setPlainText(before);
        for (QPlainTextEdit *edit : {static_cast<QPlainTextEdit *>(&box), &plain}) {
            edit->moveCursor(QTextCursor::End);
            edit->insertPlainText(QStringLiteral("typed"));
            QTextCursor selection = edit->textCursor();
            selection.setPosition(1);
            selection.setPosition(6, QTextCursor::KeepAnchor);
            edit->setTextCursor(selection);
        }
        const auto spies = [](QPlainTextEdit *edit) {
            std::vector<std::unique_ptr<QSignalSpy>> all;
            all.push_back(std::make_unique<QSignalSpy>(edit, &QPlainTextEdit::textChanged));
            all.push_back(std::make_unique<QSignalSpy>(edit, &QPlainTextEdit::cursorPositionChanged));
            all.push_back(std::make_unique<QSignalSpy>(edit, &QPlainTextEdit::selectionChanged));
            all.push_back(std::make_unique<QSignalSpy>(edit, &QPlainTextEdit::copyAvailable));
            all.push_back(std::make_unique<QSignalSpy>(edit, &QPlainTextEdit::modificationChanged));
            all.push_back(std::make_unique<QSignalSpy>(edit, &QPlainTextEdit::blockCountChanged));
            all.push_back(std::make_unique<QSignalSpy>(edit, &QPlainTextEdit::undoAvailable));
            all.push_back(std::make_unique<QSignalSpy>(edit, &QPlainTextEdit::redoAvailable));
            all.push_back(std::make_unique<QSignalSpy>(edit->document(), &QTextDocument::contentsChange));
            all.push_back(std::make_unique<QSignalSpy>(edit->document(), &QTextDocument::contentsChanged));
            return all;
        };
        const auto boxHeard = spies(&box);
        const auto plainHeard = spies(&plain);
        box.setText(text);
        plain.setPlainText(text);
        for (std::size_t i = 0; i < boxHeard.size(); ++i)
            QCOMPARE(QList<QList<QVariant>>(*boxHeard[i]), QList<QList<QVariant>>(*plainHeard[i]));

        const QTextDocument *mine = box.document();
        const QTextDocument *theirs = plain.document();
        QCOMPARE(mine->toRawText(), theirs->toRawText());
        QCOMPARE(mine->blockCount(), theirs->blockCount());
        for (QTextBlock a = mine->begin(), b = theirs->begin(); a.isValid() || b.isValid();
             a = a.next(), b = b.next()) {
            QVERIFY(a.isValid() && b.isValid());
            QCOMPARE(a.position(), b.position());
            QCOMPARE(a.length(), b.length());
            QCOMPARE(a.blockFormat(), b.blockFormat());
            QCOMPARE(a.charFormat(), b.charFormat());
            QTextBlock::iterator x = a.begin();
            QTextBlock::iterator y = b.begin();
            for (; !x.atEnd() && !y.atEnd(); ++x, ++y) {
                QCOMPARE(x.fragment().position(), y.fragment().position());
                QCOMPARE(x.fragment().length(), y.fragment().length());
                QCOMPARE(x.fragment().charFormat(), y.fragment().charFormat());
            }
            QVERIFY(x.atEnd() && y.atEnd());
        }
        QCOMPARE(mine->isModified(), theirs->isModified());
        QCOMPARE(mine->availableUndoSteps(), theirs->availableUndoSteps());
        QCOMPARE(mine->availableRedoSteps(), theirs->availableRedoSteps());
        QCOMPARE(box.textCursor().position(), plain.textCursor().position());
        QCOMPARE(box.textCursor().anchor(), plain.textCursor().anchor());
        QCOMPARE(box.textCursor().charFormat(), plain.textCursor().charFormat());
        QCOMPARE(box.bytesForSave(), text.toUtf8());
        QCOMPARE(box.savedLength(), int(text.toUtf8().size()));

        // The text then edits and undoes as the widget's own.
        for (QPlainTextEdit *edit : {static_cast<QPlainTextEdit *>(&box), &plain}) {
            edit->moveCursor(QTextCursor::End);
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, QStringLiteral("ab"));
            edit->undo();
        }
        QCOMPARE(mine->toRawText(), theirs->toRawText());
        QCOMPARE(box.textCursor().position(), plain.textCursor().position());
    }

    // Once edited, the box no longer has the original bytes to hand back: an
    // edit taken back again (by the program or by the undo key) must still
    // give every byte of the file.
    void anEditTakenBackGivesTheBytesBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray every;
        for (int i = 0; i < 256; ++i)
            every.append(char(i));
        QTest::newRow("every byte (1252)") << every;
        QTest::newRow("lf and cr breaks") << QByteArray("a\nb\rc\r\nd\n\r\n");
        QTest::newRow("nul bytes") << QByteArray("a\0b\n\0", 5);
        QTest::newRow("utf-8 with mark") << QByteArray("\xef\xbb\xbfx\ny\xc2\xa0z");
        QTest::newRow("line and paragraph separators") << QByteArray("a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\nd");
        QTest::newRow("frame marks") << QByteArray("a\nb\xef\xb7\x90" "c\xef\xb7\x91" "d\ne");
        QTest::newRow("object mark and emoji") << QByteArray("a\xef\xbf\xbc\xf0\x9f\x98\x80\nb");
    }
    void anEditTakenBackGivesTheBytesBack()
    {
        QFETCH(QByteArray, bytes);
        TextBox box;
        box.loadBytes(bytes);
        box.setSelStart(box.length());
        box.setSelText(QStringLiteral("Z"));
        box.setSelStart(box.length() - 1);
        box.setSelLength(1);
        box.setSelText(QString());
        QCOMPARE(box.bytesForSave(), bytes);

        TextBox typed;
        typed.loadBytes(bytes);
        typed.setSelStart(0);
        QTest::keyClick(&typed, Qt::Key_X);
        QCOMPARE(typed.bytesForSave(), "x" + bytes);
        QTest::keyClick(&typed, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(typed.bytesForSave(), bytes);
    }

    // A UTF-16 page, in either byte order, is read in its units and written
    // back in them: typed text, added breaks and the break a save appends
    // too, its room counted in its own bytes, and the mark kept.
    void utf16PagesStayUtf16_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("little-endian") << false;
        QTest::newRow("big-endian") << true;
    }
    void utf16PagesStayUtf16()
    {
        QFETCH(bool, bigEndian);
        const auto utf16 = [bigEndian](const QString &text) {
            QByteArray out;
            for (const QChar c : text) {
                const char hi = char(c.unicode() >> 8);
                const char lo = char(c.unicode() & 0xFF);
                out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
            }
            return out;
        };
        const QString mark(QChar(0xFEFF));
        const QByteArray page = utf16(mark + QStringLiteral("<P>caf\u00e9\r\n</P>\r\n"));
        TextBox box;
        box.loadBytes(page);
        QCOMPARE(box.encoding(), bigEndian ? platform::TextEncoding::Utf16BE : platform::TextEncoding::Utf16LE);
        QCOMPARE(box.text(), QStringLiteral("<P>caf\u00e9\r\n</P>\r\n"));
        QCOMPARE(box.bytesForSave(), page);
        QCOMPARE(box.savedLength(), int(page.size()));
        QCOMPARE(box.finalLineBreak(), QByteArray());
        box.setSelStart(9);
        QTest::keyClick(&box, Qt::Key_Return);
        QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u20ac"));
        QCoreApplication::sendEvent(&box, &euro);
        box.setSelText(QStringLiteral("\U0001F600\r\n"));
        const QByteArray edited = utf16(mark + QStringLiteral("<P>caf\u00e9\r\n\r\n\u20ac\U0001F600\r\n</P>\r\n"));
        QCOMPARE(box.bytesForSave(), edited);
        QCOMPARE(box.savedLength(), int(edited.size()));
        QCOMPARE(box.lineBreakLength(), 4);
        // No edit takes the mark away.
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_X);
        QCOMPARE(box.bytesForSave(), utf16(mark + QStringLiteral("x")));
        QCOMPARE(box.finalLineBreak(), utf16(QStringLiteral("\r\n")));
        QCOMPARE(box.room(), TextBox::MaxLength - 4 - 4);
        // Full at 64000 bytes as saved: the mark, 31997 units and a break.
        box.loadBytes(utf16(mark + QString(31996, QLatin1Char('a')) + QStringLiteral("\r\n")));
        QCOMPARE(box.savedLength(), 63998);
        box.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&box, QStringLiteral("bcd"));
        QCOMPARE(box.savedLength(), TextBox::MaxLength);
        QVERIFY(box.text().startsWith(QStringLiteral("ba")));
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.savedLength(), TextBox::MaxLength);
    }

    // What no UTF-16 text is made of still comes back whole, before and
    // after an edit taken back.
    void oddUtf16PagesGiveTheirBytesBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("the mark only") << QByteArray("\xff\xfe");
        QTest::newRow("the mark only, big-endian") << QByteArray("\xfe\xff");
        QTest::newRow("an odd number of bytes") << QByteArray("\xff\xfe<\0P\0>", 7);
        QTest::newRow("surrogates without partners") << QByteArray("\xff\xfe\x00\xd8\n\0\x00\xdc\x3d\xd8", 10);
        QTest::newRow("nul units and separators") << QByteArray("\xfe\xff\0\0\x20\x29\0\r\xfd\xd0\0\n", 12);
        QTest::newRow("two marks") << QByteArray("\xff\xfe\xff\xfe\n\0", 6);
    }
    void oddUtf16PagesGiveTheirBytesBack()
    {
        QFETCH(QByteArray, bytes);
        TextBox box;
        box.loadBytes(bytes);
        QCOMPARE(box.bytesForSave(), bytes);
        QCOMPARE(box.savedLength(), int(bytes.size()));
        box.moveCursor(QTextCursor::End);
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Z);
        QCOMPARE(box.savedLength(), int(box.bytesForSave().size()));
        while (box.document()->isUndoAvailable())
            box.undo();
        QCOMPARE(box.bytesForSave(), bytes);
    }

    // Copy and paste with the keys inside a document: the pasted text is the
    // copied text, no-break spaces, separators and CR LF breaks included.
    void copyAndPasteKeepTheText()
    {
        const QByteArray bytes("a\xc2\xa0" "b\xe2\x80\xa8" "c\r\nd");
        TextBox box;
        box.loadBytes(bytes);
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\u00a0b\u2028c\r\nd"));
        box.moveCursor(QTextCursor::End);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.bytesForSave(), bytes + bytes);
        box.setSelStart(0);
        box.setSelLength(4);
        QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\u00a0b\u2028"));
    }

    // An edit anywhere leaves every other line break and byte as it was.
    void editsKeepTheOtherLineBreaks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("letter in lf file") << QByteArray("ab\ncd\nef") << 5 << "X" << QByteArray("ab\ncXd\nef");
        QTest::newRow("enter in lf file") << QByteArray("ab\ncd\nef") << 5 << "\r\n" << QByteArray("ab\nc\nd\nef");
        QTest::newRow("enter at end of line") << QByteArray("ab\rcd") << 2 << "\r\n" << QByteArray("ab\r\rcd");
        QTest::newRow("mixed breaks") << QByteArray("a\rb\nc\r\nd") << 0 << "Z" << QByteArray("Za\rb\nc\r\nd");
        QTest::newRow("latin-1 kept") << QByteArray("caf\xe9\n\xe0") << 6 << QString(QChar(0xe8)) << QByteArray("caf\xe9\n\xe8\xe0");
        QTest::newRow("1252 gets references") << QByteArray("caf\xe9") << 4 << "\u2603" << QByteArray("caf\xe9&#9731;");
    }
    void editsKeepTheOtherLineBreaks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, offset);
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        TextBox box;
        box.loadBytes(bytes);
        box.setSelStart(offset);
        box.setSelText(typed);
        QCOMPARE(box.bytesForSave(), expected);
    }

    void deletingALineBreakKeepsTheRest()
    {
        TextBox box;
        box.loadBytes("a\nb\rc\nd");
        // The program sees every break as CR LF: "a\r\nb\r\nc\r\nd".
        box.setSelStart(4);
        box.setSelLength(2); // the break after b
        box.setSelText(QString());
        QCOMPARE(box.bytesForSave(), QByteArray("a\nbc\nd"));
        // The caret stands after b: Backspace takes the b, not a line break.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.bytesForSave(), QByteArray("a\nc\nd"));
    }

    // Keys that take away a break of the file's own kind, undone, give the
    // bytes back.
    void keyEditsUndoneKeepTheFileBreaks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("from"); // widget positions
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("delete at end of lf line") << QByteArray("ab\ncd\nef") << 2 << 2 << int(Qt::Key_Delete) << "";
        QTest::newRow("backspace at start of cr line") << QByteArray("ab\rcd") << 3 << 3 << int(Qt::Key_Backspace) << "";
        QTest::newRow("typing over lf lines") << QByteArray("ab\ncd\nef") << 1 << 7 << int(Qt::Key_X) << "x";
        QTest::newRow("enter over a mixed stretch") << QByteArray("a\rb\nc\r\nd") << 0 << 6 << int(Qt::Key_Return) << "\r";
        QTest::newRow("delete a selection") << QByteArray("a\nb\nc") << 1 << 4 << int(Qt::Key_Delete) << "";
    }
    void keyEditsUndoneKeepTheFileBreaks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, key);
        QFETCH(QString, text);
        TextBox box;
        box.loadBytes(bytes);
        QTextCursor c = box.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        box.setTextCursor(c);
        const QString before = box.text();
        QTest::keyClick(&box, Qt::Key(key), Qt::NoModifier);
        QVERIFY(box.text() != before);
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.text(), before);
        QCOMPARE(box.bytesForSave(), bytes);
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier); // and again
        QVERIFY(box.text() != before);
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.bytesForSave(), bytes);
    }

    void cutWithTheKeyKeepsTheFileBreaksForUndo()
    {
        TextBox box;
        box.loadBytes("a\nb\nc");
        QTextCursor c = box.textCursor();
        c.setPosition(1);
        c.setPosition(3, QTextCursor::KeepAnchor);
        box.setTextCursor(c);
        QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("a\r\nc"));
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.bytesForSave(), QByteArray("a\nb\nc"));
    }

    void programOffsetsCountBothBreakCharacters()
    {
        TextBox box;
        box.setText(QStringLiteral("ab\r\ncd\r\nef"));
        QCOMPARE(box.text(), QStringLiteral("ab\r\ncd\r\nef"));
        QCOMPARE(box.length(), 10);
        box.setSelStart(4);
        box.setSelLength(4);
        QCOMPARE(box.selStart(), 4);
        QCOMPARE(box.selLength(), 4);
        QCOMPARE(box.selText(), QStringLiteral("cd\r\n"));
        // An offset between CR and LF stands at the end of the line.
        box.setSelStart(3);
        QCOMPARE(box.selStart(), 2);
        box.setSelStart(999);
        QCOMPARE(box.selStart(), 10);
    }

    // setSelection is setSelStart then setSelLength in one move.
    void aSelectionMadeAtOnceIsTheSameAsInTwoSteps_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::newRow("within a line") << 0 << 2;
        QTest::newRow("over a line break") << 1 << 4;
        QTest::newRow("from between CR and LF") << 3 << 2;
        QTest::newRow("ending between CR and LF") << 4 << 3;
        QTest::newRow("past the end") << 8 << 50;
        QTest::newRow("start past the end") << 99 << 1;
        QTest::newRow("negative start") << -3 << 2;
        QTest::newRow("negative length") << 4 << -2;
        QTest::newRow("empty") << 5 << 0;
    }
    void aSelectionMadeAtOnceIsTheSameAsInTwoSteps()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        TextBox twoSteps;
        twoSteps.setText(QStringLiteral("ab\r\ncd\r\nef"));
        twoSteps.setSelStart(start);
        twoSteps.setSelLength(length);
        TextBox once;
        once.setText(QStringLiteral("ab\r\ncd\r\nef"));
        once.setSelStart(7);
        once.setSelection(start, length);
        QCOMPARE(once.selStart(), twoSteps.selStart());
        QCOMPARE(once.selLength(), twoSteps.selLength());
        QCOMPARE(once.textCursor().position(), twoSteps.textCursor().position());
        QCOMPARE(once.textCursor().anchor(), twoSteps.textCursor().anchor());
    }

    // The caret put by the program (a find, a macro, Go To) remembers its
    // column for the next move up or down, as one put by a click does, and
    // the edits after it are followed as any.
    void aCaretPutByTheProgramMovesUpAndDownInItsColumn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // Lines "abcdefghij", "ab", "abcdefghij": the caret goes to column 7
        // of the first line, after a caret at column 1 of the last.
        for (const char *how : {"SelStart", "SelLength", "Selection"}) {
            QTest::addRow("%s, down", how) << QString::fromLatin1(how) << int(Qt::Key_Down) << 14;
            QTest::addRow("%s, down twice", how) << QString::fromLatin1(how) << -int(Qt::Key_Down) << 23;
        }
    }
    void aCaretPutByTheProgramMovesUpAndDownInItsColumn()
    {
        QFETCH(QString, how);
        QFETCH(int, key);
        QFETCH(int, expected);
        TextBox box;
        box.setText(QStringLiteral("abcdefghij\r\nab\r\nabcdefghij"));
        box.setSelStart(17);
        if (how == QLatin1String("SelStart")) {
            box.setSelStart(7);
        } else if (how == QLatin1String("SelLength")) {
            box.setSelStart(7);
            box.setSelLength(0);
        } else {
            box.setSelection(7, 0);
        }
        QTest::keyClick(&box, Qt::Key(std::abs(key)));
        if (key < 0)
            QTest::keyClick(&box, Qt::Key(-key));
        QCOMPARE(box.selStart(), expected);
        QSignalSpy spy(&box, &TextBox::change);
        box.setSelText(QStringLiteral("x"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(box.text().mid(expected, 1), QStringLiteral("x"));
    }

    void theProgramSeesEveryCharacterAsItIs()
    {
        TextBox box;
        const QString text = QStringLiteral("a\u00a0b\r\n\u2028c") + QChar(0) + QStringLiteral("d\t");
        box.setText(text);
        QCOMPARE(box.text(), text);
        box.setSelStart(0);
        box.setSelLength(box.length());
        QCOMPARE(box.selText(), text);
    }

    // Every line break the editor adds takes the page's kind: that of its
    // first line break, CR LF when it has none. The breaks it had stay.
    void addedLineBreaksTakeThePagesKind_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("brk"); // the page's kind
        QTest::newRow("no line break yet") << QByteArray("xy") << QByteArray("\r\n");
        QTest::newRow("cr lf") << QByteArray("xy\r\nz\r\n") << QByteArray("\r\n");
        QTest::newRow("lf") << QByteArray("xy\nz\n") << QByteArray("\n");
        QTest::newRow("cr") << QByteArray("xy\rz\r") << QByteArray("\r");
        QTest::newRow("mixed, lf first") << QByteArray("xy\nz\r\nw\r") << QByteArray("\n");
        QTest::newRow("mixed, cr lf first") << QByteArray("xy\r\nz\nw\r") << QByteArray("\r\n");
        QTest::newRow("a separator before the first line break")
            << QByteArray("x\xe2\x80\xa9y\rz") << QByteArray("\r");
    }
    void addedLineBreaksTakeThePagesKind()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, brk);
        // The program's CR LF, a pasted LF and a lone CR: each one break.
        const QString inserted = QStringLiteral("1\r\n2\n3\r4");
        const QByteArray expected = "x1" + brk + "2" + brk + "3" + brk + "4" + page.mid(1);
        for (const char *how : {"inserted", "pasted", "replaced", "typed"}) {
            TextBox box;
            box.loadBytes(page);
            box.setSelStart(1);
            const QByteArray step(how);
            if (step == "inserted") {
                QCOMPARE(box.setSelText(inserted), inserted.size());
            } else if (step == "pasted") {
                QGuiApplication::clipboard()->setText(inserted);
                QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            } else if (step == "replaced") {
                box.replacePieces({{1, 0, inserted}});
            } else {
                for (const QChar c : QStringLiteral("1\r2\r3\r4")) {
                    if (c == QLatin1Char('\r'))
                        QTest::keyClick(&box, Qt::Key_Return);
                    else
                        QTest::keyClick(&box, c.toLatin1());
                }
            }
            QVERIFY2(box.bytesForSave() == expected, how);
            QCOMPARE(box.savedLength(), int(expected.size()));
            QCOMPARE(box.lineBreakLength(), int(brk.size()));
            // The program still sees CR LF, counted as two characters.
            QCOMPARE(box.text().mid(1, 9), QStringLiteral("1\r\n2\r\n3\r\n"));
            while (box.document()->isUndoAvailable())
                box.undo();
            QVERIFY2(box.bytesForSave() == page, how);
        }
        // A save adds a break of the same kind to a page that ends without one.
        TextBox box;
        box.loadBytes(page + "end");
        QCOMPARE(box.finalLineBreak(), brk);
        box.loadBytes(page + "end" + brk);
        QCOMPARE(box.finalLineBreak(), QByteArray());
    }

    // A page emptied and written again keeps its kind.
    void aPageEmptiedKeepsItsKind()
    {
        TextBox box;
        box.loadBytes("a\nb\n");
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClick(&box, Qt::Key_C);
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.bytesForSave(), QByteArray("c\n"));
    }

    void theLimitStopsInsertionWithoutDamage()
    {
        TextBox box;
        // Ending with a line break, the page needs none from the save.
        box.setText(QString(TextBox::MaxLength - 5, QLatin1Char('a')) + QStringLiteral("\r\n"));
        box.setSelStart(0);
        QCOMPARE(box.setSelText(QStringLiteral("12\r\n45")), 2);
        QCOMPARE(box.length(), TextBox::MaxLength - 1);
        QVERIFY(box.text().startsWith(QStringLiteral("12a")));
        // Never half a line break.
        QCOMPARE(box.setSelText(QStringLiteral("\r\n")), 0);
        QCOMPARE(box.setSelText(QStringLiteral("z")), 1);
        QCOMPARE(box.length(), TextBox::MaxLength);
        QCOMPARE(box.room(), 0);
        // Replacing a selection frees its room.
        box.setSelStart(0);
        box.setSelLength(2);
        QCOMPARE(box.setSelText(QStringLiteral("QRS")), 2);
    }

    void typingStopsAtTheLimit()
    {
        TextBox box;
        box.setText(QString(TextBox::MaxLength - 3, QLatin1Char('a')) + QStringLiteral("\r\n"));
        box.setSelStart(TextBox::MaxLength - 3); // before the last line break
        QTest::keyClicks(&box, QStringLiteral("bc"));
        QCOMPARE(box.length(), TextBox::MaxLength);
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.length(), TextBox::MaxLength);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Return); // two characters do not fit in one
        QCOMPARE(box.length(), TextBox::MaxLength - 1);
    }

    // The limit counts the page as it will be saved: a break by the bytes of
    // its own kind, a character by its bytes in the page's encoding. Every
    // page that opens can be typed into up to the limit, and no typing takes
    // it past what opens again.
    void typingStopsAtTheSavedLimit_data()
    {
        // 1011 lines of 63 bytes with their break and 7 bytes more: 63700
        // bytes, which the program's offsets count as 64711 with LF breaks.
        const auto lines = [](const QByteArray &brk) {
            return (QByteArray(63 - brk.size(), 'a') + brk).repeated(1011) + QByteArray(7, 'a');
        };
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("keys"); // typed at the start of the page
        QTest::addColumn<int>("saved");
        const QString x400(400, QLatin1Char('x'));
        QTest::newRow("lf breaks") << lines("\n") + '\n' << x400 << TextBox::MaxLength;
        QTest::newRow("cr breaks") << lines("\r") + '\r' << x400 << TextBox::MaxLength;
        QTest::newRow("cr lf breaks") << lines("\r\n") + "\r\n" << x400 << TextBox::MaxLength;
        // A save adds CR LF to a page without a line break at its end.
        QTest::newRow("no line break at the end") << lines("\n") << x400 << TextBox::MaxLength - 1;
        QTest::newRow("no cr lf at the end") << lines("\r\n") << x400 << TextBox::MaxLength - 2;
        QTest::newRow("enter takes one byte of an lf page")
            << QByteArray(TextBox::MaxLength - 2, 'a') + '\n' << QStringLiteral("\r\r") << TextBox::MaxLength;
        QTest::newRow("enter takes two bytes of a cr lf page")
            << QByteArray(TextBox::MaxLength - 3, 'a') + "\r\n" << QStringLiteral("\r") << TextBox::MaxLength - 1;
        QTest::newRow("utf-8 characters of two bytes")
            << QByteArray("\xc3\xa9").repeated(31990) + '\n' << QString(12, QChar(0xe9)) << TextBox::MaxLength - 1;
        QTest::newRow("a character the code page writes as a reference")
            << QByteArray(63990, '\xe9') + '\n' << QStringLiteral("\u03a9\u03a9a") << 63998; // "&#937;" is six bytes
    }
    void typingStopsAtTheSavedLimit()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, keys);
        QFETCH(int, saved);
        TextBox box;
        box.loadBytes(page);
        QCOMPARE(box.savedLength(), int(page.size()));
        box.moveCursor(QTextCursor::Start);
        for (const QChar c : keys) {
            if (c == QLatin1Char('\r')) {
                QTest::keyClick(&box, Qt::Key_Return);
            } else {
                // QTest types ASCII only.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(&box, &press);
            }
        }
        const QByteArray bytes = box.bytesForSave();
        QCOMPARE(int(bytes.size()), saved);
        QCOMPARE(box.savedLength(), saved);
        QVERIFY(bytes.endsWith(page));
        QCOMPARE(box.room(), TextBox::MaxLength - saved - (box.endsWithLineBreak() ? 0 : box.lineBreakLength()));
    }

    void insertionsStopAtTheSavedLimit()
    {
        TextBox box;
        QByteArray page = QByteArray("line\n").repeated(12798); // 63990 bytes
        box.loadBytes(page);
        QVERIFY(box.length() > TextBox::MaxLength); // offsets still count CR LF
        box.moveCursor(QTextCursor::End);
        // Ten bytes: the text may end the page with its line break, or stop
        // one byte short for the LF a save adds; its CR LF is one LF byte,
        // never half of one.
        QCOMPARE(box.setSelText(QStringLiteral("12345\r\n7890\r\n")), 10);
        QVERIFY(box.bytesForSave().endsWith("line\n12345\n789"));
        QCOMPARE(box.savedLength(), TextBox::MaxLength - 1);
        QVERIFY(!box.fits(QStringLiteral("a")));
        QVERIFY(!box.fits(QStringLiteral("a\r\n")));
        QVERIFY(box.fits(QStringLiteral("\r\n")));
        // A selected LF break makes room for one byte, not two.
        box.setSelStart(4);
        box.setSelLength(2);
        QCOMPARE(box.selectionSavedLength(), 1);
        QVERIFY(box.fits(QStringLiteral("a")));
        QVERIFY(!box.fits(QStringLiteral("ab")));
        QCOMPARE(box.setSelText(QStringLiteral("ab")), 1);
        QCOMPARE(box.bytesForSave(), "linealine\n" + page.mid(10) + "12345\n789");
    }

    // Enter at the start of a line makes the widget report the break before
    // it as removed and put back (a change of format only): that break keeps
    // its kind, and undo gives the page back.
    void enterNextToALineBreakKeepsItsKind_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QByteArray>("typed");
        QTest::newRow("after an empty first line") << QByteArray("\r\n>x\n") << 2 << QByteArray("\r\n\r\n>x\n");
        QTest::newRow("at the start of a line") << QByteArray("a\nb\rc") << 3 << QByteArray("a\n\nb\rc");
        QTest::newRow("at the end of a line") << QByteArray("a\rb\nc") << 1 << QByteArray("a\r\rb\nc");
        QTest::newRow("at the start of an empty first line") << QByteArray("\n>x\r\n") << 0 << QByteArray("\n\n>x\r\n");
        QTest::newRow("at the start of an empty line") << QByteArray("a\r\r\nb") << 3 << QByteArray("a\r\r\r\nb");
    }
    void enterNextToALineBreakKeepsItsKind()
    {
        QFETCH(QByteArray, page);
        QFETCH(int, caret);
        QFETCH(QByteArray, typed);
        TextBox box;
        box.loadBytes(page);
        box.setSelStart(caret);
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.bytesForSave(), typed);
        box.undo();
        QCOMPARE(box.bytesForSave(), page);
    }

    // The saved size is kept up to date edit by edit; it must never drift
    // from the bytes a save writes.
    void theSavedLengthFollowsEveryEdit()
    {
        TextBox box;
        box.loadBytes("\xef\xbb\xbf" "caf\xc3\xa9\nb\xe2\x80\xa9" "c\rd\r\n\xf0\x9f\x98\x80\ne");
        const auto check = [&box](const char *step) {
            QVERIFY2(box.savedLength() == box.bytesForSave().size(), step);
        };
        check("loaded");
        box.setSelStart(3);
        box.setSelLength(9);
        box.setSelText(QStringLiteral("\u00e9\n\r\nZ\u20ac"));
        check("replaced over lines");
        box.undo();
        check("undone");
        box.redo();
        check("redone");
        box.replacePieces({{0, 2, QStringLiteral("\u2029x")}, {6, 3, QString()}});
        check("pieces");
        box.moveCursor(QTextCursor::End);
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Home);
        QTest::keyClick(&box, Qt::Key_Backspace);
        check("typed");
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        check("emptied");
        QCOMPARE(box.savedLength(), 0);
        box.setText(QStringLiteral("a\rb\nc"));
        check("set");
        QCOMPARE(box.savedLength(), 5);
    }

    void undoAndRedoToggle()
    {
        TextBox box;
        box.setText(QStringLiteral("ab"));
        box.moveCursor(QTextCursor::End);
        QTest::keyClicks(&box, QStringLiteral("cd"));
        QCOMPARE(box.text(), QStringLiteral("abcd"));
        box.undoOrRedo();
        QCOMPARE(box.text(), QStringLiteral("ab"));
        box.undoOrRedo();
        QCOMPARE(box.text(), QStringLiteral("abcd"));
        box.undoOrRedo();
        QCOMPARE(box.text(), QStringLiteral("ab"));
        // The key does the same.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("abcd"));
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("ab"));
    }

    // Undo and redo of an edit that takes line breaks away or brings new ones
    // give every break its own kind back, not the widget's CR LF.
    void undoAndRedoKeepTheLineBreakKinds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<TextBox::Piece>>("pieces");
        QTest::addColumn<QByteArray>("edited");
        QTest::newRow("pieces in an lf file")
            << QByteArray("a x\nb x\nc x\n") << QList<TextBox::Piece>{{2, 1, "yy"}, {7, 1, "yy"}, {12, 1, "yy"}}
            << QByteArray("a yy\nb yy\nc yy\n");
        QTest::newRow("pieces in a cr file")
            << QByteArray("a x\rb x\rc x\r") << QList<TextBox::Piece>{{2, 1, ""}, {12, 1, ""}}
            << QByteArray("a \rb x\rc \r");
        QTest::newRow("a piece over breaks of each kind")
            << QByteArray("a<b\nc\rd>e\r\nf\n") << QList<TextBox::Piece>{{1, 9, " "}} << QByteArray("a e\r\nf\n");
        QTest::newRow("a piece bringing lf breaks to a cr file")
            << QByteArray("a\rb\rc") << QList<TextBox::Piece>{{3, 1, "1\n2\n3"}} << QByteArray("a\r1\r2\r3\rc");
        QTest::newRow("a piece over cr lf breaks of an lf file")
            << QByteArray("a\nb\r\nc\r\nd") << QList<TextBox::Piece>{{4, 5, "-\r\n-"}} << QByteArray("a\nb-\n-d");
        QTest::newRow("one selection over lf breaks")
            << QByteArray("a\nb\nc\nd") << QList<TextBox::Piece>{{1, 6, "-"}} << QByteArray("a-\nd");
    }
    void undoAndRedoKeepTheLineBreakKinds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<TextBox::Piece>, pieces);
        QFETCH(QByteArray, edited);
        for (const bool asSelection : {false, true}) {
            if (asSelection && pieces.size() != 1)
                continue;
            TextBox box;
            box.loadBytes(bytes);
            if (asSelection) {
                box.setSelStart(pieces.first().start);
                box.setSelLength(pieces.first().length);
                box.setSelText(pieces.first().text);
            } else {
                box.replacePieces(pieces);
            }
            QCOMPARE(box.bytesForSave(), edited);
            box.undoOrRedo();
            QCOMPARE(box.bytesForSave(), bytes);
            box.undoOrRedo();
            QCOMPARE(box.bytesForSave(), edited);
            // The widget's own undo, as its context menu gives it, too.
            box.undo();
            QCOMPARE(box.bytesForSave(), bytes);
            box.redo();
            QCOMPARE(box.bytesForSave(), edited);
        }
    }

    // Find answers as a plain search of the text (CR LF breaks, case
    // ignored) does, from every start, on a page as loaded and on one whose
    // lines edits have left in pieces.
    void findTextAnswersAsAPlainSearch_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("term");
        const QByteArray page =
            "<HTML>\r\n<BODY>\r\n\r\n<P>Needle in the first</P>\r\n\r\n<P>needle</P>\r\nlast NEEDLE";
        QTest::newRow("in every line") << page << QStringLiteral("needle");
        QTest::newRow("at the page's start") << page << QStringLiteral("<html>");
        QTest::newRow("at the page's end") << page << QStringLiteral("le");
        QTest::newRow("not across a line end") << page << QStringLiteral(">\r");
        QTest::newRow("none") << page << QStringLiteral("haystack");
        QTest::newRow("longer than a line") << page << QStringLiteral("<BODY><P>");
        QTest::newRow("one character") << page << QStringLiteral("p");
        QTest::newRow("with a line break") << page << QStringLiteral("</P>\r\n\r\n<P>");
        QTest::newRow("lf breaks, empty lines") << QByteArray("a\n\n\nab\n\nb a\n") << QStringLiteral("a");
        QTest::newRow("case folding") << QByteArray("\xef\xbb\xbfx\nKEY\n\xe2\x84\xaa"
                                                    "ey")
                                      << QStringLiteral("key");
        QTest::newRow("one line") << QByteArray("abcabc") << QStringLiteral("CA");
        QTest::newRow("empty page") << QByteArray() << QStringLiteral("a");
    }
    void findTextAnswersAsAPlainSearch()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, term);
        TextBox box;
        box.loadBytes(bytes);
        const auto compare = [&](const char *page) {
            const QString text = box.text();
            for (int from = -1; from <= box.length() + 1; ++from) {
                const int expected = int(text.indexOf(term, std::max(0, from), Qt::CaseInsensitive));
                if (box.findText(term, from) != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 page, from %2: %3, not %4")
                                         .arg(QLatin1String(page))
                                         .arg(from)
                                         .arg(box.findText(term, from))
                                         .arg(expected)));
            }
        };
        compare("loaded");
        // A character of each line put in again: the line's text now lies
        // in three pieces of the document's storage, the text as it was.
        const QString loaded = box.text();
        for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
            if (b.length() < 3)
                continue;
            QTextCursor c(b);
            c.setPosition(b.position() + 1);
            c.setPosition(b.position() + 2, QTextCursor::KeepAnchor);
            c.insertText(c.selectedText());
        }
        QCOMPARE(box.text(), loaded);
        compare("edited");
    }

    void changeIsSignalledForEveryEdit()
    {
        TextBox box;
        QSignalSpy spy(&box, &TextBox::change);
        box.loadBytes("x");
        QCOMPARE(spy.count(), 1);
        QTest::keyClicks(&box, QStringLiteral("y"));
        QCOMPARE(spy.count(), 2);
        box.setSelText(QStringLiteral("z"));
        QCOMPARE(spy.count(), 3);
    }

    // A key that widens the widest line changes the horizontal bar's range:
    // the bars stay where they are, and the vertical one, unchanged, is not
    // painted again. Where the style shows a bar only while there is
    // something to scroll, it comes as soon as there is.
    void theScrollBarsFollowTheirRanges_data()
    {
        QTest::addColumn<bool>("transient");
        QTest::newRow("always shown") << false;
        QTest::newRow("shown while there is something to scroll") << true;
    }
    void theScrollBarsFollowTheirRanges()
    {
        QFETCH(bool, transient);
        class Bars : public QProxyStyle {
        public:
            explicit Bars(bool transient) : m_transient(transient) {}
            int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returned) const override
            {
                if (hint == SH_ScrollBar_Transient)
                    return m_transient;
                return QProxyStyle::styleHint(hint, option, widget, returned);
            }

        private:
            bool m_transient;
        };
        Bars style(transient);
        TextBox box;
        QScrollBar *across = box.horizontalScrollBar();
        QScrollBar *down = box.verticalScrollBar();
        across->setStyle(&style);
        down->setStyle(&style);
        QString page = QStringLiteral("<P>a short line</P>");
        for (int i = 0; i < 60; ++i)
            page += QStringLiteral("\r\n<P>line</P>");
        box.setText(page);
        box.resize(300, 200);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCoreApplication::processEvents();
        QCOMPARE(across->isVisible(), !transient);
        QVERIFY(down->isVisible());
        const QRect acrossAt = across->parentWidget()->geometry();
        const QRect downAt = down->parentWidget()->geometry();
        box.setSelStart(0);
        Paints downPaints;
        down->installEventFilter(&downPaints);
        for (int i = 0; i < 40; ++i) {
            QTest::keyClicks(&box, QStringLiteral("w"));
            QCoreApplication::processEvents();
        }
        down->removeEventFilter(&downPaints);
        QVERIFY(across->maximum() > 0);
        QVERIFY(across->isVisible());
        if (!transient) {
            QCOMPARE(downPaints.count, 0);
            QCOMPARE(across->parentWidget()->geometry(), acrossAt);
            QCOMPARE(down->parentWidget()->geometry(), downAt);
        }
    }
};

QTEST_MAIN(TestTextBox)
#include "test_text_box.moc"
