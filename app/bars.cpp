#include "app/bars.h"

#include "app/main_window.h"
#include "app/menus.h"
#include "documents/commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/program.h"
#include "documents/text_box.h"
#include "platform/screen.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

struct ButtonSpec {
    const char *icon;           // desktop icon theme name
    QStyle::StandardPixmap fallback;
    const char *hint;           // no project
    const char *projectHint;    // project open
};

// Buttons 0 to 10 of the button bar.
const ButtonSpec kButtons[] = {
    {"document-new", QStyle::SP_FileIcon, " Open new file.", " Add new project file."},
    {"document-open", QStyle::SP_DialogOpenButton, " Open existing file.", " Add existing HTML file to project."},
    {"document-save", QStyle::SP_DialogSaveButton, " Save file.", " Save project files."},
    {"document-save-as", QStyle::SP_DriveFDIcon, " Save file as.", " Save project as."},
    {"document-print", QStyle::SP_ComputerIcon, " Print file.", " Print file."},
    {"edit-copy", QStyle::SP_FileDialogContentsView, " Copy selected text to clipboard.", " Copy selected text to clipboard."},
    {"edit-cut", QStyle::SP_DialogDiscardButton, " Cut selected text to clipboard.", " Cut selected text to clipboard."},
    {"edit-paste", QStyle::SP_DialogApplyButton, " Paste from clipboard.", " Paste from clipboard."},
    {"edit-undo", QStyle::SP_ArrowBack, " Undo last typing.", " Undo last typing."},
    {"web-browser", QStyle::SP_DesktopIcon, " Run browser.", " Run browser."},
    {"application-exit", QStyle::SP_TitleBarCloseButton, " Exit Tagsmith.", " Exit Tagsmith."},
};

// Hints of tool buttons 0 to 20 and their short captions.
const char *const kToolHints[] = {
    " Format selected text as bold.",
    " Format selected text as italic.",
    " Format selected text as underlined.",
    " Format selected text as an ordered list.",
    " Format selected text as an unordered list.",
    " Insert horizontal rule.",
    " Insert image.",
    " Insert hyperlink image.",
    " Create hyperlink to another HTML document or WWW resource.",
    " Create hyperlink to a named anchor in another HTML document.",
    " Create hyperlink to a named anchor in the same document.",
    " Insert a named anchor location.",
    " Formats selected text as a left aligned paragraph.",
    " Formats selected text as a centered paragraph.",
    " Formats selected text as a right aligned paragraph.",
    " Insert custom table.",
    " Format selected text as a list with coloured bullet images.",
    " Insert table template.",
    " Insert thumb nail image.",
    " Insert form (Form Wizard).",
    " Convert a text file into a basic HTML file.",
};
const char *const kToolCaptions[] = {"B", "I", "U", "OL", "UL", "HR", "Img", "ImgL", "Link", "ExA", "InA",
                                     "Name", "Left", "Ctr", "Right", "Tbl", "Bul", "Tpl", "Thb", "Form", "Txt"};

// Shows a control's hint in the status bar while the mouse is over it.
class HintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
            const QString hint = watched->property(ProjectIsOpen() ? "projectHint" : "hint").toString();
            if (!hint.isEmpty())
                SetStatusMessage(hint);
        }
        return false;
    }
};

QToolBar *makeBar(MainForm *main, const QString &name, Qt::ToolBarArea area)
{
    auto *bar = new QToolBar(name, main);
    bar->setObjectName(name);
    bar->setAccessibleName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false);
    main->addToolBar(area, bar);
    return bar;
}

void setHints(QWidget *w, QObject *filter, const QString &hint, const QString &projectHint)
{
    w->setProperty("hint", hint);
    w->setProperty("projectHint", projectHint);
    const QString shown = hint.mid(1);
    w->setToolTip(shown);
    w->setAccessibleName(shown);
    w->setMouseTracking(true);
    w->installEventFilter(filter);
}

QIcon themed(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setAccessibleName(name);
    return l;
}

} // namespace

