/*
 * Lets the user edit a list of start and closing tag pairs that is kept as lines of text in
 * custom.fle. The dialog loads the lines into its list, pressAdd and pressDelete change only that
 * list, and pressClose writes all its rows back to the file. The buttons and the closing field are
 * switched on step by step as the user types or selects, through onTyping, the list's signals and
 * the event filter. The dialog opens through the command cmd::CustomTags.
 */
#include "custom/custom_tags.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "custom/custom_commands.h"
#include "documents/document_services.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/run_error.h"
#include "platform/screen.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kEmptyStart = QStringLiteral("<>");
const QString kEmptyClose = QStringLiteral("</>");
// With the three dots between them, two tags from the fields make an entry of at most 25 + 3 + 25
// = 53 characters.
constexpr int kTagLimit = 25;

// Strips spaces at the end only. A leading space stays, so " <b>" later fails the bracket check.
QString withoutTrailingSpaces(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// A tag field that places its caret after the opening bracket when it gets
// the focus (where Tab would otherwise select it all): the closing tag each
// time, the starting tag when the dialog opens.
class TagEdit : public QLineEdit {
public:
    TagEdit(int caret, bool always, QWidget *parent) : QLineEdit(parent), m_caret(caret), m_always(always) {}

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // The base handler runs first because it may select the whole text; placing the caret
        // afterwards drops that selection.
        QLineEdit::focusInEvent(event);
        // m_pending is true only until the first focus, so a field made with always = false keeps
        // the caret where the user left it from then on. The qMin covers a text shorter than the
        // caret position.
        if (m_always || m_pending)
            setCursorPosition(qMin(m_caret, int(text().size())));
        m_pending = false;
    }

private:
    int m_caret;
    bool m_always;
    bool m_pending = true;
};

} // namespace

QString CustomTagsFile()
{
    return ProgramFile(QStringLiteral("custom.fle"));
}

QStringList ReadCustomTags()
{
    const QString file = CustomTagsFile();
    // A missing file is the normal state before the first save and gives an empty list, not an
    // error.
    if (!FileExists(file))
        return {};
    return platform::fs::readLines(file);
}

void WriteCustomTags(const QStringList &entries)
{
    platform::fs::writeLines(CustomTagsFile(), entries);
}

bool IsEnclosedTag(const QString &tag)
{
    return tag.size() >= 2 && tag.startsWith(QLatin1Char('<')) && tag.endsWith(QLatin1Char('>'));
}

QString CustomTagEntry(const QString &startTag, const QString &closeTag)
{
    const QString start = withoutTrailingSpaces(startTag);
    const QString close = withoutTrailingSpaces(closeTag);
    // "<b> " and "</b>" give "<b>...</b>", while "b>" gives an empty string. Callers can take
    // empty as a refusal, since the shortest valid entry, "<>...<>", has seven characters.
    if (!IsEnclosedTag(start) || !IsEnclosedTag(close))
        return QString();
    return start + QStringLiteral("...") + close;
}

QString NotEnclosedMessage()
{
    return QStringLiteral("You have not enclosed your tags.\n\nYour tag needs to start with < and end with >");
}

CustomTagDialog::CustomTagDialog(QWidget *parent)
    : BuilderDialog(QStringLiteral("CustomTag"), QStringLiteral("Custom Tags"), parent)
{
    platform::screen::Hourglass busy;

    auto *newTag = new QGroupBox(QStringLiteral("New Tag"), this);
    newTag->setObjectName(QStringLiteral("Frame1(0)"));
    newTag->setAccessibleName(newTag->title());
    auto *fields = new QGridLayout(newTag);
    auto field = [&](int index, const QString &caption, QLineEdit *edit, const QString &text) {
        auto *label = new QLabel(caption, newTag);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(index));
        edit->setObjectName(QStringLiteral("Text1(%1)").arg(index));
        edit->setAccessibleName(QString(caption).remove(QLatin1Char(':')));
        edit->setMaxLength(kTagLimit);
        edit->setText(text);
        label->setBuddy(edit);
        fields->addWidget(label, index, 0);
        fields->addWidget(edit, index, 1);
        // Connected after setText, so that filling the field does not run onTyping, which uses
        // m_delete, a button created further down.
        connect(edit, &QLineEdit::textChanged, this, &CustomTagDialog::onTyping);
    };
    m_start = new TagEdit(1, false, newTag);
    m_close = new TagEdit(2, true, newTag);
    field(0, QStringLiteral("Starting Tag:"), m_start, kEmptyStart);
    field(1, QStringLiteral("Closing Tag:"), m_close, kEmptyClose);
    // The closing field opens once the starting tag has grown beyond "<>"; see onTyping.
    m_close->setEnabled(false);

    auto *listFrame = new QGroupBox(QStringLiteral("Custom Tag List"), this);
    listFrame->setObjectName(QStringLiteral("Frame1(1)"));
    listFrame->setAccessibleName(listFrame->title());
    m_list = new QListWidget(listFrame);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(listFrame->title());
    m_list->installEventFilter(this);
    auto *listLayout = new QVBoxLayout(listFrame);
    listLayout->addWidget(m_list);

    m_add = makeButton(this, QStringLiteral("Button(0)"), QStringLiteral("Add"));
    m_delete = makeButton(this, QStringLiteral("Button(1)"), QStringLiteral("Delete"));
    m_closeButton = makeButton(this, QStringLiteral("Button(2)"), QStringLiteral("Close"));
    QPushButton *help = makeHelpButton(this, QStringLiteral("Button(3)"));
    m_add->setEnabled(false);
    m_delete->setEnabled(false);
    connect(m_add, &QPushButton::clicked, this, &CustomTagDialog::pressAdd);
    connect(m_delete, &QPushButton::clicked, this, &CustomTagDialog::pressDelete);
    connect(m_closeButton, &QPushButton::clicked, this, &CustomTagDialog::pressClose);
    auto enableDelete = [this] {
        // currentRowChanged also reports -1 when no row is left, hence the check. itemClicked is
        // connected as well because clicking the row that is already current changes no row, yet
        // typing may have switched Delete off.
        if (m_list->currentRow() >= 0)
            m_delete->setEnabled(true);
    };
    connect(m_list, &QListWidget::itemClicked, this, enableDelete);
    connect(m_list, &QListWidget::currentRowChanged, this, enableDelete);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_add, m_delete, m_closeButton, help})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(newTag);
    left->addWidget(listFrame, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(360, 300);

    // A file that cannot be read is reported and shows an empty list;
    // "Close" then writes a new one from what the user keeps.
    readWhileBuilding([this] { m_list->addItems(ReadCustomTags()); });
    m_start->setFocus();
    m_start->setCursorPosition(1);
}

