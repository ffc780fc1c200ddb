// Opening, creating, saving and closing projects, and the project bar list.

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "projects/project_commands.h"
#include "projects/project_model.h"
#include "projects/projects.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

using platform::Answer;
using platform::RunError;

namespace {

const QString kNotSaved = QStringLiteral(" PROJECT NOT SAVED.");

// A saved project whose labels changed moves to the top of the recent
// projects.
void setProjectLabels(const QString &fileName, const QString &directory)
{
    ShowProject({true, fileName, directory});
    if (directory.contains(QLatin1String(":\\")) && fileName.contains(QLatin1String(".tsp"), Qt::CaseInsensitive))
        AddToRecentProjects();
}

QString missingMemberMessage(const QString &path)
{
    return QStringLiteral("Cant find file (") + path +
           QStringLiteral(").\n\nTagsmith will remove this file from the (") + ProjectFileName() +
           QStringLiteral(") project.");
}

// The list is changed by the program here, not picked by the user: its click
// handler must not open anything.
void fillList(const QStringList &names)
{
    QComboBox *list = program().frame.projectMembers;
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(names);
    if (list->count() > 0)
        list->setCurrentIndex(0);
}

void clearProject()
{
    fillList({});
    ShowProject({});
}

DocumentWindow *windowTitled(const QString &title)
{
    for (DocumentWindow *doc : DocumentWindows()) {
        if (doc->windowTitle() == title)
            return doc;
    }
    return nullptr;
}

void bringToFront(DocumentWindow *doc)
{
    if (QMdiArea *mdi = program().frame.mdi)
        mdi->setActiveSubWindow(doc);
    doc->raise();
}

// While Save Project As is up for an interrupted close, the closing flag waits
// for it: saving finishes the close, and a dialog that goes away without that
// must leave the flag cleared, or the next close of a changed document would
// not ask.
void releaseClosingWithDialog()
{
    QWidget *dialog = VisibleFileDialog();
    if (!dialog) {
        SetProjectClosing(false);
        return;
    }
    QObject *context = program().frame.mainForm ? static_cast<QObject *>(program().frame.mainForm) : qApp;
    QObject::connect(dialog, &QObject::destroyed, context, [] { SetProjectClosing(false); });
}

} // namespace

QStringList ProjectMembers()
{
    QStringList names;
    if (const QComboBox *list = program().frame.projectMembers) {
        for (int i = 0; i < list->count(); ++i)
            names.append(list->itemText(i));
    }
    return names;
}

void NewProject()
{
    // A project cannot be started over loose documents or another project.
    if (ProjectIsOpen() || !DocumentWindows().isEmpty())
        return;
    fillList({});
    setProjectLabels(QStringLiteral("Untitled"), kNotSaved);
}

void project::Open(const QString &typedPath)
{
    // The directory label names the members' files: one path for each.
    const QString path = platform::normalDosPath(typedPath);
    const QString tooBig = QStringLiteral("The file (") + path + QStringLiteral(") is to big for Tagsmith.");
    if (FileExists(path) && platform::fs::length(path) > DocumentLimit()) {
        Refuse(tooBig);
        return;
    }
    try {
        fillList({});
        // The name first: the messages about missing members name the project.
        ShowProject({true, platform::dosFileName(path), QString()});
        ProjectLines read = ReadProjectLines(platform::fs::readLines(path, DocumentLimit()), FileExists);
        for (const QString &line : read.missing)
            Refuse(missingMemberMessage(line));
        // The project file is no member of itself: saving would write the
        // list over that member's text.
        read.members.removeIf([&path](const QString &name) {
            return name.compare(platform::dosFileName(path), Qt::CaseInsensitive) == 0;
        });
        fillList(read.members);
        setProjectLabels(platform::dosFileName(path), platform::dosDirectory(path));
    } catch (const platform::fs::FileTooBig &) {
        clearProject();
        Refuse(tooBig);
    } catch (...) {
        clearProject();
        throw;
    }
}

