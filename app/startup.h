#pragma once

#include <QDateTime>
#include <QString>

// Start-up: the start window's steps, the files it creates, the browser
// detection and the lists the main window fills when it loads.

// The eight lines of a new default.fle.
QString DefaultTemplateText();
// Creates default.fle beside the program unless it exists.
void CreateDefaultTemplate();

// With Paths/Browser empty, writes every known browser path that exists, in
// detection order, so the last one found remains.
void DetectBrowser();
// The known browser paths in detection order.
const QStringList &KnownBrowserPaths();

// Shows each accessory item of the Tools menu and each browser item of the
// Run menu only when its program exists.
void ShowAccessoryItems();
void ShowBrowserItems();

// The tool bar's three tag lists in their initial state.
void FillToolBarLists();
// The macro list and the URL list.
void FillStartupLists();

// The status bar clock: "3:05PM Monday December 21st 1996".
QString ClockText(const QDateTime &when);
QString OrdinalSuffix(int day);
