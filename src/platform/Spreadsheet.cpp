/*
 * Reads spreadsheets into rows of text, and writes exports as .xlsx or CSV. Reading starts with
 * DetectSheetFile, which sorts a file by its first bytes into one of three kinds: an .xlsx package
 * (read with libzip and QXmlStreamReader), an .xls workbook (read with FreeXL), or text (decoded
 * by DecodeTextBytes and cut into comma fields). Each reader turns cells into strings and holds to
 * the SheetLimits on rows, columns, cells and bytes. Failures are thrown as SpreadsheetError, and
 * where whole rows were read before a limit or some damage, those rows travel with it. XlsxWriter
 * and CsvWriter each write into a PartialFile for a target path that must not exist yet, and only
 * their finish calls commit.
 */
#include "platform/Spreadsheet.h"

#include "platform/Database.h"
#include "platform/WholeFile.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cmath>
#include <cerrno>

#include <freexl.h>
#include <xlsxwriter.h>
#include <zip.h>

// Besides the message, keeps a UTF-8 copy of it, made once here, and the rows that were read whole
// before the failure.
SpreadsheetError::SpreadsheetError(QString message, QVector<QStringList> rowsRead)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_rowsRead(std::move(rowsRead))
{
}

namespace {

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

// Throws a SpreadsheetError that carries no rows; the message helpers below end here.
[[noreturn]] void fail(const QString& text) { throw SpreadsheetError(text); }

// Only the text, so that readXlsxSheet can throw it together with the rows read before the damage.
QString brokenWorkbookText(const QString& path)
{
    return QStringLiteral("文件[%1]不是可以读取的Excel工作簿，或者文件已经损坏。").arg(fileName(path));
}

[[noreturn]] void brokenWorkbook(const QString& path) { fail(brokenWorkbookText(path)); }

// The same message serves every limit check in this file, whichever limit was passed.
[[noreturn]] void tooLarge(const QString& path)
{
    fail(QStringLiteral("文件[%1]的数据量太大（超过 %2 行、%3 列或 %4 个单元格），无法读入。")
             .arg(fileName(path))
             .arg(SheetLimits::MaxRows)
             .arg(SheetLimits::MaxCols)
             .arg(SheetLimits::MaxCells));
}

void refuseExisting(const QString& path)
{
    // Both writers call this first, before a PartialFile is made for the path.
    if (QFileInfo::exists(path))
        fail(QStringLiteral("已经存在[%1]这个文件，导出不会覆盖已有的文件。").arg(path));
}

// Whole numbers without a decimal point, others in up to 15 significant digits.
QString numberText(double v)
{
    // Non-finite values give an empty cell. For example, 3.0 gives "3", -42.0 gives "-42", and
    // 0.1+0.2 gives "0.3", since 15 significant digits drop the binary tail; whole values of 1e15
    // or more take the 'g' form, so 1e16 gives "1e+16".
    if (!std::isfinite(v))
        return QString();
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

QString serialDateText(double serial, bool date1904, bool withDate, bool withTime)
{
    // Serials outside 0..2958466 are shown as plain numbers, not as dates.
    if (serial < 0 || serial > 2958466)
        return numberText(serial);
    double whole = std::floor(serial);
    double frac = serial - whole;
    // The day fraction is rounded to whole seconds. For example, 0.999999 is 86399.9 s, which
    // rounds to 86400, and the carry below turns it into 00:00:00 of the next day.
    int secs = int(std::lround(frac * 86400.0));
    if (secs >= 86400) {
        secs -= 86400;
        whole += 1;
    }
    QDate d;
    // The 1904 system counts from 1 January 1904. In the 1900 system, serial 61 is 30 December
    // 1899 plus 61 days, which is 1 March 1900.
    if (date1904)
        d = QDate(1904, 1, 1).addDays(qint64(whole));
    else if (whole >= 61)
        d = QDate(1899, 12, 30).addDays(qint64(whole));
    else  // the 1900 system counts a 29 February 1900 that never was
        d = QDate(1899, 12, 31).addDays(qint64(whole) - 1);
    // Time of day from the rounded seconds only; the whole-day part plays no role here.
    const QTime t = QTime(0, 0).addSecs(secs);
    // Date and time appear together only when the format shows both and the time is not midnight:
    // 45000.5 under a date-and-time format gives the date followed by 12:00:00, while 45000.0
    // gives the date alone.
    if (withDate && withTime && secs != 0)
        return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.toString(QStringLiteral("hh:mm:ss"));
    // Time alone when the format shows no date: 2.5 under a time-only format gives 12:00:00. A
    // serial of exactly 0 under a date-and-time format in the 1900 system also gives 00:00:00
    // rather than a date.
    if (!withDate || (whole == 0 && withTime && !date1904))
        return t.toString(QStringLiteral("hh:mm:ss"));
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}


// A failure of the whole-file layer, told the way the spreadsheet writers tell theirs.
[[noreturn]] void failWrite(const DbError& e) { fail(e.description()); }

// The cause of a failed workbook write, in Chinese: the library's own texts
// are English, and a full disk shows itself by the space left in the folder.
QString workbookFailureCause(const QString& folder, lxw_error err)
{
    // The disk check comes first, so a full folder is reported as ENOSPC whatever code the library
    // returned. The two creation codes are reported with the permission cause, and any other code
    // is shown as its number.
    if (DiskFullAt(folder))
        return FileErrorCause(ENOSPC);
    if (err == LXW_ERROR_CREATING_XLSX_FILE || err == LXW_ERROR_CREATING_TMPFILE)
        return FileErrorCause(EACCES);
    return QStringLiteral("写入过程出错（代码 %1）").arg(int(err));
}

}  // namespace

QString ColumnLetters(int col)
{
    QString s;
    // Bijective base 26 from a 0-based column: c runs 1-based, each step takes a letter from
    // (c-1)%26 and goes on with (c-1)/26. Column 0 gives "A", 25 gives "Z", 26 gives "AA" and 54
    // gives "BC", matching parseRef; a negative column gives "".
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

// ---- XlsxWriter ----------------------------------------------------------------

struct XlsxWriter::Impl {
    QString target;
    // The scratch file the library writes into; its path, not target, is what workbook_new_opt
    // receives.
    std::unique_ptr<PartialFile> partial;
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    // Set by finish, so the destructor closes only a workbook that finish never reached.
    bool finished = false;
};

XlsxWriter::XlsxWriter(const QString& path, const QString& sheetName) : d(std::make_unique<Impl>())
{
    // Checked before anything is created, so this constructor throws before any PartialFile
    // exists.
    refuseExisting(path);
    d->target = path;
    try {
        // A DbError from the whole-file layer becomes a SpreadsheetError with the same
        // description.
        d->partial = std::make_unique<PartialFile>(path);
    } catch (const DbError& e) {
        failWrite(e);
    }
    lxw_workbook_options opt{};
    // In constant-memory mode the library writes each row out once a later row begins, so cells
    // must come row by row in ascending order. Zip64 lifts the package size limits.
    opt.constant_memory = LXW_TRUE;
    opt.use_zip64 = LXW_TRUE;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // The library's scratch files go beside the workbook, so that one disk
    // decides whether the export fits.
    opt.tmpdir = const_cast<char*>(folder.constData());
    // Null means the workbook could not be created; the failure names the target path, not the
    // scratch path.
    d->wb = workbook_new_opt(QFile::encodeName(d->partial->path()).constData(), &opt);
    if (!d->wb)
        fail(QStringLiteral("无法创建Excel工作簿[%1]。").arg(path));
    d->ws = workbook_add_worksheet(d->wb, sheetName.toUtf8().constData());
}

XlsxWriter::~XlsxWriter()
{
    // Closing is the library's way to free the workbook, so an unfinished writer still closes it.
    // Its result is ignored, and commit is never reached from here.
    if (!d->finished && d->wb)
        workbook_close(d->wb);  // frees the workbook; the partial file goes with d
}

void XlsxWriter::text(int row, int col, const QString& value)
{
    // Empty text writes no cell at all, rather than a cell holding an empty string.
    if (value.isEmpty())
        return;
    // A cell holds at most 32 767 characters.
    const QByteArray utf8 = (value.size() > 32767 ? value.left(32767) : value).toUtf8();
    // The 32 767 cut above counts QString code units, so the UTF-8 bytes passed on can be longer.
    worksheet_write_string(d->ws, lxw_row_t(row), lxw_col_t(col), utf8.constData(), nullptr);
}

void XlsxWriter::number(int row, int col, double value)
{
    // Written with a null format, so the number gets no format of its own.
    worksheet_write_number(d->ws, lxw_row_t(row), lxw_col_t(col), value, nullptr);
}

void XlsxWriter::finish()
{
    // wb is cleared and finished is set before the result is checked. That way the destructor does
    // not close the workbook a second time when the error below throws.
    const lxw_error err = workbook_close(d->wb);
    d->wb = nullptr;
    d->finished = true;
    if (err != LXW_NO_ERROR)
        fail(QStringLiteral("写入Excel工作簿[%1]时出错：%2。")
                 .arg(d->target, workbookFailureCause(QFileInfo(d->target).absolutePath(), err)));
    try {
        // Commit happens only after the library closed without error; a failed close throws first
        // and leaves the commit undone.
        d->partial->commit(false);
    } catch (const DbError& e) {
        failWrite(e);
    }
}

// ---- CsvWriter -----------------------------------------------------------------

struct CsvWriter::Impl {
    std::unique_ptr<PartialFile> partial;
};

CsvWriter::CsvWriter(const QString& path) : d(std::make_unique<Impl>())
{
    refuseExisting(path);
    try {
        d->partial = std::make_unique<PartialFile>(path);
        // The UTF-8 byte-order mark comes first; DecodeTextBytes skips these same three bytes when
        // a file is read back.
        d->partial->write("\xEF\xBB\xBF", 3);
    } catch (const DbError& e) {
        failWrite(e);
    }
}

CsvWriter::~CsvWriter() = default;

void CsvWriter::line(const QString& text)
{
    // The text goes out as given, with CR LF added; nothing here quotes or escapes commas.
    QByteArray bytes = text.toUtf8();
    bytes += "\r\n";
    try {
        d->partial->write(bytes);
    } catch (const DbError& e) {
        failWrite(e);
    }
}

void CsvWriter::finish()
{
    try {
        // Without finish the CSV is never committed, even though every line has already gone
        // through write.
        d->partial->commit(false);
    } catch (const DbError& e) {
        failWrite(e);
    }
}

// ---- detection and text --------------------------------------------------------

SheetFileKind DetectSheetFile(const QString& path)
{
    QFile f(path);
    // A missing path, or one that is not a regular file, fails before any open.
    if (!QFileInfo(path).isFile())
        fail(QStringLiteral("文件[%1]不存在。").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("无法打开文件[%1]：%2").arg(path, f.errorString()));
    // Only the first eight bytes decide. A zip opening means .xlsx, the eight-byte signature
    // compared as hex means .xls, and anything else, including a file shorter than eight bytes, is
    // text.
    const QByteArray head = f.read(8);
    if (head.isEmpty())
        fail(QStringLiteral("文件[%1]是空文件，没有可以读入的数据。").arg(fileName(path)));
    if (head.startsWith("PK\x03\x04"))
        return SheetFileKind::Xlsx;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return SheetFileKind::Xls;
    return SheetFileKind::Text;
}

QString DecodeTextBytes(const QByteArray& bytes)
{
    // Any NUL byte, or a UTF-16 byte-order mark, refuses the bytes before any decoding is tried.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0'))
        fail(QStringLiteral("文件不是文本文件，或使用了不支持的编码（如UTF-16）。请把文件另存为CSV（逗号分隔）格式后再读入。"));
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    {
        // Strict UTF-8 comes first: one invalid sequence anywhere sets hasError, and the whole
        // text then goes on to GB18030.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(body);
        if (!utf8.hasError())
            return text;
    }
    QStringDecoder gb("GB18030");
    // The GB18030 codec may be missing from the Qt build, so isValid is checked. A decode with
    // errors, or one whose result holds any U+FFFD, is not accepted.
    if (gb.isValid()) {
        QString text = gb.decode(body);
        if (!gb.hasError() && !text.contains(QChar::ReplacementCharacter))
            return text;
    }
    fail(QStringLiteral("文件的文字编码无法识别。请把文件另存为UTF-8或GBK（GB18030）编码的CSV文件后再读入。"));
}

namespace {

// Decoded text split into lines of fields. A limit passed part way throws with
// the lines before it.
QVector<QStringList> splitTextLines(const QString& text, const QString& path)
{
    QVector<QStringList> rows;
    try {
        qsizetype start = 0;
        qint64 cells = 0;
        // Lines end at '\n', with one trailing '\r' dropped. Text ending in '\n' adds no empty
        // last line, while a blank line in the middle adds a row with no fields.
        while (start < text.size()) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = text.size();
            QStringView line = QStringView(text).mid(start, end - start);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            start = end + 1;
            QStringList fields;
            qsizetype from = 0;
            // Fields are cut at every comma, quotes included. "a,b," gives ["a","b"], since
            // nothing follows the last comma, and "a,,b" gives ["a","","b"].
            for (;;) {
                const qsizetype comma = line.indexOf(QLatin1Char(','), from);
                if (comma < 0) {
                    if (from < line.size())
                        fields << line.mid(from).toString();
                    break;
                }
                fields << line.mid(from, comma - from).toString();
                from = comma + 1;
                // Checked inside the loop, so one huge line stops as soon as it has too many
                // fields.
                if (fields.size() > SheetLimits::MaxCols)
                    tooLarge(path);
            }
            // rows.size() >= MaxRows means this line would be one row too many.
            if (fields.size() > SheetLimits::MaxCols || rows.size() >= SheetLimits::MaxRows)
                tooLarge(path);
            // A running total over all lines, so many short lines can reach MaxCells just as one
            // wide line can.
            cells += fields.size();
            if (cells > SheetLimits::MaxCells)
                tooLarge(path);
            rows << fields;
        }
    } catch (const SpreadsheetError& e) {
        // Each limit thrown above is caught here and thrown again with the whole lines kept so
        // far; the failing line is not among them.
        throw SpreadsheetError(e.message(), std::move(rows));
    }
    return rows;
}

}  // namespace

QVector<QStringList> ReadTextFile(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile())
        fail(QStringLiteral("文件[%1]不存在。").arg(path));
    // An empty text file is a file of no lines.
    if (f.size() == 0)
        return {};
    // The size is checked before reading and again on the bytes actually read, which can differ
    // from what size reported.
    if (f.size() > SheetLimits::MaxTextBytes)
        tooLarge(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(QStringLiteral("无法打开文件[%1]：%2").arg(path, f.errorString()));
    const BytesRead read = ReadAsFarAsItGoes(f);
    const QByteArray& bytes = read.bytes;
    if (bytes.size() > SheetLimits::MaxTextBytes)
        tooLarge(path);
    if (!read.whole) {
        // The lines ended before the failure are what was read of the file.
        const QString error = QStringLiteral("读取文件[%1]时出错：%2").arg(path, read.error);
        QVector<QStringList> before;
        // Only bytes up to the last '\n' are kept, so a line cut off by the failure is dropped,
        // and no '\n' at all leaves no rows. If decoding or a limit fails on that part, the rows
        // its error carries are used, and the error reported is still the read error.
        const qsizetype lastBreak = bytes.lastIndexOf('\n');
        if (lastBreak >= 0) {
            try {
                before = splitTextLines(DecodeTextBytes(bytes.left(lastBreak + 1)), path);
            } catch (const SpreadsheetError& e) {
                before = e.rowsRead();
            }
        }
        throw SpreadsheetError(error, std::move(before));
    }
    QString text;
    try {
        // A decoding failure gets the file name put in front of its message and is thrown with no
        // rows.
        text = DecodeTextBytes(bytes);
    } catch (const SpreadsheetError& e) {
        fail(QStringLiteral("文件[%1]：").arg(fileName(path)) + e.message());
    }
    return splitTextLines(text, path);
}

// ---- .xlsx ---------------------------------------------------------------------

namespace {

struct ZipArchive {
    zip_t* z = nullptr;
    QString path;
    explicit ZipArchive(const QString& p) : path(p)
    {
        int err = 0;
        // Opened read-only. Any open failure, whatever err holds, is reported as a broken
        // workbook.
        z = zip_open(QFile::encodeName(p).constData(), ZIP_RDONLY, &err);
        if (!z)
            brokenWorkbook(p);
    }
    ~ZipArchive()
    {
        // zip_discard closes the archive without writing anything back.
        if (z)
            zip_discard(z);
    }
    bool has(const QString& name) const { return zip_name_locate(z, name.toUtf8().constData(), 0) >= 0; }
    QByteArray read(const QString& name) const
    {
        bool whole = false;
        QByteArray data = readAsFarAsItGoes(name, whole);
        // Unlike readAsFarAsItGoes, any shortfall here throws, so the parts read this way are
        // either whole or fail.
        if (!whole)
            brokenWorkbook(path);
        return data;
    }
    // A part's bytes up to the first that cannot be read (a damaged package);
    // `whole` tells whether they are all of it.
    QByteArray readAsFarAsItGoes(const QString& name, bool& whole) const
    {
        whole = false;
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // The stored size must be known, because the buffer is sized from it. Parts larger than
        // MaxXmlBytes are refused before any allocation.
        if (zip_stat(z, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            brokenWorkbook(path);
        if (qint64(st.size) > SheetLimits::MaxXmlBytes)
            tooLarge(path);
        zip_file_t* f = zip_fopen(z, n.constData(), 0);
        if (!f)
            brokenWorkbook(path);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        qint64 got = 0;
        while (got < qint64(st.size)) {
            // A short or failed read ends the loop, and got then tells how far the part could be
            // read.
            const zip_int64_t r = zip_fread(f, data.data() + got, st.size - got);
            if (r <= 0)
                break;
            got += r;
        }
        // The checksum is checked when the end is reached: one more read finds
        // the end, or fails on a mismatch.
        char past = 0;
        // whole needs every stated byte and then a clean end. A part holding more than its stated
        // size makes the extra read return 1, which also counts as not whole.
        whole = got == qint64(st.size) && zip_fread(f, &past, 1) == 0;
        zip_fclose(f);
        // Keeps only the bytes actually filled.
        data.truncate(qsizetype(got));
        return data;
    }
};

struct SheetRef {
    QString name;
    QString part;  // path inside the package
};

struct Workbook {
    QVector<SheetRef> sheets;
    bool date1904 = false;
    // Default part names, used when the relationships part is missing or names no such part.
    QString sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
    QString stylesPart = QStringLiteral("xl/styles.xml");
};

QString resolvePart(const QString& target)
{
    // Targets are relative to xl/: "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml",
    // "/xl/styles.xml" gives "xl/styles.xml", and "../x.xml" gives "x.xml". Each "../" only clears
    // the base, so two of them still lead to the package root.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QString t = target;
    QString base = QStringLiteral("xl/");
    while (t.startsWith(QLatin1String("../"))) {
        t = t.mid(3);
        base.clear();
    }
    return base + t;
}

Workbook readWorkbook(const ZipArchive& zip)
{
    // Without xl/workbook.xml the package is not read as a workbook at all.
    if (!zip.has(QStringLiteral("xl/workbook.xml")))
        brokenWorkbook(zip.path);
    QHash<QString, QString> targets;
    Workbook wb;
    // The relationships part is optional; without it, every sheet falls back to the numbered
    // default part below.
    if (zip.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader x(zip.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (x.readNextStartElement() || !x.atEnd()) {
            if (x.isStartElement() && x.name() == QLatin1String("Relationship")) {
                const auto a = x.attributes();
                const QString part = resolvePart(a.value(QLatin1String("Target")).toString());
                const QString type = a.value(QLatin1String("Type")).toString();
                // Every relationship is kept by Id for the sheet lookup. Those whose Type ends in
                // /sharedStrings or /styles also replace the default part names.
                targets.insert(a.value(QLatin1String("Id")).toString(), part);
                if (type.endsWith(QLatin1String("/sharedStrings")))
                    wb.sharedStringsPart = part;
                else if (type.endsWith(QLatin1String("/styles")))
                    wb.stylesPart = part;
            }
            if (x.hasError())
                brokenWorkbook(zip.path);
        }
    }
    QXmlStreamReader x(zip.read(QStringLiteral("xl/workbook.xml")));
    int index = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("workbookPr")) {
            const auto v = x.attributes().value(QLatin1String("date1904"));
            // Only "1" or "true" turns on the 1904 date system.
            wb.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (x.name() == QLatin1String("sheet")) {
            ++index;
            SheetRef s;
            const auto a = x.attributes();
            s.name = a.value(QLatin1String("name")).toString();
            QString rid;
            // The relationship id is matched by its local name alone, whatever namespace prefix
            // the file uses.
            for (const auto& attr : a)
                if (attr.name() == QLatin1String("id"))
                    rid = attr.value().toString();
            // An unknown or missing id falls back to sheetN.xml, N being the 1-based position: the
            // third sheet element gives xl/worksheets/sheet3.xml.
            s.part = targets.value(rid, QStringLiteral("xl/worksheets/sheet%1.xml").arg(index));
            wb.sheets << s;
        }
    }
    if (x.hasError())
        brokenWorkbook(zip.path);
    return wb;
}

QStringList readSharedStrings(const ZipArchive& zip, const QString& part)
{
    QStringList strings;
    // No shared-strings part gives an empty list, and every "s" cell then reads as empty.
    if (!zip.has(part))
        return strings;
    QXmlStreamReader x(zip.read(part));
    QString current;
    bool inSi = false;
    int skipDepth = 0;  // inside phonetic runs, whose text is not shown
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // Each si becomes one entry at its position, which is the index an "s" cell stores.
            // The t runs inside it are joined, so rich text keeps its characters.
            if (x.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (x.name() == QLatin1String("rPh")) {
                ++skipDepth;
            } else if (inSi && !skipDepth && x.name() == QLatin1String("t")) {
                current += x.readElementText();
            }
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("si")) {
                strings << current;
                inSi = false;
            } else if (x.name() == QLatin1String("rPh")) {
                --skipDepth;
            }
        }
    }
    if (x.hasError())
        brokenWorkbook(zip.path);
    return strings;
}

// Whether a number format shows a date and/or a time.
struct DateStyle {
    bool date = false;
    bool time = false;
};

DateStyle formatKind(const QString& code)
{
    DateStyle k;
    bool quoted = false;
    bool bracket = false;
    // Quoted literals, the character after a backslash, _ or *, and bracketed parts are skipped;
    // the rest count by letter. "yyyy-mm-dd" gives a date, "hh:mm:ss" gives both (m counts as
    // date), "0.00" gives neither, and "[h]:mm" gives a date only.
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('['))
            bracket = true;
        if (c == QLatin1Char(']')) {
            bracket = false;
            continue;
        }
        if (bracket)
            continue;
        const QChar l = c.toLower();
        if (l == QLatin1Char('y') || l == QLatin1Char('d'))
            k.date = true;
        else if (l == QLatin1Char('h') || l == QLatin1Char('s'))
            k.time = true;
        else if (l == QLatin1Char('m'))
            k.date = true;  // months or minutes: a date or time either way
    }
    return k;
}

