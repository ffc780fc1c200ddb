#include "app/menus.h"

#include "app/main_window.h"
#include "app/menu_style.h"
#include "app/web_addresses.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/clipboard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <optional>

namespace {

// One row of the menu tree.
struct ItemSpec {
    QString caption;
    QString shortcut;
    QKeySequence keys; // the shortcut read once: every key press compares it
    QString command;
    QString argument;
    bool hasArgument = false;
    DialogMode mode = DialogMode::None;
    bool hasMode = false;
    QString browser;
    bool hasBrowser = false;
    QString imageMode;
    bool hidden = false;
    bool liftedOnly = false; // shown only while the original limits are lifted
    bool checked = false;
    bool checkable = false;
};

using ItemTable = QHash<QString, QMap<int, ItemSpec>>; // array -> index -> item

ItemTable &itemTable()
{
    static ItemTable table;
    return table;
}

// The top-level menu that holds a menu item array ("MnuFont" is in
// "MenuView"), and for a submenu the item that opens it.
struct Place {
    QString menu;
    QString parentArray;
    int parentIndex = -1;
};

QHash<QString, Place> &places()
{
    static QHash<QString, Place> table;
    return table;
}

QString webAddress(const QString &name)
{
    if (name == QLatin1String("WebSite"))
        return web::TagsmithWebSite;
    if (name == QLatin1String("Download"))
        return web::DownloadTagsmith;
    return QString();
}

ItemSpec readItem(const QJsonObject &o)
{
    ItemSpec s;
    s.caption = o.value(QLatin1String("caption")).toString();
    s.shortcut = o.value(QLatin1String("shortcut")).toString();
    s.keys = QKeySequence(s.shortcut);
    s.command = o.value(QLatin1String("command")).toString();
    s.hasArgument = o.contains(QLatin1String("argument")) || o.contains(QLatin1String("address"));
    s.argument = o.contains(QLatin1String("address")) ? webAddress(o.value(QLatin1String("address")).toString())
                                                      : o.value(QLatin1String("argument")).toString();
    s.hasMode = o.contains(QLatin1String("mode"));
    s.mode = DialogModeFromWord(o.value(QLatin1String("mode")).toString());
    s.hasBrowser = o.contains(QLatin1String("browser"));
    s.browser = o.value(QLatin1String("browser")).toString();
    s.imageMode = o.value(QLatin1String("imageMode")).toString();
    s.hidden = o.value(QLatin1String("hidden")).toBool();
    s.liftedOnly = o.value(QLatin1String("lifted")).toBool();
    s.checkable = o.contains(QLatin1String("checked"));
    s.checked = o.value(QLatin1String("checked")).toBool();
    return s;
}

// An item of the lifted limits follows the option as it is now.
void showForLimits(QAction *a, const ItemSpec &item)
{
    if (item.liftedOnly)
        a->setVisible(LimitsLifted());
}

void disableUnavailable(const QString &array)
{
    const QMap<int, ItemSpec> items = itemTable().value(array);
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (!it->command.isEmpty() && !CommandAvailable(it->command)) {
            if (QAction *a = MenuItem(array, it.key()))
                a->setEnabled(false);
        }
    }
}

void addItems(QMenu *menu, const QString &array, const QJsonArray &items, MainWindow *main)
{
    MainFrame &frame = program().frame;
    QList<QPointer<QAction>> &list = frame.menuItems[array];
    QMap<int, ItemSpec> &table = itemTable()[array];
    for (const QJsonValue &v : items) {
        const QJsonObject o = v.toObject();
        const int index = o.value(QLatin1String("index")).toInt();
        const ItemSpec item = readItem(o);
        QAction *a = nullptr;
        if (o.contains(QLatin1String("submenu"))) {
            const QJsonObject sub = o.value(QLatin1String("submenu")).toObject();
            const QString subArray = sub.value(QLatin1String("array")).toString();
            QMenu *child = menu->addMenu(item.caption);
            child->setObjectName(subArray);
            child->setStyle(MenuStyle::instance());
            frame.menus.insert(subArray, child);
            frame.menuItems.insert(subArray, {});
            places().insert(subArray, {places().value(array).menu, array, index});
            addItems(child, subArray, sub.value(QLatin1String("items")).toArray(), main);
            QObject::connect(child, &QMenu::aboutToShow, child, [subArray] { disableUnavailable(subArray); });
            a = child->menuAction();
        } else if (item.caption == QLatin1String("-")) {
            a = menu->addSeparator();
        } else {
            a = menu->addAction(item.caption);
            // The item's rule runs when its key is pressed (ShortcutStates).
            if (!item.shortcut.isEmpty())
                a->setShortcut(item.keys);
            QObject::connect(a, &QAction::triggered, menu, [array, index] { RunMenuCommand(array, index); });
        }
        a->setObjectName(QStringLiteral("%1(%2)").arg(array).arg(index));
        // The program an item starts: its item shows only when that exists.
        if (item.hasBrowser && !item.browser.isEmpty())
            a->setData(item.browser);
        else if (item.command == cmd::RunProgram && item.hasArgument)
            a->setData(item.argument);
        a->setVisible(!item.hidden);
        showForLimits(a, item);
        if (item.checkable) {
            a->setCheckable(true);
            a->setChecked(item.checked);
        }
        while (list.size() <= index)
            list.append(nullptr);
        list[index] = a;
        table.insert(index, item);
    }
    disableUnavailable(array);
}

