/*
 * Builds a page skeleton from ten user lines and keeps it in step with the settings. The dialog
 * has one field per line, in a header and a footer frame, with the fixed tags shown among them;
 * LineRows creates the rows and appends the fields to m_lines in line order. That order is what
 * the parts share: it numbers the settings entries, the length limits and the places in
 * ComposeTemplate. On OK the texts go to SaveHeaderFooter, which writes the settings first and
 * then composes default.fle from the same trimmed lines.
 */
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
    // A list that is too short reads as empty lines, so callers need not pad it.
    auto user = [&lines](int i) { return i < lines.size() ? lines.at(i) : QString(); };
    QStringList out{QStringLiteral("<HTML>"), QStringLiteral("<HEAD>")};
    auto addFilled = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            // Empty user lines are left out rather than written as blank ones.
            if (!user(i).isEmpty())
                out.append(user(i));
        }
    };
    addFilled(0, 3);
    out.append(QStringLiteral("</HEAD>"));
    // The text becomes the attributes of the body tag: BGCOLOR=white is set after the tag's name
    // and a space, and an empty line gives the plain tag.
    const QString body = user(BodyFormattingLine);
    out.append(body.isEmpty() ? QStringLiteral("<BODY>") : QStringLiteral("<BODY ") + body + QLatin1Char('>'));
    addFilled(5, 6);
    // Two blank lines part the header lines from the footer lines, even when the user has filled
    // in none.
    out.append(QString());
    out.append(QString());
    addFilled(7, 9);
    out.append(QStringLiteral("</BODY>"));
    out.append(QStringLiteral("</HTML>"));
    // join puts line ends between the entries; the added one closes the last line.
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Returns one entry for each line number, so the dialog can index the list without a size check.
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
        // A line absent from the list is stored as empty, which replaces an older value under its
        // key. The template is composed from these trimmed texts, so the file and the settings
        // agree.
        kept.append(withoutTrailingSpaces(i < lines.size() ? lines.at(i) : QString()));
        WriteIni(ini::HeadFoot, key(i), kept.last());
    }
    platform::fs::writeOwnFile(ProgramFile(QStringLiteral("default.fle")), ComposeTemplate(kept).toUtf8());
}

namespace {

// The numbered rows of the two frames. The labels and fixed tags are
// numbered through both frames, as the fields are.
class LineRows {
public:
    // Holds the caller's list by reference and fills it as rows are made, so the list must outlive
    // this object and the rows must be made in line order.
    explicit LineRows(QList<QLineEdit *> &lines) : m_lines(lines) {}

    // A frame named `name` whose rows are laid out in `grid`.
    QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption)
    {
        // Must be called before the row methods, which work on the frame and grid set here. The
        // row count starts again at 0, while the label and tag counts run on: the header uses
        // Label1(0) to Label1(9), so the footer begins at Label1(10).
        auto *frame = new QGroupBox(caption, parent);
        frame->setObjectName(name);
        frame->setAccessibleName(caption);
        m_frame = frame;
        m_grid = new QGridLayout(frame);
        m_row = 0;
        return frame;
    }
    QGridLayout *grid() const { return m_grid; }

