#include "documents/document_window.h"

#include "core/messages.h"
#include "core/palette_pictures.h"
#include "core/program.h"
#include "documents/document_lines.h"
#include "documents/document_services.h"
#include "documents/file_dialog.h"
#include "documents/html_highlighter.h"
#include "documents/line_number_margin.h"
#include "documents/spelling_marks.h"
#include "documents/tag_matcher.h"
#include "documents/text_box.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/keystrokes.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>

namespace {
const QString kDefaultFontName = QStringLiteral("MS Sans Serif");

// One of the style's pictures, made when it is first shown.
class StylePictureEngine : public DeferredPictureEngine {
public:
    explicit StylePictureEngine(QStyle::StandardPixmap which) : m_which(which) {}
    QIconEngine *clone() const override { return new StylePictureEngine(m_which); }

protected:
    const QIcon &picture() override
    {
        if (m_picture.isNull())
            m_picture = QApplication::style()->standardIcon(m_which);
        return m_picture;
    }

private:
    QStyle::StandardPixmap m_which;
    QIcon m_picture;
};

// Each window's menu (Restore, Minimize, Maximize, Close) makes its own
// pictures of the same icons, some 30 kB a window: every window takes one
// set instead, made when the menu is first shown.
void shareSystemMenuIcons(const QMenu *menu)
{
    static const std::pair<QLatin1String, QStyle::StandardPixmap> kStyles[] = {
        {QLatin1String("&Restore"), QStyle::SP_TitleBarNormalButton},
        {QLatin1String("Mi&nimize"), QStyle::SP_TitleBarMinButton},
        {QLatin1String("Ma&ximize"), QStyle::SP_TitleBarMaxButton},
        {QLatin1String("&Close"), QStyle::SP_TitleBarCloseButton}};
    // Kept to the end, past the application whose pictures they are.
    static auto *shared = new QHash<QString, QIcon>;
    for (QAction *a : menu->actions()) {
        if (a->icon().isNull())
            continue;
        auto known = shared->constFind(a->text());
        if (known == shared->cend()) {
            QIcon icon = a->icon();
            for (const auto &[text, which] : kStyles) {
                if (a->text() == text)
                    icon = QIcon(new StylePictureEngine(which));
            }
            known = shared->insert(a->text(), icon);
        }
        a->setIcon(*known);
    }
}
} // namespace

QFont DocumentFont()
{
    const SharedOptions &o = program().options;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (o.fontSize > 0)
        font.setPointSize(o.fontSize);
    // "MS Sans Serif" is how the options store the default font: keep ours
    // unless the desktop really has that family.
    if (!o.fontName.isEmpty() && (o.fontName != kDefaultFontName || QFontDatabase::hasFamily(o.fontName)))
        font.setFamily(o.fontName);
    return font;
}

DocumentWindow::DocumentWindow(QWidget *parent)
    : QMdiSubWindow(parent), m_textBox(new TextBox(this)), m_highlighter(new HtmlHighlighter(m_textBox, this)),
      m_lineNumbers(new LineNumberMargin(m_textBox)), m_spelling(new SpellingMarks(m_textBox, m_highlighter))
{
    setObjectName(QStringLiteral("TextForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    setWidget(m_textBox);
    // The document area's own Ctrl+F4 / Ctrl+W would clash with the program's keys.
    for (QAction *a : systemMenu()->actions())
        a->setShortcuts({});
    shareSystemMenuIcons(systemMenu());
    // The platform's close-child keystroke asks the document to close, like
    // its close box.
    auto *closeChild = new QAction(this);
    closeChild->setObjectName(QStringLiteral("CloseChild"));
    closeChild->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4));
    closeChild->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(closeChild);
    connect(closeChild, &QAction::triggered, this, &QWidget::close);
    m_textBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_textBox->viewport()->setMouseTracking(true);
    m_textBox->viewport()->installEventFilter(this);
    m_textBox->installEventFilter(this);
    connect(m_textBox, &TextBox::change, this, &DocumentWindow::onTextChange);
    connect(m_textBox, &QPlainTextEdit::cursorPositionChanged, this, &DocumentWindow::showMatchingTag);
    connect(&platform::keys::Burst::instance(), &platform::keys::Burst::finished, this,
            &DocumentWindow::onBurstFinished);
    applyColours();
    setHighlighting(program().options.highlight);
    setLineNumbers(program().options.lineNumbers);
    setSpelling(SpellingOption().on);
    // A screen reader names the text by its document, from the first title on.
    connect(this, &QWidget::windowTitleChanged, m_textBox, &QWidget::setAccessibleName);
    m_textBox->setAccessibleName(windowTitle());
    platform::Forms::load(this);

    // The load handler.
    program().marks.recentFilesOpen = true;
    platform::screen::Hourglass busy;
    setOnTop(true);
    ShowFileInfo();
    SelectInProjectList();
    AddToRecentFiles();
    SetToolBarEnabled(true);
    setLoading();
    IgnoreErrors([this] { m_textBox->setFont(DocumentFont()); });
}

