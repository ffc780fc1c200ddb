#include "app/menus.h"

#include "app/main_window.h"
#include "documents/commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/program.h"
#include "documents/text_box.h"
#include "platform/clipboard.h"
#include "platform/forms.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

struct Item {
    int index;
    const char *caption; // "-" for a separator
    const char *shortcut;
};

const Item kFileItems[] = {
    {0, "&New File", "Ctrl+N"},  {1, "&Open File...", "Ctrl+O"}, {2, "&Close File", ""},   {3, "-", ""},
    {4, "&Save File", "Ctrl+S"}, {5, "Save File &As...", ""},    {6, "Save Al&l", ""},     {7, "-", ""},
    {8, "&Move File...", ""},    {9, "&Rename File...", ""},     {10, "&Delete File...", ""}, {11, "-", ""},
    {12, "&Print File", "Ctrl+P"}, {13, "-", ""},  {14, "&1 ", ""}, {15, "&2 ", ""}, {16, "&3 ", ""},
    {17, "&4 ", ""}, {18, "-", ""}, {19, "&History...", ""}, {20, "-", ""}, {21, "E&xit", ""},
};

const Item kEditItems[] = {
    {0, "&Undo/Redo", "Ctrl+Z"}, {1, "-", ""}, {2, "Cu&t", "Ctrl+X"}, {3, "&Copy", "Ctrl+C"},
    {4, "&Paste", "Ctrl+V"},     {5, "&Delete", "Del"},
};

const Item kViewItems[] = {
    {0, "&Button Bar", ""},
    {1, "&Tool Bar", ""},
    {2, "&Status Bar", ""},
};

const char *const kMenus[][3] = {
    {"MenuFile", "MnuFile", "&File"},     {"MenuProject", "MnuProject", "&Project"},
    {"MenuEdit", "MnuEdit", "&Edit"},     {"MenuView", "MnuView", "&View"},
    {"MenuRun", "MnuRun", "&Run"},        {"MenuInsert", "MnuInsert", "&Insert"},
    {"MenuFormat", "MnuFormat", "F&ormat"}, {"MenuTools", "MnuTools", "&Tools"},
    {"MenuOptions", "MnuOptions", "O&ptions"}, {"MenuHelp", "MnuHelp", "&Help"},
};

template <size_t N>
void addItems(QMenu *menu, const QString &array, const Item (&items)[N])
{
    QList<QPointer<QAction>> &list = program().frame.menuItems[array];
    for (const Item &item : items) {
        QAction *a = QLatin1String(item.caption) == QLatin1String("-") ? menu->addSeparator()
                                                                        : menu->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QStringLiteral("%1(%2)").arg(array).arg(item.index));
        if (*item.shortcut)
            a->setShortcut(QKeySequence(QLatin1String(item.shortcut)));
        while (list.size() <= item.index)
            list.append(nullptr);
        list[item.index] = a;
        const int index = item.index;
        QObject::connect(a, &QAction::triggered, menu, [array, index] { RunMenuCommand(array, index); });
    }
}

void setItemEnabled(const QString &array, int index, bool enabled)
{
    if (QAction *a = MenuItem(array, index))
        a->setEnabled(enabled);
}

// The File menu's drop-down rule.
void fileDropDown()
{
    const QString f = QStringLiteral("MnuFile");
    for (int i = 0; i <= 20; ++i)
        setItemEnabled(f, i, true);
    for (int i = 2; i <= 12; ++i)
        setItemEnabled(f, i, DocumentIsOpen());
    const TextForm *doc = CurrentDocument();
    if (doc && doc->windowTitle().contains(QLatin1String("Untitled"))) {
        for (int i : {4, 6, 7, 8, 9, 10})
            setItemEnabled(f, i, false);
    }
    if (ProjectIsOpen()) {
        for (int i = 0; i <= 20; ++i)
            setItemEnabled(f, i, false);
    }
    // Commands whose dialogs are not part of the program yet stay disabled.
    if (!DialogAvailable(QStringLiteral("FileDialog"))) {
        for (int i : {1, 5})
            setItemEnabled(f, i, false);
    }
    for (int i : {8, 9, 10, 12, 19})
        setItemEnabled(f, i, false);
}

