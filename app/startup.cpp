/*
 * Carries out the separate steps of start-up and formats the status bar clock. The menu and tool
 * bar functions work on the widgets recorded in program().frame and pass over missing ones, so a
 * call made before the main window has recorded them shows nothing and reports nothing. Browser
 * detection passes its result on through the settings file instead.
 */
#include "app/startup.h"

#include "app/tag_lists.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/macros.h"
#include "documents/document_services.h"
#include "documents/url_list.h"
#include "platform/file_system.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>

namespace {

// The known browsers in the order start-up tests them.
const char *const kBrowserPaths[] = {
    "c:\\mosaic\\airmos.exe",
    "c:\\cserve\\mosaic\\airmos.exe",
    "c:\\progra~1\\micros~2\\iexplore.exe",
    "c:\\progra~1\\micros~1\\iexplore.exe",
    "c:\\cserve\\netscape\\netscape.exe",
    "c:\\netscape\\netscape.exe",
};

// Shows each item of a menu that starts a program only when the program's
// file exists (the menu tree names the program of each item).
void showExisting(const QString &array)
{
    // An unknown array name gives an empty list. Null entries and items without a path are
    // skipped, so an item that starts no program keeps its visibility.
    for (QAction *a : program().frame.menuItems.value(array)) {
        const QString path = a ? a->data().toString() : QString();
        if (!path.isEmpty())
            a->setVisible(FileExists(path));
    }
}

void fillCombo(QComboBox *combo, const QStringList &entries)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(entries);
    // An empty list stays without a current item, as index 0 would not exist.
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

} // namespace

QString DefaultTemplateText()
{
    return QStringLiteral("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n");
}

void CreateDefaultTemplate()
{
    const QString file = ProgramFile(QStringLiteral("default.fle"));
    // An existing file is kept whatever it holds, so changes made to the template survive later
    // starts.
    if (!FileExists(file))
        platform::fs::writeOwnFile(file, DefaultTemplateText().toLatin1());
}

const QStringList &KnownBrowserPaths()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList paths = [] {
        QStringList p;
        for (const char *path : kBrowserPaths)
            p.append(QLatin1String(path));
        return p;
    }();
    return paths;
}

void DetectBrowser()
{
    // A browser already entered is never replaced by detection.
    if (!GetIni(ini::Paths, ini::Browser).isEmpty())
        return;
    // The loop goes on after a hit: with both c:\mosaic\airmos.exe and c:\netscape\netscape.exe
    // present, the second overwrites the first. With none present the entry stays empty and the
    // next call searches again.
    for (const QString &path : KnownBrowserPaths()) {
        if (FileExists(path))
            WriteIni(ini::Paths, ini::Browser, path);
    }
}

void ShowAccessoryItems()
{
    showExisting(QStringLiteral("MnuTools"));
}

void ShowBrowserItems()
{
    showExisting(QStringLiteral("MnuRun"));
}

void FillToolBarLists()
{
    const MainFrame &frame = program().frame;
    // The caption and the list below it must use the same category number, here 0 for "Headings".
    if (QLabel *caption = frame.tagCategory)
        caption->setText(tags::categoryName(0));
    fillCombo(frame.tagList, tags::categoryEntries(0));
    fillCombo(frame.specialCharacters, tags::specialCharacters());
    fillCombo(frame.singleTags, tags::singleTags());
}

void FillStartupLists()
{
    LoadMacroList(program().frame.macroList);
    ShowMacroAssignments();
    LoadUrlList();
}

QString OrdinalSuffix(int day)
{
    // 11, 12 and 13 are left to the default on purpose: they take "th" although they end in 1, 2
    // and 3.
    switch (day) {
    case 1:
    case 21:
    case 31:
        return QStringLiteral("st");
    case 2:
    case 22:
        return QStringLiteral("nd");
    case 3:
    case 23:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

QString ClockText(const QDateTime &when)
{
    static const char *const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const QDate d = when.date();
    const QTime t = when.time();
    // Hours 0 and 12 both leave 0 and are shown as 12; hour 15 leaves 3.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    // Each arg fills the lowest marker left, so the calls must keep the order of the markers.
    // Minute 5 is padded to "05". Qt counts days from Monday as 1 and months from 1, hence the - 1
    // for the arrays; the date must be valid.
    return QStringLiteral("%1:%2%3 %4 %5 %6%7 %8")
        .arg(hour12)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"))
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.day())
        .arg(OrdinalSuffix(d.day()))
        .arg(d.year());
}
