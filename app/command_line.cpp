/*
 * Turns the program's arguments into a CommandLine: files to open, or text to print with an exit
 * code. It neither prints nor ends the program, which is left to the caller. Errors are settled
 * first, then help, then version, and files are collected when none of these applies. If the
 * arguments it does not know all belong to Qt, it stops early with a flag, so that they can be
 * read again later.
 */
#include "app/command_line.h"

#include "app/version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// The options the application object takes for itself.
const QStringList kQtOptions = {
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("geometry"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("title"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("icon"),
    QStringLiteral("reverse"),
    QStringLiteral("session"),
    QStringLiteral("display"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("widgetcount"),
    QStringLiteral("name"),
    QStringLiteral("nograb"),
    QStringLiteral("dograb"),
    QStringLiteral("visual"),
    QStringLiteral("qmljsdebugger"),
};

QString hostPath(const QString &argument)
{
    QString path = argument;
    if (argument.startsWith(QLatin1String("file://"))) {
        const QUrl url(argument);
        if (url.isLocalFile())
            path = url.toLocalFile();
    }
    // The folder is the one the program was started in; links stay as named.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

CommandLine ReadCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tagsmith, an editor for writing HTML pages by hand."));
    // "-platform" is one option, as Qt reads it, not eight letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Pages to open, or a project file (.tsp). After \"--\" every "
                                                "argument is a file, also one that begins with \"-\"."),
                                 QStringLiteral("[FILE...]"));
    const QString program = arguments.isEmpty() ? QStringLiteral("tagsmith") : QFileInfo(arguments.first()).fileName();
    // Named the same with or without an application object (which would
    // give the path it was started by).
    QString usage = parser.helpText();
    usage = QStringLiteral("Usage: ") + program + QStringLiteral(" [options] [FILE...]") +
            usage.mid(usage.indexOf(QLatin1Char('\n')));

    CommandLine line;
    // parse() reports failure by its return value, where process() would print and end the program
    // itself.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // A failure can come without unknown names, as with "--help=x", and all_of is true for an
        // empty list, hence the first test. The return comes before files are collected, because
        // in "-platform offscreen" the word "offscreen" would be taken for a page.
        if (!unknown.isEmpty() && std::all_of(unknown.cbegin(), unknown.cend(),
                                              [](const QString &name) { return kQtOptions.contains(name); })) {
            line.qtOptions = true;
            return line;
        }
        line.action = CommandLine::Action::Exit;
        line.exitCode = 2;
        line.toStandardError = true;
        line.output = program + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n') + usage;
        return line;
    }
    // addHelpOption() also adds "help-all" as an option of its own, so that one is looked up by
    // name.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        line.action = CommandLine::Action::Exit;
        line.output = usage;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Exit;
        line.output = QStringLiteral("Tagsmith " TAGSMITH_VERSION "\n");
        return line;
    }
    for (const QString &file : parser.positionalArguments())
        line.files.append(hostPath(file));
    return line;
}