DateStyle builtinKind(int id)
{
    // Built-in format ids come with no code in the file, so fixed id ranges stand for date,
    // date-and-time and time formats; any other id is a plain number.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return {true, false};
    if (id == 22)
        return {true, true};
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47) || id == 32 || id == 33)
        return {false, true};
    return {};
}

QVector<DateStyle> readStyles(const ZipArchive& zip, const QString& part)
{
    QVector<DateStyle> xfs;
    if (!zip.has(part))
        return xfs;
    // Custom formats are looked up when their xf is met, so only numFmt elements read before that
    // xf count. A custom id overrides the built-in meaning of the same id.
    QHash<int, DateStyle> custom;
    QXmlStreamReader x(zip.read(part));
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt")) {
                const auto a = x.attributes();
                custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              formatKind(a.value(QLatin1String("formatCode")).toString()));
            } else if (x.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                xfs << (custom.contains(id) ? custom.value(id) : builtinKind(id));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    if (x.hasError())
        brokenWorkbook(zip.path);
    return xfs;
}

// "BC12" -> column 54, row 11 (both 0-based); false when malformed.
bool parseRef(QStringView ref, int& row, int& col)
{
    qint64 c = 0;
    int i = 0;
    // Letters build the 1-based column in base 26, stopping past MaxCols + 1, which also keeps c
    // from overflowing. "BC" gives 2*26+3 = 55, which is column 54.
    while (i < ref.size() && ref[i].isLetter()) {
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (c > SheetLimits::MaxCols + 1)
            return false;
        ++i;
    }
    bool ok = false;
    // The rest must be a positive whole row number. "B", "12" and "B0" are all malformed.
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (c == 0 || !ok || r < 1)
        return false;
    col = int(c - 1);
    // Rows past MaxRows are clamped to MaxRows, which the caller then treats as too large rather
    // than malformed.
    row = r > SheetLimits::MaxRows ? SheetLimits::MaxRows : int(r - 1);
    if (r > SheetLimits::MaxRows)
        row = SheetLimits::MaxRows;
    return true;
}

