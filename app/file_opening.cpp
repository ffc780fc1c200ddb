#include "app/file_opening.h"

#include "builders/image_form.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "platform/dos_path.h"
#include "platform/instance_channel.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

// A message lists this many names at most, then says how many more.
constexpr int kListedNames = 10;
// While a question is on the screen, how often the queue looks again.
constexpr int kRetryMs = 100;

QString nameList(const QStringList &names)
{
    QStringList shown = names.mid(0, kListedNames);
    if (names.size() > kListedNames)
        shown.append(QStringLiteral("and %1 more.").arg(names.size() - kListedNames));
    return shown.join(QLatin1Char('\n'));
}

const QString kOffDrive = QStringLiteral("These files are on no drive of Tagsmith and cant be opened:");

// The pictures the image dialog's Browse offers, and the ones a browser shows beside them.
bool isPicture(const QString &path)
{
    for (const char *ext : {".gif", ".jpg", ".jpeg", ".png"}) {
        if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void reportFiles(const QString &what, const QStringList &names)
{
    if (!names.isEmpty())
        Refuse(what + QStringLiteral("\n\n") + nameList(names));
}

QString directoryOf(const QString &dosPath)
{
    const qsizetype slash = dosPath.lastIndexOf(QLatin1Char('\\'));
    // A drive's root keeps its backslash, as the file dialog names it.
    return slash <= 2 ? dosPath.left(slash + 1) : dosPath.left(slash);
}

} // namespace

void OpenHostFiles(const QStringList &hostPaths)
{
    QStringList offDrive;
    QStringList besideProject;
    QStringList projectBesidePages;
    QString lastDirectory;
    for (const QString &host : hostPaths) {
        const std::optional<QString> dos = platform::DriveMap::instance().toDos(host);
        if (!dos) {
            offDrive.append(host);
            continue;
        }
        // Outside its project a page would be saved through the project and
        // lose its changes; a project opens only with no page open, as the
        // Project menu allows.
        const bool isProject = IsProjectPath(*dos);
        if (ProjectIsOpen()) {
            besideProject.append(*dos);
            continue;
        }
        if (isProject && !DocumentWindows().isEmpty()) {
            projectBesidePages.append(*dos);
            continue;
        }
        RunCommand([&dos] { OpenDocumentFile(*dos); });
        if (FileExists(*dos))
            lastDirectory = directoryOf(*dos);
    }
    if (!lastDirectory.isEmpty())
        IgnoreErrors([&lastDirectory] { WriteIni(ini::Paths, ini::LastDir, lastDirectory); });
    reportFiles(kOffDrive, offDrive);
    reportFiles(QStringLiteral("These files cant be opened while a project is open:"), besideProject);
    reportFiles(QStringLiteral("A project cant be opened while files are open:"), projectBesidePages);
}

FileQueue &FileQueue::instance()
{
    static FileQueue *queue = new FileQueue;
    return *queue;
}

FileQueue::FileQueue() : m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &FileQueue::openWaiting);
}

void FileQueue::add(const QStringList &hostPaths, bool raise)
{
    m_paths += hostPaths;
    m_raise = m_raise || raise;
    // Not inside the event that brought them (a socket's read, a drop):
    // opening may ask questions.
    QTimer::singleShot(0, this, &FileQueue::openWaiting);
}

void FileQueue::setReady()
{
    m_ready = true;
    openWaiting();
}

void FileQueue::openWaiting()
{
    if (m_paths.isEmpty() || !m_ready)
        return;
    QMainWindow *main = program().frame.mainForm;
    if (!main) {
        // The main window has closed: the program is ending.
        m_paths.clear();
        return;
    }
    // A question on the screen is answered first; the files open after it.
    if (QApplication::activeModalWidget() || main->isHidden()) {
        m_retry->start();
        return;
    }
    const QStringList paths = std::exchange(m_paths, {});
    const bool raise = std::exchange(m_raise, false);
    if (raise) {
        if (main->isMinimized())
            main->showNormal();
        main->raise();
        main->activateWindow();
    }
    OpenHostFiles(paths);
}

void FileQueue::addPicture(const QString &hostPath, DocumentWindow *onDocument)
{
    m_picture = hostPath;
    m_pictureDocument = onDocument;
    // Not inside the drop: the copy question is a dialog of its own.
    QTimer::singleShot(0, this, &FileQueue::insertPicture);
}

void FileQueue::insertPicture()
{
    const QString host = std::exchange(m_picture, {});
    DocumentWindow *doc = m_pictureDocument;
    if (host.isEmpty() || !doc)
        return;
    const std::optional<QString> dos = platform::DriveMap::instance().toDos(host);
    if (!dos) {
        reportFiles(kOffDrive, {host});
        return;
    }
    RunCommand([doc, &dos] {
        // The picture goes into the page it was dropped on.
        if (QMdiArea *mdi = program().frame.mdi)
            mdi->setActiveSubWindow(doc);
        SetDialogMode(DialogMode::Image);
        ImageForm *form = ShowImageForm(ImageVariant::Plain, {});
        const qsizetype slash = dos->lastIndexOf(QLatin1Char('\\'));
        const std::optional<QString> name = ChooseImageFile(directoryOf(*dos), dos->mid(slash + 1));
        if (form && name)
            form->setFile(*name);
    });
}

void OpenDroppedFiles(const QStringList &hostPaths, DocumentWindow *onDocument)
{
    if (onDocument && hostPaths.size() == 1 && isPicture(hostPaths.first()))
        FileQueue::instance().addPicture(hostPaths.first(), onDocument);
    else
        FileQueue::instance().add(hostPaths, false);
}

void ListenForSecondStarts(const QString &hostProgramFolder)
{
    static QPointer<platform::InstanceServer> server;
    delete server;
    server = new platform::InstanceServer(qApp);
    QObject::connect(server, &platform::InstanceServer::filesReceived, &FileQueue::instance(),
                     &FileQueue::addHandedOver);
    if (!server->listen(platform::instanceSocketPath(hostProgramFolder)))
        delete server;
}

bool HandFilesToRunningInstance(const QString &hostProgramFolder, const QStringList &hostPaths)
{
    // The running program answers at once; one that is stuck is not waited for long.
    constexpr int kAnswerMs = 2000;
    return platform::sendFileList(platform::instanceSocketPath(hostProgramFolder), hostPaths, kAnswerMs);
}
