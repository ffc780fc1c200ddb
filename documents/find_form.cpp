/*
 * Runs Find and Replace over the current document or all open ones, and builds the dialog that
 * starts them. The dialog turns its fields into a SearchOptions and hands it to FindInDocuments or
 * ReplaceInDocuments, which select or change text in each document's text box and report the
 * outcome in a message. The main window is disabled when the dialog is built, and each way out of
 * the dialog has to enable it again. The form deletes itself once closed, so closing is the last
 * thing a command does.
 */
#include "documents/find_form.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "documents/document_commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "documents/undo_step.h"
#include "documents/tool_window.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// A dialog with a title and a close box, no minimize or maximize.

void notice(const QString &text, Icon icon)
{
    platform::messageBox(text, Buttons::Ok, icon, MessageTitle);
}

// Brings a document to the front and makes it the current one.
void makeCurrent(DocumentWindow *doc)
{
    // A document outside the MDI area cannot be its active subwindow, so it is marked as on top
    // instead. The old mark is cleared first, so that clearing does not undo the new one.
    if (QMdiArea *mdi = program().frame.mdi; mdi && mdi->subWindowList().contains(doc)) {
        mdi->setActiveSubWindow(doc);
    } else {
        ClearOnTop();
        doc->setOnTop(true);
    }
    doc->raise();
}

// Without a current document the list is empty. The callers' loops then do nothing and they end
// with the "Cant find" message.
QList<DocumentWindow *> searchedDocuments(bool allDocuments)
{
    if (allDocuments)
        return DocumentWindows();
    DocumentWindow *doc = CurrentDocument();
    return doc ? QList<DocumentWindow *>{doc} : QList<DocumentWindow *>{};
}

void collapse(TextBox *text)
{
    text->setSelStart(text->selStart());
}

void select(TextBox *text, int start, int length)
{
    text->setSelection(start, length);
}

void tooBig(const DocumentWindow *doc)
{
    notice(QStringLiteral("The file (") + doc->windowTitle() + QStringLiteral(") is to big for Tagsmith."), Icon::Stop);
}

// Returns the widget with its own type, so that it can be created, named and stored in one
// expression.
template <typename T> T *named(QWidget *parent, T *widget, const QString &name, const QString &accessible)
{
    Q_UNUSED(parent);
    widget->setObjectName(name);
    widget->setAccessibleName(accessible);
    return widget;
}

// Read once per page before a scan starts; the scan adds the growth of its own replacements to
// this size instead of measuring the page again.
PageSize pageSize(const TextBox *box)
{
    return {box->savedLength(), box->encoding()};
}

} // namespace

// Each text is searched from its beginning and not from the cursor, so repeating the same find on
// unchanged text selects the same occurrence.
bool FindInDocuments(const SearchOptions &options, bool allDocuments)
{
    const QList<DocumentWindow *> docs = searchedDocuments(allDocuments);
    // The texts are searched first; the documents up to the one with the
    // occurrence are then brought forward in turn, as the search visits them.
    int hit = -1;
    int at = -1;
    for (int i = 0; i < docs.size() && hit < 0; ++i) {
        at = FindFirstAccepted(docs.at(i)->textBox()->text(), options);
        if (at >= 0)
            hit = i;
    }
    // With the hit in the third of five documents, hit is 2 and visited is 3: two documents are
    // raised and lose their selection, the third gets the occurrence selected, and the last two
    // are left alone. Without a hit, every document is visited.
    const int visited = hit >= 0 ? hit + 1 : int(docs.size());
    for (int i = 0; i < visited; ++i) {
        DocumentWindow *doc = docs.at(i);
        if (allDocuments)
            makeCurrent(doc);
        if (i == hit)
            select(doc->textBox(), at, int(options.term.size()));
        else
            collapse(doc->textBox());
    }
    if (hit >= 0)
        notice(QStringLiteral("Search complete."), Icon::Information);
    else
        notice(CantFindMessage(options.term), Icon::Exclamation);
    return hit >= 0;
}