QVector<QStringList> readXlsxSheet(const QString& path, const QString& sheet)
{
    // The workbook, shared-strings and styles parts must read whole; only the sheet's own part may
    // be read up to some damage.
    ZipArchive zip(path);
    const Workbook wb = readWorkbook(zip);
    const SheetRef* ref = nullptr;
    // With duplicate names, the last matching sheet wins.
    for (const SheetRef& s : wb.sheets)
        if (s.name == sheet)
            ref = &s;
    if (!ref)
        fail(QStringLiteral("工作簿[%1]中没有名为[%2]的工作表。").arg(fileName(path), sheet));
    if (!zip.has(ref->part))
        brokenWorkbook(path);
    const QStringList shared = readSharedStrings(zip, wb.sharedStringsPart);
    const QVector<DateStyle> styles = readStyles(zip, wb.stylesPart);

    QVector<QStringList> rows;
    int width = 0;
    // A damaged package gives the sheet's bytes up to the damage; the rows
    // whose end was read before it are handed back with the error.
    bool whole = false;
    QXmlStreamReader x(zip.readAsFarAsItGoes(ref->part, whole));
    // These give positions to rows and cells without an r attribute: a row follows the previous
    // row, and a cell follows the previous cell of its row.
    int nextRow = 0;
    int nextCol = 0;
    bool inRow = false;
    while (!x.atEnd()) {
        x.readNext();
        // inRow tells, after the loop ends, whether the last row started was left unfinished.
        if (x.isEndElement() && x.name() == QLatin1String("row"))
            inRow = false;
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            const auto r = x.attributes().value(QLatin1String("r"));
            int row = nextRow;
            if (!r.isEmpty()) {
                bool ok = false;
                const qint64 n = r.toLongLong(&ok);
                if (!ok || n < 1)
                    brokenWorkbook(path);
                // A row number over MaxRows is a limit failure, not damage.
                if (n > SheetLimits::MaxRows)
                    tooLarge(path);
                row = int(n - 1);
            }
            nextRow = row + 1;
            nextCol = 0;
            inRow = true;
            continue;
        }
        if (x.name() != QLatin1String("c"))
            continue;
        const auto a = x.attributes();
        // Cells outside any row element go to row 0.
        int row = nextRow - 1 < 0 ? 0 : nextRow - 1;
        int col = nextCol;
        const auto r = a.value(QLatin1String("r"));
        if (!r.isEmpty() && !parseRef(r, row, col))
            brokenWorkbook(path);
        if (row >= SheetLimits::MaxRows || col >= SheetLimits::MaxCols)
            tooLarge(path);
        nextCol = col + 1;
        const QString type = a.value(QLatin1String("t")).toString();
        // A missing or unreadable s gives style 0.
        const int style = a.value(QLatin1String("s")).toInt();
        QString value;
        QString raw;
        bool haveRaw = false;
        // Read the cell's children: <v>, <is><t>, <f>.
        while (!x.atEnd()) {
            // The inner loop reads the cell through its end tag. f is passed over, so a formula
            // cell shows the value stored in v.
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("c"))
                break;
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("v")) {
                raw = x.readElementText();
                haveRaw = true;
            } else if (x.name() == QLatin1String("t")) {
                // t text of an inline string is joined, and phonetic runs are skipped whole.
                value += x.readElementText();
            } else if (x.name() == QLatin1String("rPh")) {
                x.skipCurrentElement();
            }
        }
        // By type: a shared-string index (out of range gives empty), inline text, a formula string
        // as stored, booleans as TRUE/FALSE, and errors as empty. Anything else with a v is a
        // number, shown as a date or time when its style says so.
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = raw.toInt(&ok);
            value = ok && i >= 0 && i < shared.size() ? shared.at(i) : QString();
        } else if (type == QLatin1String("inlineStr")) {
            // value holds the <is><t> text
        } else if (type == QLatin1String("str")) {
            value = raw;
        } else if (type == QLatin1String("b")) {
            value = raw == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == QLatin1String("e")) {
            value.clear();
        } else if (haveRaw) {
            bool ok = false;
            const double v = raw.toDouble(&ok);
            if (!ok) {
                // A v that is not a number is kept as written.
                value = raw;
            } else {
                // A style index outside the list counts as a plain number: "2.5" gives "2.5"
                // without a date style, and "12:00:00" with a time-only style.
                const DateStyle k = style >= 0 && style < styles.size() ? styles.at(style) : DateStyle{};
                value = (k.date || k.time) ? serialDateText(v, wb.date1904, k.date, k.time) : numberText(v);
            }
        }
        // Empty values add nothing, so the sheet's size comes only from cells that hold text.
        if (value.isEmpty())
            continue;
        if (row >= rows.size()) {
            // The cell limit is checked on the padded grid, rows times widest row, before the
            // resize allocates it. A cell at row 9, column 4 of an empty sheet counts 10 × 5 = 50
            // cells.
            if (qint64(row + 1) * qint64(qMax(width, col + 1)) > SheetLimits::MaxCells)
                tooLarge(path);
            rows.resize(row + 1);
        }
        if (col >= width) {
            if (qint64(rows.size()) * qint64(col + 1) > SheetLimits::MaxCells)
                tooLarge(path);
            width = col + 1;
        }
        // Here rows are filled only up to their last cell; padding to the common width waits until
        // the end.
        QStringList& cells = rows[row];
        while (cells.size() <= col)
            cells << QString();
        cells[col] = value;
    }
    const bool broken = x.hasError() || !whole;
    if (broken) {
        // The row being read when the sheet broke off is not whole: it goes.
        if (inRow && nextRow - 1 < rows.size())
            rows.resize(qMax(0, nextRow - 1));
        width = 0;
        for (const QStringList& cells : rows)
            width = qMax(width, int(cells.size()));
    }
    // Every row, including the empty ones for skipped row numbers, is padded to the same width.
    for (QStringList& cells : rows)
        while (cells.size() < width)
            cells << QString();
    if (broken)
        throw SpreadsheetError(brokenWorkbookText(path), std::move(rows));
    return rows;
}

