#pragma once

#include "core/program.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The project file and member names as plain text, without windows.

// A project file line names a member by the part after its last backslash;
// the directory part is not used (members live in the project directory).
QString MemberNameOf(const QString &line);

// What the lines of a project file name: the members in order, and the lines
// whose file is missing or that name no file of the project directory (a
// name "..", "." or with a "/" would lead out of it), for their message.
// Blank lines name nothing; a leading byte-order mark is not part of the
// first line; a member listed again (in any letter case, from any
// directory) is listed once, where it first stands. `exists` tells whether a line's file is there.
struct ProjectLines {
    QStringList members;
    QStringList missing;
};
ProjectLines ReadProjectLines(QStringList lines, const std::function<bool(const QString &)> &exists);

// The project file: one line per member, the project directory joined with
// the member's name, each ended by CR LF, no header.
QByteArray ProjectFileBytes(const QString &directory, const QStringList &members);

// The checks of a name typed for a new or renamed member (already lower
// case under the original limits; members are compared without regard to
// letter case), in the order the user meets them: the message for the first
// that fails, or "" when the name can be used. With the limits lifted the
// name may be long (CheckLongName), in any case, with ".htm" in any case.
QString MemberNameRefusal(const QString &name, const QStringList &members, Limits limits = Limits::Original);

// The prompt of the name input box: `firstSentence` and the example and note
// that follow it (the note of eight characters only under the original
// limits).
QString MemberNamePrompt(const QString &firstSentence, Limits limits = Limits::Original);
