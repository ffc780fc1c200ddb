#include "app/menus.h"

#include "app/main_window.h"
#include "app/web_addresses.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/clipboard.h"
#include "platform/forms.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMenu>
#include <QMenuBar>

namespace {

// One row of the menu tree.
struct ItemSpec {
    QString caption;
    QString shortcut;
    QString command;
    QString argument;
    bool hasArgument = false;
    QString mode;
    bool hasMode = false;
    QString browser;
    bool hasBrowser = false;
    QString imageMode;
    bool hidden = false;
    bool checked = false;
    bool checkable = false;
};

using ItemTable = QHash<QString, QMap<int, ItemSpec>>; // array -> index -> item

ItemTable &itemTable()
{
    static ItemTable table;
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
    s.command = o.value(QLatin1String("command")).toString();
    s.hasArgument = o.contains(QLatin1String("argument")) || o.contains(QLatin1String("address"));
    s.argument = o.contains(QLatin1String("address")) ? webAddress(o.value(QLatin1String("address")).toString())
                                                      : o.value(QLatin1String("argument")).toString();
    s.hasMode = o.contains(QLatin1String("mode"));
    s.mode = o.value(QLatin1String("mode")).toString();
    s.hasBrowser = o.contains(QLatin1String("browser"));
    s.browser = o.value(QLatin1String("browser")).toString();
    s.imageMode = o.value(QLatin1String("imageMode")).toString();
    s.hidden = o.value(QLatin1String("hidden")).toBool();
    s.checkable = o.contains(QLatin1String("checked"));
    s.checked = o.value(QLatin1String("checked")).toBool();
    return s;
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

void addItems(QMenu *menu, const QString &array, const QJsonArray &items)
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
            frame.menus.insert(subArray, child);
            frame.menuItems.insert(subArray, {});
            addItems(child, subArray, sub.value(QLatin1String("items")).toArray());
            QObject::connect(child, &QMenu::aboutToShow, child, [subArray] { disableUnavailable(subArray); });
            a = child->menuAction();
        } else if (item.caption == QLatin1String("-")) {
            a = menu->addSeparator();
        } else {
            a = menu->addAction(item.caption);
            if (!item.shortcut.isEmpty())
                a->setShortcut(QKeySequence(item.shortcut));
            QObject::connect(a, &QAction::triggered, menu, [array, index] { RunMenuCommand(array, index); });
        }
        a->setObjectName(QStringLiteral("%1(%2)").arg(array).arg(index));
        // The program an item starts: its item shows only when that exists.
        if (item.hasBrowser && !item.browser.isEmpty())
            a->setData(item.browser);
        else if (item.command == cmd::RunProgram && item.hasArgument)
            a->setData(item.argument);
        a->setVisible(!item.hidden);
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

void setItems(const QString &array, int from, int to, bool enabled)
{
    for (int i = from; i <= to; ++i) {
        if (QAction *a = MenuItem(array, i))
            a->setEnabled(enabled);
    }
}

void setItems(const QString &array, std::initializer_list<int> indices, bool enabled)
{
    for (int i : indices) {
        if (QAction *a = MenuItem(array, i))
            a->setEnabled(enabled);
    }
}

bool projectListEmpty()
{
    const QComboBox *list = program().frame.combo1;
    return !list || list->count() == 0;
}

void fileDropDown()
{
    const QString f = QStringLiteral("MnuFile");
    setItems(f, 0, 20, true);
    const bool open = DocumentIsOpen();
    setItems(f, 2, 12, open);
    if (const TextForm *doc = CurrentDocument(); doc && doc->windowTitle().contains(QLatin1String("Untitled")))
        setItems(f, {4, 6, 7, 8, 9, 10}, false);
    if (ProjectIsOpen())
        setItems(f, 0, 20, false);
}

void projectDropDown()
{
    const QString p = QStringLiteral("MnuProject");
    setItems(p, 0, 18, true);
    const bool open = DocumentIsOpen();
    if (!ProjectIsOpen()) {
        if (open)
            setItems(p, 0, 18, false);
        else {
            setItems(p, 2, 11, false);
            setItems(p, {18}, false);
        }
        return;
    }
    setItems(p, {0, 1, 18}, false);
    setItems(p, 13, 16, false);
    if (!open)
        setItems(p, {7, 8, 11}, false);
    if (ProjectFileName() == QLatin1String("Untitled"))
        setItems(p, {2}, false);
    if (projectListEmpty())
        setItems(p, {10, 11, 3}, false);
    setItems(p, {18}, true);
}

void editDropDown()
{
    const QString e = QStringLiteral("MnuEdit");
    const bool open = DocumentIsOpen();
    setItems(e, 0, 12, open);
    if (!open)
        return;
    if (const TextBox *text = CurrentText())
        setItems(e, {2, 3, 8}, text->selLength() > 1);
    setItems(e, {4}, !platform::clipboard::text().isEmpty());
}

} // namespace

void MenuDropDown(const QString &menu)
{
    // Display-only: an error here must not keep the menu from opening.
    IgnoreErrors([&menu] {
        const bool open = DocumentIsOpen();
        if (menu == QLatin1String("MenuFile"))
            fileDropDown();
        else if (menu == QLatin1String("MenuProject"))
            projectDropDown();
        else if (menu == QLatin1String("MenuEdit"))
            editDropDown();
        else if (menu == QLatin1String("MenuView"))
            setItems(QStringLiteral("MnuView"), {4}, open);
        else if (menu == QLatin1String("MenuRun"))
            setItems(QStringLiteral("MnuRun"), 0, 4, open);
        else if (menu == QLatin1String("MenuInsert"))
            setItems(QStringLiteral("MnuInsert"), 0, 14, open);
        else if (menu == QLatin1String("MenuFormat"))
            setItems(QStringLiteral("MnuFormat"), 0, 4, open);
        else if (menu == QLatin1String("MenuTools"))
            setItems(QStringLiteral("MnuTools"), {8, 9}, !ProjectIsOpen());
    });
    // Commands that no feature offers stay disabled whatever the rule says.
    QString array = menu;
    array.replace(0, 4, QStringLiteral("Mnu"));
    disableUnavailable(array);
}

void BuildMenus(MainForm *main)
{
    MainFrame &frame = program().frame;
    itemTable().clear();
    QFile file(QStringLiteral(":/data/menus.json"));
    file.open(QIODevice::ReadOnly);
    const QJsonArray menus = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("menus")).toArray();
    QMenuBar *bar = main->menuBar();
    for (const QJsonValue &v : menus) {
        const QJsonObject m = v.toObject();
        const QString name = m.value(QLatin1String("name")).toString();
        QMenu *menu = bar->addMenu(m.value(QLatin1String("caption")).toString());
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        frame.menus.insert(name, menu);
        addItems(menu, m.value(QLatin1String("array")).toString(), m.value(QLatin1String("items")).toArray());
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
        if (!item.imageMode.isEmpty() && program().frame.toolButtons.size() > 7)
            platform::setTag(program().frame.toolButtons.at(7), item.imageMode);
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

int FindNextPosition(const QString &text, int selStart, const QString &term)
{
    if (term.isEmpty())
        return -1;
    const int from = qMax(0, selStart + int(term.size()) - 1);
    return int(text.indexOf(term, from, Qt::CaseInsensitive));
}
