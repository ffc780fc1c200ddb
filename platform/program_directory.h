#pragma once

#include <QString>

namespace platform {

// The host folder of the program directory: TAGSMITH_APPDIR when set, else the
// per-user data folder ($XDG_DATA_HOME/tagsmith). Created on first use and
// seeded with the files that ship with the program (help pages, bullet
// pictures) that are missing there.
QString programDirectoryHost();

// The program directory as the program names it, a DOS path through the drive
// map ("c:\.local\share\tagsmith", or "c:\" for a drive's root folder). When
// no mapped drive holds the folder, it becomes the root of the first free
// drive from d: on ("d:\"); empty only when every letter is taken.
QString programDirectory();

// Copies every shipped file that is missing in the folder into it.
void seedProgramDirectory(const QString &hostFolder);

// The previous-instance test, scoped to one program directory: the first
// caller holds the directory for the rest of its run; true when another
// running program already holds it.
bool anotherInstanceRunning(const QString &hostFolder);
// Lets go of every program directory this program holds.
void releaseInstanceLocks();

} // namespace platform
