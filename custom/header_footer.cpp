#include "custom/header_footer.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/settings.h"
#include "custom/custom_commands.h"
#include "documents/document_services.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString withoutTrailingSpaces(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString key(int line)
{
    return QStringLiteral("HF") + QString::number(line);
}

} // namespace

int HeaderFooterLimit(int line)
{
    return line <= BodyFormattingLine ? 100 : 250;
}

QString ComposeTemplate(const QStringList &lines)
{
    auto user = [&lines](int i) { return i < lines.size() ? lines.at(i) : QString(); };
    QStringList out{QStringLiteral("<HTML>"), QStringLiteral("<HEAD>")};
    auto addFilled = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            if (!user(i).isEmpty())
                out.append(user(i));
        }
    };
    addFilled(0, 3);
    out.append(QStringLiteral("</HEAD>"));
    const QString body = user(BodyFormattingLine);
    out.append(body.isEmpty() ? QStringLiteral("<BODY>") : QStringLiteral("<BODY ") + body + QLatin1Char('>'));
    addFilled(5, 6);
    out.append(QString());
    out.append(QString());
    addFilled(7, 9);
    out.append(QStringLiteral("</BODY>"));
    out.append(QStringLiteral("</HTML>"));
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QStringList ReadHeaderFooterLines()
{
    QStringList lines;
    for (int i = 0; i < HeaderFooterLineCount; ++i)
        lines.append(GetIni(ini::HeadFoot, key(i)));
    return lines;
}

void SaveHeaderFooter(const QStringList &lines)
{
    QStringList kept;
    for (int i = 0; i < HeaderFooterLineCount; ++i) {
        kept.append(withoutTrailingSpaces(i < lines.size() ? lines.at(i) : QString()));
        WriteIni(ini::HeadFoot, key(i), kept.last());
    }
    platform::fs::writeOwnFile(ProgramFile(QStringLiteral("default.fle")), ComposeTemplate(kept).toUtf8());
}

HeaderFooterDialog::HeaderFooterDialog(QWidget *parent)
    : BuilderDialog(QStringLiteral("HeadFoot"), QStringLiteral("Header and Footer"), parent)
{
    int labels = 0;
    int tags = 0;
    auto lineLabel = [&](QWidget *frame, int number) {
        auto *label = new QLabel(QStringLiteral("Line %1:").arg(number), frame);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(labels++));
        return label;
    };
    auto fixedTag = [&](QWidget *frame, const QString &text) {
        auto *label = new QLabel(text, frame);
        label->setObjectName(QStringLiteral("DocTags(%1)").arg(tags++));
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    auto field = [&](QWidget *frame, int i) {
        auto *edit = new QLineEdit(frame);
        edit->setObjectName(QStringLiteral("LineText(%1)").arg(i));
        edit->setMaxLength(HeaderFooterLimit(i));
        m_lines.append(edit);
        return edit;
    };

    auto *header = new QGroupBox(QStringLiteral("Header"), this);
    header->setObjectName(QStringLiteral("Frame1(0)"));
    header->setAccessibleName(header->title());
    auto *h = new QGridLayout(header);
    int row = 0;
    auto fixedRow = [&](QGridLayout *grid, QWidget *frame, int number, const QString &tag) {
        grid->addWidget(lineLabel(frame, number), row, 0);
        grid->addWidget(fixedTag(frame, tag), row, 1, 1, 4);
        ++row;
    };
    auto fieldRow = [&](QGridLayout *grid, QWidget *frame, int number, int i) {
        QLabel *label = lineLabel(frame, number);
        QLineEdit *edit = field(frame, i);
        edit->setAccessibleName(label->text().chopped(1));
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, 1, 4);
        ++row;
    };
    fixedRow(h, header, 1, QStringLiteral("<HTML>"));
    fixedRow(h, header, 2, QStringLiteral("<HEAD>"));
    for (int i = 0; i < 4; ++i)
        fieldRow(h, header, 3 + i, i);
    fixedRow(h, header, 7, QStringLiteral("</HEAD>"));
    {
        h->addWidget(lineLabel(header, 8), row, 0);
        h->addWidget(fixedTag(header, QStringLiteral("<BODY")), row, 1);
        auto *caption = new QLabel(QStringLiteral("Body Formatting:"), header);
        caption->setObjectName(QStringLiteral("Label2"));
        QLineEdit *body = field(header, BodyFormattingLine);
        body->setAccessibleName(QStringLiteral("Body Formatting"));
        caption->setBuddy(body);
        h->addWidget(caption, row, 2);
        h->addWidget(body, row, 3);
        h->addWidget(fixedTag(header, QStringLiteral(">")), row, 4);
        ++row;
    }
    fieldRow(h, header, 9, 5);
    fieldRow(h, header, 10, 6);
    h->setColumnStretch(3, 1);

    auto *footer = new QGroupBox(QStringLiteral("Footer"), this);
    footer->setObjectName(QStringLiteral("Frame1(1)"));
    footer->setAccessibleName(footer->title());
    auto *f = new QGridLayout(footer);
    row = 0;
    for (int i = 0; i < 3; ++i)
        fieldRow(f, footer, 1 + i, 7 + i);
    fixedRow(f, footer, 4, QStringLiteral("</BODY>"));
    fixedRow(f, footer, 5, QStringLiteral("</HTML>"));
    f->setColumnStretch(3, 1);

    // The same line of each frame reads apart in the accessible names.
    for (int i = 7; i < HeaderFooterLineCount; ++i)
        m_lines.at(i)->setAccessibleName(QStringLiteral("Footer ") + m_lines.at(i)->accessibleName());

    QPushButton *ok = makeButton(this, QStringLiteral("Command1(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Command1(1)"), QStringLiteral("Cancel"));
    QPushButton *help = makeHelpButton(this, QStringLiteral("Command1(2)"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &HeaderFooterDialog::pressOk);
    connect(cancel, &QPushButton::clicked, this, &HeaderFooterDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {ok, cancel, help})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(footer);
    layout->addLayout(buttons);
    // Both frames number their lines in one column, and the long lines get
    // room to be read.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("Line 10:"));
    h->setColumnMinimumWidth(0, numberWidth);
    f->setColumnMinimumWidth(0, numberWidth);
    setMinimumWidth(560);

    const QStringList stored = ReadHeaderFooterLines();
    for (int i = 0; i < HeaderFooterLineCount; ++i)
        m_lines.at(i)->setText(stored.at(i));
}

void HeaderFooterDialog::pressOk()
{
    QStringList lines;
    for (QLineEdit *edit : m_lines)
        lines.append(edit->text());
    // The lines are kept in the settings even when the template fails.
    saveAndAccept([&lines] {
        platform::screen::Hourglass busy;
        SaveHeaderFooter(lines);
    });
}

void ShowHeaderFooter()
{
    BuilderDialog::open<HeaderFooterDialog>();
}

void registerHeaderFooter()
{
    RegisterCommands({
        {cmd::HeaderFooter, &ShowHeaderFooter},
    });
}
