#pragma once

// The routines every window of the program calls, all in one include: the
// error report, file and name checks, the document windows, the open
// project, the main window's lock, the lists beside the program and the
// status bar. A file that needs only some of them includes their headers.

#include "documents/error_report.h"
#include "documents/file_names.h"
#include "documents/main_window_lock.h"
#include "documents/open_documents.h"
#include "documents/open_project.h"
#include "documents/recent_lists.h"
#include "documents/status_bar.h"
