/*
 * Builds the main window's bars and carries out what their buttons and lists ask for. BuildBars
 * makes the bars and publishes their controls in program().frame, where the handlers here find
 * them again. The button bar and the tool bar come from tables whose row numbers are the values of
 * an enum: a click passes its index to PressBarButton or PressToolButton, which runs the row's
 * function inside RunCommand. The lists pass on the text of the picked entry. Choices for a dialog
 * travel through shared state, such as the dialog mode and program().marks, and so have to be set
 * before the dialog is shown.
 */
#include "app/bars.h"

#include "app/bar_pictures.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "app/tag_lists.h"
#include "builders/insertion.h"
#include "builders/lists.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "projects/projects.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <iterator>

namespace {

// Shows a control's hint in the status bar while the mouse is over it (for
// the project bar's labels: when a mouse button is pressed on them), and
// takes it away when the mouse leaves the bar, so that no stale hint stays
// under a dialog. A message the program put there meanwhile stays.
class HintFilter : public QObject {
public:
    using QObject::QObject;

    // The bar whose leaving ends the hint.
    void watchBar(QWidget *bar)
    {
        // Marks the object as a bar, which lets one filter tell bars, where hints end, from
        // controls, where they begin.
        bar->setProperty("clearsHint", true);
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (watched->property("clearsHint").toBool()) {
            // The label's text is compared with the hint this filter last set, which is how a
            // message that replaced it is recognised and left standing.
            const QLabel *message = program().frame.statLabel[0];
            if (t == QEvent::Leave && message && !m_shown.isEmpty() && message->text() == m_shown)
                SetStatusMessage(QString());
            // Forgotten whether or not it was still showing; otherwise a message with the same
            // words, set later by the program, could be taken for the hint and removed.
            if (t == QEvent::Leave)
                m_shown.clear();
            return false;
        }
        // Reacting to movement as well as to entering brings a hint back when a message has
        // replaced it while the mouse stayed over the control.
        const bool onPress = watched->property("hintOnPress").toBool();
        const bool show = onPress ? t == QEvent::MouseButtonPress : t == QEvent::Enter || t == QEvent::MouseMove;
        if (show) {
            // The property is chosen when the event arrives, so the hints follow a project's
            // opening and closing without being set again.
            const QString hint = watched->property(ProjectIsOpen() ? "projectHint" : "hint").toString();
            if (!hint.isEmpty()) {
                SetStatusMessage(hint);
                m_shown = hint;
            }
        }
        // The event goes on to the control in any case; the filter just listens.
        return false;
    }

private:
    QString m_shown; // the hint this filter put in the status bar
};

// The tag lists give the focus back to the document when a key is released in them.
// Each step of the mouse wheel over a closed list picks the next entry, and
// a pick in these lists types a tag or a URL into the page, plays a macro or
// opens a project member: the wheel leaves them alone (their open lists
// still scroll).
class WheelPassesOver : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true stops the wheel event before the combo box acts on it; other events pass. An
    // open list is a widget of its own, on which this filter is not installed.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Wheel; }
};

// Waits for the release, so that the list has already dealt with the key press when the focus
// leaves it. The event itself is passed on.
class ReturnFocusFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease)
            FocusCurrentDocument();
        return false;
    }
};

// Makes a fixed bar, owned by the main window, in the given area. Bars in one area line up in the
// order they are made, so the order of the calls decides the layout.
QToolBar *makeBar(MainWindow *main, const QString &name, Qt::ToolBarArea area)
{
    auto *bar = new QToolBar(name, main);
    bar->setObjectName(name);
    bar->setAccessibleName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(20, 20));
    // A main window offers the toggle actions of its bars in its context menu. Hiding the action
    // keeps the user from switching a bar there, past code such as ToggleMacroBar that keeps a
    // button in step with it.
    bar->toggleViewAction()->setVisible(false);
    main->addToolBar(area, bar);
    return bar;
}

// Stores both hints as properties for HintFilter to read. A hint has to begin with a blank: mid(1)
// drops the first character for the tool tip and the accessible name, so " Save file." becomes
// "Save file.". These two are taken from hint alone and do not change with the project.
void setHints(QWidget *w, QObject *filter, const QString &hint, const QString &projectHint)
{
    w->setProperty("hint", hint);
    w->setProperty("projectHint", projectHint);
    const QString shown = hint.mid(1);
    w->setToolTip(shown);
    w->setAccessibleName(shown);
    // Without tracking, Qt reports mouse movement only while a button is held down, and HintFilter
    // would miss the rest.
    w->setMouseTracking(true);
    w->installEventFilter(filter);
}