void toggleBar(QWidget *bar, int index)
{
    if (!bar)
        return;
    const bool show = bar->isHidden();
    bar->setVisible(show);
    if (QAction *a = MenuItem(QStringLiteral("MnuView"), index))
        a->setChecked(show);
}

void mnuFileClick(int index)
{
    RunCommand([index] {
        switch (index) {
        case 0: NewDocument(); break;
        case 1:
            SetDialogMode(QStringLiteral("OpenFile"));
            ShowDialog(QStringLiteral("FileDialog"));
            break;
        case 2:
            if (TextForm *doc = CurrentDocument())
                doc->close();
            break;
        case 4: SaveCurrentDocument(); break;
        case 5: StartSaveFileAs(); break;
        case 6: SaveAllDocuments(); break;
        case 14:
        case 15:
        case 16:
        case 17:
            if (QAction *a = MenuItem(QStringLiteral("MnuFile"), index); a && a->text().size() > 3)
                OpenDocumentFile(a->text().mid(3));
            break;
        case 21:
            if (program().frame.mainForm)
                program().frame.mainForm->close();
            break;
        default: break;
        }
    });
}

void mnuEditClick(int index)
{
    FocusCurrentDocument();
    RunCommand([index] {
        TextBox *text = CurrentText();
        if (!text)
            return;
        switch (index) {
        case 0: text->undoOrRedo(); break;
        case 2:
            platform::clipboard::setText(text->selText());
            text->setSelText(QString());
            break;
        case 3: platform::clipboard::setText(text->selText()); break;
        case 4: text->setSelText(platform::clipboard::text()); break;
        case 5:
            if (text->selLength() == 0)
                text->setSelLength(text->toProgram(text->toWidget(text->selStart()) + 1) - text->selStart());
            text->setSelText(QString());
            break;
        default: break;
        }
    });
}

void mnuViewClick(int index)
{
    MainFrame &f = program().frame;
    switch (index) {
    case 0: toggleBar(f.buttonBar, 0); break;
    case 1: toggleBar(f.toolBar, 1); break;
    case 2: toggleBar(f.statusBar, 2); break;
    default: break;
    }
}

} // namespace

void BuildMenus(MainForm *main)
{
    MainFrame &frame = program().frame;
    QMenuBar *bar = main->menuBar();
    for (const auto &m : kMenus) {
        QMenu *menu = bar->addMenu(QString::fromUtf8(m[2]));
        menu->setObjectName(QLatin1String(m[0]));
        menu->menuAction()->setObjectName(QLatin1String(m[0]));
        frame.menus.insert(QLatin1String(m[0]), menu);
        frame.menuItems.insert(QLatin1String(m[1]), {});
    }
    addItems(frame.menus.value(QStringLiteral("MenuFile")), QStringLiteral("MnuFile"), kFileItems);
    addItems(frame.menus.value(QStringLiteral("MenuEdit")), QStringLiteral("MnuEdit"), kEditItems);
    addItems(frame.menus.value(QStringLiteral("MenuView")), QStringLiteral("MnuView"), kViewItems);
    for (int i = 0; i < 3; ++i) {
        QAction *a = MenuItem(QStringLiteral("MnuView"), i);
        a->setCheckable(true);
        a->setChecked(true);
    }
    frame.recentFiles.clear();
    for (int i = 14; i <= 17; ++i) {
        QAction *a = MenuItem(QStringLiteral("MnuFile"), i);
        a->setVisible(false);
        frame.recentFiles.append(a);
    }
    QObject::connect(frame.menus.value(QStringLiteral("MenuFile")), &QMenu::aboutToShow, main, &fileDropDown);
    // Edit commands act on the current document; with none open the menu is
    // hidden altogether.
}

void RunMenuCommand(const QString &array, int index)
{
    if (array == QLatin1String("MnuFile"))
        mnuFileClick(index);
    else if (array == QLatin1String("MnuEdit"))
        mnuEditClick(index);
    else if (array == QLatin1String("MnuView"))
        mnuViewClick(index);
}