void ButtonsClick(int index)
{
    platform::screen::Hourglass busy;
    FocusCurrentDocument();
    RunCommand([index] {
        const bool project = ProjectIsOpen();
        if (index >= 2 && index <= 9 && !DocumentIsOpen())
            return;
        switch (index) {
        case 0: RunMenuCommand(project ? QStringLiteral("MnuProject") : QStringLiteral("MnuFile"), project ? 5 : 0); break;
        case 1: RunMenuCommand(project ? QStringLiteral("MnuProject") : QStringLiteral("MnuFile"), project ? 6 : 1); break;
        case 2:
            if (project)
                SaveCurrentProject();
            else if (CurrentDocument() && CurrentDocument()->windowTitle() == QLatin1String("Untitled"))
                StartSaveFileAs();
            else
                SaveCurrentDocument();
            break;
        case 3: project ? StartSaveProjectAs() : StartSaveFileAs(); break;
        case 4: RunMenuCommand(QStringLiteral("MnuFile"), 12); break;
        case 5: RunMenuCommand(QStringLiteral("MnuEdit"), 3); break;
        case 6: RunMenuCommand(QStringLiteral("MnuEdit"), 2); break;
        case 7: RunMenuCommand(QStringLiteral("MnuEdit"), 4); break;
        case 8: RunMenuCommand(QStringLiteral("MnuEdit"), 0); break;
        case 9:
            program().browserRequest.clear();
            ShowDialog(QStringLiteral("ViewInBrowser"));
            break;
        case 10:
            if (program().frame.mainForm)
                program().frame.mainForm->close();
            break;
        default: break;
        }
    });
}

