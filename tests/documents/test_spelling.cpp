#include "core/program.h"
#include "documents/spelling.h"
#include "platform/message_box.h"
#include "platform/spelling_dictionary.h"
#include "tests/support/test_environment.h"

#include <QtTest>

namespace {

const QString kEnglish = QStringLiteral("en_US");

// The misspelt words of the lines, read line by line as a page is.
QStringList misspeltWords(const SpellChecker &checker, const QStringList &lines)
{
    QStringList out;
    html::LineState state = html::TextState;
    for (const QString &line : lines) {
        for (const WordRange &w : checker.misspelt(line, state, &state))
            out << line.mid(w.start, w.length);
    }
    return out;
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void checksOnlyWhatAReaderReads_data();
    void checksOnlyWhatAReaderReads();
    void rangesAreInTheLine();
    void suggestsAtMostEight();
    void addedWordsStayAndIgnoredWordsGo();
    void aMissingDictionaryTurnsSpellingOffOnce();
};

void TestSpelling::initTestCase()
{
    if (!platform::installedDictionaries().contains(kEnglish))
        QSKIP("the American English dictionary (hunspell-en-us) is not installed");
}

void TestSpelling::cleanup()
{
    CloseProgramSpellChecker();
}

void TestSpelling::checksOnlyWhatAReaderReads_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("misspelt");

    const auto row = [](const char *name, const QStringList &lines, const QStringList &misspelt) {
        QTest::newRow(name) << lines << misspelt;
    };
    row("text outside markup", {"<P>The qick brown fox</P>"}, {"qick"});
    row("words of a tag", {"<TABEL BORDRE=1>Hello</TABEL>"}, {});
    row("attribute values", {"<A HREF=\"mispelt.htm\" CLASS=\"wrogn\">link</A>"}, {});
    row("ALT and TITLE values", {"<IMG ALT=\"a smal pictre\" SRC=\"x.gif\" TITLE='bigg'>"}, {"smal", "pictre", "bigg"});
    row("an unquoted ALT value", {"<IMG ALT=pictre SRC=x.gif>"}, {"pictre"});
    row("an ALT value over two lines", {"<IMG SRC=\"x.gif\" ALT=\"one", "twoo\" BORDR=0>thre"}, {"twoo", "thre"});
    row("references and the words they touch", {"caf&eacute; &nbsp;&amp; naive &copy;wrod"}, {});
    row("a comment", {"<!-- teh comment", "stil open --> nott"}, {"nott"});
    row("script and style", {"<SCRIPT>var qwz = 1;</SCRIPT><STYLE>p { colr: red }</STYLE>wrold"}, {"wrold"});
    row("a script over lines", {"<SCRIPT>", "functon f() {}", "</SCRIPT>"}, {});
    row("the title", {"<TITLE>My homepaeg</TITLE>"}, {"homepaeg"});
    row("a declaration", {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Finl//EN\">"}, {});
    row("addresses and file names",
        {"See http://exmaple.com/pagez, www.exmaple.org, mailto:mee@exmaple.net, index.htmm or c:\\webb"}, {});
    row("apostrophes and digits", {"It's don’t 2nd h2o wasn't"}, {});
    row("punctuation around words", {"(\"Helo,\" she said.)"}, {"Helo"});
    row("a lone angle bracket is text", {"a < b and c > zorp"}, {"zorp"});
}

void TestSpelling::checksOnlyWhatAReaderReads()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, misspelt);
    TestEnvironment env;
    const std::unique_ptr<SpellChecker> checker = SpellChecker::open(kEnglish);
    QVERIFY(checker);
    QCOMPARE(misspeltWords(*checker, lines), misspelt);
}

void TestSpelling::rangesAreInTheLine()
{
    TestEnvironment env;
    const std::unique_ptr<SpellChecker> checker = SpellChecker::open(kEnglish);
    const QString line = QStringLiteral("<B>Teh</B> caat");
    QCOMPARE(checker->misspelt(line, html::TextState), (QList<WordRange>{{3, 3}, {11, 4}}));
    // A line that starts inside a comment has no words before its end.
    QList<html::Span> spans;
    const html::LineState inComment = html::scanLine(u"<!-- open", html::TextState, spans);
    QCOMPARE(checker->misspelt(line, inComment), (QList<WordRange>{}));
    QCOMPARE(checker->misspelt(u"gone --> caat", inComment), (QList<WordRange>{{9, 4}}));
}

void TestSpelling::suggestsAtMostEight()
{
    TestEnvironment env;
    const std::unique_ptr<SpellChecker> checker = SpellChecker::open(kEnglish);
    const QStringList world = checker->suggestions(QStringLiteral("wrold"));
    QVERIFY2(world.contains(QStringLiteral("world")), qPrintable(world.join(u',')));
    // A short word has many near words: the list stops at eight.
    QCOMPARE(checker->suggestions(QStringLiteral("ta")).size(), SpellChecker::MostSuggestions);
}

void TestSpelling::addedWordsStayAndIgnoredWordsGo()
{
    TestEnvironment env;
    const QStringList line{QStringLiteral("Tagsmith and Blorp")};
    {
        const std::unique_ptr<SpellChecker> checker = SpellChecker::open(kEnglish);
        QCOMPARE(misspeltWords(*checker, line), (QStringList{"Tagsmith", "Blorp"}));
        const int before = checker->revision();
        checker->addToDictionary(QStringLiteral("Tagsmith"));
        checker->ignore(QStringLiteral("Blorp"));
        QVERIFY(checker->revision() != before);
        QCOMPARE(misspeltWords(*checker, line), QStringList());
        checker->addToDictionary(QStringLiteral("Tagsmith"));
    }
    // The word list lives in the program directory, each word once.
    QCOMPARE(env.readFile(QStringLiteral("d:\\words.fle")), QByteArray("Tagsmith\r\n"));
    const std::unique_ptr<SpellChecker> next = SpellChecker::open(kEnglish);
    QCOMPARE(misspeltWords(*next, line), QStringList{"Blorp"});
}

void TestSpelling::aMissingDictionaryTurnsSpellingOffOnce()
{
    TestEnvironment env;
    QVERIFY(!SpellChecker::open(QStringLiteral("xx_XX")));
    QVERIFY(!SpellChecker::open(QStringLiteral("../hunspell/en_US")));
    program().options.spelling = {true, QStringLiteral("xx_XX")};
    QVERIFY(!ProgramSpellChecker());
    QVERIFY(!SpellingOption().on);
    QVERIFY(env.readFile(QStringLiteral("d:\\tagsm.ini")).contains("Spelling=No"));
    // Off now: no second message.
    QVERIFY(!ProgramSpellChecker());
    const QList<platform::ShownBox> &shown = platform::DialogScript::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text,
             QStringLiteral("The dictionary for xx_XX is not installed.\n\nSpelling has been turned off."));
    QCOMPARE(shown[0].title, QStringLiteral("Tagsmith Message"));

    program().options.spelling = {true, kEnglish};
    QVERIFY(ProgramSpellChecker());
    QCOMPARE(LoadedSpellChecker(), ProgramSpellChecker());
}

QTEST_MAIN(TestSpelling)
#include "test_spelling.moc"