bool ReplaceInDocuments(const SearchOptions &options, bool allDocuments, bool verify)
{
    // The whole command is one undo step in each page, also when it asks at
    // every hit: one Undo takes back all that was replaced.
    const CommandUndoStep step;
    // Gathered over all the documents, so one closing message covers the whole command.
    bool found = false;
    for (DocumentWindow *doc : searchedDocuments(allDocuments)) {
        if (allDocuments)
            makeCurrent(doc);
        TextBox *box = doc->textBox();
        if (!verify) {
            // Without line breaks to look for or put in, the widget's own
            // characters are searched and changed: no copy of the page with
            // CR LF breaks.
            const bool inLines = ReplacesWithinLines(options);
            // The text, the LineBreaks value and the call that applies the pieces must all follow
            // inLines, because offsets differ between the two forms. In "ab", a line break and
            // "cd", the "cd" starts at 4 with CR LF but at 3 in the widget's own characters.
            QString text = inLines ? box->widgetText() : box->text();
            const ReplacePlan plan = PlanReplaceAll(text, options, TextBox::limit(), pageSize(box),
                                                    inLines ? LineBreaks::Separators : LineBreaks::CrLf);
            found = found || plan.found;
            // The plan holds offsets and replacement strings, not references into the text, so the
            // text can be moved away here.
            if (inLines)
                box->replaceWidgetPieces(std::move(text), plan.pieces);
            else
                box->replacePieces(plan.pieces);
            // The replacements planned before the limit have already been applied when this
            // message appears, and the loop goes on to the next document.
            if (plan.stoppedAtLimit)
                tooBig(doc);
            continue;
        }
        // The scan works on this copy while the box changes under it. position() converts an
        // offset in the copy to one in the box: after one "a" has become "bbb", a hit at 5 in the
        // copy is at 7 in the box. For that reason the question below reads the box's current text
        // and not the copy.
        const QString text = box->text();
        ReplaceScan scan(text, options, TextBox::limit(), pageSize(box));
        while (scan.next()) {
            found = true;
            const int position = scan.position();
            select(box, position, int(options.term.size()));
            const Answer answer = platform::messageBox(VerifyQuestion(box->text(), position, int(options.term.size())),
                                                       Buttons::YesNoCancel, Icon::Question, MessageTitle);
            // Cancel ends the search in all documents but keeps the replacements already
            // confirmed. The result is true because an occurrence was met.
            if (answer == Answer::Cancel) {
                collapse(box);
                return true;
            }
            if (answer != Answer::Yes) {
                // The scan has to be moved past a declined occurrence, or next() would return the
                // same one again.
                scan.leave();
                collapse(box);
                continue;
            }
            // Tested only after a Yes, so a declined occurrence cannot end the pass. The break
            // leaves this page only; further documents are still searched.
            if (!scan.fits()) {
                collapse(box);
                tooBig(doc);
                break;
            }
            // Replaces the selection made before the question. The scan must record the same
            // change straight afterwards, or later positions would no longer match the box.
            box->setSelText(options.replacement);
            scan.replace();
        }
    }
    if (found)
        notice(QStringLiteral("Search and replace complete."), Icon::Information);
    else
        notice(CantFindMessage(options.term), Icon::Exclamation);
    return found;
}