QToolButton *pictureButton(QWidget *parent, const QString &name, const QIcon &icon, QObject *hints, const QString &hint,
                           const QString &projectHint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    // A click must not take the focus from the document, because many of these buttons work on the
    // text selected there.
    b->setFocusPolicy(Qt::NoFocus);
    setHints(b, hints, hint, projectHint);
    return b;
}

// No accessible name of its own: a label is read by its caption, which for
// the category caption and the project's name and path changes as they do.
QLabel *label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// The width comes from the given number of characters and not from the entries, so filling a list
// with long names does not stretch its bar.
QComboBox *combo(QWidget *parent, const QString &name, const QString &accessible, int characters)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(accessible);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(characters);
    return c;
}

void message(const QString &text, platform::Icon icon)
{
    platform::messageBox(text, platform::Buttons::Ok, icon, MessageTitle);
}

// One form serves several buttons, HyperLinkForm four of them on the tool bar; the mode tells them
// apart and is therefore set before the form is shown.
void showDialog(DialogMode mode, QLatin1String command)
{
    SetDialogMode(mode);
    ShowDialog(command);
}

void bulletList()
{
    const DocumentWindow *doc = CurrentDocument();
    // With a project open, a titled page is not enough: the project's directory must also contain
    // a drive path. "C:\SITE" passes, an empty directory does not.
    if (!doc || !IsTitledPage(doc) || (ProjectIsOpen() && !ProjectDirectory().contains(QLatin1String(":\\")))) {
        message(QStringLiteral("You cant use this function with an unsaved file."), platform::Icon::Information);
        return;
    }
    const TextBox *box = ActiveTextBox();
    if (!box || box->selLength() == 0) {
        message(QStringLiteral("You need to select some text for this function."), platform::Icon::Information);
        return;
    }
    program().listKind = ListKind::Bullet;
    ShowDialog(cmd::BulletForm);
}

// An empty name means that nothing is assigned and is reported to the user. If no PlayMacro
// command is registered, nothing happens and no message appears.
void playMacro(const QString &name)
{
    if (name.isEmpty()) {
        message(QStringLiteral("This Button does not have a Macro assigned to it."), platform::Icon::Stop);
        return;
    }
    if (CommandAvailable(cmd::PlayMacro))
        RunNamedCommand(cmd::PlayMacro, name);
}

// Save: a project that has no directory yet is saved under a name first, as
// an untitled document is.
void save()
{
    // An open project takes precedence, and the document's title then plays no part. Without a
    // project, the exact window title "Untitled" leads to save-as; any other title, and having no
    // document at all, goes to SaveCurrentDocument.
    const bool project = ProjectIsOpen();
    if (project && ProjectIsSaved())
        SaveCurrentProject();
    else if (project)
        StartSaveProjectAs();
    else if (CurrentDocument() && CurrentDocument()->windowTitle() == QLatin1String("Untitled"))
        StartSaveFileAs();
    else
        SaveCurrentDocument();
}

void wrap(const char *open, const char *close)
{
    WrapSelection(QLatin1String(open), QLatin1String(close));
}

// ListFromSelection takes no argument: it is told the kind through program().listKind, which must
// be set before the call.
void listFromSelection(ListKind kind)
{
    program().listKind = kind;
    ListFromSelection();
}

// The hyperlink image and the thumbnail open the same form in the same mode, so the flag is what
// tells them apart.
void imageWithFlag(ImageFlag flag)
{
    program().marks.imageFlag = flag;
    showDialog(DialogMode::Image, cmd::ImageForm);
}

// One button of the button bar. press is a plain function pointer, so the lambdas in the table can
// capture nothing and have to ask for the state they need, such as ProjectIsOpen(), at the moment
// of the click.
struct BarButtonRow {
    const char *picture;
    const char *theme; // desktop icon theme name
    const char *hint;  // no project
    const char *projectHint;
    // PressBarButton ignores the click while this is set and no document is open; the button
    // itself is not disabled for it here.
    bool needsDocument;
    bool gapAfter;
    void (*press)();
};

