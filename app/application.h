#pragma once

#include <QApplication>

// The program's application object. A run-time error that escapes a command
// handler is reported like any other instead of ending the program.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
