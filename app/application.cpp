/*
 * Turns exceptions that escape an event handler into error reports, and assembles the program's
 * icon from its pictures.
 */
#include "app/application.h"

#include "documents/document_services.h"

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const platform::RunError &error) {
        ReportError(error);
    } catch (const std::exception &error) {
        ReportError(error);
    } catch (...) {
        ReportError(platform::RunError(platform::ErrInvalidCall));
    }
    // The event counts as not handled, since the exception cut its handler short.
    return false;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/images/appicon/%1.png").arg(size), QSize(size, size));
    return icon;
}
