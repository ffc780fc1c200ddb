/*
 * Copies lines of another text file into the current document. Text in the path box drives the
 * form: each change empties the list and, when the path names an existing file, fills it again
 * from MergeLines. Button clicks meet in press, which checks the path, gives the document the
 * focus, runs the action and then drops the chosen line. The constructor disables the main window
 * and closeEvent enables it again, so the two must stay paired.
 */
#include "documents/merge_form.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/wait_form.h"
#include "documents/document_commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "documents/tool_window.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Buttons;
using platform::Icon;

namespace {

// A dialog with a title and a close box, no minimize or maximize.

const QString kTitle = QStringLiteral("Merge Files");
const QString kStartPath = QStringLiteral("c:\\");
// The values index m_button and the captions in the constructor, and arrive in press as its
// argument, so all of them must keep the same order.
enum { Browse, InsertLine, InsertAll, RemoveLine, Close };

QString currentTitle()
{
    const DocumentWindow *doc = CurrentDocument();
    return doc ? doc->windowTitle() : QString();
}

} // namespace

// Blank lines are left out here, so the list never offers them and Insert All closes the gaps they
// made.
QStringList MergeLines(const QString &path)
{
    QStringList lines;
    try {
        if (!FileExists(path))
            return lines;
        const QByteArray bytes = platform::fs::readAll(path, DocumentLimit());
        if (bytes.contains('\0'))
            return lines;
        for (const QString &line : platform::fs::textLines(bytes)) {
            if (!line.isEmpty())
                lines.append(line);
        }
    } catch (const platform::fs::FileTooBig &) {
        // Passed on ahead of the catch-all below, which turns other failures into an empty or
        // partly filled list. The form needs this one apart to tell the user about the size.
        throw;
    } catch (...) {
    }
    return lines;
}

MergeForm::MergeForm(QWidget *parent) : QWidget(parent, ToolWindowFlags)
{
    setObjectName(QStringLiteral("MergeForm"));
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    // Closing also deletes the form, so nothing may use it once a close has been carried out.
    setAttribute(Qt::WA_DeleteOnClose);

    m_frame = new QGroupBox(QStringLiteral("Merge Current File With another"), this);
    m_frame->setObjectName(QStringLiteral("Frame3D1"));
    m_frame->setAccessibleName(m_frame->title());
    const char *labels[3] = {"Merge:", "", "With:"};
    for (int i = 0; i < 3; ++i) {
        m_label[i] = new QLabel(QLatin1String(labels[i]), m_frame);
        m_label[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        // The document's title is read as the label's text, which changes.
        if (i == 1)
            m_label[i]->setAccessibleDescription(QStringLiteral("Merge:"));
        else
            m_label[i]->setAccessibleName(QLatin1String(labels[i]));
    }
    m_label[1]->setText(currentTitle());
    m_path = new QLineEdit(m_frame);
    m_path->setObjectName(QStringLiteral("Text1"));
    m_path->setAccessibleName(QStringLiteral("With:"));
    m_label[2]->setBuddy(m_path);
    m_lines = new QListWidget(m_frame);
    m_lines->setObjectName(QStringLiteral("List1"));
    m_lines->setAccessibleName(QStringLiteral("Lines"));

    auto *grid = new QGridLayout(m_frame);
    grid->addWidget(m_label[0], 0, 0);
    grid->addWidget(m_label[1], 0, 1);
    grid->addWidget(m_label[2], 1, 0);
    grid->addWidget(m_path, 1, 1);
    grid->addWidget(m_lines, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    const char *captions[5] = {"Browse", "Insert Line", "Insert All", "Remove Line", "Close"};
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        m_button[i] = new QPushButton(QLatin1String(captions[i]), this);
        m_button[i]->setObjectName(QStringLiteral("Button(%1)").arg(i));
        m_button[i]->setAccessibleName(QLatin1String(captions[i]));
        m_button[i]->setAutoDefault(false);
        buttons->addWidget(m_button[i]);
        connect(m_button[i], &QPushButton::clicked, this, [this, i] { press(i); });
    }
    for (int i : {InsertLine, InsertAll, RemoveLine})
        m_button[i]->setEnabled(false);
    // Browse needs the file dialog.
    m_button[Browse]->setEnabled(DialogAvailable(cmd::FileDialog));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame, 1);
    layout->addLayout(buttons);

    connect(m_path, &QLineEdit::textChanged, this, &MergeForm::pathChanged);
    connect(m_lines, &QListWidget::itemClicked, this, &MergeForm::lineClicked);
    // A line chosen with the keys is chosen as by a click; with no line
    // chosen the list shows none.
    connect(m_lines, &QListWidget::itemSelectionChanged, this, &MergeForm::selectionChanged);

    resize(520, 360);
    platform::Forms::load(this);
    DisableMainWindow();
    platform::screen::centre(this);
    platform::screen::makeTopmost(this);
    // Comes after the connections: the box is still empty, so setting the start path fires
    // pathChanged, which puts the list and buttons in their first state.
    resetPath();
}

MergeForm::~MergeForm()
{
    platform::Forms::forget(this);
}

void MergeForm::resetPath()
{
    m_path->setText(kStartPath);
    // Behind the three characters of the start path, ready for typing the rest.
    m_path->setCursorPosition(3);
}

