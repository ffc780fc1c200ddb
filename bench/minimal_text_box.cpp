// The least a Qt 6 text box does, for the from-outside probes to set the
// editor beside: one QPlainTextEdit in a window of the main window's first
// size, holding the page named on the command line. Ctrl+S writes the text
// back with CR LF line breaks, so a probe can check what its keys typed.
//
//   minimal_text_box PAGE

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QShortcut>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    QPlainTextEdit box;
    box.setPlainText(QString::fromUtf8(in.readAll()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    in.close();
    box.setWindowTitle(QStringLiteral("minimal text box"));
    box.resize(1000, 720);
    QShortcut save(QKeySequence::Save, &box);
    QObject::connect(&save, &QShortcut::activated, &box, [&box, &path] {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(box.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toUtf8());
    });
    box.show();
    return app.exec();
}