// The button bar, in the order of BarButton.
const BarButtonRow kBarButtons[] = {
    {"new", "document-new", " Open new file.", " Add new project file.", false, false,
     [] {
         // Runs the matching menu item, given by menu name and index, so that button and menu
         // share one path: item 5 of MnuProject with a project open, otherwise item 0 of MnuFile.
         const bool project = ProjectIsOpen();
         RunMenuCommand(project ? QStringLiteral("MnuProject") : QStringLiteral("MnuFile"), project ? 5 : 0);
     }},
    {"open", "document-open", " Open existing file.", " Add existing HTML file to project.", false, true,
     [] { showDialog(ProjectIsOpen() ? DialogMode::AddProjectFile : DialogMode::OpenFile, cmd::FileDialog); }},
    {"save", "document-save", " Save file.", " Save project files.", true, false, &save},
    {"saveas", "document-save-as", " Save file as.", " Save project as.", true, false,
     [] { ProjectIsOpen() ? StartSaveProjectAs() : StartSaveFileAs(); }},
    {"print", "document-print", " Print file.", " Print file.", true, true, [] { ShowDialog(cmd::PrintCurrentFile); }},
    {"copy", "edit-copy", " Copy selected text to clipboard.", " Copy selected text to clipboard.", true, false,
     [] { RunMenuCommand(QStringLiteral("MnuEdit"), 3); }},
    {"cut", "edit-cut", " Cut selected text to clipboard.", " Cut selected text to clipboard.", true, false,
     [] { RunMenuCommand(QStringLiteral("MnuEdit"), 2); }},
    {"paste", "edit-paste", " Paste from clipboard.", " Paste from clipboard.", true, false,
     [] { RunMenuCommand(QStringLiteral("MnuEdit"), 4); }},
    {"undo", "edit-undo", " Undo last typing.", " Undo last typing.", true, true,
     [] { RunMenuCommand(QStringLiteral("MnuEdit"), 0); }},
    {"browser", "web-browser", " Run browser.", " Run browser.", true, true,
     [] {
         // Drops a request left from an earlier use, which the dialog would otherwise find.
         program().browserRequest.clear();
         ShowDialog(cmd::ViewInBrowser);
     }},
    {"exit", "application-exit", " Exit Tagsmith.", " Exit Tagsmith.", false, false,
     [] {
         // close() sends the window a close event, which it may refuse; quitting the application
         // outright would leave it no such chance.
         if (program().frame.mainForm)
             program().frame.mainForm->close();
     }},
};
// The table is indexed by BarButton, so a value added to the enum without a row stops the build.
// This compares the counts only; two rows in the wrong order would pass.
static_assert(std::size(kBarButtons) == size_t(BarButton::Count));

// One button of the tool bar, with one hint for both states of the project. command serves only
// the check made while the bar is built; press has to name the dialog again itself, as it may have
// a mode or a flag to set first.
struct ToolButtonRow {
    const char *picture;
    // An empty name means that our own picture is always used.
    const char *theme;
    const char *hint;
    QLatin1String command; // the dialog it opens: without it the button is disabled
    bool gapAfter;
    void (*press)();
};