// The menus and items the enabling rules look at, read once for each
// drop-down or shortcut press. The clipboard is read only by the rule that
// needs it (Paste): on a desktop that is a round trip to another program.
struct MenuState {
    bool documentOpen = false;
    bool projectOpen = false;
    bool untitled = false; // the current document's title contains "Untitled"
    const TextBox *text = nullptr;
    bool projectUntitled = false;
    bool projectListEmpty = false;

    static MenuState now()
    {
        MenuState s;
        s.documentOpen = DocumentIsOpen();
        s.projectOpen = ProjectIsOpen();
        if (const DocumentWindow *doc = CurrentDocument()) {
            s.untitled = doc->windowTitle().contains(QLatin1String("Untitled"));
            s.text = doc->textBox();
        }
        if (s.projectOpen) {
            s.projectUntitled = ProjectFileName() == QLatin1String("Untitled");
            const QComboBox *list = program().frame.projectMembers;
            s.projectListEmpty = !list || list->count() == 0;
        }
        return s;
    }
};

bool within(int index, int from, int to)
{
    return index >= from && index <= to;
}

// What the drop-down rule of a menu makes of one of its items: enabled,
// disabled, or (no value) left as it is.
std::optional<bool> fileRule(int i, const MenuState &s)
{
    if (!within(i, 0, 20))
        return std::nullopt;
    // In a project only Exit (21) stays: its files go through the Project menu.
    if (s.projectOpen)
        return false;
    if (within(i, 2, 12) && !s.documentOpen)
        return false;
    if (s.untitled && (i == 4 || within(i, 6, 10)))
        return false;
    return true;
}

std::optional<bool> projectRule(int i, const MenuState &s)
{
    if (!within(i, 0, 18))
        return std::nullopt;
    if (!s.projectOpen)
        return !s.documentOpen && !within(i, 2, 11) && i != 18;
    if (i == 18)
        return true;
    if (i == 0 || i == 1 || within(i, 13, 16))
        return false;
    if (!s.documentOpen && (i == 7 || i == 8 || i == 11))
        return false;
    if (i == 2 && s.projectUntitled)
        return false;
    if ((i == 3 || i == 10 || i == 11) && s.projectListEmpty)
        return false;
    return true;
}

std::optional<bool> editRule(int i, const MenuState &s)
{
    if (!within(i, 0, 12))
        return std::nullopt;
    if (!s.documentOpen)
        return false;
    if ((i == 2 || i == 3 || i == 8) && s.text)
        return s.text->selLength() > 1;
    if (i == 4)
        return !platform::clipboard::text().isEmpty();
    return true;
}

std::optional<bool> ruleFor(const QString &array, int i, const MenuState &s)
{
    if (array == QLatin1String("MnuFile"))
        return fileRule(i, s);
    if (array == QLatin1String("MnuProject"))
        return projectRule(i, s);
    if (array == QLatin1String("MnuEdit"))
        return editRule(i, s);
    if (array == QLatin1String("MnuView"))
        return i == 4 ? std::optional<bool>(s.documentOpen) : std::nullopt;
    // Every browser item needs a page, the default browser's (F5) too.
    if (array == QLatin1String("MnuRun"))
        return within(i, 0, 6) ? std::optional<bool>(s.documentOpen) : std::nullopt;
    if (array == QLatin1String("MnuInsert"))
        return within(i, 0, 14) ? std::optional<bool>(s.documentOpen) : std::nullopt;
    if (array == QLatin1String("MnuFormat"))
        return within(i, 0, 4) ? std::optional<bool>(s.documentOpen) : std::nullopt;
    if (array == QLatin1String("MnuTools")) {
        if (i == 22) // Check HTML checks the current page
            return s.documentOpen;
        if (i == 23) // Check Links, the project's members or the current page
            return s.documentOpen || s.projectOpen;
        return i == 8 || i == 9 ? std::optional<bool>(!s.projectOpen) : std::nullopt;
    }
    // Options, Help and the submenus have no rule.
    return std::nullopt;
}

