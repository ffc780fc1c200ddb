#pragma once

// The lists beside the program: the recently used files and projects, the
// histories and the URL list.

#include <QString>

// `RecordUrl`: adds the URL a builder inserted (trailing blanks removed) to
// urllist.fle as an "AUTO SAVED" entry and to the URL list, unless it is
// empty, a line of the list holds it already or the list has 500 lines
// (url_list.h). Throws RunError when the list cannot be written; the list
// stays whole.
void RecordUrl(const QString &url);
void AddToRecentFiles();
void AddToRecentProjects();
void LoadRecentLists();
void SaveRecentLists();
void AppendHistory();
