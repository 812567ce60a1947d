#include "print/TemplateFile.h"

#include "platform/Database.h"
#include "platform/Printing.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace LayoutWord;

namespace {

double RoundEven(double v)
{
    return std::nearbyint(v);
}

// A value the layout cannot hold ends the load; the cause is told in the
// message the print window shows, so it is Chinese and names the line.
[[noreturn]] void OutOfRange(const QString& cause)
{
    throw std::runtime_error((QStringLiteral("打印模版中") + cause).toStdString());
}

// The value as a message shows it: a long run of digits is cut.
QString Shown(const QString& value)
{
    return value.size() > 40 ? value.left(40) + QStringLiteral("…") : value;
}

// A whole number for a 16-bit setting (LABMODE, RCDLINEH), halves to even.
int SmallWhole(const QString& key, const QString& value, double n)
{
    const double v = RoundEven(n);
    if (!(std::abs(v) <= 32767))
        OutOfRange(QStringLiteral(" %1=%2 超出范围").arg(key, Shown(value)));
    return int(v);
}

// A number that no double holds (a run of more than 308 digits) cannot be
// kept: the load ends as it does for the 16-bit settings.
double Finite(const QString& key, const QString& value, double n)
{
    if (!std::isfinite(n))
        OutOfRange(QStringLiteral(" %1=%2 超出范围").arg(key, Shown(value)));
    return n;
}

bool IsNumericHeaderKey(const QString& key)
{
    static const QStringList keys = {"VERSION",   "PAPERW",     "PAPERH",   "DESIGNWIDTH", "ORIENTATION",
                                     "TOPMARGIN", "LEFTMARGIN", "LOGOLEFT", "LOGOTOP"};
    return keys.contains(key);
}

bool IsHeaderKey(const QString& key)
{
    static const QStringList keys = {"VERSION",  "PID",     "PRINTER",  "PAPER",    "PRNSQL",  "PAPERW",
                                     "PAPERH",   "DESIGNWIDTH", "ORIENTATION", "TOPMARGIN", "LEFTMARGIN",
                                     "LOGOPIC",  "LOGOLEFT", "LOGOTOP", "LOGOHIDE", "LOGOBG",  "LABMODE",
                                     "LINEHIDE", "TEXTHIDE", "RCDLINEH"};
    return keys.contains(key);
}

void ReadHeader(PrintLayout& l, const QStringList& lines, const QString& pid, bool& pidMismatch)
{
    pidMismatch = false;
    for (const QString& raw : lines) {
        const QString line = PrintLayout::ClearNote(raw);
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).toUpper();
        const QString v = line.mid(eq + 1);
        if (key == QLatin1String("ITEM"))
            return;
        // Every value is kept as the file says it; the print draws the page
        // settings within its limits (PrintLayout's drawn values).
        const double n = LayoutNumber(v);
        if (IsNumericHeaderKey(key))
            Finite(key, v, n);
        if (key == QLatin1String("VERSION")) {
            l.TemplateVersion = n;
        } else if (key == QLatin1String("PID")) {
            if (v != pid) {
                pidMismatch = true;
                return;
            }
        } else if (key == QLatin1String("PRINTER")) {
            for (const QString& name : Printers().printerNames())
                if (name.compare(v, Qt::CaseInsensitive) == 0) {
                    l.PrinterFromTemplate = name;
                    break;
                }
        } else if (key == QLatin1String("PAPER")) {
            if (!v.isEmpty())
                l.PaperName = v;
        } else if (key == QLatin1String("PRNSQL")) {
            l.PrnSQL = v;
        } else if (key == QLatin1String("PAPERW")) {
            if (n > 0)
                l.PaperW = n;
        } else if (key == QLatin1String("PAPERH")) {
            if (n > 0)
                l.PaperH = n;
        } else if (key == QLatin1String("DESIGNWIDTH")) {
            if (n > 0)
                l.DesignWidth = n;
        } else if (key == QLatin1String("ORIENTATION")) {
            l.Porientation = n == 2 ? 2 : 1;
        } else if (key == QLatin1String("TOPMARGIN")) {
            if (!v.isEmpty())
                l.TopMargin = -n;
        } else if (key == QLatin1String("LEFTMARGIN")) {
            if (!v.isEmpty())
                l.LeftMargin = -n;
        } else if (key == QLatin1String("LOGOPIC")) {
            l.LogoPic = l.LoadLogoPIC(v);
        } else if (key == QLatin1String("LOGOLEFT")) {
            l.LogoLeft = n;
        } else if (key == QLatin1String("LOGOTOP")) {
            l.LogoTop = n;
        } else if (key == QLatin1String("LOGOHIDE")) {
            l.LogoHide = v == QLatin1String("1");
        } else if (key == QLatin1String("LOGOBG")) {
            l.LogoBG = v == QLatin1String("1");
        } else if (key == QLatin1String("LABMODE")) {
            l.LabMode = SmallWhole(key, v, n);
        } else if (key == QLatin1String("LINEHIDE")) {
            l.AllLineHide = v == QLatin1String("1");
        } else if (key == QLatin1String("TEXTHIDE")) {
            l.AllTxtHide = v == QLatin1String("1");
        } else if (key == QLatin1String("RCDLINEH")) {
            l.RcdLineH = SmallWhole(key, v, n);
        }
    }
}

