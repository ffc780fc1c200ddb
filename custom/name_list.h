#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// The list dialog's two lists: macros (macro.fle) and the URL manager's URLs
// (urllist.fle). The dialog reads the dialog mode "URLList" as the second.
enum class ListDialogMode { Macro, Url };

// The words the dialog shows in each mode.
struct ListDialogWords {
    QString caption;
    QString nameLabel;
    QString textLabel;
    QString thirdButton; // Button(2): "Assign" or "Insert"
    QString saveButton;  // Button(6)
    QString duplicateMessage;
};
const ListDialogWords &WordsFor(ListDialogMode mode);
QString ListFileFor(ListDialogMode mode);

// What the list dialog does to a name-and-text list file, without widgets:
// its list of names (List1 of the dialog) and the entry under edit, which
// leaves the names from Edit until Save or Cancel. File changes come first:
// when a write fails (RunError) the names stay as they were and the file
// stays whole.
class NameList {
public:
    explicit NameList(QString file);

    // The names of the file's entries, in file order; none when the file is
    // missing. Forgets an entry under edit. A file that is there but cannot be
    // read (too big, no plain file) lists nothing and throws its RunError;
    // until a load reads it, save() and remove() throw that error again and
    // leave the file as it is, for a rewrite would write it without the lines
    // that were never read.
    void load();
    bool readable() const { return !m_readError; }
    const QStringList &names() const { return m_names; }
    const QString &file() const { return m_file; }

    struct Entry {
        QString name;
        QString text;
    };
    // A row stands for its own line of the file: among entries that share a
    // name, the n-th row of that name is the n-th line of that name.

    // Edit: the entry of the file listed as names()[row], taken out of the
    // names until save() or cancel(). Nothing changes, and nothing is
    // returned, when the file or the line is missing.
    std::optional<Entry> edit(int row);
    bool editing() const { return m_edited.has_value(); }
    // Cancel: the entry under edit goes back to its place; its row, or -1
    // when there was none.
    int cancel();

    // Save: the typed name is stored in upper case without trailing blanks
    // and listed up to its first "|"; the text loses its trailing blanks.
    // A listed name equal to it is refused (duplicate, nothing changes).
    // Otherwise the file keeps the entries still listed, each once and in
    // file order, gets the new one at its end, and the name is listed last.
    struct Saved {
        bool duplicate = false;
        QString name; // as listed
        int row = -1;
    };
    Saved save(const QString &typedName, const QString &typedText);

    // Delete: the file without the entry listed as names()[row], then the
    // names without it.
    void remove(int row);

    // The text of the entry listed as names()[row]; none when the file or
    // the line is missing.
    std::optional<QString> textOf(int row) const;

private:
    struct Skipped {
        QString name;
        int occurrence;
    };
    // The file keeps the entries still listed, each once and in file order,
    // without the skipped one, and gets `added` at its end.
    void rewrite(const QStringList &listed, const QStringList &added, const std::optional<Skipped> &skipped);
    // Which of the file's entries of its name names()[row] stands for.
    int fileOccurrence(int row) const;

    // Throws the error of the last load, if it failed.
    void checkReadable() const;

    QString m_file;
    QStringList m_names;
    std::exception_ptr m_readError;
    std::optional<Entry> m_edited;
    int m_editedRow = -1;
    int m_editedOccurrence = 0;
};
