#pragma once

#include <QStringList>

#include <functional>

class DocumentWindow;
class QMimeData;

// Files dropped from a file manager onto a document or the main window.

// The host paths of the local files a drop carries; empty when it carries
// anything else as well (text, web addresses), which drops as it always has.
QStringList DroppedFiles(const QMimeData *data);

// What a drop of files does, filled in at start-up by the layer that opens
// files; `onDocument` is the document they fell on, or null.
using FileDropHandler = std::function<void(const QStringList &hostPaths, DocumentWindow *onDocument)>;
void SetFileDropHandler(FileDropHandler handler);
void DropFiles(const QStringList &hostPaths, DocumentWindow *onDocument);
