#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTextDocument;
class QTreeWidget;
class QWidget;

// What Check HTML and Check Links share: a tool window with a line that
// sums up, a list of rows, and Check Again and Close.
struct ResultsWindow {
    QLabel *summary;
    QTreeWidget *list;
    QPushButton *again;
    QPushButton *close;
};

// Lays the controls out in `window` and names them for tests and screen
// readers ("Label1", "List1", "Command1(0)", "Command1(1)"). Close closes
// the window; Check Again is the caller's to connect, and so is a row's
// activation (a double click, or Enter through ResultsWindowKey).
ResultsWindow BuildResultsWindow(QWidget *window, const QString &objectName, const QString &caption,
                                 const QString &listName, const QStringList &headers);

// Enter on the list's current row runs `goTo` with its index, Escape closes
// the window. Returns whether the key was taken.
bool ResultsWindowKey(QKeyEvent *event, QWidget *window, const QTreeWidget *list, const std::function<void(int)> &goTo);

// A page's text with one "\n" a line, as its document holds it, so that
// offsets into it are positions in the document.
QString DocumentText(const QTextDocument *document);