bool CustomTagDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Each time the list gets the focus the selection returns to the first row, whichever row was
    // current before. An empty list has no row to select, so Delete goes off instead.
    if (watched == m_list && event->type() == QEvent::FocusIn) {
        if (m_list->count() > 0) {
            m_list->setCurrentRow(0);
            m_delete->setEnabled(true);
        } else {
            m_delete->setEnabled(false);
        }
    }
    return BuilderDialog::eventFilter(watched, event);
}

void CustomTagDialog::onTyping()
{
    // These checks only switch on: "<b>" has three characters against the two of "<>", but
    // deleting the "b" again leaves the closing field open. Only resetFields closes it and
    // switches Add off, so pressAdd must check the tags itself.
    if (m_start->text().size() > kEmptyStart.size())
        m_close->setEnabled(true);
    if (m_close->text().size() > kEmptyClose.size())
        m_add->setEnabled(true);
    // Typing moves the user from deleting to adding; selecting a row in the list brings Delete
    // back.
    m_delete->setEnabled(false);
}

void CustomTagDialog::resetFields()
{
    m_start->setText(kEmptyStart);
    m_close->setText(kEmptyClose);
    // Must follow both setText calls, which run onTyping. After "<b>" and "</b>", resetting the
    // first field still finds four characters in the second, more than the three of "</>", and
    // switches Add on again.
    m_add->setEnabled(false);
    m_close->setEnabled(false);
    m_start->setFocus();
    // TagEdit places the starting tag's caret by itself only on the first focus, so it is set
    // here, between the brackets of "<>".
    m_start->setCursorPosition(1);
}

void CustomTagDialog::pressAdd()
{
    platform::screen::Hourglass busy;
    // The trimmed texts go back into the fields, so after a refusal the user sees exactly what was
    // checked.
    m_start->setText(withoutTrailingSpaces(m_start->text()));
    m_close->setText(withoutTrailingSpaces(m_close->text()));
    const QString entry = CustomTagEntry(m_start->text(), m_close->text());
    if (entry.isEmpty()) {
        platform::messageBox(NotEnclosedMessage(), platform::Buttons::Ok, platform::Icon::Stop, MessageTitle);
        // The fields keep their contents so that the tags can be corrected; only a successful add
        // clears them.
        return;
    }
    m_list->addItem(entry);
    resetFields();
}

void CustomTagDialog::pressDelete()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // takeItem removes the row and hands its ownership to the caller, so it has to be deleted
    // here.
    delete m_list->takeItem(row);
    if (m_list->count() > 0) {
        // Deleting the third of five rows selects the first, so pressing Delete again removes from
        // the top of the list.
        m_list->setCurrentRow(0);
        m_delete->setEnabled(true);
    } else {
        m_delete->setEnabled(false);
    }
}

void CustomTagDialog::pressClose()
{
    QStringList entries;
    // Rows are collected in list order, which becomes the order of lines in the file and of the
    // list at the next opening. An empty list is written too, so deleted entries do not come back.
    for (int i = 0; i < m_list->count(); ++i)
        entries.append(m_list->item(i)->text());
    saveAndAccept([&entries] { WriteCustomTags(entries); });
}

void ShowCustomTags()
{
    BuilderDialog::open<CustomTagDialog>();
}

void registerCustomTags()
{
    RegisterCommands({
        {cmd::CustomTags, &ShowCustomTags},
    });
}
