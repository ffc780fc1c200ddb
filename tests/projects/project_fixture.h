/*
 * Drives the running main window through the calls a user's actions would reach, and reads back
 * what it shows as plain strings that a test can compare. ProjectFixture writes its files first,
 * then starts the window, opens the project and last empties the record of shown boxes, so a test
 * starts with an empty record. The bar helpers read program().frame and therefore expect a started
 * main window.
 */
#pragma once

// Shared steps of the project tests: a main window, a project on drive c:,
// the project bar's state and the program's own file dialog.

#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "projects/projects.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

inline QString projectLabel(int i)
{
    return program().frame.projLabels[i]->text();
}
inline bool projectBarShown()
{
    return !program().frame.projectBar->isHidden();
}

inline QStringList documentTitles()
{
    QStringList titles;
    for (DocumentWindow *doc : DocumentWindows())
        titles.append(doc->windowTitle());
    return titles;
}

inline DocumentWindow *documentTitled(const QString &title)
{
    for (DocumentWindow *doc : DocumentWindows()) {
        if (doc->windowTitle() == title)
            return doc;
    }
    return nullptr;
}

// Picks a name in the project bar's list as the user does.
inline void pickMember(const QString &name)
{
    QComboBox *list = program().frame.projectMembers;
    // The match minds upper and lower case, and a name that is not listed gives -1, which leaves
    // the list with nothing selected.
    list->setCurrentIndex(list->findText(name, Qt::MatchExactly));
    // Called by hand, because setCurrentIndex does not emit activated as a user's pick does.
    ProjectListClick();
    flushEvents();
}

inline FileDialog *visibleFileDialog()
{
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *d = qobject_cast<FileDialog *>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

inline void pressOk(FileDialog *d, const QString &directory, const QString &name)
{
    d->setDirectory(directory);
    d->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(name);
    d->ok();
    flushEvents();
}

inline QStringList shownTexts()
{
    // Input prompts are recorded too, so they take their place in this list beside the messages,
    // in the order shown.
    QStringList texts;
    for (const platform::ShownBox &box : platform::DialogScript::shown())
        texts.append(box.text);
    return texts;
}

inline QString missingMessage(const QString &path, const QString &project)
{
    return QStringLiteral("Cant find file (") + path +
           QStringLiteral(").\n\nTagsmith will remove this file from the (") + project + QStringLiteral(") project.");
}

// A project c:\web\site.tsp with members a.htm and b.htm on disk.
struct ProjectFixture {
    TestEnvironment env;
    ProjectFixture()
    {
        env.writeFile(QStringLiteral("c:\\web\\a.htm"), "<P>a");
        env.writeFile(QStringLiteral("c:\\web\\b.htm"), "<P>b");
        env.writeFile(QStringLiteral("c:\\web\\site.tsp"), "c:\\web\\a.htm\r\nc:\\web\\b.htm\r\n");
        env.writeFile(QStringLiteral("d:\\default.fle"), "<HTML>\r\n</HTML>\r\n");
        env.startMainWindow();
        OpenDocumentFile(QStringLiteral("c:\\web\\site.tsp"));
        platform::DialogScript::clear();
    }
    DocumentWindow *openMember(const QString &name)
    {
        // The result is null when the pick opened no window, so a caller that expects a refusal
        // must not use it unchecked.
        pickMember(name);
        return documentTitled(name);
    }
};