// The tool bar, in the order of ToolButton.
const ToolButtonRow kToolButtons[] = {
    {"bold", "format-text-bold", " Format selected text as bold.", {}, false, [] { wrap("<B>", "</B>"); }},
    {"italic", "format-text-italic", " Format selected text as italic.", {}, false, [] { wrap("<I>", "</I>"); }},
    {"underline",
     "format-text-underline",
     " Format selected text as underlined.",
     {},
     false,
     [] { wrap("<U>", "</U>"); }},
    {"ordered",
     "format-list-ordered",
     " Format selected text as an ordered list.",
     {},
     false,
     [] { listFromSelection(ListKind::Ordered); }},
    {"unordered",
     "format-list-unordered",
     " Format selected text as an unordered list.",
     {},
     true,
     [] { listFromSelection(ListKind::Unordered); }},
    {"rule", "", " Insert horizontal rule.", cmd::HorizontalRule, false, [] { ShowDialog(cmd::HorizontalRule); }},
    {"image", "", " Insert image.", cmd::ImageForm, false, [] { showDialog(DialogMode::Image, cmd::ImageForm); }},
    {"imagelink", "", " Insert hyperlink image.", cmd::ImageForm, false, [] { imageWithFlag(ImageFlag::Click); }},
    {"link", "", " Create hyperlink to another HTML document or WWW resource.", cmd::HyperLinkForm, false,
     [] { showDialog(DialogMode::WWW, cmd::HyperLinkForm); }},
    {"exanchor", "", " Create hyperlink to a named anchor in another HTML document.", cmd::HyperLinkForm, false,
     [] { showDialog(DialogMode::ExAnchor, cmd::HyperLinkForm); }},
    {"inanchor", "", " Create hyperlink to a named anchor in the same document.", cmd::HyperLinkForm, false,
     [] { showDialog(DialogMode::InAnchor, cmd::HyperLinkForm); }},
    {"anchor", "", " Insert a named anchor location.", cmd::HyperLinkForm, true,
     [] { showDialog(DialogMode::HyperName, cmd::HyperLinkForm); }},
    {"left",
     "format-justify-left",
     " Formats selected text as a left aligned paragraph.",
     {},
     false,
     [] { wrap("<P ALIGN=left>", "</P>"); }},
    {"center",
     "format-justify-center",
     " Formats selected text as a centered paragraph.",
     {},
     false,
     [] { wrap("<P ALIGN=center>", "</P>"); }},
    {"right",
     "format-justify-right",
     " Formats selected text as a right aligned paragraph.",
     {},
     true,
     [] { wrap("<P ALIGN=right>", "</P>"); }},
    {"table", "", " Insert custom table.", cmd::CustomTable, false, [] { ShowDialog(cmd::CustomTable); }},
    {"bullets", "", " Format selected text as a list with coloured bullet images.", cmd::BulletForm, false,
     &bulletList},
    {"template", "", " Insert table template.", cmd::TableTemplate, true, [] { ShowDialog(cmd::TableTemplate); }},
    {"thumbnail", "", " Insert thumb nail image.", cmd::ImageForm, false, [] { imageWithFlag(ImageFlag::ThumbNail); }},
    {"form", "", " Insert form (Form Wizard).", cmd::FormBuilder, false,
     [] { showDialog(DialogMode::None, cmd::FormBuilder); }},
    {"convert", "", " Convert a text file into a basic HTML file.", cmd::FileDialog, false,
     [] {
         // The same dialog also opens files in the ordinary way, so the wish to convert is noted
         // before it is shown.
         program().marks.convertText = true;
         showDialog(DialogMode::OpenFile, cmd::FileDialog);
     }},
};
static_assert(std::size(kToolButtons) == size_t(ToolButton::Count));

} // namespace

// Gives the focus back to the document before the row's function runs, since copying, cutting and
// pasting are meant for it. The hourglass object lives until the function ends and so spans the
// whole command.
void PressBarButton(BarButton button)
{
    platform::screen::Hourglass busy;
    FocusCurrentDocument();
    RunCommand([button] {
        const BarButtonRow &row = kBarButtons[size_t(button)];
        // New, open and exit are the rows that work without a document.
        if (row.needsDocument && !DocumentIsOpen())
            return;
        row.press();
    });
}

// Every row here works on a document, so one test in front serves them all and the table needs no
// column for it. It comes before the hourglass, so a click without a document has no effect.
void PressToolButton(ToolButton button)
{
    if (!DocumentIsOpen())
        return;
    FocusCurrentDocument();
    platform::screen::Hourglass busy;
    RunCommand([button] { kToolButtons[size_t(button)].press(); });
}

// Refills the tag list with the entries of one category and selects the first. The list pointer is
// null until the bars are built, and then there is nothing to do.
void ShowTagCategory(int value)
{
    QComboBox *list = program().frame.tagList;
    if (!list)
        return;
    platform::screen::Hourglass busy;
    // While this is set, InsertFromTagList returns at once, so that emptying and refilling the
    // list cannot put a tag into the page.
    program().marks.categoryListLock = true;
    // An open list would be showing the entries that are about to go.
    list->hidePopup();
    list->clear();
    if (QLabel *caption = program().frame.tagCategory)
        caption->setText(tags::categoryName(value));
    // An error while fetching the entries must not leave the function early: the lock would stay
    // set and picks from the tag lists would have no effect from then on.
    IgnoreErrors([list, value] { list->addItems(tags::categoryEntries(value)); });
    // A category without entries has no row 0 to select.
    if (list->count() > 0)
        list->setCurrentIndex(0);
    program().marks.categoryListLock = false;
}