DocumentWindow::~DocumentWindow()
{
    platform::Forms::forget(this);
}

void DocumentWindow::setDocument(const QString &title, const QByteArray &bytes, const QString &readFrom)
{
    if (readFrom.isEmpty()) {
        m_diskPath.clear();
        m_answered.reset();
    } else {
        setDiskState(readFrom, bytes);
    }
    setLoading();
    setWindowTitle(title);
    m_textBox->loadBytes(bytes);
    // Loading an empty text into an empty box changes nothing: the flag must
    // not swallow the user's first keystroke.
    m_loading = false;
    setChanged(false);
    ShowFileInfo();
}

void DocumentWindow::setDiskState(const QString &path, const QByteArray &bytes)
{
    m_diskPath = path;
    m_diskStamp = platform::fs::stamp(path, bytes);
    m_answered.reset();
}

void DocumentWindow::checkFileOnDisk()
{
    using platform::fs::FileState;
    if (m_checkingDisk || m_diskPath.isEmpty() || DocumentFilePath(this).compare(m_diskPath, Qt::CaseInsensitive) != 0)
        return;
    m_checkingDisk = true;
    platform::fs::FileStamp now;
    FileState state = platform::fs::compareStamp(m_diskPath, m_diskStamp, &now);
    while (state != FileState::Same) {
        // What the user has answered stays answered until the file changes again.
        if (m_answered && (state == FileState::Gone ? !m_answered->exists
                                                     : platform::fs::compareStamp(m_diskPath, *m_answered) ==
                                                           FileState::Same))
            break;
        if (state == FileState::Gone) {
            Refuse(QStringLiteral("The file (") + m_diskPath +
                   QStringLiteral(") was moved or deleted by another program.\n\nSaving the page writes it back."));
            m_answered = now;
            break;
        }
        const int answer = platform::choiceBox(ChangedElsewhereMessage(m_diskPath),
                                               {QStringLiteral("Reload"), QStringLiteral("Keep mine")},
                                               platform::Icon::Question, MessageTitle);
        if (answer == 0) {
            reloadFromDisk();
            break;
        }
        if (answer != 1)
            break; // taken back: asked again next time
        m_answered = now;
        // Changed again while the question was up: looked at again.
        state = platform::fs::compareStamp(m_diskPath, now, &now) == FileState::Same ? FileState::Same
                                                                                     : FileState::Changed;
    }
    m_checkingDisk = false;
}

void DocumentWindow::reloadFromDisk()
{
    // The file as it is now; the page's own text stays one undo away.
    try {
        const QByteArray bytes = platform::fs::readAll(m_diskPath, DocumentLimit());
        m_textBox->replaceAllBytes(bytes);
        setChanged(false);
        setDiskState(m_diskPath, bytes);
        ShowFileInfo();
    } catch (const platform::fs::FileTooBig &) {
        Refuse(QStringLiteral("The file (") + m_diskPath + QStringLiteral(") is to big for Tagsmith."));
    } catch (const platform::RunError &error) {
        ReportError(error);
    }
}

void DocumentWindow::onTextChange()
{
    setChanged(true);
    if (m_loading) {
        setChanged(false);
        m_loading = false;
    }
}

void DocumentWindow::activated()
{
    ClearOnTop();
    setOnTop(true);
    FitTextToWindow();
    ShowFileInfo();
    SelectInProjectList();
    AddToRecentFiles();
    SetToolBarEnabled(true);
    // After the activation has settled, not inside it.
    QMetaObject::invokeMethod(this, &DocumentWindow::checkFileOnDisk, Qt::QueuedConnection);
}

void DocumentWindow::deactivated()
{
    if (QWidget *merge = platform::Forms::findByCaption(QStringLiteral("Merge Files")))
        platform::Forms::unload(merge);
    setOnTop(false);
    SetToolBarEnabled(false);
}

void DocumentWindow::FitTextToWindow()
{
    // The text box fills the window's client area through the window's layout,
    // whatever its size; nothing to do even for a minimized window.
}

