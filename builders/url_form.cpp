/*
 * Asks for a URL, a name and a link text and inserts the link element made from them. The
 * constructor builds all three fields for every kind and hides those the kind does not use, so
 * fields() can read them without checks. OK passes the fields through ComposeLink to the base
 * dialog, which inserts the element and closes. The functions at the end open the dialog, either
 * by the current dialog mode or for a given kind and target.
 */
#include "builders/url_form.h"

#include "builders/builder_commands.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/dialog_mode.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/text_box.h"
#include "documents/url_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Design lengths are in twips, 15 to a pixel.
constexpr int kTwips = 15;
constexpr int kFieldWidth = 4335 / kTwips;
constexpr int kCompactHeight = 2100 / kTwips;

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption)
{
    auto *f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setAccessibleName(caption);
    return f;
}

QLineEdit *field(QGroupBox *frame, const QString &name)
{
    auto *e = new QLineEdit(frame);
    e->setObjectName(name);
    // The frame's title doubles as the field's accessible name, so the frame needs its caption
    // before this is called.
    e->setAccessibleName(frame->title());
    // A selection offered as the link text comes back whole.
    e->setMaxLength(TextBox::limit());
    e->setMinimumWidth(kFieldWidth);
    (new QVBoxLayout(frame))->addWidget(e);
    return e;
}

} // namespace

URLForm::URLForm(LinkKind kind, const BuilderTarget &target, QWidget *parent)
    : BuilderDialog(QStringLiteral("URLForm"), LinkVariantFor(kind).title, parent), m_kind(kind)
{
    // The default target is neither set nor owned, and then the base class keeps what it was
    // constructed with. This comes before the selection is read further down.
    if (target.isSet() || target.owner)
        setTarget(target);
    const LinkVariant v = LinkVariantFor(kind);

    m_urlFrame = frame(this, QStringLiteral("Frame1(0)"), QStringLiteral("URL"));
    m_url = makeUrlBox(m_urlFrame, QStringLiteral("URL"));
    m_url->setMinimumWidth(kFieldWidth);
    m_url->setMaxVisibleItems(12);
    (new QVBoxLayout(m_urlFrame))->addWidget(m_url);

    // The external link has no name field; its hidden frame keeps the
    // design caption.
    m_nameFrame = frame(this, QStringLiteral("Frame1(2)"),
                        v.nameCaption.isEmpty() ? QStringLiteral("HyperLink Name") : v.nameCaption);
    m_name = field(m_nameFrame, QStringLiteral("Text1(1)"));
    m_textFrame = frame(this, QStringLiteral("Frame1(1)"), v.textCaption);
    m_text = field(m_textFrame, QStringLiteral("Text1(0)"));

    QPushButton *ok = makeButton(this, QStringLiteral("Command1(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Command1(1)"), QStringLiteral("Cancel"));
    QPushButton *help = makeHelpButton(this, QStringLiteral("Command1(3)"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &URLForm::pressOk);
    connect(cancel, &QPushButton::clicked, this, &URLForm::reject);

    auto *grid = new QGridLayout(this);
    // Counts only the frames that are shown, so a hidden one leaves no gap in the grid.
    int row = 0;
    if (v.urlShown)
        grid->addWidget(m_urlFrame, row++, 0);
    else
        m_urlFrame->hide();
    if (!v.nameCaption.isEmpty())
        grid->addWidget(m_nameFrame, row++, 0);
    else
        m_nameFrame->hide();
    grid->addWidget(m_textFrame, row++, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    // The buttons run beside all the shown frames. With three of them they span rows 0 to 2, and
    // row 3 takes the spare height so the fields stay at the top.
    grid->addLayout(buttons, 0, 1, row, 1);
    grid->setRowStretch(row, 1);
    if (v.compact)
        setMinimumHeight(kCompactHeight);

    m_text->setText(selectionAtOpening());
    if (kind == LinkKind::MailTo)
        m_name->setText(GetIni(ini::Mail, ini::Address));
    m_url->addItems(UrlListEntries());
    // Filling an empty combo box makes its first item current. Without this reset an old URL would
    // stand in the field as if it had been chosen.
    m_url->setCurrentIndex(-1);
    m_url->clearEditText();

    if (v.urlShown)
        m_url->setFocus();
    else
        m_name->setFocus();
}

LinkFields URLForm::fields() const
{
    return {m_url->currentText(), m_name->text(), m_text->text()};
}

void URLForm::pressOk()
{
    // Copied before the insertion closes the dialog, so the address saved below does not depend on
    // the widgets.
    const LinkFields f = fields();
    insertElementAndClose(ComposeLink(m_kind, f));
    // The constructor reads this same setting, so the next mail link opens with the address filled
    // in.
    if (m_kind == LinkKind::MailTo)
        RunCommand([&f] { WriteIni(ini::Mail, ini::Address, f.name); });
}

void URLForm::closing()
{
    RecordUrl(m_url->currentText());
}

void ShowUrlForm()
{
    // The mode is read at this moment, so the caller must have set it before running the command.
    BuilderDialog::open<URLForm>(LinkKindForMode(CurrentDialogMode()));
}

URLForm *ShowUrlForm(LinkKind kind, const BuilderTarget &target)
{
    return BuilderDialog::open<URLForm>(kind, target);
}

void registerUrlForm()
{
    // The lambda picks the version without arguments; the bare name is overloaded and would be
    // ambiguous here.
    RegisterCommands({
        {cmd::HyperLinkForm, [] { ShowUrlForm(); }},
    });
}
