#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class MainForm;

// A fresh world for one test: its own program directory (drive d:) and its
// own drive c:, scripted message boxes, captured program starts and the
// cheapest password digests. Nothing of the real home is touched.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString hostC() const;   // host folder of drive c:
    QString hostApp() const; // host folder of the program directory (d:\)
    QString appDir() const { return QStringLiteral("d:\\"); }

    // Writes a file under a DOS path ("c:\web\a.htm"), creating folders.
    void writeFile(const QString &dosPath, const QByteArray &bytes) const;
    QByteArray readFile(const QString &dosPath) const;
    bool fileExists(const QString &dosPath) const;
    QString host(const QString &dosPath) const;

    // A main window shown, active and loaded, as after the start window.
    MainForm *startMainWindow();
    // Closes and deletes every window the test left open, without questions.
    void closeAllWindows();

private:
    QTemporaryDir m_dir;
    MainForm *m_main = nullptr;
};

// Flushes deferred deletions and pending events.
void flushEvents();
