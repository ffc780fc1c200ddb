/*
 * Collects a title, an optional search index prompt and a base URL, and writes them as elements
 * just behind the page's <HEAD> tag. The constructor builds the widgets and wires them to the
 * handlers; fields() turns their contents into plain data, which HeadElements composes and
 * FindHeadTag finds the place for. Closing runs through done(), which hands over the URL before
 * the base class finishes. The command opens the dialog only once registerHeadForm has run.
 */
#include "builders/head_form.h"

#include "builders/builder_commands.h"
#include "builders/insertion.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "documents/document_services.h"
#include "documents/text_box.h"
#include "documents/url_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The line edits enforce both lengths, in characters; HeadElements sets no limit of its own.
constexpr int kTitleLength = 75;
constexpr int kPromptLength = 25;

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption)
{
    auto *f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setAccessibleName(caption);
    return f;
}

} // namespace

HeadForm::HeadForm(QWidget *parent) : BuilderDialog(QStringLiteral("HeadForm"), QStringLiteral("Head Tag"), parent)
{
    auto *grid = new QGridLayout(this);

    auto *titleFrame = frame(this, QStringLiteral("Frame1(0)"), QStringLiteral("Document Title"));
    m_title = new QLineEdit(titleFrame);
    m_title->setObjectName(QStringLiteral("Text1"));
    m_title->setAccessibleName(titleFrame->title());
    m_title->setMaxLength(kTitleLength);
    m_title->setMinimumWidth(320);
    (new QVBoxLayout(titleFrame))->addWidget(m_title);

    auto *indexFrame = frame(this, QStringLiteral("Frame1(1)"), QStringLiteral("Search Index"));
    auto *index = new QGridLayout(indexFrame);
    m_searchIndex = new QCheckBox(QStringLiteral("Include Search Index"), indexFrame);
    m_searchIndex->setObjectName(QStringLiteral("Check3D1"));
    m_searchIndex->setAccessibleName(m_searchIndex->text());
    // clicked fires for the user's action only, so the setChecked call inside setSearchIndex does
    // not lead back into the handler.
    connect(m_searchIndex, &QCheckBox::clicked, this, &HeadForm::setSearchIndex);
    index->addWidget(m_searchIndex, 0, 0, 1, 2);
    auto *promptLabel = new QLabel(QStringLiteral("Prompt:"), indexFrame);
    promptLabel->setObjectName(QStringLiteral("Label1"));
    promptLabel->setAccessibleName(promptLabel->text());
    index->addWidget(promptLabel, 1, 0);
    m_prompt = new QLineEdit(indexFrame);
    m_prompt->setObjectName(QStringLiteral("Text2"));
    m_prompt->setAccessibleName(QStringLiteral("Prompt"));
    m_prompt->setMaxLength(kPromptLength);
    // Matches the unchecked box: the prompt can be typed only while the search index is on.
    m_prompt->setEnabled(false);
    promptLabel->setBuddy(m_prompt);
    index->addWidget(m_prompt, 1, 1);

    auto *urlFrame = frame(this, QStringLiteral("Frame1(2)"), QStringLiteral("URL of this Document"));
    m_url = makeUrlBox(urlFrame, urlFrame->title());
    m_url->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_url->setMinimumContentsLength(30);
    m_url->addItems(UrlListEntries());
    // Filling an empty combo box makes its first entry current. Blanking the text keeps that URL
    // from becoming a BASE element when the user has chosen none.
    m_url->setEditText(QString());
    (new QVBoxLayout(urlFrame))->addWidget(m_url);

    QPushButton *ok = makeButton(this, QStringLiteral("Command1(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Command1(1)"), QStringLiteral("Cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &HeadForm::pressOk);
    connect(cancel, &QPushButton::clicked, this, &HeadForm::reject);

    grid->addWidget(titleFrame, 0, 0);
    grid->addWidget(indexFrame, 1, 0);
    grid->addWidget(urlFrame, 2, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1, 3, 1);
}

// Gives the texts as typed; HeadElements drops the trailing spaces of title and prompt later.
HeadFields HeadForm::fields() const
{
    HeadFields f;
    f.title = m_title->text();
    f.searchIndex = m_searchIndex->isChecked();
    f.prompt = m_prompt->text();
    f.url = m_url->currentText();
    return f;
}

// After a click the box already has this state, and setChecked changes nothing; it matters when
// the method is called directly. Switching off also discards the prompt, so switching on again
// starts with a blank one.
void HeadForm::setSearchIndex(bool on)
{
    m_searchIndex->setChecked(on);
    if (!on)
        m_prompt->clear();
    m_prompt->setEnabled(on);
}

void HeadForm::pressOk()
{
    const HeadFields f = fields();
    // The fields are captured by value, so the insertion does not read the widgets, whenever it
    // runs.
    insertAndClose([f] {
        TextBox *box = ActiveTextBox();
        if (!box)
            return;
        // The offset lies behind the tag: in "<HTML><HEAD>" the tag starts at 6 and the caret goes
        // to 12.
        const int caret = FindHeadTag(box->text());
        if (caret < 0) {
            platform::messageBox(NoHeadTagMessage, platform::Buttons::Ok, platform::Icon::None, MessageTitle);
            return;
        }
        // The caret moves even when all fields are blank; then there is nothing to insert and the
        // text stays as it is.
        SetCaret(box, caret);
        if (const QString elements = HeadElements(f); !elements.isEmpty())
            ReplaceSelection(box, elements);
    });
}

void HeadForm::done(int result)
{
    if (!m_recorded) {
        // Set before the command runs, so that a further call of done(), even one made meanwhile,
        // does not record the URL twice.
        m_recorded = true;
        const QString url = m_url->currentText();
        RunCommand([&url] { RecordUrl(url); });
    }
    BuilderDialog::done(result);
}

void ShowHeadForm()
{
    BuilderDialog::open<HeadForm>();
}

void registerHeadForm()
{
    RegisterCommands({
        {cmd::HeadTag, &ShowHeadForm},
    });
}
