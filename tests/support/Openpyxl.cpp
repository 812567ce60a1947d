/*
 * Reads workbooks through Python's openpyxl package. OpenpyxlPython finds, once per run, an
 * interpreter that can import openpyxl. RunOpenpyxl runs a script under it with arguments and
 * returns its standard output, failing the test on a timeout or a non-zero exit. OpenpyxlRead uses
 * it to dump a sheet as JSON rows of typed cells.
 */
#include "support/Openpyxl.h"
#include "support/TestRegistry.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

QString OpenpyxlPython()
{
    // The candidates are tried in order, /usr/bin/python3 and then the one on PATH. The first that
    // imports openpyxl is kept, and the result is empty when none does.
    static const QString found = [] {
        QStringList candidates{QStringLiteral("/usr/bin/python3")};
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!onPath.isEmpty())
            candidates << onPath;
        for (const QString& py : candidates) {
            if (!QFileInfo(py).isExecutable())
                continue;
            QProcess p;
            p.start(py, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
            if (p.waitForFinished(TestWaitMs()) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return py;
        }
        return QString();
    }();
    return found;
}

QByteArray RunOpenpyxl(const QString& script, const QStringList& args)
{
    QProcess p;
    const QString prelude = QStringLiteral("import sys, json, datetime, openpyxl\n");
    // With -c, the arguments after the script become sys.argv[1] onward.
    p.start(OpenpyxlPython(), QStringList{QStringLiteral("-c"), prelude + script} + args);
    if (!p.waitForFinished(TestWaitMs()) || p.exitCode() != 0) {
        // qFail records the failure but returns to this code, so the caller gets empty output.
        QTest::qFail(qPrintable(QStringLiteral("openpyxl script failed: ") + QString::fromUtf8(p.readAllStandardError())),
                     __FILE__, __LINE__);
        return {};
    }
    return p.readAllStandardOutput();
}

QVector<QVector<PeerCell>> OpenpyxlRead(const QString& path, const QString& sheet)
{
    // bool is tested before int because Python booleans are also ints. An empty sheet name reads
    // the active sheet.
    const QString script = QStringLiteral(
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb[sys.argv[2]] if sys.argv[2] else wb.active\n"
        "out = []\n"
        "for row in ws.iter_rows():\n"
        "    r = []\n"
        "    for c in row:\n"
        "        v = c.value\n"
        "        if v is None: r.append(['', None])\n"
        "        elif isinstance(v, bool): r.append(['b', v])\n"
        "        elif isinstance(v, (int, float)): r.append(['n', v])\n"
        "        elif isinstance(v, datetime.datetime): r.append(['d', v.isoformat()])\n"
        "        else: r.append(['s', str(v)])\n"
        "    out.append(r)\n"
        "sys.stdout.write(json.dumps(out))\n");
    const QByteArray json = RunOpenpyxl(script, {path, sheet});
    QVector<QVector<PeerCell>> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(json).array()) {
        QVector<PeerCell> cells;
        for (const QJsonValue& c : row.toArray()) {
            const QJsonArray pair = c.toArray();
            PeerCell cell;
            cell.type = pair.at(0).toString();
            // Each cell arrives as a [type, value] pair: '' for an empty cell, b, n, d with ISO
            // date text, or s for text.
            cell.value = pair.at(1).toVariant();
            cells << cell;
        }
        rows << cells;
    }
    return rows;
}