// Runs the rule on one item and returns its state; a command that no feature
// offers keeps its item disabled.
bool applyRule(const QString &array, int index, const ItemSpec &item, const MenuState &s)
{
    QAction *a = MenuItem(array, index);
    if (!a)
        return false;
    showForLimits(a, item);
    if (const std::optional<bool> enabled = ruleFor(array, index, s))
        a->setEnabled(*enabled);
    if (!item.command.isEmpty() && !CommandAvailable(item.command))
        a->setEnabled(false);
    return a->isEnabled();
}

// True when the item can be chosen now: its menu is on the menu bar and
// enabled, and the item, after its rule has run, is visible and enabled.
bool usableNow(const QString &array, int index, const MenuState &s)
{
    const Place place = places().value(array);
    const QMenu *menu = program().frame.menus.value(place.menu);
    if (!menu || !menu->isEnabled() || !menu->menuAction()->isVisible() || !menu->menuAction()->isEnabled())
        return false;
    if (!place.parentArray.isEmpty() && !usableNow(place.parentArray, place.parentIndex, s))
        return false;
    const auto table = itemTable().constFind(array);
    if (table == itemTable().constEnd() || !table->contains(index))
        return false;
    QAction *a = MenuItem(array, index);
    if (a)
        showForLimits(a, table->value(index));
    if (!a || a->isSeparator() || !a->isVisible())
        return false;
    bool enabled = false;
    // Display-only: an error in a rule leaves the item as it was.
    IgnoreErrors([&] { enabled = applyRule(array, index, table->value(index), s); });
    return enabled && a->isEnabled();
}

} // namespace

void MenuDropDown(const QString &menu)
{
    QString array = menu;
    array.replace(0, 4, QStringLiteral("Mnu"));
    const QMap<int, ItemSpec> items = itemTable().value(array);
    // Display-only: an error here must not keep the menu from opening.
    IgnoreErrors([&] {
        const MenuState s = MenuState::now();
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            applyRule(array, it.key(), *it, s);
    });
    // Commands that no feature offers stay disabled whatever the rule says.
    disableUnavailable(array);
}

bool MenuItemEnabledNow(const QString &array, int index)
{
    return usableNow(array, index, MenuState::now());
}

bool MenuShortcut(const QString &array, int index)
{
    const MenuState s = MenuState::now();
    if (usableNow(array, index, s))
        return false;
    // Not usable now: the key must not run it, whatever state it was left in.
    if (QAction *a = MenuItem(array, index))
        a->setEnabled(false);
    // Ctrl+S on a page that has no file yet names it first, as the button
    // bar's Save does: Save File is disabled there, Save File As is not.
    const int saveFile = 4;
    const int saveFileAs = 5;
    if (array == QLatin1String("MnuFile") && index == saveFile && s.untitled && usableNow(array, saveFileAs, s)) {
        if (QAction *a = MenuItem(array, saveFileAs)) {
            a->trigger();
            return true;
        }
    }
    return false;
}

namespace {

// Runs the rule of the item whose key is being pressed in the main window,
// before the key reaches the item: the key then meets the item's state of
// this moment, not the one its menu had when it was last opened.
class ShortcutStates : public QObject {
public:
    explicit ShortcutStates(QWidget *main) : QObject(main), m_main(main)
    {
        // Every key press of the window asks (a macro's thousands too): the
        // items by their key, looked up at once rather than compared in turn.
        const ItemTable &table = itemTable();
        for (auto menu = table.cbegin(); menu != table.cend(); ++menu) {
            for (auto item = menu->cbegin(); item != menu->cend(); ++item) {
                if (item->keys.count() == 1 && !m_items.contains(item->keys[0].toCombined()))
                    m_items.insert(item->keys[0].toCombined(), {menu.key(), item.key()});
            }
        }
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !inMainWindow(watched))
            return false;
        const auto found = m_items.constFind(static_cast<QKeyEvent *>(event)->keyCombination().toCombined());
        // Handled here (Save File As for Save File): the key goes on as a
        // plain key press, and no item runs as well.
        if (found == m_items.constEnd() || !MenuShortcut(found->first, found->second))
            return false;
        event->accept();
        return true;
    }

private:
    bool inMainWindow(QObject *watched) const
    {
        if (!m_main)
            return false;
        if (const auto *w = qobject_cast<QWidget *>(watched))
            return w->window() == m_main;
        return watched == static_cast<QObject *>(m_main->windowHandle());
    }