// Serves the three tag lists. An entry of the special characters list is turned into a reference
// made from its first character. In the other two, an entry that splits into an opening and a
// closing part is put around the selection, and any other entry replaces it.
void InsertFromTagList(TagList list, const QString &entry)
{
    if (!DocumentIsOpen() || program().marks.categoryListLock)
        return;
    FocusCurrentDocument();
    TextBox *box = ActiveTextBox();
    // The test for an empty entry also protects entry.at(0) below, which needs a character to
    // read.
    if (!box || entry.isEmpty())
        return;
    // The lambda refers to this call's own variables, so it has to have run by the time RunCommand
    // returns.
    RunCommand([&] {
        if (list == TagList::SpecialCharacters) {
            ReplaceSelection(box, tags::characterReference(entry.at(0)));
            return;
        }
        QString open, close;
        if (tags::splitPair(entry, open, close))
            WrapSelection(box, open, close);
        else
            ReplaceSelection(box, entry);
    });
}

// The lock is tested before the focus is moved, so a pick that comes while it is set leaves the
// focus alone too. Without a document, the focus call is still made but nothing is inserted.
void InsertFromUrlList(const QString &url)
{
    if (program().marks.urlListLock)
        return;
    FocusCurrentDocument();
    if (!DocumentIsOpen())
        return;
    RunCommand([&url] { ReplaceSelection(url); });
}

void ToggleMacroBar()
{
    QWidget *bar = program().frame.macroBar;
    if (!bar)
        return;
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false while
    // the main window is not shown, and the switch would then go the wrong way.
    bar->setVisible(bar->isHidden());
    // The button is set from the bar's state and not left to the toggling of its own click, so the
    // two agree also when the call does not come from that button.
    if (auto *b = qobject_cast<QToolButton *>(program().frame.macroBarSwitch.data()))
        b->setChecked(!bar->isHidden());
}

// Index 15 opens the macro form; 0 to 14 play the assigned macro. The settings count from 1, so
// index 0 reads MacroButton1 and index 14 MacroButton15. They are read at each press, so a changed
// assignment counts from the next click.
void PressMacroButton(int index)
{
    RunCommand([index] {
        if (index == 15) {
            ShowDialog(cmd::MacroForm);
            return;
        }
        playMacro(GetIni(ini::Macro, QStringLiteral("MacroButton%1").arg(index + 1)));
    });
}

// In AddMacroList mode a pick is not played; it merely ends the mode, and the next pick plays as
// usual.
void PlayFromMacroList(const QString &macro)
{
    if (CurrentDialogMode() == DialogMode::AddMacroList) {
        SetDialogMode(DialogMode::None);
        return;
    }
    RunCommand([&macro] { playMacro(macro); });
}