void DocumentWindow::ShowFileInfo()
{
    if (!m_onTop)
        return;
    SetStatusMessage(QString());
    IgnoreErrors([this] {
        const QString title = windowTitle();
        const QString name = platform::dosFileName(title);
        const QString path = ProjectIsOpen() ? JoinPath(ProjectDirectory(), title) : title;
        if (!platform::isDrivePath(path))
            return;
        const qint64 size = platform::fs::length(path);
        const QDateTime when = platform::fs::modified(path);
        SetStatusMessage(QStringLiteral("File: ") + name + QStringLiteral("  Size: ") + QString::number(size) +
                         QStringLiteral(" bytes  ") + QStringLiteral("Last Modified: ") +
                         platform::clock::shortDate(when.date()) + QLatin1Char(' ') +
                         platform::clock::shortTime(when.time()));
    });
}

void DocumentWindow::SelectInProjectList()
{
    if (!ProjectIsOpen())
        return;
    MainFrame &frame = program().frame;
    if (!frame.projectMembers)
        return;
    program().marks.projectListLock = true;
    const int index = frame.projectMembers->findText(windowTitle(), Qt::MatchExactly);
    if (index >= 0)
        frame.projectMembers->setCurrentIndex(index);
    program().marks.projectListLock = false;
}

void DocumentWindow::setHighlighting(bool on)
{
    m_highlighter->setEnabled(on);
    showMatchingTag();
}

bool DocumentWindow::isHighlighting() const
{
    return m_highlighter->isEnabled();
}

void DocumentWindow::setLineNumbers(bool on)
{
    m_lineNumbers->setShown(on);
}

void DocumentWindow::setSpelling(bool on)
{
    m_spelling->setShown(on && ProgramSpellChecker());
}

void DocumentWindow::applyColours()
{
    const SyntaxColours colours = SyntaxColoursFor(m_textBox->palette());
    m_highlighter->setColours(colours);
    m_lineNumbers->setColours(colours.marginBackground, colours.lineNumber, colours.currentLineNumber);
    m_matchBackground = colours.matchBackground;
    m_textBox->setExtraSelections({});
    showMatchingTag();
}

void DocumentWindow::showMatchingTag()
{
    // Each key of a burst moves the caret: the pair is looked for once, at
    // the end (the marks meanwhile move with the text).
    if (platform::keys::Burst::running()) {
        m_matchPending = true;
        return;
    }
    m_matchPending = false;
    QList<QTextEdit::ExtraSelection> marks;
    if (m_highlighter->isEnabled()) {
        // The pair is looked for within reach of the caret, from the start
        // of a line whose state the colours keep: a walk from the page's
        // start for every key would cost more than the key on a large page.
        // A page within the original limit is always in reach whole.
        constexpr int kReach = MaxDocumentLength;
        // Most pairs lie close together: a short stretch around the caret
        // is read first, sixteen times as much while the answer needs more
        // (a start tag typed before its end tag has no partner yet, and
        // needs the whole reach to show it).
        constexpr int kNear = 500;
        QTextDocument *d = m_textBox->document();
        const int caret = m_textBox->textCursor().position();
        const QTextBlock farthestBack = d->findBlock(std::max(0, caret - kReach));
        const int farthestOn = std::min(caret + kReach, d->characterCount() - 1);
        MatchReach needs;
        // The pair found from the start of line `from` to the end of the
        // one at `on`.
        const auto matchFrom = [this, d, caret, &needs](const QTextBlock &from, int on) {
            // The lines' own texts between paragraph separators, as a
            // selection's text would give them: a cursor placed in a line
            // lays out its characters to find its place, which on a line
            // of a megabyte costs more than the rest of the key.
            const QTextBlock to = d->findBlock(on);
            QString text;
            for (QTextBlock b = from; b.isValid(); b = b.next()) {
                text += b.text();
                if (b == to)
                    break;
                text += QChar::ParagraphSeparator;
            }
            return MatchTag(text, caret - from.position(), m_highlighter->stateAtStart(from), &needs);
        };
        // A start tag on a line that starts outside markup needs nothing
        // before that line; an end tag looks back.
        QTextBlock from = d->findBlock(caret);
        TagPair pair;
        bool done = false;
        if (m_highlighter->stateAtStart(from) == html::TextState) {
            for (int near = kNear;; near *= 16) {
                const int on = std::min(caret + near, farthestOn);
                pair = matchFrom(from, on);
                if (!needs.pastEnd || on == farthestOn)
                    break;
            }
            done = !pair.tag.isValid() || d->characterAt(from.position() + pair.tag.start + 1) != QLatin1Char('/');
        }
        for (int near = kNear; !done; near *= 16) {
            // From a line that starts outside markup, or from the farthest.
            from = near >= kReach ? farthestBack : d->findBlock(std::max(0, caret - near));
            while (from != farthestBack && m_highlighter->stateAtStart(from) != html::TextState)
                from = from.previous();
            const int on = std::min(caret + near, farthestOn);
            pair = matchFrom(from, on);
            done = (from == farthestBack || !needs.pastStart) && (on == farthestOn || !needs.pastEnd);
        }
        const int base = from.position();
        if (pair.match.isValid()) {
            QTextCharFormat format;
            format.setBackground(m_matchBackground);
            for (const TagRange &r : {pair.tag, pair.match}) {
                QTextCursor c(d);
                PlaceCursor(c, base + r.start, base + r.end);
                marks.append({c, format});
            }
        }
    }
    if (!marks.isEmpty() || !m_textBox->extraSelections().isEmpty())
        m_textBox->setExtraSelections(marks);
}

