// The project and list-file readers: a file's lines never hold a line
// break and are the file's text between its breaks; a project file's lines
// name only files of the project directory, even when every path seems to
// exist.

#include "core/messages.h"
#include "documents/document_services.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/text_codec.h"
#include "projects/project_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = fuzz::scratchFolder() + QStringLiteral("/c/web");
    static const bool made = QDir().mkpath(folder);
    (void)made;
    const QByteArray bytes = fuzz::bytes(data, size);
    QFile f(folder + QStringLiteral("/site.tsp"));
    fuzz::require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
                  "the file is written");
    f.close();

    QStringList lines;
    try {
        lines = platform::fs::readLines(QStringLiteral("c:\\web\\site.tsp"), MaxDocumentLength);
    } catch (const platform::RunError &) {
        fuzz::require(bytes.size() > MaxDocumentLength, "only a file past the limit is refused");
        return 0;
    }
    // The lines are the text between its line breaks (CR LF, CR or LF).
    QString text = platform::decodeText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QStringList expected = bytes.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    fuzz::require(lines == expected, "lines are the text between the breaks");

    const ProjectLines read = ReadProjectLines(lines, [](const QString &) { return true; });
    // Every line is missing or names a member; a member listed again (in
    // any letter case) is listed once.
    QSet<QString> names;
    for (const QString &member : read.members) {
        fuzz::require(!names.contains(member.toLower()), "a member is listed once", member);
        names.insert(member.toLower());
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = i == 0 && lines.at(0).startsWith(QChar(0xFEFF)) ? lines.at(0).mid(1) : lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        fuzz::require(read.missing.contains(line) || names.contains(MemberNameOf(line).toLower()),
                      "every line is a member or missing", line);
    }
    const QString directory = platform::DriveMap::instance().toHost(QStringLiteral("c:\\web"));
    for (const QString &member : read.members) {
        QString host;
        try {
            host = platform::DriveMap::instance().toHost(JoinPath(QStringLiteral("c:\\web"), member));
        } catch (const platform::RunError &) {
            fuzz::fail("a member maps to a host path", member);
        }
        const QFileInfo info(host);
        fuzz::require(QDir::cleanPath(host) == host && info.path() == directory && !info.fileName().isEmpty(),
                      "a member is a file of the project directory", member + QStringLiteral(" -> ") + host);
    }
    return 0;
}
