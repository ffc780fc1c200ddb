/*
 * Turns the stored program options into the texts and ticks of a four-page dialog, and turns the
 * user's picks back into stored settings and live changes. CurrentGeneralChoices fills a
 * GeneralChoices from the shared options and the bars; the dialog shows it, keeps it as m_opened,
 * and readChoices builds a new one when Close is pressed. ApplyGeneralChoices then writes each
 * value to the settings file and carries it to the open documents, the bars and the View menu. The
 * password and the start-up file travel apart from that struct, each with its own confirmation,
 * and pressClose takes them after the options, in that order.
 */
#include "custom/general_options.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/custom_commands.h"
#include "custom/startup_password.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/spelling.h"
#include "documents/text_box.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "platform/run_error.h"
#include "platform/screen.h"
#include "platform/spelling_dictionary.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The list shows this name while the settings file keeps the next one; FontChoice and
// StoredFontName translate between the two.
const QString kDefaultFont = QStringLiteral("Default Font");
const QString kStoredDefaultFont = QStringLiteral("MS Sans Serif");
// The save options count as on for exactly this word: "yes" in lower case, or an empty text, reads
// as off in CurrentGeneralChoices.
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

QString withoutTrailingSpaces(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString yesNo(bool on)
{
    return on ? kYes : kNo;
}

// One bar with its settings key, its widget, which may be null, and the position of its item in
// the View menu. The key is a reference, so it must name a string that outlives the list.
struct Bar {
    const QString &key;
    QWidget *bar;
    int item;
};

// The order button bar, tool bar, status bar is relied on: CurrentGeneralChoices reads entries 0,
// 1 and 2 by position, and ApplyGeneralChoices pairs them with its own array. The list is built
// afresh at each call, so it carries the frame's present widgets.
QList<Bar> bars()
{
    const MainFrame &f = program().frame;
    return {{ini::ButtonBar, f.buttonBar, 0}, {ini::ToolBar, f.toolBar, 1}, {ini::StatusBar, f.statusBar, 2}};
}

// The View item tells whether the user has a bar shown: the tool bar stays
// out of sight while no document is open, whatever the choice.
bool barShown(const Bar &b)
{
    if (const QAction *item = MenuItem(QStringLiteral("MnuView"), b.item))
        return item->isChecked();
    // Without a menu item the widget itself decides, and a null one counts as not shown. isHidden
    // reports an explicit hide, where isVisible would also be false for a bar whose window is not
    // on screen yet.
    return b.bar && !b.bar->isHidden();
}

// findText gives -1 when no entry equals the text, letter case included, and setting index -1
// clears the selection. readChoices takes that cleared state to mean that the old value stays.
void selectEntry(QComboBox *list, const QString &entry)
{
    list->setCurrentIndex(list->findText(entry, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// One note per page, indexed by the page number in showPage, so the order must match the captions
// Save, View, Password and Startup File.
const QString kNotes[] = {
    QStringLiteral("Backup files are saved in the same directory as the original file with a .bak extension."),
    QStringLiteral("You can also use the View menu to change view options for the current session. Changes made "
                   "here will be saved for future sessions."),
    QStringLiteral("Use a password you can remember. You will be prompted for your new password next time you "
                   "start Tagsmith."),
    QStringLiteral("Enter the path to the file you with to open when Tagsmith starts."),
};

// Indexed by page number like the notes: a further page needs an entry in both arrays.
const QStyle::StandardPixmap kIcons[] = {QStyle::SP_DialogSaveButton, QStyle::SP_DesktopIcon,
                                         QStyle::SP_MessageBoxWarning, QStyle::SP_FileIcon};

} // namespace

QStringList AutoSavePeriods()
{
    return {QStringLiteral("2"),  QStringLiteral("4"),  QStringLiteral("6"),  QStringLiteral("8"), QStringLiteral("10"),
            QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30")};
}

QStringList FontSizes()
{
    return {QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"),
            QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
            QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24")};
}

QStringList FontChoices(const QStringList &screenFonts)
{
    return QStringList{kDefaultFont} + screenFonts;
}

// Zero or a negative number means that no period is set and gives "10", an entry of
// AutoSavePeriods, so the list then has a selection.
QString PeriodChoice(int minutes)
{
    return minutes > 0 ? QString::number(minutes) : QStringLiteral("10");
}

QString FontSizeChoice(int points)
{
    // No size set: the size the documents really show.
    return points > 0 ? QString::number(points) : QString::number(DocumentFont().pointSize());
}

// An empty name and the stored default both show as "Default Font". StoredFontName has one answer
// for that entry, so a name that was empty is stored as "MS Sans Serif" after the next Close.
QString FontChoice(const QString &fontName)
{
    return fontName.isEmpty() || fontName == kStoredDefaultFont ? kDefaultFont : fontName;
}

QString StoredFontName(const QString &choice)
{
    return choice == kDefaultFont ? kStoredDefaultFont : choice;
}

// The period, size and font come as the texts of the lists rather than as raw values, so they can
// be compared directly with what the dialog reads back.
GeneralChoices CurrentGeneralChoices()
{
    const SharedOptions &o = program().options;
    GeneralChoices c;
    c.backup = o.backup == kYes;
    c.autoSave = o.autoSave == kYes;
    c.autoBrowser = o.autoBrowser == kYes;
    c.autoTime = PeriodChoice(o.autoSavePeriod);
    c.fontSize = FontSizeChoice(o.fontSize);
    c.font = FontChoice(o.fontName);
    const QList<Bar> all = bars();
    c.buttonBar = barShown(all[0]);
    c.toolBar = barShown(all[1]);
    c.statusBar = barShown(all[2]);
    c.highlight = o.highlight;
    c.lineNumbers = o.lineNumbers;
    c.liftLimits = LimitsLifted();
    c.spelling = SpellingOption().on;
    c.dictionary = SpellingOption().language;
    return c;
}

QStringList DictionaryChoices(const QStringList &installed, const QString &chosen)
{
    // A chosen language that is not installed is appended so that selectEntry finds it and Close
    // does not lose it; an empty one adds no blank entry.
    QStringList choices = installed;
    if (!chosen.isEmpty() && !choices.contains(chosen))
        choices.append(chosen);
    return choices;
}

bool ApplyGeneralChoices(const GeneralChoices &c)
{
    bool kept = true;
    const auto write = [&kept](const QString &key, const QString &value) {
        // The write stands left of the && so that it runs even after an earlier one failed; the
        // other way round, the first failure would skip the rest. Once false, kept stays false.
        kept = platform::WritePrivateProfileString(ini::Options, key, value, program().iniFile) && kept;
    };
    SharedOptions &o = program().options;
    o.backup = yesNo(c.backup);
    write(ini::Backup, o.backup);
    o.autoSave = yesNo(c.autoSave);
    write(ini::Autosave, o.autoSave);
    o.autoBrowser = yesNo(c.autoBrowser);
    write(ini::AutoBrowser, o.autoBrowser);

    // The file gets the text and the option the number: "15" is written as it stands and becomes
    // 15.
    write(ini::AutoTime, c.autoTime);
    o.autoSavePeriod = LeadingNumber(c.autoTime);

    // The documents change font only when the user chose another one: the
    // font they show (a size set from the View menu too) is kept otherwise.
    const GeneralChoices before = CurrentGeneralChoices();
    // The comparison needs the old size and font, so it must come before o.fontSize and o.fontName
    // are set below. With 10 in the options and "12" chosen, before.fontSize is "10" and the
    // windows get the new font; were the option set first, both would read "12" and no window
    // would change.
    const bool fontChosen = c.fontSize != before.fontSize || c.font != before.font;
    write(ini::Fontsize, c.fontSize);
    o.fontSize = LeadingNumber(c.fontSize);
    const QString font = StoredFontName(c.font);
    write(ini::Font, font);
    o.fontName = font;
    o.highlight = c.highlight;
    write(ini::Highlight, yesNo(c.highlight));
    o.lineNumbers = c.lineNumbers;
    write(ini::LineNumbers, yesNo(c.lineNumbers));
    o.limits = c.liftLimits ? Limits::Lifted : Limits::Original;
    write(ini::Limits, LimitsWord(o.limits));
    o.spelling = {c.spelling, c.dictionary};
    write(ini::Spelling, yesNo(c.spelling));
    write(ini::Dictionary, c.dictionary);
    // A dictionary that is not installed is named once, and spelling goes
    // off again.
    ProgramSpellChecker();
    for (DocumentWindow *window : DocumentWindows()) {
        // Null entries are passed over, here and in the font loop.
        if (window) {
            window->setHighlighting(o.highlight);
            window->setLineNumbers(o.lineNumbers);
            // Reads the option and not c.spelling: the checker call above may have switched
            // spelling off, and the windows must follow that.
            window->setSpelling(o.spelling.on);
        }
    }
    // Without a new font the loop runs over an empty list. Each window is guarded by itself, so
    // one that fails does not keep the later ones from their new font.
    for (DocumentWindow *window : fontChosen ? DocumentWindows() : QList<DocumentWindow *>()) {
        // A window that cannot take the font keeps its own.
        IgnoreErrors([&] {
            if (TextBox *text = window ? window->textBox() : nullptr)
                text->setFont(DocumentFont());
        });
    }

    // Stands in the order of bars(), since the loop uses one index for both.
    const bool shown[] = {c.buttonBar, c.toolBar, c.statusBar};
    const QList<Bar> all = bars();
    for (int i = 0; i < all.size(); ++i) {
        write(all[i].key, yesNo(shown[i]));
        // Applies to the tool bar, item 1. Ticked while no document is open, it is not made
        // visible, yet "Yes" is written and its View item is checked, so barShown still reports
        // the choice. Unticked, it is hidden at once.
        const bool waitsForADocument = all[i].item == 1 && DocumentWindows().isEmpty();
        if (all[i].bar && !(shown[i] && waitsForADocument))
            all[i].bar->setVisible(shown[i]);
        if (QAction *a = MenuItem(QStringLiteral("MnuView"), all[i].item))
            a->setChecked(shown[i]);
    }
    return kept;
}

// False means either that the field held no password, in which case nothing is asked, or that the
// user answered No. The stored password is left alone in both cases.
bool ConfirmNewPassword(const QString &field)
{
    const QString password = NormalisePassword(field);
    if (password.isEmpty())
        return false;
    if (!AskYesNo(QStringLiteral("Please confirm change of password.")))
        return false;
    StorePassword(password);
    return true;
}

void DeleteStartupPassword()
{
    // This is the write that fails with an error, so pressDeletePassword learns when the file
    // could not be changed.
    WriteIniOrFail(ini::Options, ini::PW, QString());
}

StartupFileCheck CheckStartupFile(const QString &field)
{
    StartupFileCheck check;
    // Trailing spaces go before the length is tested: "c:\" followed by two spaces shrinks to
    // three characters and is Unchanged.
    check.path = withoutTrailingSpaces(field);
    if (check.path.size() <= 3)
        check.kind = StartupFileCheck::Unchanged;
    else if (FileExists(check.path)) {
        check.kind = StartupFileCheck::Exists;
        // Stored as the folders hold it: the file opens by its own letters.
        check.path = platform::fs::nameOnDisk(check.path);
    } else
        check.kind = StartupFileCheck::Missing;
    return check;
}

// Expects a path that CheckStartupFile has found, already spelled as on the disk. A No leaves the
// stored path as it was.
bool ConfirmStartupFile(const QString &path)
{
    if (!AskYesNo(QStringLiteral("Please confirm path of new Startup file.\n\nYour new startup file path is ") + path +
                  QStringLiteral(" ?")))
        return false;
    WriteIni(ini::Options, ini::Startup, path);
    return true;
}

QString MissingStartupFileMessage(const QString &path)
{
    return QStringLiteral("The new Startup file ") + path + QStringLiteral(" does not exist.\n\nPlease try again.");
}

namespace {

void named(QWidget *w, const QString &name, const QString &caption)
{
    w->setObjectName(name);
    w->setAccessibleName(caption);
}

} // namespace

GeneralOptionsDialog::GeneralOptionsDialog(QWidget *parent)
    : BuilderDialog(QStringLiteral("General"), QStringLiteral("General Options"), parent)
{
    platform::screen::Hourglass busy;
    QFrame *side = buildCaptions();
    // Must exist before the add methods run, as they use it as parent and append to it. The order
    // of those calls gives the page numbers 0 to 3 that the captions, notes and icons share.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    addSavePage();
    addViewPage();
    addPasswordPage();
    addStartupPage();
    QFrame *notePanel = buildNotePanel();

    QPushButton *close = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &GeneralOptionsDialog::pressClose);

    auto *right = new QVBoxLayout;
    right->addWidget(m_pages, 1);
    right->addWidget(notePanel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(side);
    layout->addLayout(right, 1);
    // A fixed frame: the pages and their notes never move the controls.
    setFixedSize(520, 300);

    // Runs after the pages are built, since it fills their controls; showPage also needs the
    // captions and the note panel.
    showOpenedChoices();
    showPage(0);
}

QFrame *GeneralOptionsDialog::buildCaptions()
{
    // The page captions down the left side.
    auto *side = new QFrame(this);
    side->setObjectName(QStringLiteral("Frame1"));
    side->setFrameShape(QFrame::StyledPanel);
    side->setBackgroundRole(QPalette::Base);
    side->setAutoFillBackground(true);
    auto *sideLayout = new QVBoxLayout(side);
    const QString captions[] = {QStringLiteral("Save"), QStringLiteral("View"), QStringLiteral("Password"),
                                QStringLiteral("Startup File")};
    // A label's position in m_captions becomes the page number in eventFilter, so the captions
    // must stand in the order in which the pages are added.
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(captions[i], side);
        named(label, QStringLiteral("Label1(%1)").arg(i), captions[i]);
        label->setCursor(Qt::PointingHandCursor);
        label->setMargin(4);
        // The captions take the focus too, so the pages open from the keys.
        label->setFocusPolicy(Qt::StrongFocus);
        // A QLabel has no clicked signal, so the dialog watches its events instead.
        label->installEventFilter(this);
        sideLayout->addWidget(label);
        m_captions.append(label);
    }
    sideLayout->addStretch();
    side->setFixedWidth(120);
    return side;
}

void GeneralOptionsDialog::addSavePage()
{
    auto *save = new QWidget(m_pages);
    save->setObjectName(QStringLiteral("Frame2(0)"));
    auto *grid = new QGridLayout(save);
    const QString texts[] = {QStringLiteral("Always Create Backup Copy"), QStringLiteral("Automatic Save Every"),
                             QStringLiteral("Automatic Save When Running Browser")};
    // The boxes are later used by position, in showOpenedChoices and readChoices: 0 is the backup,
    // 1 the timed save, 2 the save when the browser runs.
    for (int i = 0; i < 3; ++i) {
        auto *box = new QCheckBox(texts[i], save);
        named(box, QStringLiteral("Check1(%1)").arg(i), texts[i]);
        m_save.append(box);
    }
    m_period = new QComboBox(save);
    named(m_period, QStringLiteral("List1(0)"), QStringLiteral("Automatic Save Every (Minutes)"));
    auto *minutes = new QLabel(QStringLiteral("Minutes"), save);
    named(minutes, QStringLiteral("Label3"), minutes->text());
    grid->addWidget(m_save[0], 0, 0, 1, 3);
    grid->addWidget(m_save[1], 1, 0);
    grid->addWidget(m_period, 1, 1);
    grid->addWidget(minutes, 1, 2);
    grid->addWidget(m_save[2], 2, 0, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    m_pages->addWidget(save);
}

void GeneralOptionsDialog::addViewPage()
{
    auto *view = new QWidget(m_pages);
    view->setObjectName(QStringLiteral("Frame2(1)"));
    auto *grid = new QGridLayout(view);
    const QString texts[] = {QStringLiteral("Show Button Bar"),   QStringLiteral("Show Tool Bar"),
                             QStringLiteral("Show Status Bar"),   QStringLiteral("Highlight HTML"),
                             QStringLiteral("Show Line Numbers"), QStringLiteral("Lift the original limits"),
                             QStringLiteral("Check Spelling")};
    // Position i ties each box to its option in showOpenedChoices and readChoices. For the first
    // five, i % 3 is the row and i / 3 picks the column: box 2 goes to row 2, column 0, and box 4
    // to row 1, column 1, two columns wide. Rows 3 and 4 stay free for the font lists.
    for (int i = 0; i < 7; ++i) {
        auto *box = new QCheckBox(texts[i], view);
        named(box, QStringLiteral("Check3(%1)").arg(i), texts[i]);
        m_view.append(box);
        // The bars in the first column, the text's own view beside them
        // (above the font boxes, which leaves their captions room in the
        // dialog's fixed width), and the limits on a line of their own
        // below the fonts.
        if (i == 5)
            grid->addWidget(box, 5, 0, 1, 3);
        else if (i == 6)
            grid->addWidget(box, 6, 0);
        else
            grid->addWidget(box, i % 3, i / 3 == 0 ? 0 : 1, 1, i / 3 == 0 ? 1 : 2);
    }
    auto *fontLabel = new QLabel(QStringLiteral("Font"), view);
    named(fontLabel, QStringLiteral("Label4(0)"), fontLabel->text());
    m_font = new QComboBox(view);
    named(m_font, QStringLiteral("List1(2)"), QStringLiteral("Font"));
    fontLabel->setBuddy(m_font);
    auto *sizeLabel = new QLabel(QStringLiteral("Font Size"), view);
    named(sizeLabel, QStringLiteral("Label4(1)"), sizeLabel->text());
    m_fontSize = new QComboBox(view);
    named(m_fontSize, QStringLiteral("List1(1)"), QStringLiteral("Font Size"));
    sizeLabel->setBuddy(m_fontSize);
    grid->addWidget(fontLabel, 3, 0);
    grid->addWidget(m_font, 3, 1);
    grid->addWidget(sizeLabel, 4, 0);
    grid->addWidget(m_fontSize, 4, 1);
    // The spelling's language beside its check box.
    m_dictionary = new QComboBox(view);
    named(m_dictionary, QStringLiteral("List1(3)"), QStringLiteral("Spelling Language"));
    m_dictionary->setToolTip(QStringLiteral("Spelling Language"));
    grid->addWidget(m_dictionary, 6, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);
    m_pages->addWidget(view);
}

void GeneralOptionsDialog::addPasswordPage()
{
    auto *password = new QWidget(m_pages);
    password->setObjectName(QStringLiteral("Frame2(2)"));
    auto *layout = new QVBoxLayout(password);
    auto *label = new QLabel(QStringLiteral("Enter your new Password here"), password);
    named(label, QStringLiteral("Label5"), label->text());
    m_password = new QLineEdit(password);
    named(m_password, QStringLiteral("Text1(0)"), label->text());
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(20);
    label->setBuddy(m_password);
    m_delete = makeButton(password, QStringLiteral("Command2"), QStringLiteral("Delete Current Password"));
    connect(m_delete, &QPushButton::clicked, this, &GeneralOptionsDialog::pressDeletePassword);
    layout->addWidget(label);
    layout->addWidget(m_password);
    layout->addWidget(m_delete, 0, Qt::AlignLeft);
    layout->addStretch();
    m_pages->addWidget(password);
}

void GeneralOptionsDialog::addStartupPage()
{
    auto *startup = new QWidget(m_pages);
    startup->setObjectName(QStringLiteral("Frame2(3)"));
    auto *layout = new QVBoxLayout(startup);
    auto *label = new QLabel(QStringLiteral("Startup File"), startup);
    named(label, QStringLiteral("Label6"), label->text());
    // The opening text has three characters, a length CheckStartupFile takes as Unchanged, so
    // Close leaves the stored file alone unless the user types more. The path stored at present is
    // not shown here.
    m_startup = new QLineEdit(QStringLiteral("c:\\"), startup);
    named(m_startup, QStringLiteral("Text1(1)"), label->text());
    label->setBuddy(m_startup);
    layout->addWidget(label);
    layout->addWidget(m_startup);
    layout->addStretch();
    m_pages->addWidget(startup);
}

QFrame *GeneralOptionsDialog::buildNotePanel()
{
    // The note panel: the page's icon and what it is for.
    auto *notePanel = new QFrame(this);
    notePanel->setObjectName(QStringLiteral("Frame3"));
    notePanel->setFrameShape(QFrame::StyledPanel);
    m_icon = new QLabel(notePanel);
    named(m_icon, QStringLiteral("Image1"), QStringLiteral("Page icon"));
    m_note = new QLabel(notePanel);
    // Read by the note it shows for the page.
    m_note->setObjectName(QStringLiteral("Label2"));
    m_note->setAccessibleDescription(QStringLiteral("Note"));
    // The dialog's size is fixed, so the longer notes need to wrap to fit its width.
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    auto *noteLayout = new QHBoxLayout(notePanel);
    noteLayout->addWidget(m_icon, 0, Qt::AlignTop);
    noteLayout->addWidget(m_note, 1);
    return notePanel;
}

void GeneralOptionsDialog::showOpenedChoices()
{
    // The lists and boxes show the options as the program has them now.
    m_opened = CurrentGeneralChoices();
    // Qt selects the first entry when items go into an empty list, so selectEntry must follow.
    // With a period of 7, which is not offered, it clears that selection and Close keeps 7 instead
    // of storing 2.
    m_period->addItems(AutoSavePeriods());
    selectEntry(m_period, m_opened.autoTime);
    m_fontSize->addItems(FontSizes());
    selectEntry(m_fontSize, m_opened.fontSize);
    // A size in use that the list does not offer still shows.
    m_fontSize->setPlaceholderText(m_opened.fontSize);
    m_font->addItems(FontChoices(platform::screen::fonts()));
    selectEntry(m_font, m_opened.font);
    m_view[0]->setChecked(m_opened.buttonBar);
    m_view[1]->setChecked(m_opened.toolBar);
    m_view[2]->setChecked(m_opened.statusBar);
    m_view[3]->setChecked(m_opened.highlight);
    m_view[4]->setChecked(m_opened.lineNumbers);
    m_view[5]->setChecked(m_opened.liftLimits);
    m_view[6]->setChecked(m_opened.spelling);
    m_dictionary->addItems(DictionaryChoices(platform::installedDictionaries(), m_opened.dictionary));
    selectEntry(m_dictionary, m_opened.dictionary);
    m_save[0]->setChecked(m_opened.backup);
    m_save[1]->setChecked(m_opened.autoSave);
    m_save[2]->setChecked(m_opened.autoBrowser);
}

bool GeneralOptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse button counts at its release; Space and Return do the same for the caption that has
    // the focus.
    const bool chosen =
        event->type() == QEvent::MouseButtonRelease ||
        (event->type() == QEvent::KeyPress && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space ||
                                               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return));
    if (chosen) {
        // A watched object that is no label casts to null, which the list does not hold, so it
        // gives -1 and goes on to the base class.
        const int page = m_captions.indexOf(qobject_cast<QLabel *>(watched));
        if (page >= 0) {
            showPage(page);
            // Swallowing the event matters for Return: passed on, it would reach the dialog and
            // press the default button, Close.
            return true;
        }
    }
    return BuilderDialog::eventFilter(watched, event);
}

void GeneralOptionsDialog::showPage(int page)
{
    // The page number indexes kIcons and kNotes directly, so it must be 0 to 3.
    m_icon->setPixmap(style()->standardIcon(kIcons[page]).pixmap(32, 32));
    m_note->setText(kNotes[page]);
    m_pages->setCurrentIndex(page);
    // Every caption is set in the same pass, bold or not, so the previous page need not be
    // remembered.
    for (int i = 0; i < m_captions.size(); ++i) {
        QFont f = m_captions[i]->font();
        f.setBold(i == page);
        m_captions[i]->setFont(f);
    }
    if (page == 2)
        m_password->setFocus();
    else if (page == 3) {
        m_startup->setFocus();
        // The cursor goes behind the text without selecting it, so typing carries on after "c:\".
        m_startup->end(false);
    }
}

int GeneralOptionsDialog::currentPage() const
{
    return m_pages->currentIndex();
}

GeneralChoices GeneralOptionsDialog::readChoices() const
{
    GeneralChoices c;
    c.backup = m_save[0]->isChecked();
    c.autoSave = m_save[1]->isChecked();
    c.autoBrowser = m_save[2]->isChecked();
    // A list left without a selection (a value the list does not offer)
    // keeps what the options had.
    c.autoTime =
        m_period->currentIndex() >= 0 ? m_period->currentText() : QString::number(program().options.autoSavePeriod);
    // m_opened holds the size the documents showed at opening. With no size set and a 9 point
    // font, the list has no "9", so "9" comes back here. It equals the size ApplyGeneralChoices
    // compares with while that font stands, so the size alone changes no window.
    c.fontSize = m_fontSize->currentIndex() >= 0 ? m_fontSize->currentText() : m_opened.fontSize;
    c.font = m_font->currentIndex() >= 0 ? m_font->currentText() : FontChoice(program().options.fontName);
    c.buttonBar = m_view[0]->isChecked();
    c.toolBar = m_view[1]->isChecked();
    c.statusBar = m_view[2]->isChecked();
    c.highlight = m_view[3]->isChecked();
    c.lineNumbers = m_view[4]->isChecked();
    c.liftLimits = m_view[5]->isChecked();
    c.spelling = m_view[6]->isChecked();
    c.dictionary = m_dictionary->currentIndex() >= 0 ? m_dictionary->currentText() : m_opened.dictionary;
    return c;
}

void GeneralOptionsDialog::pressClose()
{
    {
        // Lives until the end of the inner block, so the wait pointer is gone before the dialog is
        // accepted.
        platform::screen::Hourglass busy;
        bool stored = false;
        RunCommand([&] {
            // Options come first and the password second. The throw for values the file did not
            // take waits for both, so the password question is asked even when kept is false. An
            // error on the way leaves stored false, and the dialog stays open.
            const bool kept = ApplyGeneralChoices(readChoices());
            ConfirmNewPassword(m_password->text());
            // Options the settings file did not take would be gone at the
            // next start: say so, and keep the dialog open.
            if (!kept)
                throw platform::RunError(platform::ErrPathFileAccess);
            stored = true;
        });
        if (!stored)
            return;
        // Checked last: when the file is missing, the options and the password have already been
        // dealt with, and the return leaves just this field to correct.
        const StartupFileCheck check = CheckStartupFile(m_startup->text());
        if (check.kind == StartupFileCheck::Missing) {
            // The hourglass is still in scope, so the normal pointer is brought back before the
            // message waits for the user.
            platform::screen::restorePointer();
            showPage(3);
            // Must follow showPage, which puts the cursor at the end of the field and would drop
            // the selection.
            m_startup->selectAll();
            Refuse(MissingStartupFileMessage(check.path));
            return;
        }
        // The answer is not looked at: after a No the old start-up file stays and the dialog
        // closes all the same.
        if (check.kind == StartupFileCheck::Exists)
            RunCommand([&] { ConfirmStartupFile(check.path); });
    }
    accept();
}

void GeneralOptionsDialog::pressDeletePassword()
{
    bool deleted = false;
    RunCommand([&deleted] {
        DeleteStartupPassword();
        deleted = true;
    });
    // A password still in the file is not reported deleted.
    if (!deleted)
        return;
    Refuse(QStringLiteral("The current password has been deleted."));
    // With the focus already in the password field, disabling the button does not make Qt pass the
    // focus on to the next control.
    m_password->setFocus();
    m_delete->setEnabled(false);
}

void ShowGeneralOptions()
{
    BuilderDialog::open<GeneralOptionsDialog>();
}

void registerGeneralOptions()
{
    RegisterCommands({
        {cmd::GeneralOptions, &ShowGeneralOptions},
    });
}
