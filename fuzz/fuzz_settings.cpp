// The settings file reader and writer: whatever tagsm.ini holds, a key
// written reads back as written, and no other key changes its value.
//
// Input: three length bytes, then the section, the key and the value, then
// the file. Section and key are words of letters, digits and blanks (what
// the program writes); the value is any text.

#include "fuzz/fuzz_support.h"
#include "platform/profile.h"
#include "platform/text_codec.h"

#include <QFile>
#include <QList>
#include <QPair>

namespace {

const QString kIni = QStringLiteral("d:\\tagsm.ini");

QString word(const QByteArray &raw, const char *fallback)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 _";
    QString w;
    for (const char c : raw)
        w += QLatin1Char(alphabet[static_cast<unsigned char>(c) % (sizeof alphabet - 1)]);
    w = w.trimmed();
    return w.isEmpty() ? QString::fromLatin1(fallback) : w;
}

QString read(const QString &section, const QString &key)
{
    QString out;
    platform::GetPrivateProfileString(section, key, QString(), out, 255, kIni);
    return out;
}

// The sections and keys in the file, as a reader sees their names.
QList<QPair<QString, QString>> keysIn(QByteArray file)
{
    QList<QPair<QString, QString>> keys;
    if (file.startsWith("\xEF\xBB\xBF"))
        file.remove(0, 3);
    QString section;
    file.replace("\r\n", "\n");
    file.replace('\r', '\n');
    for (const QByteArray &line : file.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.startsWith('[') && t.contains(']')) {
            section = platform::decodeText(t.mid(1, t.indexOf(']') - 1)).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        const QString key = eq < 0 ? QString() : platform::decodeText(line.left(eq)).trimmed();
        if (!key.isEmpty() && keys.size() < 24)
            keys.append({section, key});
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const QString host = fuzz::scratchFolder() + QStringLiteral("/d/tagsm.ini");
    const int sectionLength = data[0] % 12 + 1;
    const int keyLength = data[1] % 12 + 1;
    const int valueLength = data[2] % 64;
    if (size < size_t(3 + sectionLength + keyLength + valueLength))
        return 0;
    const QByteArray in = fuzz::bytes(data, size);
    qsizetype at = 3;
    const QString section = word(in.mid(at, sectionLength), "S");
    at += sectionLength;
    const QString key = word(in.mid(at, keyLength), "K");
    at += keyLength;
    const QString value = QString::fromUtf8(in.mid(at, valueLength));
    at += valueLength;
    const QByteArray file = in.mid(at);

    QFile f(host);
    fuzz::require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(file) == file.size(),
                  "the file is written");
    f.close();
    const QList<QPair<QString, QString>> others = keysIn(file);
    QStringList before;
    for (const auto &k : others)
        before.append(read(k.first, k.second));

    const bool written = platform::WritePrivateProfileString(section, key, value, kIni);
    const bool oneLine = !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'));
    fuzz::require(written == oneLine, "a one-line value is written, one with a line break refused");
    if (written)
        fuzz::require(read(section, key) == value.trimmed().left(254), "the key reads back as written",
                      section + QLatin1Char('/') + key + QLatin1Char('=') + value);
    for (qsizetype i = 0; i < others.size(); ++i) {
        const auto &k = others.at(i);
        if (k.first.compare(section, Qt::CaseInsensitive) == 0 && k.second.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        fuzz::require(read(k.first, k.second) == before.at(i), "no other key changes",
                      k.first + QLatin1Char('/') + k.second);
    }
    return 0;
}
