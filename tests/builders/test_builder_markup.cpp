#include "builders/body_tag.h"
#include "builders/custom_table.h"
#include "builders/font_tag.h"
#include "builders/form_builder.h"
#include "builders/head_tag.h"
#include "builders/horizontal_rule.h"
#include "builders/hyperlinks.h"
#include "builders/images.h"
#include "builders/insertion.h"
#include "builders/lists.h"
#include "builders/table_templates.h"
#include "documents/text_box.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// A page made with every builder, its fields full of what breaks markup, is
// still valid HTML: HTML Tidy reads it without an error and without the
// warnings of a broken tag.

namespace {

// What users type: quotes, angle brackets, ampersands, the characters that
// are keys in a keystroke script, and a line break. In element content a
// "<" is followed by a blank, so that it is text and not a tag of the
// user's own.
const QString kText = QStringLiteral("1 < 2 > 0 & \"q\" {b} ~t~ +^% (x)\r\nnext");
// Between quotes even a tag is only a value.
const QString kValue = QStringLiteral("a\"b <i>c</i> & {d} ~e~ +^%\r\nf");

const QString kDoctype = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                        "\"http://www.w3.org/TR/html4/loose.dtd\">\r\n");

// The warnings of a tag that lost its shape.
const char *const kBrokenMarkup[] = {"discarding unexpected",
                                     "attribute value malformed",
                                     "missing '>'",
                                     "unexpected or duplicate quote mark",
                                     "missing trailing quote mark",
                                     "lacks value"};

// The page the builders start from. The lists are made from the lines after
// the empty one; the other builders write on the empty line.
const QString kPage = QStringLiteral("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n\r\nAnts\r\nBees\r\n"
                                     "<P>Owls\r\nRats\r\n<P>Cats\r\nDogs</BODY>\r\n</HTML>");

void select(TextBox *box, const QString &from, const QString &to)
{
    const QString text = box->text();
    const int start = int(text.indexOf(from));
    const int end = int(text.indexOf(to, start)) + int(to.size());
    box->setSelStart(start);
    box->setSelLength(end - start);
}