    QPointer<QWidget> m_main;
    QHash<int, std::pair<QString, int>> m_items; // key -> array and index
};

} // namespace

void BuildMenus(MainWindow *main)
{
    MainFrame &frame = program().frame;
    itemTable().clear();
    places().clear();
    QFile file(QStringLiteral(":/data/menus.json"));
    file.open(QIODevice::ReadOnly);
    const QJsonArray menus = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("menus")).toArray();
    QMenuBar *bar = main->menuBar();
    for (const QJsonValue &v : menus) {
        const QJsonObject m = v.toObject();
        const QString name = m.value(QLatin1String("name")).toString();
        QMenu *menu = bar->addMenu(m.value(QLatin1String("caption")).toString());
        menu->setObjectName(name);
        menu->setStyle(MenuStyle::instance());
        menu->menuAction()->setObjectName(name);
        frame.menus.insert(name, menu);
        const QString array = m.value(QLatin1String("array")).toString();
        places().insert(array, {name, QString(), -1});
        addItems(menu, array, m.value(QLatin1String("items")).toArray(), main);
        QObject::connect(menu, &QMenu::aboutToShow, main, [name] { MenuDropDown(name); });
    }
    frame.recentFiles.clear();
    for (int i = 14; i <= 17; ++i)
        frame.recentFiles.append(MenuItem(QStringLiteral("MnuFile"), i));
    frame.recentProjects.clear();
    for (int i = 13; i <= 16; ++i)
        frame.recentProjects.append(MenuItem(QStringLiteral("MnuProject"), i));
    // Until the lists are loaded the numbered items hold no entry.
    for (const QPointer<QAction> &a : frame.recentFiles + frame.recentProjects)
        a->setVisible(false);
    IgnoreErrors([] { LoadUserToolItems(); });
    new ShortcutStates(main);
}

QString MenuCommand(const QString &array, int index)
{
    return itemTable().value(array).value(index).command;
}

void RunMenuCommand(const QString &array, int index)
{
    const auto table = itemTable().constFind(array);
    if (table == itemTable().constEnd() || !table->contains(index))
        return;
    const ItemSpec item = table->value(index);
    if (item.command.isEmpty())
        return;
    auto run = [&array, index, &item] {
        if (array == QLatin1String("MnuEdit"))
            FocusCurrentDocument();
        // Every Run command starts from the default browser.
        if (array == QLatin1String("MnuRun"))
            program().browserRequest.clear();
        if (item.hasBrowser)
            program().browserRequest = item.browser;
        if (!item.imageMode.isEmpty())
            program().marks.imageFlag = ImageFlagFromWord(item.imageMode);
        if (item.hasMode)
            SetDialogMode(item.mode);
        QString argument = item.argument;
        if (!item.hasArgument) {
            const QAction *a = MenuItem(array, index);
            argument = a ? a->text() : item.caption;
        }
        RunNamedCommand(item.command, argument);
    };
    if (array == QLatin1String("MnuFont"))
        IgnoreErrors(run);
    else
        RunCommand(run);
}

void LoadUserToolItems()
{
    for (int n = 2; n <= 11; ++n) {
        QAction *a = MenuItem(QStringLiteral("MnuToolsUser"), n);
        if (!a)
            continue;
        const QString caption = GetIni(ini::Tools, QStringLiteral("Caption %1").arg(n));
        if (!caption.isEmpty())
            a->setText(caption);
        a->setVisible(!caption.isEmpty());
    }
}

namespace {
int findFrom(int selStart, const QString &term)
{
    return qMax(0, selStart + int(term.size()) - 1);
}
} // namespace

int FindNextPosition(const QString &text, int selStart, const QString &term)
{
    if (term.isEmpty())
        return -1;
    return int(text.indexOf(term, findFrom(selStart, term), Qt::CaseInsensitive));
}

int FindNextPosition(const TextBox *text, int selStart, const QString &term)
{
    return text->findText(term, findFrom(selStart, term));
}
