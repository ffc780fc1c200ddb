#pragma once

#include "builders/builder_dialog.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

// The user's own tag pairs, kept in custom.fle in the program directory (one
// entry a line, "<BLINK>...</BLINK>"); the tool bar shows them as its
// category "Custom".
QString CustomTagsFile();
// The entries in file order; none when the file is missing.
QStringList ReadCustomTags();
// Replaces the file with the entries, one a line (an empty file for none).
// The old file stays whole when the write fails.
void WriteCustomTags(const QStringList &entries);

// A tag must begin with "<" and end with ">" ("<>" counts).
bool IsEnclosedTag(const QString &tag);
// The entry for a pair: trailing spaces removed, letter case kept, joined by
// "...". Returns an empty string when either tag is not enclosed.
QString CustomTagEntry(const QString &startTag, const QString &closeTag);
// "You have not enclosed your tags." and the hint below it.
QString NotEnclosedMessage();

// `CustomTag`: "Custom Tags". "Close" writes the list to custom.fle and
// closes; closing the window any other way keeps the file as it was.
class CustomTagDialog : public BuilderDialog {
    Q_OBJECT

public:
    explicit CustomTagDialog(QWidget *parent = nullptr);

    QLineEdit *startTag() const { return m_start; }
    QLineEdit *closeTag() const { return m_close; }
    QListWidget *list() const { return m_list; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *closeButton() const { return m_closeButton; }

    void pressAdd();
    void pressDelete();
    void pressClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTyping();
    void resetFields();

    QLineEdit *m_start;
    QLineEdit *m_close;
    QListWidget *m_list;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_closeButton;
};

void ShowCustomTags();