// Every builder once, in the order a user might call them, each through the
// insertion its dialog uses.
void buildPage(TextBox *box)
{
    // Lists made from selections: whole lines, lines after a tag, lines
    // that end before the page's closing tags.
    select(box, QStringLiteral("Ants"), QStringLiteral("Bees"));
    ListFromSelection(ListKind::Ordered);
    select(box, QStringLiteral("Owls"), QStringLiteral("Rats"));
    ListFromSelection(ListKind::Unordered);
    select(box, QStringLiteral("Cats"), QStringLiteral("Dogs"));
    ListFromSelection(ListKind::Bullet, QStringLiteral("red.gif"));

    // Without the search index: HTML 4.01 allows ISINDEX in the body only,
    // and the head tag builder writes it into the head.
    HeadFields head{kText, false, kValue, kValue};
    SetCaret(box, FindHeadTag(box->text()));
    ReplaceSelection(box, HeadElements(head));

    BodyFields body;
    body.picture = kValue;
    body.colours = {QStringLiteral("FFFFFF"), QStringLiteral("000000"), QString(), QString(), QStringLiteral("800080")};
    SetCaret(box, FindBodyTag(box->text()).caret);
    ReplaceSelection(box, BodyAttributes(body));

    // The empty line after the body tag.
    SetCaret(box, int(box->text().indexOf(QLatin1String("\r\n\r\n"), box->text().indexOf(QLatin1String("<BODY")))) + 2);
    const auto nextLine = [box] {
        if (box->text().mid(box->selStart() - 2, 2) != QLatin1String("\r\n"))
            TypeKeys(box, QStringLiteral("{Enter}"));
    };

    ListFields list;
    list.kind = ListFields::Kind::Ordered;
    list.type = QStringLiteral("Capital Roman");
    list.start = QStringLiteral("2");
    list.slots[0] = {kText, {kText, kText}, QStringLiteral("Lowercase Letters"), QString(), QString()};
    list.slots[3].text = kText;
    InsertLines(box, ComposeList(list));
    nextLine();
    list.kind = ListFields::Kind::Unordered;
    list.type = QStringLiteral("Square");
    list.slots[0].subType = QStringLiteral("Circle");
    InsertLines(box, ComposeList(list));
    nextLine();
    list.kind = ListFields::Kind::Definition;
    list.slots[0].definition = kText;
    list.slots[5].definition = kText;
    InsertLines(box, ComposeList(list));
    nextLine();

    TableFields table;
    table.width = QStringLiteral("50");
    table.border = QStringLiteral("1");
    table.caption = kText;
    table.rows[0].align = QStringLiteral("Center");
    table.rows[0].heading = kText;
    table.rows[0].headWidth = QStringLiteral("30");
    table.rows[0].cells = {kText, kText};
    table.rows[0].dataRowSpan = QStringLiteral("2");
    table.rows[4].cells = {kText};
    TypeKeys(box, TableScript(table));
    nextLine();

    TemplateFields grid;
    grid.templateIndex = 7; // a heading row and column
    grid.cells[2] = kText;
    grid.cells[6] = kText;
    grid.cells[7] = ComposeLink(LinkKind::External, {kValue, QString(), kText});
    grid.caption = kText;
    grid.cellAlign = HorizontalAlign::Center;
    grid.colour = QStringLiteral("#FF\"00");
    TypeKeys(box, TemplateScript(grid));
    nextLine();

    for (const QString &image : {QString(), QStringLiteral("a\"b <i> & {d} ~e~ +^%.gif")}) {
        const RuleResult rule = ComposeRule({3, 250, QStringLiteral("Left"), TidyRuleImage(image)});
        QVERIFY(!rule.refused);
        TypeKeys(box, Literal(rule.tag));
        nextLine();
    }

    ImageFields image;
    image.file = kValue;
    image.alt = kValue;
    image.clear = QStringLiteral("All");
    image.align = QStringLiteral("ABSMiddle");
    image.spins = {QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("10"), QString(), QStringLiteral("2")};
    image.url = kValue;
    for (const ImageVariant variant : {ImageVariant::Plain, ImageVariant::HyperLink, ImageVariant::ThumbNail}) {
        ReplaceSelection(box, ComposeImage(variant, image, kText));
        nextLine();
    }

    for (const LinkKind kind : {LinkKind::External, LinkKind::ExternalAnchor, LinkKind::InternalAnchor,
                                LinkKind::NamedAnchor, LinkKind::MailTo}) {
        ReplaceSelection(box, ComposeLink(kind, {kValue, kValue, kText}));
        nextLine();
    }

    // The font tag around a selected text; a face named twice, one with a
    // comma in its name.
    const int start = box->selStart();
    ReplaceSelection(box, kText);
    box->setSelStart(start);
    box->setSelLength(int(kText.size()));
    InsertFontTag(box, FontOpeningTag({QStringLiteral("3"),
                                       kValue,
                                       {QStringLiteral("Arial"), QStringLiteral("Font, Inc"), QStringLiteral("arial"),
                                        QStringLiteral("C059")}}));
    nextLine();
    InsertFontTag(box, FontOpeningTag(FontFields{QStringLiteral("1"), QString(), {"C059", "C059", "C059", "C059"}}));
    // Nothing was selected: the caret stands between the tags.
    TypeKeys(box, QStringLiteral("{Right 7}"));
    nextLine();

    // The form wizard with every group, then the single-purpose inserts.
    FormFields fields;
    for (QString &t : fields.text)
        t = kValue;
    fields.multiple = true;
    FormLists lists;
    for (int g = 0; g < FormGroupCount; ++g) {
        FormFields entry = fields;
        entry.text[1] = kText;
        entry.text[3] = kText;
        entry.text[6] = kText;
        entry.text[10] = kText;
        entry.text[14] = kText;
        lists[size_t(g)] = {FormFragment(FormGroup(g), entry), FormFragment(FormGroup(g), entry)};
        entry.checked = false;
        lists[size_t(g)].append(FormFragment(FormGroup(g), entry));
    }
    FormOrder order;
    for (const FormGroup g : {FormGroup::Selections, FormGroup::TextFields, FormGroup::CheckBoxes, FormGroup::TextAreas,
                              FormGroup::RadioButtons})
        order.place(g);
    ReplaceSelection(box, ComposeWizardForm(fields, kValue, lists, order));
    nextLine();
    ReplaceSelection(box, ComposeSingleForm(FormPurpose::FormTag, fields, kValue, FormLists{}));
    nextLine();
    for (int g = 0; g < FormGroupCount; ++g) {
        FormLists one;
        one[size_t(g)] = lists[size_t(g)];
        ReplaceSelection(box, QStringLiteral("<FORM ACTION=\"x\">\r\n") +
                                  ComposeSingleForm(FormPurpose(int(FormPurpose::Checkbox) + g), fields, kValue, one) +
                                  QStringLiteral("\r\n</FORM>"));
        nextLine();
    }
}

} // namespace

class TestBuilderMarkup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyBuilderWritesValidMarkup()
    {
        const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
        if (tidy.isEmpty())
            QSKIP("HTML Tidy (the Debian package tidy) is not installed: the page cannot be checked");

        TestEnvironment env;
        env.writeFile(QStringLiteral("d:\\red.gif"), "GIF89a");
        TextBox *box = openDocument(env, kPage, QStringLiteral("c:\\web\\page.htm"));
        buildPage(box);
        if (QTest::currentTestFailed())
            return;
        const QString page = box->text();

        // The keys of a keystroke script went in as the characters typed;
        // quotes in values are entities, the rest as typed.
        const QStringList expected = {
            QStringLiteral("<CAPTION>") + kText + QStringLiteral("</CAPTION>"),
            QStringLiteral("<TH WIDTH=30%>") + kText + QStringLiteral("</TH>"),
            QStringLiteral("<HR SRC=\"a&quot;b <i> & {d} ~e~ +^%.gif\">"),
            QStringLiteral("<HR SIZE=3 WIDTH=250 ALIGN=Left>"),
            QStringLiteral("ALT=\"a&quot;b <i>c</i> & {d} ~e~ +^%\r\nf\""),
        };
        for (const QString &piece : expected)
            QVERIFY2(page.contains(piece), qPrintable(piece));
        QVERIFY(!page.contains(QLatin1String("\"b <i>")));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("page.htm")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((kDoctype + page).toUtf8());
        file.close();
        QProcess run;
        run.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-utf8"), file.fileName()});
        QVERIFY(run.waitForFinished(30000));
        const QString report = QString::fromUtf8(run.readAllStandardError() + run.readAllStandardOutput());
        // 0: clean, 1: warnings only, 2: errors.
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() < 2, qPrintable(report));
        for (const char *warning : kBrokenMarkup) {
            const QStringList lines = report.split(QLatin1Char('\n')).filter(QLatin1String(warning));
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
        }
    }
};

QTEST_MAIN(TestBuilderMarkup)
#include "test_builder_markup.moc"
