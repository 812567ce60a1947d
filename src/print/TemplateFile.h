#pragma once
// The layout template file: a text file in the Chinese code page with CR LF
// line ends, a header of KEY=value lines and then the items (ITEM= lines,
// each followed by its property lines). Read into a PrintLayout, written
// back from one; a template file is only ever replaced whole.

#include "print/Layout.h"

#include <QString>
#include <QStringList>

namespace TemplateFile {

// The largest file taken for a template: real templates hold a few
// kilobytes, so anything this large is some other file.
inline constexpr qint64 MaxTemplateBytes = 2 * 1024 * 1024;

// Reads a layout template file's lines for a print (GBK, CR LF or LF). Any
// text file is a template here: one without the end marker or a last line
// break reads what it holds, an empty one or one without a template line is
// an empty layout, and a stray control character is read as text. "" when
// read; else why not, in Chinese, to follow the file's name in a message: it
// cannot be read ("打印模版文件无法读取"), or it is no text at all (binary, or
// larger than MaxTemplateBytes). `lines` is filled only when read.
QString Load(const QString& path, QStringList& lines);
// Load() for a file chosen to become a layout's template, which must also
// look like one: not empty, with a template line, and not cut off (neither
// the end marker nor a line break at its end).
QString Read(const QString& path, QStringList& lines);
// Read() for callers that need only whether the file is a template.
bool ReadFile(const QString& path, QStringList& lines);

// Reads template text into `layout` (header pass, then item pass); false,
// with no items read, when its PID line names another layout than `pid`.
// Throws std::runtime_error, its text in Chinese, on a value out of range.
bool ReadLines(PrintLayout& layout, const QStringList& lines, const QString& pid);

// The layout as template lines, in the writer's order.
QStringList Lines(const PrintLayout& layout);

// Copies the file at `source` (the shipped default template) to `target`,
// replacing a file of that name: the copy takes the name only once it is
// whole. Throws DbError, its description in Chinese naming the file and the
// cause, when `source` cannot be read or `target` cannot be written; nothing
// is left under `target` then.
void Copy(const QString& source, const QString& target);

// Writes the layout to `path`: a new file takes the real name only when it
// is whole, and the previous file is kept as path + "_OLD". "" on success,
// else what went wrong; on failure the file on disk is as it was.
QString Save(const PrintLayout& layout, const QString& path);

}  // namespace TemplateFile
