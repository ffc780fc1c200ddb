#include "platform/profile.h"

#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/text_codec.h"

#include <QList>

namespace platform {

namespace {

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(bytes.mid(start, i - start));
            if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

QString sectionName(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return QString();
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return QString();
    return decodeText(t.mid(1, close - 1)).trimmed();
}

bool isSection(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    return t.startsWith('[') && t.contains(']');
}

// The key of a "key=value" line, or a null string.
QString keyOf(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return QString();
    return decodeText(line.left(eq)).trimmed();
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

struct ProfileLines {
    QList<QByteArray> lines;
    bool byteOrderMark = false; // the file starts with a UTF-8 mark
    bool readable = true;       // false when the file is there but could not be read
};

// The lines of the file; a missing file has none. A leading byte-order mark
// (editors that save as UTF-8 often add one) is not part of the first line,
// or the first section would not be recognised.
ProfileLines readFile(const QString &fileName)
{
    ProfileLines file;
    try {
        if (!fs::exists(fileName))
            return file;
        QByteArray bytes = fs::readAll(fileName);
        if (bytes.startsWith(kByteOrderMark)) {
            file.byteOrderMark = true;
            bytes.remove(0, qsizetype(sizeof kByteOrderMark) - 1);
        }
        file.lines = splitLines(bytes);
    } catch (const RunError &) {
        file.readable = false;
    }
    return file;
}

} // namespace

int GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue, QString &out,
                            int size, const QString &fileName)
{
    QString value = defaultValue;
    bool inSection = false;
    for (const QByteArray &line : readFile(fileName).lines) {
        if (isSection(line)) {
            inSection = sectionName(line).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        if (keyOf(line).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(line).isEmpty()) {
            value = decodeText(line.mid(line.indexOf('=') + 1)).trimmed();
            break;
        }
    }
    const int count = size <= 0 ? 0 : int(qMin<qsizetype>(value.size(), size - 1));
    out = value.left(count);
    return count;
}

bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &fileName)
{
    // A value is one line: a line break in it (a folder name may hold one)
    // would write further keys or sections of its own.
    for (const QString &part : {section, key, value}) {
        if (part.contains(QLatin1Char('\r')) || part.contains(QLatin1Char('\n')))
            return false;
    }
    ProfileLines file = readFile(fileName);
    // Writing without the lines that could not be read would lose them all.
    if (!file.readable)
        return false;
    QList<QByteArray> &lines = file.lines;
    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8();
    qsizetype sectionLine = -1;
    qsizetype lastInSection = -1;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const QByteArray &line = lines.at(i);
        if (isSection(line)) {
            if (sectionLine >= 0)
                break; // past the end of our section
            if (sectionName(line).compare(section, Qt::CaseInsensitive) == 0) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (!line.trimmed().isEmpty())
            lastInSection = i;
        const QString k = keyOf(line);
        if (!k.isEmpty() && k.compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = entry;
            done = true;
        }
    }
    if (!done) {
        if (sectionLine < 0) {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QByteArray());
            lines.append('[' + section.toUtf8() + ']');
            lines.append(entry);
        } else {
            lines.insert(lastInSection + 1, entry);
        }
    }
    QByteArray bytes = file.byteOrderMark ? QByteArray(kByteOrderMark) : QByteArray();
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    try {
        fs::writeAll(fileName, bytes);
        return true;
    } catch (const RunError &) {
        return false;
    }
}

} // namespace platform
