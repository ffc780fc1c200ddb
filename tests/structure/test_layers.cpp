// The source folders are layers: a folder includes only its own headers and
// those of the folders below it.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// One row of the table: a folder under the source root, and the folder names its quoted includes
// may begin with.
struct Layer {
    const char *folder;
    QStringList sees; // the folder itself and the lower folders
};

// Each `sees` list is written out in full, not derived from the rows before it, so a new low
// folder has to be added to every row that may use it. The order is not a plain stack: projects
// and builders do not see each other, and custom does not see projects.
const QList<Layer> &layers()
{
    static const QList<Layer> table = {
        {"platform", {"platform"}},
        {"core", {"platform", "core"}},
        {"documents", {"platform", "core", "documents"}},
        {"projects", {"platform", "core", "documents", "projects"}},
        {"builders", {"platform", "core", "documents", "builders"}},
        {"custom", {"platform", "core", "documents", "builders", "custom"}},
        {"app", {"platform", "core", "documents", "projects", "builders", "custom", "app"}},
    };
    return table;
}

// "documents/find_form.cpp:3 includes app/menus.h" for every include of a
// folder that `layer` may not see.
QStringList upwardIncludes(const QString &root, const Layer &layer)
{
    // The first capture ends at the first slash: "core/a/b.h" gives core and a/b.h. An include in
    // angle brackets, or one without a folder, does not match and is passed over. Folder names
    // match only in lowercase letters and underscores.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([a-z_]+)/([^\"]+)\""));
    QStringList found;
    QDirIterator it(root + QLatin1Char('/') + QLatin1String(layer.folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int line = 0;
        while (!file.atEnd()) {
            ++line;
            const QString text = QString::fromUtf8(file.readLine());
            const QRegularExpressionMatch m = include.match(text);
            // A folder that is missing from the table is reported too, since no `sees` list holds
            // it.
            if (m.hasMatch() && !layer.sees.contains(m.captured(1)))
                found << QStringLiteral("%1:%2 includes %3/%4")
                             .arg(path.mid(root.size() + 1))
                             .arg(line)
                             .arg(m.captured(1), m.captured(2));
        }
    }
    return found;
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noFolderIncludesAHigherOne_data()
    {
        QTest::addColumn<int>("index");
        // The row carries an index, a plain int that QTest can store without registering Layer as
        // a metatype.
        for (int i = 0; i < layers().size(); ++i)
            QTest::newRow(layers().at(i).folder) << i;
    }
    void noFolderIncludesAHigherOne()
    {
        QFETCH(int, index);
        const QString root = QStringLiteral(TAGSMITH_SOURCE_DIR);
        // A missing or renamed folder would yield no files, hence an empty list and a pass without
        // anything read.
        QVERIFY(QFile::exists(root + QLatin1Char('/') + QLatin1String(layers().at(index).folder)));
        const QStringList found = upwardIncludes(root, layers().at(index));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_APPLESS_MAIN(TestLayers)
#include "test_layers.moc"