// ---- .xls ----------------------------------------------------------------------

struct XlsHandle {
    const void* h = nullptr;
    XlsHandle(const QString& path)
    {
        // A failed open may still give back a handle. It is closed here because the destructor
        // does not run when a constructor throws.
        if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
            if (h)
                freexl_close(h);
            h = nullptr;
            brokenWorkbook(path);
        }
    }
    ~XlsHandle()
    {
        if (h)
            freexl_close(h);
    }
};

QStringList xlsSheetNames(const QString& path, const XlsHandle& x)
{
    unsigned int count = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        brokenWorkbook(path);
    QStringList names;
    // Names come back from FreeXL as UTF-8, in sheet order; a missing name makes the whole
    // workbook broken.
    for (unsigned short i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(x.h, i, &name) != FREEXL_OK || !name)
            brokenWorkbook(path);
        names << QString::fromUtf8(name);
    }
    return names;
}

QVector<QStringList> readXlsSheet(const QString& path, const QString& sheet)
{
    XlsHandle x(path);
    // indexOf finds the first sheet of that name, or -1 when there is none.
    const int index = int(xlsSheetNames(path, x).indexOf(sheet));
    if (index < 0)
        fail(QStringLiteral("工作簿[%1]中没有名为[%2]的工作表。").arg(fileName(path), sheet));
    // The dimensions and cell reads below apply to the sheet selected here.
    if (freexl_select_active_worksheet(x.h, static_cast<unsigned short>(index)) != FREEXL_OK)
        brokenWorkbook(path);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK)
        brokenWorkbook(path);
    // The limit is checked on the declared grid before any row is allocated.
    if (qint64(rows) * qint64(cols) > SheetLimits::MaxCells)
        tooLarge(path);
    QVector<QStringList> out(static_cast<int>(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList& cells = out[int(r)];
        cells.reserve(cols);
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            QString text;
            // Every cell is read, so each row holds exactly cols entries. A failed read, or any
            // type not listed, gives an empty string.
            if (freexl_get_cell_value(x.h, r, c, &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = numberText(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // Dates and times arrive from FreeXL as text and are kept as given.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    text = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    break;
                }
            }
            cells << text;
        }
    }
    // Trailing empty rows are not data.
    while (!out.isEmpty() && std::all_of(out.last().cbegin(), out.last().cend(), [](const QString& s) { return s.isEmpty(); }))
        out.removeLast();
    return out;
}

}  // namespace

QStringList SheetNames(const QString& path)
{
    switch (DetectSheetFile(path)) {
    case SheetFileKind::Xlsx: {
        ZipArchive zip(path);
        QStringList names;
        for (const SheetRef& s : readWorkbook(zip).sheets)
            names << s.name;
        // A package that lists no sheet counts as broken.
        if (names.isEmpty())
            brokenWorkbook(path);
        return names;
    }
    case SheetFileKind::Xls: {
        XlsHandle x(path);
        return xlsSheetNames(path, x);
    }
    // A text file has no sheets, so it falls through to the broken-workbook failure.
    case SheetFileKind::Text:
        break;
    }
    brokenWorkbook(path);
}

QVector<QStringList> ReadSheet(const QString& path, const QString& sheet)
{
    switch (DetectSheetFile(path)) {
    case SheetFileKind::Xlsx:
        return readXlsxSheet(path, sheet);
    case SheetFileKind::Xls:
        return readXlsSheet(path, sheet);
    // Only workbooks are read here; a text file ends in the broken-workbook message.
    case SheetFileKind::Text:
        break;
    }
    brokenWorkbook(path);
}
