#pragma once

#include <QString>

// Showing pages in the user's web browser and starting other programs. The
// browser is an outside program started with the command line
// "program page", never through a shell.

// Shows the current document (or project member) in the browser named by the
// browser-path request, or by Paths/Browser when the request is empty; saves
// first when Options/Autobrowser is "Yes"; records the browser in browser.fle.
void ViewInBrowser();

// Opens dialoghp.htm of the program directory in the default browser.
void ShowDialogHelp();
// Opens a help page in the default browser: a page of the program directory
// ("contents.htm", "menubar.htm"), or a web address.
void ShowHelpPage(const QString &page);

// Starts a program without an argument; the started task is not tracked.
void RunProgram(const QString &path);
// Starts user tool n (2 to 11) from Tools/Tool Path n; a tool whose program is
// missing does nothing.
void RunUserTool(int n);

// The page ViewInBrowser shows: the current document's file, or "" when it has
// none yet (untitled, or a member of a project that was never saved).
QString CurrentPagePath();
