#pragma once

#include <QApplication>
#include <QIcon>

// The program's application object. A run-time error that escapes a command
// handler is reported like any other instead of ending the program.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// The program's icon at the sizes it comes in: the pictures the desktop's
// icon theme gets on installation, for every window of the program.
QIcon ProgramIcon();
