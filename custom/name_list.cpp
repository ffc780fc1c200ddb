#include "custom/name_list.h"

#include "custom/macros.h"
#include "documents/list_files.h"
#include "documents/url_list.h"

const ListDialogWords &WordsFor(ListDialogMode mode)
{
    static const ListDialogWords macro{
        QStringLiteral("Macro"),         QStringLiteral("Macro Name:"),
        QStringLiteral("Macro String:"), QStringLiteral("Assign"),
        QStringLiteral("Save Macro"),    QStringLiteral("You already have a Macro with this name.")};
    static const ListDialogWords url{
        QStringLiteral("URL Manager"), QStringLiteral("URL Name:"),
        QStringLiteral("URL String:"), QStringLiteral("Insert"),
        QStringLiteral("Save URL"),    QStringLiteral("You already have a URL with this name.")};
    return mode == ListDialogMode::Url ? url : macro;
}

QString ListFileFor(ListDialogMode mode)
{
    return mode == ListDialogMode::Url ? UrlListFile() : MacroFile();
}

NameList::NameList(QString file) : m_file(std::move(file)) {}

void NameList::load()
{
    m_names = ListFileNames(m_file);
    m_edited.reset();
    m_editedRow = -1;
}

std::optional<NameList::Entry> NameList::edit(int row)
{
    if (row < 0 || row >= m_names.size() || m_edited)
        return std::nullopt;
    const QString name = m_names.at(row);
    const std::optional<QString> text = FindListEntry(ReadListFile(m_file).lines, name);
    if (!text)
        return std::nullopt;
    m_edited = Entry{name, *text};
    m_editedRow = row;
    m_names.removeAt(row);
    return m_edited;
}

int NameList::cancel()
{
    if (!m_edited)
        return -1;
    const int row = int(std::min<qsizetype>(m_editedRow, m_names.size()));
    m_names.insert(row, m_edited->name);
    m_edited.reset();
    m_editedRow = -1;
    return row;
}

NameList::Saved NameList::save(const QString &typedName, const QString &typedText)
{
    const QString stored = StoredListName(typedName);
    Saved saved;
    saved.name = ListedName(stored);
    if (m_names.contains(saved.name)) {
        saved.duplicate = true;
        return saved;
    }
    rewrite(m_names, {stored + QLatin1Char('|') + WithoutTrailingBlanks(typedText)});
    m_names.append(saved.name);
    saved.row = int(m_names.size()) - 1;
    m_edited.reset();
    m_editedRow = -1;
    return saved;
}

void NameList::remove(int row)
{
    if (row < 0 || row >= m_names.size())
        return;
    QStringList listed = m_names;
    listed.removeAt(row);
    rewrite(listed, {});
    m_names = listed;
    if (m_edited && m_editedRow > row)
        --m_editedRow;
}

std::optional<QString> NameList::textOf(int row) const
{
    if (row < 0 || row >= m_names.size())
        return std::nullopt;
    return FindListEntry(ReadListFile(m_file).lines, m_names.at(row));
}

void NameList::rewrite(const QStringList &listed, const QStringList &added)
{
    ListFile file = ReadListFile(m_file);
    file.lines = KeepListedEntries(file.lines, listed) + added;
    RewriteListFile(m_file, file);
}
