#include "app/printing.h"
#include "app/tag_stripper.h"
#include "core/commands.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QtTest>

using platform::Answer;
using platform::DialogScript;
namespace printer = platform::printer;

namespace {

QString stripped(const QString &text, int start, int length)
{
    const tags::Strip s = tags::FindTags(text, start, start + length);
    QString out = text;
    for (qsizetype i = s.pieces.size() - 1; i >= 0; --i)
        out.replace(s.pieces.at(i).start, s.pieces.at(i).length, s.pieces.at(i).text);
    return out;
}

QStringList texts(const printer::Page &page)
{
    QStringList out;
    for (const printer::Line &l : page.lines)
        out.append(l.text);
    return out;
}

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    return lines;
}

// A project as the project bar shows it.
void openProject(const QString &name, const QString &directory, const QStringList &entries)
{
    MainFrame &f = program().frame;
    ShowProject({true, name, directory});
    f.projectMembers->clear();
    f.projectMembers->addItems(entries);
}

} // namespace

class TestStripPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("result");
        QTest::newRow("each tag one blank") << "<b>word</b> two" << 0 << 15 << " word  two";
        QTest::newRow("spans line breaks") << "a<p\r\nclass=x>b" << 0 << 14 << "a b";
        QTest::newRow("runs past the selection") << "ab<font size=2>cd" << 0 << 5 << "ab cd";
        QTest::newRow("only inside the selection") << "<i>x<b>y" << 3 << 5 << "<i>x y";
        QTest::newRow("< closed by a later tag's >") << "a < b <i>c" << 0 << 10 << "a  c";
        QTest::newRow("< with no > after") << "<b>x<y" << 0 << 6 << " x<y";
        QTest::newRow("> outside a tag") << "a > b" << 0 << 5 << "a > b";
        QTest::newRow("adjacent tags") << "<a><b>" << 0 << 6 << "  ";
    }
    void findTags()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, result);
        QCOMPARE(stripped(text, start, length), result);
    }

    void stripSelection()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "keep <b>word</b> two<i>x");
        doc->textBox()->setSelStart(5);
        doc->textBox()->setSelLength(15);
        DialogScript::answer(Answer::Yes);
        StripTags();
        QCOMPARE(doc->textBox()->text(), QStringLiteral("keep  word  two<i>x"));
        QCOMPARE(DialogScript::shown().first().text,
                 QStringLiteral("Do you want to strip tags from the selected text."));
        QCOMPARE(DialogScript::shown().first().buttons, platform::Buttons::YesNoCancel);
        QCOMPARE(doc->textBox()->selLength(), 0);
        QCOMPARE(doc->textBox()->selStart(), 15);
        QVERIFY(doc->isChanged());
    }

    void noOffersTheWholeFileAndCancelStops()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "<p>a\nb</p>\n");
        doc->textBox()->setSelStart(0);
        doc->textBox()->setSelLength(3);
        DialogScript::answer(Answer::Cancel);
        StripTags();
        QCOMPARE(DialogScript::shown().size(), 1);
        QCOMPARE(doc->textBox()->text(), QStringLiteral("<p>a\r\nb</p>\r\n"));

        DialogScript::clear();
        DialogScript::answer(Answer::No);
        DialogScript::answer(Answer::Yes);
        StripTags();
        QCOMPARE(DialogScript::shown().at(1).text,
                 QStringLiteral("Do you want to strip tags from the file:\n\nc:\\a.htm"));
        QCOMPARE(doc->textBox()->text(), QStringLiteral(" a\r\nb \r\n"));
        // The file's own line breaks stay, and one undo restores the text.
        QCOMPARE(doc->textBox()->bytesForSave(), QByteArray(" a\nb \n"));
        doc->textBox()->undoOrRedo();
        QCOMPARE(doc->textBox()->text(), QStringLiteral("<p>a\r\nb</p>\r\n"));
    }

    void noTagsMessages()
    {
        TestEnvironment env;
        env.startMainWindow();
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\a.htm"), "x > y < z");
        StripTags(); // empty selection: straight to the file question, default No
        QCOMPARE(DialogScript::shown().size(), 1);
        DialogScript::clear();
        DialogScript::answer(Answer::Yes);
        StripTags();
        QCOMPARE(DialogScript::lastText(), QStringLiteral("The file c:\\a.htm text does not contain any tags."));
        QCOMPARE(DialogScript::shown().last().icon, platform::Icon::Stop);

        doc->textBox()->setSelStart(0);
        doc->textBox()->setSelLength(3);
        DialogScript::clear();
        DialogScript::answer(Answer::Yes);
        StripTags();
        QCOMPARE(DialogScript::lastText(), QStringLiteral("The selected text does not contain any tags."));
        QCOMPARE(doc->textBox()->text(), QStringLiteral("x > y < z"));
        QVERIFY(!doc->isChanged());
    }

    // Printing -------------------------------------------------------------

    void breakLine_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("pieces");
        QTest::newRow("84") << 84 << QList<int>{84};
        QTest::newRow("85") << 85 << QList<int>{84, 1};
        QTest::newRow("168") << 168 << QList<int>{84, 84};
        QTest::newRow("300") << 300 << QList<int>{84, 84, 132};
        QTest::newRow("empty") << 0 << QList<int>{0};
    }
    void breakLine()
    {
        QFETCH(int, length);
        QFETCH(QList<int>, pieces);
        const QStringList printed = printing::BreakLine(QString(length, QLatin1Char('x')));
        QCOMPARE(printed.size(), pieces.size());
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            QVERIFY(printed.at(i).startsWith(QStringLiteral("  ")));
            QCOMPARE(printed.at(i).size(), pieces.at(i) + 2);
        }
    }

    void pageBreaks_data()
    {
        QTest::addColumn<int>("headerLines");
        QTest::addColumn<int>("firstPage");
        QTest::newRow("print file") << 8 << 57;
        QTest::newRow("project file") << 9 << 56;
    }
    void pageBreaks()
    {
        QFETCH(int, headerLines);
        QFETCH(int, firstPage);
        const QStringList header(headerLines, QStringLiteral("h"));
        const QList<printer::Page> pages = printing::LayOutJob(header, numberedLines(firstPage + 64 + 1));
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.at(0).lines.size(), headerLines + firstPage);
        QCOMPARE(pages.at(0).lines.first().points, 12);
        QCOMPARE(pages.at(0).lines.last().points, 10);
        QCOMPARE(pages.at(0).lines.last().text, QStringLiteral("  line %1").arg(firstPage));
        QCOMPARE(texts(pages.at(1)).mid(0, 3), (QStringList{QString(), QString(36, ' ') + "Page 2", QString()}));
        QCOMPARE(pages.at(1).lines.size(), 3 + 64);
        QCOMPARE(pages.at(2).lines.size(), 3 + 1);
        QCOMPARE(pages.at(2).lines.at(1).text, QString(36, ' ') + "Page 3");
    }

    void printCurrentFile()
    {
        TestEnvironment env;
        env.startMainWindow();
        platform::clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        DocumentWindow *doc = loadDocument(QStringLiteral("c:\\web\\a.htm"), "<p>\r\nsaved");
        doc->textBox()->setSelStart(doc->textBox()->length());
        doc->textBox()->setSelText(QStringLiteral(" edit"));
        PrintCurrentFile();
        QCOMPARE(printer::Recorder::jobs().size(), 1);
        const printer::Job job = printer::Recorder::jobs().first();
        QVERIFY(job.ended);
        QVERIFY(job.pdfFile.isEmpty());
        QCOMPARE(job.pages.size(), 1);
        const QDateTime when = platform::clock::now();
        QCOMPARE(texts(job.pages.first()),
                 (QStringList{QString(), "  Printed by Tagsmith              Page 1", QString(),
                              "  Date: " + platform::clock::shortDate(when.date()) +
                                  "    Time: " + platform::clock::shortTime(when.time()),
                              QString(), "  File name: c:\\web\\a.htm", "  File size: 17 bytes", QString(), "  <p>",
                              "  saved edit"}));
        QVERIFY(!env.fileExists(QStringLiteral("d:\\print.tmp")));
    }

    void printProjectOneJobPerFile()
    {
        TestEnvironment env;
        env.startMainWindow();
        env.writeFile(QStringLiteral("c:\\site\\one.htm"), "from the file");
        env.writeFile(QStringLiteral("c:\\site\\two.htm"), "old text");
        openProject(QStringLiteral("site.tsp"), QStringLiteral("c:\\site"),
                    {QStringLiteral("one.htm"), QStringLiteral("two.htm"), QStringLiteral("gone.htm")});
        DocumentWindow *two = loadDocument(QStringLiteral("two.htm"), "old text");
        two->textBox()->setText(QStringLiteral("unsaved text"));
        PrintProject();
        const QList<printer::Job> jobs = printer::Recorder::jobs();
        QCOMPARE(jobs.size(), 3);
        for (const printer::Job &job : jobs) {
            QCOMPARE(job.pages.first().lines.at(1).text, QStringLiteral("  Printed by Tagsmith              Page 1"));
            QCOMPARE(job.pages.first().lines.at(5).text, QStringLiteral("  Project: site.tsp    Path: c:\\site"));
        }
        QCOMPARE(texts(jobs.at(0).pages.first()).mid(6),
                 (QStringList{"  File name: one.htm", "  File size: 15 bytes", QString(), "  from the file"}));
        QCOMPARE(texts(jobs.at(1).pages.first()).last(), QStringLiteral("  unsaved text"));
        QCOMPARE(texts(jobs.at(2).pages.first()).mid(6),
                 (QStringList{"  File name: gone.htm", "  File size: 2 bytes", QString(), QStringLiteral("  ")}));
    }

    void unwritableScratchFilePrintsNothing()
    {
        TestEnvironment env;
        env.startMainWindow();
        loadDocument(QStringLiteral("c:\\a.htm"), "text");
        // A folder in its place: print.tmp cannot be written, whatever the rights.
        QVERIFY(QDir().mkpath(env.hostApp() + QStringLiteral("/print.tmp")));
        RunNamedCommand(QStringLiteral("PrintCurrentFile"));
        QVERIFY(printer::Recorder::jobs().isEmpty());
        QVERIFY(DialogScript::lastText().startsWith(QStringLiteral("A critical-error has occured.")));
    }

    // The PDF lies beside the page and is named after it, but never is the
    // page itself.
    void pdfFileNames_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("page") << "c:\\web\\index.htm" << false
                              << "c:\\web\\index.pdf";
        QTest::newRow("capitals lower-cased") << "c:\\web\\About.htm" << false
                                              << "c:\\web\\about.pdf";
        QTest::newRow("capitals kept, limits lifted") << "c:\\web\\About Us.html" << true
                                                      << "c:\\web\\About Us.pdf";
        QTest::newRow("untitled") << "Untitled" << false
                                  << "c:\\untitled.pdf";
        QTest::newRow("a page named pdf") << "c:\\web\\notes.pdf" << false
                                          << "c:\\web\\notes.pdf.pdf";
        QTest::newRow("in capitals") << "c:\\web\\NOTES.PDF" << false
                                     << "c:\\web\\NOTES.PDF.pdf";
    }

    void pdfFileNames()
    {
        QFETCH(QString, page);
        QFETCH(bool, lifted);
        QFETCH(QString, pdf);
        TestEnvironment env;
        if (lifted) {
            env.liftLimits();
            env.startMainWindow();
        }
        QCOMPARE(printing::PdfFileFor(page), pdf);
    }

    void noPrinterOffersPdf()
    {
        TestEnvironment env;
        env.startMainWindow();
        printer::Recorder::enable(false);
        loadDocument(QStringLiteral("c:\\web\\page.htm"), "text");
        PrintCurrentFile(); // scripted No
        QVERIFY(printer::Recorder::jobs().isEmpty());
        QCOMPARE(DialogScript::lastText(),
                 QStringLiteral("Tagsmith cant find a default printer.\n\nDo you want to print "
                                "to the file (c:\\web\\page.pdf) instead."));
        DialogScript::answer(Answer::Yes);
        PrintCurrentFile();
        QCOMPARE(printer::Recorder::jobs().size(), 1);
        QCOMPARE(printer::Recorder::jobs().first().pdfFile, QStringLiteral("c:\\web\\page.pdf"));
        QCOMPARE(program().frame.statLabel[0]->text(), QStringLiteral("Printed to c:\\web\\page.pdf"));
    }

    void pdfPageShowsTheLayout()
    {
        TestEnvironment env;
        printer::Recorder::disable();
        QStringList body = {QStringLiteral("<HTML>"), QString(100, QLatin1Char('w'))};
        const QList<printer::Page> pages = printing::LayOutJob(
            printing::FileHeader(QDateTime(QDate(2024, 3, 5), QTime(9, 30)), QStringLiteral("c:\\a.htm"), 123), body);
        std::unique_ptr<printer::PrintJob> job = printer::startPdfJob(QStringLiteral("a"), QStringLiteral("c:\\a.pdf"));
        printing::Send(pages, *job);
        printer::Recorder::enable();
        const QString pdf = env.host(QStringLiteral("c:\\a.pdf"));
        QVERIFY(QFile::exists(pdf));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!text.waitForFinished(10000) || text.exitCode() != 0)
            QSKIP("pdftotext is not available");
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(out.contains(QStringLiteral("Printed by Tagsmith")));
        QVERIFY(out.contains(QStringLiteral("File size: 123 bytes")));
        QVERIFY(out.contains(QString(84, QLatin1Char('w'))));
        QVERIFY(!out.contains(QString(85, QLatin1Char('w'))));
    }
};

QTEST_MAIN(TestStripPrint)
#include "test_strip_print.moc"