// Runs on every keystroke as well as after Browse. The list is emptied before anything is tested,
// so it never shows lines of a file that the box no longer names.
void MergeForm::pathChanged()
{
    m_lines->clear();
    const QString path = m_path->text();
    if (!FileExists(path)) {
        for (int i : {InsertLine, InsertAll, RemoveLine})
            m_button[i]->setEnabled(false);
        return;
    }
    try {
        platform::screen::Hourglass busy;
        m_lines->addItems(MergeLines(path));
    } catch (const platform::fs::FileTooBig &) {
        for (int i : {InsertLine, InsertAll, RemoveLine})
            m_button[i]->setEnabled(false);
        Refuse(QStringLiteral("The file (") + path + QStringLiteral(") is to big for Tagsmith."));
        return;
    }
    // Insert Line and Remove Line wait for a chosen line. Insert All needs none, and an empty list
    // makes it insert nothing.
    m_button[InsertAll]->setEnabled(true);
}

void MergeForm::lineClicked()
{
    for (int i : {InsertLine, InsertAll, RemoveLine})
        m_button[i]->setEnabled(true);
}

// clearChoice can change the selection and so lead back here. That nested call finds nothing
// selected, and clearing again changes nothing, so it ends there.
void MergeForm::selectionChanged()
{
    if (!m_lines->selectedItems().isEmpty())
        lineClicked();
    else
        clearChoice();
}

void MergeForm::clearChoice()
{
    m_lines->clearSelection();
    // insertLine and removeLine go by the current item, not by the selection, so both have to be
    // cleared.
    m_lines->setCurrentRow(-1);
    m_button[InsertLine]->setEnabled(false);
    m_button[RemoveLine]->setEnabled(false);
}

// insertLine and insertAll use CurrentText without testing it; the test here is what lets them.
// With no document open a button does nothing but clear the choice.
void MergeForm::press(int index)
{
    if (currentTitle().compare(m_path->text(), Qt::CaseInsensitive) == 0) {
        Refuse(QStringLiteral("You cant merge the same file."));
        return;
    }
    if (index == Close) {
        close();
        return;
    }
    try {
        FocusCurrentDocument();
        if (CurrentText()) {
            switch (index) {
            case Browse:
                // The picked path goes in through setText, so pathChanged loads it just as if it
                // had been typed.
                BrowseForFile(
                    {DialogMode::MergeFiles, {this}, m_path, [this](const QString &path) { m_path->setText(path); }});
                break;
            case InsertLine:
                insertLine();
                break;
            case InsertAll:
                insertAll();
                break;
            case RemoveLine:
                removeLine();
                break;
            default:
                break;
            }
        }
        // Until another line is chosen: the list must not show one as
        // chosen either (it would move the choice to the next line).
        clearChoice();
    } catch (const platform::RunError &error) {
        // Hidden first, since a form that stays above other windows could cover the report.
        hide();
        ReportError(error);
        close();
    } catch (const std::exception &error) {
        hide();
        ReportError(error);
        close();
    }
}

// Puts the line in place of the document's selection, with no line break added. It leaves the list
// only after that, so a line refused for its size can still be chosen. takeItem hands over
// ownership, hence the delete.
void MergeForm::insertLine()
{
    QListWidgetItem *item = m_lines->currentItem();
    if (!item)
        return;
    TextBox *text = CurrentText();
    const QString line = item->text();
    if (!text->fits(line)) {
        Refuse(QStringLiteral("The file (") + currentTitle() + QStringLiteral(") is to big for Tagsmith."));
        return;
    }
    text->setSelText(line);
    delete m_lines->takeItem(m_lines->row(item));
}

void MergeForm::insertAll()
{
    TextBox *text = CurrentText();
    WaitWindow wait;
    setEnabled(false);
    // All the lines go in as one edit: each line followed by a line break,
    // as many whole lines as the document has room for.
    QString block;
    // The selection will be replaced, so its bytes count as free. With room for 10 and 5 selected
    // there are 15: of lines taking 6 bytes each with their break, two go in, leaving 3, and the
    // third sets full.
    qint64 room = qint64(text->room()) + text->selectionSavedLength();
    bool full = false;
    for (int i = 0; i < m_lines->count(); ++i) {
        const QString line = m_lines->item(i)->text() + QStringLiteral("\r\n");
        // Measured as saved bytes, not characters, because the limit is on the size of the file.
        const int bytes = text->savedLengthOf(line);
        if (bytes > room) {
            full = true;
            break;
        }
        block += line;
        room -= bytes;
    }
    // When not even the first line fits, the selection stays as it was.
    if (!block.isEmpty())
        text->setSelText(block);
    resetPath();
    // The list is emptied even when only some of the lines went in.
    m_lines->clear();
    // Insert Line and Remove Line are on only briefly: press calls clearChoice after this returns,
    // which turns them off.
    for (QPushButton *b : m_button)
        b->setEnabled(true);
    m_button[Browse]->setEnabled(DialogAvailable(cmd::FileDialog));
    setEnabled(true);
    m_button[InsertAll]->setEnabled(false);
    if (full)
        Refuse(QStringLiteral("The file (") + currentTitle() + QStringLiteral(") is to big for Tagsmith."));
}

// Takes the line out of the list only; the file it was read from is not touched.
void MergeForm::removeLine()
{
    if (QListWidgetItem *item = m_lines->currentItem())
        delete m_lines->takeItem(m_lines->row(item));
}

void MergeForm::closeEvent(QCloseEvent *event)
{
    EnableMainWindow();
    // Done here as well as in the destructor: deletion comes later than the close, and a form can
    // be destroyed without being closed.
    platform::Forms::forget(this);
    QWidget::closeEvent(event);
}

// An earlier merge form has to go first, because its closing enables the main window. Made in the
// other order, the new form would be open with the main window enabled.
void ShowMergeForm()
{
    CloseEarlierToolWindow({kTitle});
    auto *form = new MergeForm(program().frame.mainForm);
    form->show();
    form->activateWindow();
    form->focusPath();
}

void MergeForm::focusPath()
{
    m_path->setFocus();
}

void registerMergeForm()
{
    RegisterCommands({
        {cmd::MergeForm, &ShowMergeForm},
    });
}