FindForm::FindForm(QWidget *parent) : QWidget(parent, ToolWindowFlags)
{
    setObjectName(QStringLiteral("FindForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Read before the widgets are made, since makeButtons() picks its first caption by mode. Later
    // changes of the dialog mode do not affect this form.
    m_replaceMode = CurrentDialogMode() == DialogMode::Replace;
    const QString title = m_replaceMode ? QStringLiteral("Replace") : QStringLiteral("Find");
    setWindowTitle(title);
    setAccessibleName(title);

    auto *left = new QVBoxLayout;
    left->addLayout(makeTermFields());
    left->addLayout(makeSearchOptions());
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(makeButtons());

    // Both modes create the same widgets, and Find mode hides those it does not use. The other
    // methods can therefore read every field without testing the mode.
    const bool replacing = m_replaceMode;
    m_label[1]->setVisible(replacing);
    m_text[1]->setVisible(replacing);
    m_command[2]->setVisible(replacing);
    // Searching all documents needs at least two of them.
    m_option[1]->setEnabled(DocumentWindows().size() >= 2);

    // Connected before the selection is copied in below, so that a term filled in there passes
    // through termChanged() and enables the buttons that start disabled.
    connect(m_text[0], &QLineEdit::textChanged, this, &FindForm::termChanged);
    connect(m_command[0], &QPushButton::clicked, this, &FindForm::runOk);
    connect(m_command[2], &QPushButton::clicked, this, &FindForm::runVerify);
    connect(m_command[1], &QPushButton::clicked, this, &QWidget::close);

    if (replacing) {
        if (TextBox *text = CurrentText())
            m_text[0]->setText(text->selText());
    }
    // Measured after the replacement widgets are shown or hidden, because hidden widgets take no
    // room in the layout.
    adjustSize();
    setFixedSize(sizeHint());
    platform::Forms::load(this);
    platform::screen::centre(this);
    // Must be matched by EnableMainWindow(), which find(), replace() and closeEvent() call.
    DisableMainWindow();
}

QLayout *FindForm::makeTermFields()
{
    const char *labels[2] = {"Find What:", "Replace With:"};
    auto *fields = new QGridLayout;
    // Index 0 is the term and index 1 the replacement; options() reads the fields by these
    // positions.
    for (int i = 0; i < 2; ++i) {
        m_label[i] = named(this, new QLabel(QLatin1String(labels[i]), this), QStringLiteral("Label1(%1)").arg(i),
                           QLatin1String(labels[i]));
        m_text[i] = named(this, new QLineEdit(this), QStringLiteral("Text1(%1)").arg(i), QLatin1String(labels[i]));
        m_label[i]->setBuddy(m_text[i]);
        fields->addWidget(m_label[i], i, 0);
        fields->addWidget(m_text[i], i, 1);
    }
    return fields;
}

QLayout *FindForm::makeSearchOptions()
{
    const char *checks[2] = {"Whole Word Only", "Match Case"};
    for (int i = 0; i < 2; ++i)
        m_checkBox[i] = named(this, new QCheckBox(QLatin1String(checks[i]), this), QStringLiteral("Check1(%1)").arg(i),
                              QLatin1String(checks[i]));
    m_frame = named(this, new QGroupBox(QStringLiteral("Search"), this), QStringLiteral("Frame3D1"),
                    QStringLiteral("Search"));
    const char *options[2] = {"Current Document", "All Open Documents"};
    auto *frameLayout = new QVBoxLayout(m_frame);
    for (int i = 0; i < 2; ++i) {
        // The group box is the parent of both radio buttons, which makes them exclude each other.
        m_option[i] = named(this, new QRadioButton(QLatin1String(options[i]), m_frame),
                            QStringLiteral("Option1(%1)").arg(i), QLatin1String(options[i]));
        frameLayout->addWidget(m_option[i]);
    }
    m_option[0]->setChecked(true);
    auto *checksLayout = new QVBoxLayout;
    checksLayout->addWidget(m_checkBox[0]);
    checksLayout->addWidget(m_checkBox[1]);
    checksLayout->addStretch();
    auto *row = new QHBoxLayout;
    row->addLayout(checksLayout);
    row->addWidget(m_frame);
    return row;
}

QLayout *FindForm::makeButtons()
{
    // The indexes stand for actions, not places on screen: 0 runs the command, 1 cancels and 2
    // verifies. The connections and keyPressEvent() rely on this order.
    const QString commands[3] = {m_replaceMode ? QStringLiteral("Replace All") : QStringLiteral("OK"),
                                 QStringLiteral("Cancel"), QStringLiteral("Verify")};
    for (int i = 0; i < 3; ++i)
        m_command[i] =
            named(this, new QPushButton(commands[i], this), QStringLiteral("Command1(%1)").arg(i), commands[i]);
    m_command[0]->setDefault(true);
    m_command[0]->setEnabled(false);
    m_command[2]->setEnabled(false);
    // Replace mode puts Verify between the two buttons and moves Cancel down.
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_command[0]);
    buttons->addWidget(m_command[2]);
    buttons->addWidget(m_command[1]);
    buttons->addStretch();
    return buttons;
}

FindForm::~FindForm()
{
    // Covers a form destroyed without being closed, for instance along with its parent. After a
    // normal close this is a second call.
    platform::Forms::forget(this);
}

SearchOptions FindForm::options() const
{
    SearchOptions o;
    o.term = m_text[0]->text();
    o.replacement = m_text[1]->text();
    o.wholeWord = m_checkBox[0]->isChecked();
    o.matchCase = m_checkBox[1]->isChecked();
    return o;
}

bool FindForm::allDocuments() const
{
    return m_option[1]->isChecked() && m_option[1]->isEnabled();
}

void FindForm::termChanged()
{
    // Nothing is trimmed, so a single space is a usable term.
    const bool usable = !m_text[0]->text().isEmpty();
    m_command[0]->setEnabled(usable);
    m_command[2]->setEnabled(usable);
}

void FindForm::runOk()
{
    if (m_replaceMode)
        replace(false);
    else
        find();
}

void FindForm::runVerify()
{
    if (m_replaceMode)
        replace(true);
}

void FindForm::find()
{
    const SearchOptions o = options();
    if (o.term.isEmpty())
        return;
    // The main window is enabled before the search, which may activate documents inside it.
    EnableMainWindow();
    try {
        platform::screen::Hourglass busy;
        FindInDocuments(o, allDocuments());
    } catch (...) {
        platform::screen::restorePointer();
        platform::messageBox(QStringLiteral("Cant complete search."), Buttons::Ok, Icon::Stop, ErrorMessageTitle);
    }
    // Reached after success and failure alike. Closing also schedules the form's deletion, so
    // nothing that uses the form should follow.
    close();
}

void FindForm::replace(bool verify)
{
    const SearchOptions o = options();
    if (o.term.isEmpty())
        return;
    EnableMainWindow();
    m_check = verify ? QStringLiteral("Check") : QString();
    try {
        // The verify questions need the normal pointer.
        std::optional<platform::screen::Hourglass> busy;
        if (!verify)
            busy.emplace();
        ReplaceInDocuments(o, allDocuments(), verify);
    } catch (...) {
        // Only the pointer and the message are handled here; replacements made before the failure
        // are not taken back by this handler.
        platform::screen::restorePointer();
        platform::messageBox(QStringLiteral("Cant complete search and replace."), Buttons::Ok, Icon::Stop,
                             ErrorMessageTitle);
    }
    m_check.clear();
    close();
}

void FindForm::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget lacks the key handling that QDialog gives its default and cancel buttons, so
    // the form passes keys on itself. Keys that press neither button take the normal route.
    if (!PressDialogButtonForKey(event, m_command[0], m_command[1]))
        QWidget::keyPressEvent(event);
}

void FindForm::closeEvent(QCloseEvent *event)
{
    // Serves Cancel and the close box. After a find or replace the main window is already enabled,
    // so this call has to bear repeating.
    EnableMainWindow();
    platform::Forms::forget(this);
    QWidget::closeEvent(event);
}

void ShowFindForm()
{
    // The names must match the titles set in the constructor. Both are given because an earlier
    // form may be open in the other mode.
    CloseEarlierToolWindow({QStringLiteral("Find"), QStringLiteral("Replace")});
    // No pointer is kept: the form frees itself on closing, or goes with its parent.
    auto *form = new FindForm(program().frame.mainForm);
    form->show();
    form->activateWindow();
    form->focusEntry();
}

void FindForm::focusEntry()
{
    // With the term taken from the selection, the replacement is what is typed next.
    const bool termGiven = m_replaceMode && !m_text[0]->text().isEmpty();
    m_text[termGiven ? 1 : 0]->setFocus();
}

void registerFindForm()
{
    // One command serves both modes, so the dialog mode has to be set before it runs.
    RegisterCommands({
        {cmd::FindForm, &ShowFindForm},
    });
}