void project::Save()
{
    platform::screen::Hourglass busy;
    const QString directory = ProjectDirectory();
    const QStringList members = ProjectMembers();
    for (const QString &name : members) {
        const QString path = JoinPath(directory, name);
        for (DocumentWindow *doc : DocumentWindows()) {
            if (doc->windowTitle() != name)
                continue;
            // The mark goes only once the file really holds the text; a
            // member whose file the user kept keeps its mark.
            if (WritePage(doc, path))
                doc->setChanged(false);
        }
    }
    const QString projectFile = JoinPath(directory, ProjectFileName());
    if (members.isEmpty()) {
        if (FileExists(projectFile))
            platform::fs::deleteFile(projectFile);
        return;
    }
    // Written whole and renamed into place: a failure keeps the old list.
    platform::fs::writeAll(projectFile, ProjectFileBytes(directory, members));
}

void project::Close()
{
    platform::screen::Hourglass busy;
    SetProjectClosing(true);
    const bool saved = ProjectIsSaved();
    DocumentWindow *ask = nullptr;
    for (DocumentWindow *doc : DocumentWindows()) {
        if (doc->isChanged() || !saved) {
            ask = doc;
            break;
        }
    }
    if (ask) {
        const Answer answer = AskSaveChanges(QStringLiteral("The project (") + ProjectFileName() +
                                             QStringLiteral(") has changed.\n\nDo you wish to save changes."));
        // Taken back: the project stays open with every page as it was.
        if (answer == Answer::Cancel) {
            SetProjectClosing(false);
            return;
        }
        if (answer == Answer::Yes) {
            if (!saved) {
                platform::screen::restorePointer();
                try {
                    StartSaveProjectAs();
                } catch (...) {
                    SetProjectClosing(false);
                    throw;
                }
                releaseClosingWithDialog();
                return;
            }
            try {
                SaveCurrentProject();
            } catch (...) {
                // A project that could not be saved stays open with its edits.
                SetProjectClosing(false);
                throw;
            }
        }
    }
    IgnoreErrors([] {
        QMainWindow *main = program().frame.mainForm;
        for (QWidget *w : platform::Forms::loaded()) {
            if (w != main && !w->windowTitle().contains(QLatin1String("Tagsmith")))
                platform::Forms::unload(w);
        }
    });
    clearProject();
    SetProjectClosing(false);
}

void ProjectListClick()
{
    MainFrame &f = program().frame;
    const DialogMode mode = CurrentDialogMode();
    if (mode == DialogMode::NewFile || mode == DialogMode::OpenProject)
        return;
    if (program().marks.projectListLock) {
        program().marks.projectListLock = false;
        return;
    }
    if (!f.projectMembers || f.projectMembers->currentIndex() < 0)
        return;
    const QString name = f.projectMembers->currentText();
    RunCommand([&f, &name] {
        if (DocumentWindow *doc = windowTitled(name)) {
            bringToFront(doc);
            return;
        }
        if (!ProjectIsSaved())
            return;
        const QString path = JoinPath(ProjectDirectory(), name);
        if (!FileExists(path)) {
            Refuse(missingMemberMessage(path));
            const QSignalBlocker quiet(f.projectMembers.data());
            f.projectMembers->removeItem(f.projectMembers->findText(name, Qt::MatchExactly));
            return;
        }
        if (platform::fs::length(path) > DocumentLimit()) {
            Refuse(QStringLiteral("This file (") + path + QStringLiteral(") is to big for Tagsmith."));
            return;
        }
        OfferLeftCopy(path);
        QByteArray bytes;
        try {
            bytes = platform::fs::readAll(path, DocumentLimit());
        } catch (const platform::fs::FileTooBig &) {
            Refuse(QStringLiteral("This file (") + path + QStringLiteral(") is to big for Tagsmith."));
            return;
        }
        ClearOnTop();
        DocumentWindow *doc = CreateDocumentWindow();
        doc->setDocument(name, bytes, path);
    });
}

void registerProjectServices()
{
    RegisterCommands({
        {cmd::NewProject, [] { RunCommand(&NewProject); }},
    });
}
