#pragma once

#include "platform/message_box.h"

#include <QString>

// The texts of messages and captions keep the original program's spellings
// letter for letter ("cant", "occured", "to long", "to large", "covert",
// "charachers", "Relitive", "appropiate"): users know them by heart and
// scripts look for them. They are not typos to correct.
//
// The program's message boxes, all titled "Tagsmith Message": refusals and
// missing or oversized files (stop icon), notices (information icon), a
// failed search (exclamation) and the save questions (question icon).
inline const QString MessageTitle = QStringLiteral("Tagsmith Message");
// Error reports ("A critical-error has occured." and the dialogs' own errors).
inline const QString ErrorMessageTitle = QStringLiteral("Tagsmith Error Message");

// The most a document may hold: files past it are refused, typing stops there.
inline constexpr int MaxDocumentLength = 64000;
// The same with the original limits lifted: 16 MiB.
inline constexpr int LiftedDocumentLength = 16 * 1024 * 1024;
// The limit in force, one of the two: every read of a page, every room and
// its messages ask it.
int DocumentLimit();

inline void Refuse(const QString &text)
{
    platform::messageBox(text, platform::Buttons::Ok, platform::Icon::Stop, MessageTitle);
}

inline void Inform(const QString &text)
{
    platform::messageBox(text, platform::Buttons::Ok, platform::Icon::Information, MessageTitle);
}

inline void Exclaim(const QString &text)
{
    platform::messageBox(text, platform::Buttons::Ok, platform::Icon::Exclamation, MessageTitle);
}

// A Yes/No question; true for Yes.
inline bool AskYesNo(const QString &text)
{
    return platform::messageBox(text, platform::Buttons::YesNo, platform::Icon::Question, MessageTitle) ==
           platform::Answer::Yes;
}

// "Do you wish to save changes.": Yes or No, and Escape or the close box
// (Cancel) take back the close that asked.
inline platform::Answer AskSaveChanges(const QString &text)
{
    return platform::messageBox(text, platform::Buttons::YesNoEscapeCancels, platform::Icon::Question, MessageTitle);
}

inline platform::Answer AskYesNoCancel(const QString &text)
{
    return platform::messageBox(text, platform::Buttons::YesNoCancel, platform::Icon::Question, MessageTitle);
}
