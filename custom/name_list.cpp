/*
 * Keeps the names of a list file in memory and looks the texts up in the file when asked for.
 * load() comes first; edit() then takes a name out of the list without touching the file, and
 * cancel() or save() ends that edit. save() and remove() write the file through rewrite() before
 * changing the names, so a failed write leaves the names as they were. Because names may repeat, a
 * row is matched to its line by name and occurrence.
 */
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

namespace {

// The text of the `occurrence`-th entry (from 0) named `name`.
std::optional<QString> entryText(const QStringList &lines, const QString &name, int occurrence)
{
    for (const QString &line : lines) {
        // The count goes down only on a matching name, as it is last in the condition. With A|1,
        // B|2, A|3, name A and occurrence 1 give 3.
        if (IsListEntry(line) && ListEntryName(line) == name && occurrence-- == 0)
            return ListEntryText(line);
    }
    return std::nullopt;
}

// The lines without the `occurrence`-th entry named `name`.
QStringList withoutEntry(QStringList lines, const QString &name, int occurrence)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (IsListEntry(lines.at(i)) && ListEntryName(lines.at(i)) == name && occurrence-- == 0) {
            lines.removeAt(i);
            break;
        }
    }
    return lines;
}

} // namespace

NameList::NameList(QString file) : m_file(std::move(file)) {}

int NameList::fileOccurrence(int row) const
{
    // Two entries may share a name (two URLs recorded in one second): a row
    // stands for its own line, counted among the lines of that name.
    const QString &name = m_names.at(row);
    // With A|1, A|2, A|3 and the second under edit, two rows remain. Row 0 stays occurrence 0; row
    // 1 counts one A before it and adds the edited one, giving 2, the third line.
    int n = 0;
    for (int i = 0; i < row; ++i) {
        if (m_names.at(i) == name)
            ++n;
    }
    // The entry under edit is still in the file, before or after the row.
    if (m_edited && m_edited->name == name && m_editedOccurrence <= n)
        ++n;
    return n;
}

// A failed read leaves the names empty and is remembered, so save() and remove() throw it again
// instead of overwriting a file that was not read.
void NameList::load()
{
    m_names.clear();
    m_edited.reset();
    m_editedRow = -1;
    m_readError = nullptr;
    try {
        m_names = ListEntryNames(ReadListFile(m_file).lines);
    } catch (const std::exception &) {
        m_readError = std::current_exception();
        throw;
    }
}

void NameList::checkReadable() const
{
    if (m_readError)
        std::rethrow_exception(m_readError);
}

// Allows one edit at a time. The occurrence is worked out before the name leaves the list, and its
// absence there lets save() accept the entry's own name again.
std::optional<NameList::Entry> NameList::edit(int row)
{
    if (row < 0 || row >= m_names.size() || m_edited)
        return std::nullopt;
    const QString name = m_names.at(row);
    const int occurrence = fileOccurrence(row);
    const std::optional<QString> text = entryText(ReadListFile(m_file).lines, name, occurrence);
    if (!text)
        return std::nullopt;
    m_edited = Entry{name, *text};
    m_editedRow = row;
    m_editedOccurrence = occurrence;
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
    checkReadable();
    const QString stored = StoredListName(typedName);
    Saved saved;
    saved.name = ListedName(stored);
    if (m_names.contains(saved.name)) {
        saved.duplicate = true;
        return saved;
    }
    rewrite(m_names, {stored + QLatin1Char('|') + WithoutTrailingBlanks(typedText)},
            m_edited ? std::optional<Skipped>(Skipped{m_edited->name, m_editedOccurrence}) : std::nullopt);
    // The new line goes last in the file, so the row does too, even for an edited entry.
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
    checkReadable();
    QStringList listed = m_names;
    listed.removeAt(row);
    rewrite(listed, {}, Skipped{m_names.at(row), fileOccurrence(row)});
    m_names = listed;
    // Keeps cancel() putting the entry back between the same neighbours.
    if (m_edited && m_editedRow > row)
        --m_editedRow;
}

std::optional<QString> NameList::textOf(int row) const
{
    if (row < 0 || row >= m_names.size())
        return std::nullopt;
    return entryText(ReadListFile(m_file).lines, m_names.at(row), fileOccurrence(row));
}

void NameList::rewrite(const QStringList &listed, const QStringList &added, const std::optional<Skipped> &skipped)
{
    ListFile file = ReadListFile(m_file);
    // Dropped by occurrence first, since the list used below holds names alone and cannot say
    // which of two equal names is meant.
    if (skipped)
        file.lines = withoutEntry(file.lines, skipped->name, skipped->occurrence);
    file.lines = KeepListedEntries(file.lines, listed) + added;
    RewriteListFile(m_file, file);
}