void ReadItems(PrintLayout& l, const QStringList& lines)
{
    QString current;  // a column number, "LINE", "常量", "END" or a variable's name
    bool currentIsField = false;
    int currentColumn = -1;
    int unnamedLines = 0;
    for (const QString& raw : lines) {
        const QString note = PrintLayout::GetNote(raw);
        const QString line = PrintLayout::ClearNote(raw);
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : line.left(eq).toUpper();
        const QString v = eq < 0 ? QString() : line.mid(eq + 1);
        if (key.isEmpty() && eq < 0)
            continue;
        if (key == QLatin1String("ITEM")) {
            currentIsField = false;
            if (v.startsWith(QLatin1Char('@'))) {
                const QString rest = v.mid(1);
                const double n = LayoutNumber(rest);
                if (!rest.isEmpty() && ShortNumber(n) == rest) {
                    // Whole part; any column past the last counts as 51, outside the range like it.
                    const double column = std::floor(n);
                    currentColumn = column < 0 ? -1 : int(std::min(column, 51.0));
                    currentIsField = true;
                    current = currentColumn >= 0 && currentColumn <= 50 ? QString::number(currentColumn)
                                                                         : ShortNumber(column);
                    l.GdM.push_back({Field, Value, current});
                } else if (rest == Line) {
                    current = Line;
                    const QString name = note.isEmpty() ? QStringLiteral("线") + QString::number(++unnamedLines) : note;
                    l.GdM.push_back({Line, Value, name});
                } else {
                    current = rest;  // "END" or a variable's name
                }
            } else {
                current = Const;
                l.GdM.push_back({Const, Value, v});
            }
            continue;
        }
        const bool table = IsTableKey(key);
        if (!IsPropertyKey(key) && !table)
            continue;
        if (currentIsField) {
            if (currentColumn < 0 || currentColumn > 50)
                OutOfRange(QStringLiteral("记录集字段编号 %1 超出范围 0-50").arg(current));
            if (key == QLatin1String("TOP") && l.TemplateVersion <= 4)
                continue;
            if (key == QLatin1String("BOTTOM"))
                continue;
            if (table && currentColumn != 0)
                continue;
        } else if (table) {
            continue;
        }
        // The row keeps what the file says, as its whole part: a value the
        // print cannot draw is passed over where the page is drawn.
        const bool textValue = key == QLatin1String("FONTNAME") || key == QLatin1String("FONTBOLD");
        const double n = textValue ? 0 : Finite(key, v, LayoutNumber(v));
        const QString stored = textValue ? v : WholePartText(n);
        if (currentIsField) {
            if (table) {
                // The record table as the print draws it.
                if (LayoutValueInRange(key, n))
                    l.table.set(key, n);
            } else {
                const int slot = PrintLayout::SlotOf(key);
                if (slot >= 0)
                    l.fieldProps()[size_t(currentColumn)][size_t(slot)] =
                        (key == QLatin1String("DEC") || key == QLatin1String("SPAC")) ? ShortNumber(n) : v;
            }
            l.GdM.push_back({Field, key, stored});
            continue;
        }
        l.SetItemProperty(current, {current, key, stored});
    }
}

}  // namespace

