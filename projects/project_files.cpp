// Adding, creating, removing and renaming project members. These change only
// the project list and the open windows; the next Save Project brings the
// project directory and the project file in line.

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "projects/project_commands.h"
#include "projects/project_model.h"
#include "projects/projects.h"

#include <QComboBox>
#include <QSignalBlocker>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

bool replaceQuestion(const QString &text)
{
    return platform::messageBox(text + QStringLiteral("\n\nReplace existing file."), Buttons::YesNo, Icon::Question,
                                MessageTitle) == Answer::Yes;
}

// Asks until the name passes every check; "" when the user gives up. A name
// that exists in the project directory is accepted once the user agrees to
// replace that file: the next Save Project replaces it, so a member that is
// never saved leaves it as it was.
QString askMemberName(const QString &firstSentence, const QString &title, const QString &renamed = QString())
{
    for (;;) {
        const Limits limits = program().options.limits;
        const QString typed = platform::inputBox(MemberNamePrompt(firstSentence, limits), title);
        const QString name = limits == Limits::Lifted ? typed : typed.toLower();
        if (name.isEmpty())
            return QString();
        // The project's own file is taken too: as a member, the next save
        // would write the project file over it.
        QStringList taken = ProjectMembers() << ProjectFileName();
        // The member's own name in other letters is a new name for it, and
        // its file, found under them too, is no other file to replace.
        const bool newLetters = NewLetters(renamed, name);
        if (newLetters)
            taken.removeOne(renamed);
        const QString refusal = MemberNameRefusal(name, taken, limits);
        if (!refusal.isEmpty()) {
            Refuse(refusal);
            continue;
        }
        const QString path = JoinPath(ProjectDirectory(), name);
        const bool ownFile = newLetters && platform::fs::sameFile(JoinPath(ProjectDirectory(), renamed), path);
        if (!ownFile && ProjectIsSaved() && FileExists(path) &&
            !replaceQuestion(QStringLiteral("The file name (") + name +
                             QStringLiteral(") already exists in the project directory."))) {
            continue;
        }
        return name;
    }
}

// The list changes here by the program's hand: its click handler must not run.
void addToList(const QString &name, bool select)
{
    QComboBox *list = program().frame.projectMembers;
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    list->addItem(name);
    if (select)
        list->setCurrentIndex(list->count() - 1);
}

void removeFromList(const QString &name)
{
    QComboBox *list = program().frame.projectMembers;
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    list->removeItem(list->findText(name, Qt::MatchExactly));
}

QString selectedMember()
{
    const QComboBox *list = program().frame.projectMembers;
    return list && list->currentIndex() >= 0 ? list->currentText() : QString();
}

DocumentWindow *windowTitled(const QString &title)
{
    for (DocumentWindow *doc : DocumentWindows()) {
        if (doc->windowTitle() == title)
            return doc;
    }
    return nullptr;
}

// The dialog mode "NewFile" lasts while a name is asked for, whatever happens.
struct NewFileMode {
    NewFileMode() { SetDialogMode(DialogMode::NewFile); }
    ~NewFileMode() { SetDialogMode(DialogMode::None); }
};

} // namespace

void NewProjectFile()
{
    if (!ProjectIsOpen())
        return;
    NewFileMode mode;
    const QString name = askMemberName(QStringLiteral("Enter a name for your new file."), QStringLiteral("New File"));
    if (name.isEmpty())
        return;
    addToList(name, true);
    CreateDocumentWindow();
    platform::screen::doEvents();
    QByteArray bytes;
    // A template that cannot be read leaves the new file empty.
    IgnoreErrors(
        [&bytes] { bytes = platform::fs::readAll(ProgramFile(QStringLiteral("default.fle")), DocumentLimit()); });
    if (DocumentWindow *doc = CurrentDocument())
        doc->setDocument(name, bytes);
}

bool project::AddFile(const QString &directory, const QString &name)
{
    if ((ProjectMembers() << ProjectFileName()).contains(name, Qt::CaseInsensitive)) {
        Refuse(QStringLiteral("The file name (") + name + QStringLiteral(") already exists in this project."));
        return false;
    }
    const QString source = JoinPath(directory, name);
    if (!FileExists(source)) {
        Refuse(QStringLiteral("Cant find file (") + source + QStringLiteral(")."));
        return false;
    }
    const QString destination = JoinPath(ProjectDirectory(), name);
    // The existing file is replaced by the next Save Project, not before: a
    // member that is never saved must not cost the user that file.
    if (destination.compare(source, Qt::CaseInsensitive) != 0 && FileExists(destination) &&
        !replaceQuestion(QStringLiteral("The file (") + name +
                         QStringLiteral(") already exists in the project directory."))) {
        return false;
    }
    const QString tooBig = QStringLiteral("The file (") + source + QStringLiteral(") is to big for Tagsmith.");
    if (platform::fs::length(source) > DocumentLimit()) {
        Refuse(tooBig);
        return false;
    }
    QByteArray bytes;
    try {
        bytes = platform::fs::readAll(source, DocumentLimit());
    } catch (const platform::fs::FileTooBig &) {
        Refuse(tooBig);
        return false;
    }
    ClearOnTop();
    DocumentWindow *doc = CreateDocumentWindow();
    doc->setDocument(name, bytes);
    addToList(name, true);
    EnableMainWindow();
    return true;
}

void RemoveProjectFile()
{
    const QString name = selectedMember();
    DocumentWindow *doc = name.isEmpty() ? nullptr : windowTitled(name);
    if (!doc)
        return;
    // A window kept open (its save is still pending or failed) stays a member.
    if (!doc->close())
        return;
    removeFromList(name);
}

void RenameProjectFile()
{
    const QString old = selectedMember();
    DocumentWindow *doc = old.isEmpty() ? nullptr : windowTitled(old);
    if (!doc)
        return;
    NewFileMode mode;
    const QString name = askMemberName(QStringLiteral("Enter a new name for the file (") + old + QStringLiteral(")."),
                                       QStringLiteral("Rename File"), old);
    if (name.isEmpty())
        return;
    // Its file takes the new letters at once: a save under them would only
    // find it under the old ones again.
    const QString oldPath = JoinPath(ProjectDirectory(), old);
    const QString newPath = JoinPath(ProjectDirectory(), name);
    if (NewLetters(old, name) && ProjectIsSaved() && platform::fs::sameFile(oldPath, newPath))
        platform::fs::renameFile(oldPath, newPath);
    addToList(name, false);
    removeFromList(old);
    if (QComboBox *list = program().frame.projectMembers) {
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(list->findText(name, Qt::MatchExactly));
    }
    doc->setWindowTitle(name);
}

void registerProjectFiles()
{
    RegisterCommands({
        {cmd::RemoveProjectFile, [] { RunCommand(&RemoveProjectFile); }},
        {cmd::RenameProjectFile, [] { RunCommand(&RenameProjectFile); }},
    });
}