namespace {

// The event filters the bars' controls share.
struct BarFilters {
    // The main window owns the filters as their parent; this struct just passes the pointers
    // around.
    HintFilter *hints;
    ReturnFocusFilter *returnFocus;
    WheelPassesOver *noWheel;
};

// Builds one button for each row of kBarButtons, in the table's order, and puts a separator where
// the row asks for a gap.
QToolBar *buildButtonBar(MainWindow *main, HintFilter *hints)
{
    MainFrame &frame = program().frame;
    // Button bar.
    QToolBar *buttonBar = makeBar(main, QStringLiteral("ButtonBar"), Qt::TopToolBarArea);
    frame.buttonBar = buttonBar;
    // Starts from an empty list, so that a button's place in it equals its BarButton value.
    frame.buttons.clear();
    for (size_t i = 0; i < std::size(kBarButtons); ++i) {
        const BarButtonRow &row = kBarButtons[i];
        QToolButton *b = pictureButton(buttonBar, QStringLiteral("Buttons(%1)").arg(i),
                                       BarPicture(QLatin1String(row.picture), QLatin1String(row.theme)), hints,
                                       QLatin1String(row.hint), QLatin1String(row.projectHint));
        // The index is captured by value because the loop variable is gone when the click comes.
        // With main as the context object, the connection ends when the window does.
        QObject::connect(b, &QToolButton::clicked, main, [i] { PressBarButton(BarButton(i)); });
        buttonBar->addWidget(b);
        if (row.gapAfter)
            buttonBar->addSeparator();
        frame.buttons.append(b);
    }
    // The next bar in the top area starts on a line of its own.
    main->addToolBarBreak(Qt::TopToolBarArea);
    return buttonBar;
}

// The layout is returned without a parent; buildToolBar adds it to its grid, which takes it over.
// The buttons belong to tools from the start.
QHBoxLayout *buildToolButtonRow(MainWindow *main, QWidget *tools, HintFilter *hints)
{
    MainFrame &frame = program().frame;
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(0);
    for (size_t i = 0; i < std::size(kToolButtons); ++i) {
        const ToolButtonRow &row = kToolButtons[i];
        QToolButton *b = pictureButton(tools, QStringLiteral("ToolButton(%1)").arg(i),
                                       BarPicture(QLatin1String(row.picture), QLatin1String(row.theme)), hints,
                                       QLatin1String(row.hint), QLatin1String(row.hint));
        // A dialog that is not part of the program yet leaves its button disabled.
        if (!row.command.isEmpty() && !CommandAvailable(row.command))
            b->setEnabled(false);
        QObject::connect(b, &QToolButton::clicked, main, [i] { PressToolButton(ToolButton(i)); });
        buttonRow->addWidget(b);
        if (row.gapAfter)
            buttonRow->addSpacing(8);
        frame.toolButtons.append(b);
    }
    buttonRow->addSpacing(8);
    QToolButton *macroSwitch =
        pictureButton(tools, QStringLiteral("MacroBarButton"), BarPicture(QStringLiteral("macrobar")), hints,
                      QStringLiteral(" Show Macro Bar."), QStringLiteral(" Show Macro Bar."));
    macroSwitch->setCheckable(true);
    QObject::connect(macroSwitch, &QToolButton::clicked, main, [] { ToggleMacroBar(); });
    // The switch is published on its own and not added to toolButtons, whose places match the
    // ToolButton values.
    frame.macroBarSwitch = macroSwitch;
    buttonRow->addWidget(macroSwitch);
    buttonRow->addStretch();
    return buttonRow;
}

// Builds the second row: the category scroller with its caption, the three tag lists and the URL
// list. Each list gets both filters, so it ignores the wheel and returns the focus after a key.
QHBoxLayout *buildTagListRow(MainWindow *main, QWidget *tools, const BarFilters &filters)
{
    MainFrame &frame = program().frame;
    auto *listRow = new QHBoxLayout;
    listRow->setSpacing(4);
    auto *scroll = new QScrollBar(Qt::Horizontal, tools);
    scroll->setObjectName(QStringLiteral("HScroll1"));
    scroll->setAccessibleName(QStringLiteral("Tag categories"));
    scroll->setRange(0, tags::CategoryCount - 1);
    scroll->setPageStep(1);
    scroll->setFixedWidth(64);
    // The scroll bar starts at 0 without a change of value, so this signal does not fill the tag
    // list at first; that takes a call of ShowTagCategory.
    QObject::connect(scroll, &QScrollBar::valueChanged, main, &ShowTagCategory);
    listRow->addWidget(scroll);
    QLabel *caption = label(tools, QStringLiteral("Label1"), QStringLiteral("Headings"));
    // Room for a sample text with some to spare, so that the lists need not shift when the caption
    // changes to another short name.
    caption->setMinimumWidth(caption->fontMetrics().horizontalAdvance(QStringLiteral("Font Size ")));
    listRow->addWidget(caption);
    frame.tagCategory = caption;
    // published refers to the pointer in the frame itself, so assigning to it at the end of the
    // loop makes the new list known to the program.
    const struct {
        TagList list;
        const char *name;
        int characters;
        QPointer<QComboBox> &published;
    } lists[] = {{TagList::Tags, "Tags", 24, frame.tagList},
                 {TagList::SpecialCharacters, "Special characters", 2, frame.specialCharacters},
                 {TagList::SingleTags, "Single tags", 5, frame.singleTags}};
    for (const auto &l : lists) {
        QComboBox *c =
            combo(tools, QStringLiteral("ToolCombo(%1)").arg(int(l.list)), QLatin1String(l.name), l.characters);
        const TagList list = l.list;
        // activated is sent for the user's picks only, not when code calls setCurrentIndex, so
        // ShowTagCategory can select row 0 without inserting it. It is also sent when the current
        // entry is picked again, so the same tag can be inserted twice in a row.
        QObject::connect(c, &QComboBox::activated, main,
                         [c, list](int row) { InsertFromTagList(list, c->itemText(row)); });
        c->installEventFilter(filters.returnFocus);
        c->installEventFilter(filters.noWheel);
        listRow->addWidget(c);
        l.published = c;
    }
    QComboBox *urls = combo(tools, QStringLiteral("Combo3"), QStringLiteral("URL list"), 24);
    QObject::connect(urls, &QComboBox::activated, main, [urls](int row) { InsertFromUrlList(urls->itemText(row)); });
    urls->installEventFilter(filters.returnFocus);
    urls->installEventFilter(filters.noWheel);
    // The stretch factor gives the URL list the width the other controls leave over.
    listRow->addWidget(urls, 1);
    frame.urlList = urls;
    return listRow;
}

QToolBar *buildToolBar(MainWindow *main, const BarFilters &filters)
{
    MainFrame &frame = program().frame;
    // Tool bar, in two rows: the markup buttons, then the lists. Disabled
    // until a document window enables it.
    QToolBar *toolBar = makeBar(main, QStringLiteral("ToolBar"), Qt::TopToolBarArea);
    frame.toolBar = toolBar;
    frame.toolButtons.clear();
    // A tool bar sets its items in a single line, so both rows go into one widget with a grid of
    // its own.
    auto *tools = new QWidget(toolBar);
    auto *grid = new QGridLayout(tools);
    grid->setContentsMargins(2, 0, 2, 0);
    grid->setSpacing(2);
    grid->addLayout(buildToolButtonRow(main, tools, filters.hints), 0, 0);
    grid->addLayout(buildTagListRow(main, tools, filters), 1, 0);
    toolBar->addWidget(tools);
    // This disables everything on the bar but keeps each button's own state, so a button switched
    // off for lack of its dialog stays off when the bar is enabled.
    toolBar->setEnabled(false);
    main->addToolBarBreak(Qt::TopToolBarArea);
    return toolBar;
}

QToolBar *buildProjectBar(MainWindow *main, const BarFilters &filters)
{
    MainFrame &frame = program().frame;
    // Project bar: hidden until a project is created or opened.
    QToolBar *projectBar = makeBar(main, QStringLiteral("ProjectBar"), Qt::TopToolBarArea);
    frame.projectBar = projectBar;
    // Labels 0 to 2 are fixed captions; 3 and 4 take the project's name and path, and start as
    // "Untitled" and empty. On the bar they stand in the order 0, 3, 1, file list, 2, 4.
    const QString captions[5] = {QStringLiteral("Project File:"), QStringLiteral("Files:"), QStringLiteral("Path:"),
                                 QStringLiteral("Untitled"), QString()};
    const char *const labelHints[3] = {
        " Project file name.", " Project HTML files list (use the drop down list to open the projects HTML files).",
        " Path to project directory."};
    for (int i = 0; i < 5; ++i) {
        QLabel *l = label(projectBar, QStringLiteral("ProjLabels(%1)").arg(i), captions[i]);
        if (i < 3) {
            // The filter reads one property or the other depending on whether a project is open,
            // so both get the same text.
            l->setProperty("hintOnPress", true);
            l->setProperty("hint", QLatin1String(labelHints[i]));
            l->setProperty("projectHint", QLatin1String(labelHints[i]));
            l->setToolTip(QLatin1String(labelHints[i]).mid(1));
            l->installEventFilter(filters.hints);
        } else {
            // The border and the least width keep the path's field visible while its text is
            // empty.
            l->setFrameShape(QFrame::StyledPanel);
            l->setMinimumWidth(90);
        }
        l->setContentsMargins(4, 0, 4, 0);
        frame.projLabels[i] = l;
    }
    QComboBox *files = combo(projectBar, QStringLiteral("Combo1"), QStringLiteral("Project files"), 16);
    // This list gets the wheel filter alone: it does not hand the focus back to the document after
    // a key, as the tag lists do.
    files->installEventFilter(filters.noWheel);
    frame.projectMembers = files;
    // A name the user picks opens that member (or brings its window forward).
    QObject::connect(files, &QComboBox::activated, files, [] { ProjectListClick(); });
    projectBar->addWidget(frame.projLabels[0]);
    projectBar->addWidget(frame.projLabels[3]);
    projectBar->addSeparator();
    projectBar->addWidget(frame.projLabels[1]);
    projectBar->addWidget(files);
    projectBar->addSeparator();
    projectBar->addWidget(frame.projLabels[2]);
    projectBar->addWidget(frame.projLabels[4]);
    projectBar->hide();
    return projectBar;
}

// Builds the bar with the message, label 0, and the clock, label 1. HintFilter reads label 0 to
// see whether its hint is still showing.
void buildStatusBar(MainWindow *main)
{
    MainFrame &frame = program().frame;
    // The status bar along the bottom edge (the bottom area fills from the edge inwards).
    QToolBar *statusBar = makeBar(main, QStringLiteral("StatusBar"), Qt::BottomToolBarArea);
    frame.statusBar = statusBar;
    auto *panel = new QWidget(statusBar);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 0, 4, 0);
    frame.statLabel[0] = label(panel, QStringLiteral("StatLabel(0)"), QString());
    frame.statLabel[1] = label(panel, QStringLiteral("StatLabel(1)"), QString());
    // Read by their text, which the program sets: a fixed name would hide it.
    frame.statLabel[0]->setAccessibleDescription(QStringLiteral("Message"));
    frame.statLabel[1]->setAccessibleDescription(QStringLiteral("Clock"));
    frame.statLabel[0]->setFrameShape(QFrame::StyledPanel);
    frame.statLabel[1]->setFrameShape(QFrame::StyledPanel);
    frame.statLabel[0]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A long sample date sets the least width, so that the message field does not change its size
    // with every change of the clock's text.
    frame.statLabel[1]->setMinimumWidth(
        frame.statLabel[1]->fontMetrics().horizontalAdvance(QStringLiteral("12:00PM Wednesday September 30th 2000  ")));
    layout->addWidget(frame.statLabel[0], 1);
    layout->addWidget(frame.statLabel[1]);
    statusBar->addWidget(panel);
    // The bar built next in the bottom area gets a line of its own instead of sharing this one.
    main->addToolBarBreak(Qt::BottomToolBarArea);
}

