#pragma once

#include <QList>
#include <QString>

class QObject;
class QWidget;

namespace platform {

// The windows the program has loaded, in load order: the main window, document
// windows and dialogs. The program counts and walks them ("a document is open
// when more than one window is loaded"), so every window registers itself when
// it is created and leaves the list when it is unloaded or destroyed.
class Forms {
public:
    static void load(QWidget *window);
    // Takes the window out of the list; called by a window whose close was
    // accepted, so that counts are right before its deferred deletion.
    static void forget(QWidget *window);
    static QList<QWidget *> loaded();
    static int count();
    // Closes the window through its own close handling; when the close is
    // accepted the window leaves the list and is deleted. Returns whether it closed.
    static bool unload(QWidget *window);
    // The first loaded window with this exact caption, or null.
    static QWidget *findByCaption(const QString &caption);
    // The loaded window the user is working in. A message or input box is
    // not a window of the program's own: it stands for the window it was
    // raised over. Null while another program is active.
    static QWidget *active();
};

} // namespace platform