namespace TemplateFile {

namespace {

const QString NotTemplate = QStringLiteral("不是有效的Vorlix打印模板文件（%1）");

// True for bytes that no text holds in any number: a NUL, or control
// characters making up more than one byte in twenty. A text template that
// picked up a stray control character stays text.
bool IsBinary(const QByteArray& bytes)
{
    qsizetype controls = 0;
    for (const char c : bytes) {
        if (c == '\0')
            return true;
        if (uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
            ++controls;
    }
    return controls * 20 > bytes.size();
}

QString LoadBytes(const QString& path, QByteArray& bytes, QStringList& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("打印模版文件无法读取");
    // Never more than the limit is read, however large the file.
    bytes = f.read(MaxTemplateBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("打印模版文件无法读取");
    if (bytes.size() > MaxTemplateBytes)
        return NotTemplate.arg(QStringLiteral("文件太大"));
    if (IsBinary(bytes))
        return NotTemplate.arg(QStringLiteral("文件不是文本"));
    QStringDecoder decode("GB18030");
    lines = QString(decode(bytes)).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return QString();
}

}  // namespace

QString Load(const QString& path, QStringList& lines)
{
    QByteArray bytes;
    QStringList read;
    const QString fault = LoadBytes(path, bytes, read);
    if (fault.isEmpty())
        lines = read;
    return fault;
}

QString Read(const QString& path, QStringList& lines)
{
    QByteArray bytes;
    QStringList read;
    const QString fault = LoadBytes(path, bytes, read);
    if (!fault.isEmpty())
        return fault;
    if (bytes.trimmed().isEmpty())
        return NotTemplate.arg(QStringLiteral("文件是空的"));
    bool anyTemplateLine = false, endMarker = false;
    for (const QString& raw : read) {
        const QString line = PrintLayout::ClearNote(raw);
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).toUpper();
        anyTemplateLine = anyTemplateLine || key == QLatin1String("ITEM") || IsHeaderKey(key);
        endMarker = endMarker || (key == QLatin1String("ITEM") && line.mid(eq + 1) == QLatin1String("@END"));
    }
    if (!anyTemplateLine)
        return NotTemplate.arg(QStringLiteral("文件中没有打印模版的内容"));
    // The writer ends with the end marker and every line with a line break; a
    // file that stops inside a line without the marker was cut off.
    if (!endMarker && !bytes.endsWith('\n'))
        return NotTemplate.arg(QStringLiteral("文件不完整"));
    lines = read;
    return QString();
}

bool ReadFile(const QString& path, QStringList& lines)
{
    return Read(path, lines).isEmpty();
}

bool ReadLines(PrintLayout& layout, const QStringList& lines, const QString& pid)
{
    bool mismatch = false;
    ReadHeader(layout, lines, pid, mismatch);
    if (mismatch)
        return false;
    if (layout.DesignWidth == 0)
        layout.DesignWidth = layout.Porientation == 1 ? layout.PaperW : layout.PaperH;
    if (layout.DesignWidth == 0)
        layout.DesignWidth = 210;
    for (auto& line : layout.fieldProps())
        line.fill(QString());
    for (const char* name : {"%AUTO_总页数", "%AUTO_当前页码", "%AUTO_页码页数", "%AUTO_打印日期"})
        layout.GdM.push_back({QString::fromUtf8(name), Value, QStringLiteral("自动")});
    ReadItems(layout, lines);
    return true;
}

QStringList Lines(const PrintLayout& l)
{
    QStringList out;
    out << QStringLiteral("PRNSQL=") + l.PrnSQL << QStringLiteral("PAPER=") + l.PaperName
        << QStringLiteral("DESIGNWIDTH=") + ShortNumber(l.DesignWidth) << QStringLiteral("PAPERW=") + ShortNumber(l.PaperW)
        << QStringLiteral("PAPERH=") + ShortNumber(l.PaperH)
        << QStringLiteral("ORIENTATION=") + QString::number(l.Porientation)
        << QStringLiteral("TOPMARGIN=") + ShortNumber(-l.TopMargin)
        << QStringLiteral("LEFTMARGIN=") + ShortNumber(-l.LeftMargin);
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    if (!l.LogoPic.isEmpty())
        out << QStringLiteral("LOGOPIC=") + l.LogoPic << QStringLiteral("LOGOLEFT=") + ShortNumber(l.LogoLeft)
            << QStringLiteral("LOGOTOP=") + ShortNumber(l.LogoTop) << QStringLiteral("LOGOHIDE=") + flag(l.LogoHide)
            << QStringLiteral("LOGOBG=") + flag(l.LogoBG);
    out << QStringLiteral("LABMODE=") + QString::number(l.LabMode) << QStringLiteral("LINEHIDE=") + flag(l.AllLineHide)
        << QStringLiteral("TEXTHIDE=") + flag(l.AllTxtHide) << QStringLiteral("RCDLINEH=") + QString::number(l.RcdLineH)
        << QStringLiteral("VERSION=5.0");
    for (const ItemRow& r : l.GdM) {
        if (r.key != Value)
            out << r.key + QLatin1Char('=') + r.value;
        else if (r.owner == Const)
            out << QStringLiteral("ITEM=") + r.value;
        else if (r.owner == Line)
            out << QStringLiteral("ITEM=@LINE//;;") + r.value;
        else if (r.owner == Field)
            out << QStringLiteral("ITEM=@") + r.value;
        else
            out << QStringLiteral("ITEM=@") + r.owner;
    }
    out << QStringLiteral("ITEM=@END");
    return out;
}

void Copy(const QString& source, const QString& target)
{
    QFile in(source);
    BytesRead read;
    if (in.open(QIODevice::ReadOnly))
        read = ReadAsFarAsItGoes(in);
    if (!in.isOpen() || !read.whole) {
        const QFileInfo info(source);
        const QString cause = !info.exists()        ? QStringLiteral("文件不存在")
                              : !info.isReadable() ? QStringLiteral("没有读取权限")
                                                   : QStringLiteral("磁盘读写出错");
        throw DbError(-1, QStringLiteral("无法读取文件 %1：%2。").arg(source, cause), DbError::Kind::NoAccess);
    }
    PartialFile copy(target);
    copy.write(read.bytes);
    copy.commit(true);
}

QString Save(const PrintLayout& layout, const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("没有可保存的打印模版文件，请在打印设置中设置打印模版文件！");
    QStringEncoder encode("GB18030");
    QByteArray bytes;
    for (const QString& line : Lines(layout))
        bytes += encode(line) + "\r\n";
    try {
        // The new template and the copy of the old one are written whole
        // under hidden names first; the old copy takes "_OLD" before the new
        // template takes the real name, so a stop at any moment leaves the
        // previous template or the new one, never half of either.
        PartialFile fresh(path);
        QFile out(fresh.path());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
            throw DbError(-1, out.errorString(), DbError::Kind::NoAccess);
        out.close();
        if (QFileInfo::exists(path)) {
            PartialFile old(path + QStringLiteral("_OLD"));
            QFile::remove(old.path());
            if (!QFile::copy(path, old.path()))
                throw DbError(-1, QStringLiteral("无法复制原模版文件"), DbError::Kind::NoAccess);
            old.commit(true);
        }
        fresh.commit(true);
    } catch (const DbError& e) {
        return QStringLiteral("无法写入打印模版文件[%1]：%2").arg(path, e.description());
    }
    return QString();
}

}  // namespace TemplateFile