// Builds buttons 0 to 14, which carry the numbers 1 to 15, and a sixteenth for the macro form,
// followed by the macro list. Only the numbered ones go into frame.macroButtons, so an index there
// matches the one PressMacroButton expects.
QToolBar *buildMacroBar(MainWindow *main, const BarFilters &filters)
{
    MainFrame &frame = program().frame;
    // Macro bar, hidden, above the status bar.
    QToolBar *macroBar = makeBar(main, QStringLiteral("MacroBar"), Qt::BottomToolBarArea);
    frame.macroBar = macroBar;
    for (int i = 0; i < 16; ++i) {
        const QString hint = i < 15 ? QStringLiteral(" Assigned Macro Button.")
                                    : QStringLiteral(" Create, Edit, Assign and Delete Macros.");
        QToolButton *b = pictureButton(macroBar, QStringLiteral("MacroButton(%1)").arg(i),
                                       BarPicture(i < 15 ? QString::number(i + 1) : QStringLiteral("macros")),
                                       filters.hints, hint, hint);
        if (i < 15) {
            b->setAccessibleDescription(QStringLiteral("Macro %1").arg(i + 1));
            frame.macroButtons.append(b);
        }
        // The form's button follows the same rule as the tool bar: without its dialog it is
        // disabled.
        if (i == 15 && !CommandAvailable(cmd::MacroForm))
            b->setEnabled(false);
        QObject::connect(b, &QToolButton::clicked, main, [i] { PressMacroButton(i); });
        macroBar->addWidget(b);
        if (i == 14)
            macroBar->addSeparator();
    }
    macroBar->addSeparator();
    QComboBox *macros = combo(macroBar, QStringLiteral("Combo2"), QStringLiteral("Macro list"), 16);
    macros->installEventFilter(filters.noWheel);
    QObject::connect(macros, &QComboBox::activated, main,
                     [macros](int row) { PlayFromMacroList(macros->itemText(row)); });
    macroBar->addWidget(macros);
    frame.macroList = macros;
    macroBar->hide();
    return macroBar;
}

} // namespace

// Builds the bars in the order in which they are to be stacked, the status bar before the macro
// bar. The commands must be registered by then, because buttons whose dialog is not available are
// disabled while they are built. The filters are children of main and live as long as it does.
void BuildBars(MainWindow *main)
{
    const BarFilters filters{new HintFilter(main), new ReturnFocusFilter(main), new WheelPassesOver(main)};
    QToolBar *buttonBar = buildButtonBar(main, filters.hints);
    QToolBar *toolBar = buildToolBar(main, filters);
    QToolBar *projectBar = buildProjectBar(main, filters);
    buildStatusBar(main);
    QToolBar *macroBar = buildMacroBar(main, filters);

    // The status bar is left out because none of its labels carries a hint.
    for (QToolBar *bar : {buttonBar, toolBar, projectBar, macroBar})
        filters.hints->watchBar(bar);
}
