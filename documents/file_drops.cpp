/*
 * Reads the local paths out of a drop and passes them to one handler shared by the whole program.
 * Until SetFileDropHandler has stored a handler, DropFiles does nothing.
 */
#include "documents/file_drops.h"

#include <QMimeData>
#include <QUrl>

namespace {
FileDropHandler &handler()
{
    static FileDropHandler h;
    return h;
}
} // namespace

QStringList DroppedFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        // One unsuitable URL discards the paths gathered before it.
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

void SetFileDropHandler(FileDropHandler h)
{
    handler() = std::move(h);
}

void DropFiles(const QStringList &hostPaths, DocumentWindow *onDocument)
{
    if (handler() && !hostPaths.isEmpty())
        handler()(hostPaths, onDocument);
}
