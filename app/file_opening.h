#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class DocumentWindow;
class QTimer;

// Files that come from outside the program (the command line, a second
// start, a drop from a file manager) open as File > Open File opens them:
// host paths named through the drive map, each with the messages opening by
// path gives, in the order given, a project file as a project.

// Opens host paths now. Paths on no drive are reported once for all; so are
// files that cannot open beside what is open (any file while a project is
// open, a project while a page is open).
void OpenHostFiles(const QStringList &hostPaths);

// Host paths that wait until the main window has loaded and no question is
// on the screen, then open; `raise` brings the main window to the front
// (files handed over by a second start).
class FileQueue : public QObject {
    Q_OBJECT

public:
    static FileQueue &instance();

    void add(const QStringList &hostPaths, bool raise);
    // A picture dropped on a document: the image dialog opens with its name.
    void addPicture(const QString &hostPath, DocumentWindow *onDocument);
    // Files a second start handed over: the main window comes to the front.
    void addHandedOver(const QStringList &hostPaths) { add(hostPaths, true); }
    // The main window has loaded: what waits opens now.
    void setReady();
    bool isEmpty() const { return m_paths.isEmpty(); }
    // Opens what waits if the program can take it now.
    void openWaiting();

private:
    FileQueue();
    void insertPicture();

    QStringList m_paths;
    bool m_raise = false;
    bool m_ready = false; // a main window loaded; when it is gone, so are the files
    QTimer *m_retry;
    QString m_picture;
    QPointer<DocumentWindow> m_pictureDocument;
};

// What files dropped from a file manager do: one picture dropped on a
// document goes to the image dialog; anything else opens as above.
void OpenDroppedFiles(const QStringList &hostPaths, DocumentWindow *onDocument);

// Listens for second starts on this program directory; their files join the
// queue. Without a private folder for the socket, second starts say
// "Tagsmith is already running" as before.
void ListenForSecondStarts(const QString &hostProgramFolder);
// A second start's side: true when the running program took the files.
bool HandFilesToRunningInstance(const QString &hostProgramFolder, const QStringList &hostPaths);