void DocumentWindow::onBurstFinished()
{
    if (m_matchPending)
        showMatchingTag();
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textBox->viewport() && event->type() == QEvent::MouseMove)
        ShowFileInfo();
    if (watched == m_textBox && event->type() == QEvent::PaletteChange)
        applyColours();
    return QMdiSubWindow::eventFilter(watched, event);
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (!closeRequest()) {
        event->ignore();
        return;
    }
    unload();
    QMdiSubWindow::closeEvent(event);
}

namespace {
// Sets the pending close and returns false when no file dialog is up (the
// caller shows one); otherwise brings that one forward and returns true.
bool showSaveDialog(const DocumentWindow *doc, DialogMode mode, PendingClose action)
{
    FileDialog *up = VisibleFileDialog();
    if (!up) {
        SetPendingCloseAction(action);
        return false;
    }
    // A second request to close while the file dialog is up (the close box
    // pressed again, the program closed) brings that dialog forward: two
    // stacked dialogs would each save or give up the close on their own.
    // Its save carries the close out when it saves this window or the project.
    if (up->mode() == mode && (mode == DialogMode::SaveProjectAs || up->document() == doc))
        SetPendingCloseAction(action);
    up->raise();
    up->activateWindow();
    return true;
}
} // namespace

bool DocumentWindow::closeRequest()
{
    MainFrame &frame = program().frame;
    if (ProjectClosing())
        return true;
    program().marks.recentFilesOpen = false;
    const PendingClose action = frame.closing ? PendingClose::UnloadMainForm : PendingClose::UnloadForm;
    if (QWidget *merge = platform::Forms::findByCaption(QStringLiteral("Merge Files")))
        platform::Forms::unload(merge);
    if (!isChanged())
        return true;

    if (frame.mdi)
        frame.mdi->setActiveSubWindow(this);
    ClearOnTop();
    setOnTop(true);
    if (frame.mainForm && frame.mainForm->isMinimized())
        frame.mainForm->showNormal();
    if (isMinimized())
        showNormal();

    const QString title = windowTitle();
    QString question;
    if (!ProjectIsOpen())
        question = QStringLiteral("The file (") + title + QStringLiteral(") has changed.");
    else if (action == PendingClose::UnloadMainForm)
        question = QStringLiteral("The project (") + ProjectFileName() + QStringLiteral(") has changed.");
    else
        question = QStringLiteral("The project file (") + title + QStringLiteral(") has changed.");
    question += QStringLiteral("\n\nDo you wish to save changes.");

    const platform::Answer answer = AskSaveChanges(question);
    // Taken back: nothing saved, nothing closed, and a close of the program
    // or of every page stops here.
    if (answer == platform::Answer::Cancel)
        return false;
    if (answer == platform::Answer::No) {
        if (ProjectIsOpen()) {
            for (DocumentWindow *doc : DocumentWindows())
                doc->setChanged(false);
        }
        setChanged(false);
        return true;
    }

    if (!title.contains(QLatin1String(":\\")) && !ProjectIsOpen()) {
        if (!showSaveDialog(this, DialogMode::SaveFileAs, action))
            RunCommand([] { StartSaveFileAs(); });
        return false;
    }
    if (ProjectIsOpen() && !ProjectIsSaved()) {
        if (!showSaveDialog(this, DialogMode::SaveProjectAs, action))
            RunCommand([] { StartSaveProjectAs(); });
        return false;
    }
    // A save that fails keeps the window open with its text and its mark, so
    // that closing never loses the edits.
    bool saved = false;
    RunCommand([&saved] {
        if (ProjectIsOpen())
            SaveCurrentProject();
        else
            SaveCurrentDocument();
        saved = true;
    });
    if (!saved || isChanged())
        return false;
    setChanged(false);
    platform::screen::doEvents();
    return true;
}

void DocumentWindow::unload()
{
    m_unloaded = true;
    platform::Forms::forget(this);
    SetToolBarEnabled(false);
    const QString title = windowTitle();
    if (title.contains(QLatin1String(":\\"))) {
        program().historyEntry = title;
        SetDialogMode(DialogMode::FileHistory);
        RunCommand([] { AppendHistory(); });
    }
}
