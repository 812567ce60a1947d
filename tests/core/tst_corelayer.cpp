#include "support/TestRegistry.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>

// Core is the services under the windows: it includes no widget header (the
// windows it opens stay opaque to it, see core/WindowRegistry.h) and nothing
// of ours above the platform.
class TestCoreLayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void coreIncludesNoWidgetHeader();
    void coreIncludesOnlyCoreAndPlatform();
};

namespace {

struct Include {
    QString file;  // relative to src/
    int line = 0;
    QString name;
};

// Every #include of src/core (its tools too), angle or quoted as `quoted` asks.
QList<Include> coreIncludes(bool quoted)
{
    const QDir src(QStringLiteral(VX_SOURCE_DIR "/src"));
    static const QRegularExpression angle(QStringLiteral("^\\s*#\\s*include\\s*<([^>]+)>"));
    static const QRegularExpression quote(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QList<Include> found;
    QDirIterator it(src.filePath(QStringLiteral("core")), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int n = 0;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine());
            ++n;
            const QRegularExpressionMatch m = (quoted ? quote : angle).match(line);
            if (m.hasMatch())
                found.push_back({src.relativeFilePath(path), n, m.captured(1)});
        }
    }
    return found;
}

QString where(const Include& i)
{
    return QStringLiteral("%1:%2 <%3>").arg(i.file).arg(i.line).arg(i.name);
}

}  // namespace

void TestCoreLayer::coreIncludesNoWidgetHeader()
{
    // The headers Qt Widgets installs, by the names an include uses.
    const QDir widgets(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    QVERIFY2(widgets.exists(QStringLiteral("QWidget")), qPrintable(widgets.path()));
    const QList<Include> includes = coreIncludes(false);
    QVERIFY(includes.size() > 10);
    QStringList wrong;
    for (const Include& i : includes) {
        const bool module = i.name == QLatin1String("QtWidgets") || i.name.startsWith(QLatin1String("QtWidgets/"));
        if (module || (!i.name.contains(QLatin1Char('/')) && widgets.exists(i.name)))
            wrong << where(i);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String(", "))));
}

void TestCoreLayer::coreIncludesOnlyCoreAndPlatform()
{
    const QList<Include> includes = coreIncludes(true);
    QVERIFY(includes.size() > 10);
    QStringList wrong;
    for (const Include& i : includes)
        if (!i.name.startsWith(QLatin1String("core/")) && !i.name.startsWith(QLatin1String("platform/")))
            wrong << where(i);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String(", "))));
}

VX_REGISTER_TEST(TestCoreLayer)
#include "tst_corelayer.moc"
