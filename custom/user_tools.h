#pragma once

#include <QString>

#include <array>
#include <functional>

// The user's own programs on Tools > User Tools: ten slots numbered 2 to 11
// (their item positions in the submenu), each a caption and a program path
// kept in the settings section Tools as "Caption n" and "Tool Path n".

inline constexpr int FirstToolSlot = 2;
inline constexpr int LastToolSlot = 11;
inline constexpr int ToolCaptionLength = 15;
inline constexpr int ToolPathLength = 75;

struct UserTool {
    QString caption;
    QString path;
};
// Slot n is at index n - FirstToolSlot.
using UserTools = std::array<UserTool, LastToolSlot - FirstToolSlot + 1>;

// The slots as stored; a slot without a caption reads as empty.
UserTools ReadUserTools();

// A program path as it is stored: lower case, trailing spaces removed.
QString TidyToolPath(const QString &path);

// "The file (path) does not exist." and "Please try again." below it.
QString MissingToolMessage(const QString &path);

// Writes the slots in order: a slot without a caption is cleared, one with a
// caption but no path is left as stored, the others are written once their
// path (tidied in `tools`) names an existing file. Stops at the first path
// that does not and returns its slot number, the slots before it written;
// 0 when every slot went through.
int SaveUserTools(UserTools &tools, const std::function<bool(const QString &)> &exists);