    // "Line n:" and a tag that is always written.
    void fixedRow(int number, const QString &tag)
    {
        m_grid->addWidget(lineLabel(number), m_row, 0);
        m_grid->addWidget(fixedTag(tag), m_row, 1, 1, 4);
        ++m_row;
    }
    // "Line n:" and the field for line `i`.
    void fieldRow(int number, int i)
    {
        QLabel *label = lineLabel(number);
        QLineEdit *edit = field(i);
        edit->setAccessibleName(label->text().chopped(1));
        label->setBuddy(edit);
        m_grid->addWidget(label, m_row, 0);
        m_grid->addWidget(edit, m_row, 1, 1, 4);
        ++m_row;
    }
    // "Line n:" "<BODY" "Body Formatting:" field ">".
    void bodyRow(int number)
    {
        // The one row that uses columns 0 to 4 singly; in the other rows the field or tag spans
        // columns 1 to 4.
        m_grid->addWidget(lineLabel(number), m_row, 0);
        m_grid->addWidget(fixedTag(QStringLiteral("<BODY")), m_row, 1);
        auto *caption = new QLabel(QStringLiteral("Body Formatting:"), m_frame);
        caption->setObjectName(QStringLiteral("Label2"));
        QLineEdit *body = field(BodyFormattingLine);
        body->setAccessibleName(QStringLiteral("Body Formatting"));
        caption->setBuddy(body);
        m_grid->addWidget(caption, m_row, 2);
        m_grid->addWidget(body, m_row, 3);
        m_grid->addWidget(fixedTag(QStringLiteral(">")), m_row, 4);
        ++m_row;
    }

private:
    QLabel *lineLabel(int number)
    {
        auto *label = new QLabel(QStringLiteral("Line %1:").arg(number), m_frame);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(m_labels++));
        return label;
    }
    QLabel *fixedTag(const QString &text)
    {
        auto *label = new QLabel(text, m_frame);
        label->setObjectName(QStringLiteral("DocTags(%1)").arg(m_tags++));
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    QLineEdit *field(int i)
    {
        auto *edit = new QLineEdit(m_frame);
        edit->setObjectName(QStringLiteral("LineText(%1)").arg(i));
        // The limit is set before the stored text arrives, and QLineEdit cuts a longer text to it.
        edit->setMaxLength(HeaderFooterLimit(i));
        m_lines.append(edit);
        return edit;
    }

    QList<QLineEdit *> &m_lines;
    QWidget *m_frame = nullptr;
    QGridLayout *m_grid = nullptr;
    int m_row = 0;
    int m_labels = 0;
    int m_tags = 0;
};

// Lines 1 to 10: the page's head and the opening body tag.
QGroupBox *headerFrame(QWidget *parent, LineRows &rows)
{
    QGroupBox *header = rows.frame(parent, QStringLiteral("Frame1(0)"), QStringLiteral("Header"));
    rows.fixedRow(1, QStringLiteral("<HTML>"));
    rows.fixedRow(2, QStringLiteral("<HEAD>"));
    for (int i = 0; i < 4; ++i)
        rows.fieldRow(3 + i, i);
    rows.fixedRow(7, QStringLiteral("</HEAD>"));
    rows.bodyRow(8);
    rows.fieldRow(9, 5);
    rows.fieldRow(10, 6);
    // Column 3 holds the body field and lies within the span of the other fields, so stretching it
    // widens them together.
    rows.grid()->setColumnStretch(3, 1);
    return header;
}

// Lines 1 to 5 of the end of the page.
QGroupBox *footerFrame(QWidget *parent, LineRows &rows)
{
    QGroupBox *footer = rows.frame(parent, QStringLiteral("Frame1(1)"), QStringLiteral("Footer"));
    for (int i = 0; i < 3; ++i)
        rows.fieldRow(1 + i, 7 + i);
    rows.fixedRow(4, QStringLiteral("</BODY>"));
    rows.fixedRow(5, QStringLiteral("</HTML>"));
    rows.grid()->setColumnStretch(3, 1);
    return footer;
}

} // namespace

HeaderFooterDialog::HeaderFooterDialog(QWidget *parent)
    : BuilderDialog(QStringLiteral("HeadFoot"), QStringLiteral("Header and Footer"), parent)
{
    // One object serves both frames, and the header must come first, so that m_lines and the
    // numbered names follow the line order.
    LineRows rows(m_lines);
    QGroupBox *header = headerFrame(this, rows);
    // The cast holds because LineRows::frame gives each frame a QGridLayout.
    auto *headerGrid = static_cast<QGridLayout *>(header->layout());
    QGroupBox *footer = footerFrame(this, rows);
    auto *footerGrid = static_cast<QGridLayout *>(footer->layout());

    // The same line of each frame reads apart in the accessible names.
    for (int i = 7; i < HeaderFooterLineCount; ++i)
        m_lines.at(i)->setAccessibleName(QStringLiteral("Footer ") + m_lines.at(i)->accessibleName());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(footer);
    layout->addLayout(makeButtons());
    // Both frames number their lines in one column, and the long lines get
    // room to be read.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("Line 10:"));
    headerGrid->setColumnMinimumWidth(0, numberWidth);
    footerGrid->setColumnMinimumWidth(0, numberWidth);
    setMinimumWidth(560);

    const QStringList stored = ReadHeaderFooterLines();
    for (int i = 0; i < HeaderFooterLineCount; ++i)
        m_lines.at(i)->setText(stored.at(i));
}

QLayout *HeaderFooterDialog::makeButtons()
{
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
    return buttons;
}

void HeaderFooterDialog::pressOk()
{
    // Collected in the order of m_lines, so position i here is the line that key(i) stores.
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