void BuildBars(MainForm *main)
{
    MainFrame &frame = program().frame;
    auto *hints = new HintFilter(main);

    // Button bar.
    QToolBar *buttonBar = makeBar(main, QStringLiteral("ButtonBar"), Qt::TopToolBarArea);
    frame.buttonBar = buttonBar;
    frame.buttons.clear();
    for (int i = 0; i < 11; ++i) {
        const ButtonSpec &spec = kButtons[i];
        auto *b = new QToolButton(buttonBar);
        b->setObjectName(QStringLiteral("Buttons(%1)").arg(i));
        b->setIcon(themed(spec.icon, spec.fallback));
        b->setAutoRaise(true);
        setHints(b, hints, QLatin1String(spec.hint), QLatin1String(spec.projectHint));
        QObject::connect(b, &QToolButton::clicked, main, [i] { ButtonsClick(i); });
        buttonBar->addWidget(b);
        if (i == 1 || i == 4 || i == 8 || i == 9)
            buttonBar->addSeparator();
        frame.buttons.append(b);
    }
    main->addToolBarBreak(Qt::TopToolBarArea);

    // Tool bar: disabled until a document window enables it.
    QToolBar *toolBar = makeBar(main, QStringLiteral("ToolBar"), Qt::TopToolBarArea);
    frame.toolBar = toolBar;
    frame.toolButtons.clear();
    for (int i = 0; i < 21; ++i) {
        auto *b = new QToolButton(toolBar);
        b->setObjectName(QStringLiteral("ToolButton(%1)").arg(i));
        b->setText(QLatin1String(kToolCaptions[i]));
        b->setAutoRaise(true);
        setHints(b, hints, QLatin1String(kToolHints[i]), QLatin1String(kToolHints[i]));
        b->setEnabled(false); // their commands are wired with the insertion tools
        toolBar->addWidget(b);
        frame.toolButtons.append(b);
    }
    toolBar->addSeparator();
    auto *scroll = new QScrollBar(Qt::Horizontal, toolBar);
    scroll->setObjectName(QStringLiteral("HScroll1"));
    scroll->setAccessibleName(QStringLiteral("Tag categories"));
    scroll->setRange(0, 8);
    scroll->setFixedWidth(60);
    toolBar->addWidget(scroll);
    toolBar->addWidget(label(toolBar, QStringLiteral("Label1"), QStringLiteral("Headings")));
    for (int i : {0, 2, 5}) {
        auto *combo = new QComboBox(toolBar);
        combo->setObjectName(QStringLiteral("ToolCombo(%1)").arg(i));
        combo->setAccessibleName(combo->objectName());
        toolBar->addWidget(combo);
    }
    auto *urls = new QComboBox(toolBar);
    urls->setObjectName(QStringLiteral("Combo3"));
    urls->setAccessibleName(QStringLiteral("URL list"));
    urls->setMinimumContentsLength(16);
    toolBar->addWidget(urls);
    frame.combo3 = urls;
    auto *macroSwitch = new QToolButton(toolBar);
    macroSwitch->setObjectName(QStringLiteral("MacroBarButton"));
    macroSwitch->setText(QStringLiteral("M"));
    setHints(macroSwitch, hints, QStringLiteral(" Show Macro Bar."), QStringLiteral(" Show Macro Bar."));
    toolBar->addWidget(macroSwitch);
    toolBar->setEnabled(false);
    main->addToolBarBreak(Qt::TopToolBarArea);

    // Project bar: hidden until a project is created or opened.
    QToolBar *projectBar = makeBar(main, QStringLiteral("ProjectBar"), Qt::TopToolBarArea);
    frame.projectBar = projectBar;
    const QString captions[5] = {QStringLiteral("Project File:"), QStringLiteral("Files:"), QStringLiteral("Path:"),
                                 QStringLiteral("Untitled"), QString()};
    for (int i = 0; i < 5; ++i)
        frame.projLabels[i] = label(projectBar, QStringLiteral("ProjLabels(%1)").arg(i), captions[i]);
    auto *files = new QComboBox(projectBar);
    files->setObjectName(QStringLiteral("Combo1"));
    files->setAccessibleName(QStringLiteral("Project files"));
    files->setMinimumContentsLength(14);
    frame.combo1 = files;
    projectBar->addWidget(frame.projLabels[0]);
    projectBar->addWidget(frame.projLabels[3]);
    projectBar->addSeparator();
    projectBar->addWidget(frame.projLabels[1]);
    projectBar->addWidget(files);
    projectBar->addSeparator();
    projectBar->addWidget(frame.projLabels[2]);
    projectBar->addWidget(frame.projLabels[4]);
    projectBar->hide();

    // Macro bar, hidden; below it the status bar.
    QToolBar *macroBar = makeBar(main, QStringLiteral("MacroBar"), Qt::BottomToolBarArea);
    frame.macroBar = macroBar;
    for (int i = 0; i < 16; ++i) {
        auto *b = new QToolButton(macroBar);
        b->setObjectName(QStringLiteral("MacroButton(%1)").arg(i));
        b->setText(i < 15 ? QString::number(i + 1) : QStringLiteral("Macros"));
        const QString hint = i < 15 ? QStringLiteral(" Assigned Macro Button.")
                                    : QStringLiteral(" Create, Edit, Assign and Delete Macros.");
        setHints(b, hints, hint, hint);
        macroBar->addWidget(b);
    }
    auto *macros = new QComboBox(macroBar);
    macros->setObjectName(QStringLiteral("Combo2"));
    macros->setAccessibleName(QStringLiteral("Macro list"));
    macros->setMinimumContentsLength(14);
    macroBar->addWidget(macros);
    frame.combo2 = macros;
    macroBar->hide();
    main->addToolBarBreak(Qt::BottomToolBarArea);

    QToolBar *statusBar = makeBar(main, QStringLiteral("StatusBar"), Qt::BottomToolBarArea);
    frame.statusBar = statusBar;
    auto *panel = new QWidget(statusBar);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 0, 4, 0);
    frame.statLabel[0] = label(panel, QStringLiteral("StatLabel(0)"), QString());
    frame.statLabel[1] = label(panel, QStringLiteral("StatLabel(1)"), QString());
    frame.statLabel[0]->setFrameShape(QFrame::StyledPanel);
    frame.statLabel[1]->setFrameShape(QFrame::StyledPanel);
    frame.statLabel[0]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(frame.statLabel[0], 1);
    layout->addWidget(frame.statLabel[1]);
    statusBar->addWidget(panel);
}
