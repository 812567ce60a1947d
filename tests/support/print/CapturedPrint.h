#pragma once
// What a printing window hands to the print window: the print is run, the
// print window that opens is read (layout, template, named values, the rows
// as its print statement reads them back) and closed.

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class FreshAccountSet;

struct StagedPrint {
    bool shown = false;
    QString pid;
    QString templateFile;  // file name only
    QMap<QString, QString> values;
    QStringList names;  // the named values handed over, in their order, "RegName" first
    QStringList rows;  // each row's fields joined by "|"
    QStringList keys;  // the staged rows' keys (F0) in their order
    QString prnSql;    // the statement the print reads its rows with
};

// Runs `print` and reads what the print window was handed, then closes it.
StagedPrint CapturePrint(FreshAccountSet& set, const std::function<void()>& print);
