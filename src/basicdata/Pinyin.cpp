/*
 * Turns Chinese text into initial letters using a table of (letter, start code) entries read from
 * a file in the application folder. load fills the table from line pairs. charCode gives each
 * character's two-byte GB18030 code, and G picks the last entry whose start is at or below that
 * code, so the entries must be in ascending start order. C keeps characters outside the
 * first-level range as they are.
 */
#include "basicdata/Pinyin.h"

#include "core/Files.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

QString PinyinTable::filePath(const QString& appFolder)
{
    return appFolder + QStringLiteral("mspycode.dll");
}

bool PinyinTable::load(const QString& path)
{
    // The table is emptied first, so a load that fails part way keeps only the entries read before
    // the failure.
    m_entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decoder("GB18030");
    auto readLine = [&](QString& line) {
        if (file.atEnd())
            return false;
        QByteArray bytes = file.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        line = decoder.decode(bytes);
        // The decoder is reset after each line, so an incomplete byte sequence at one line's end
        // does not carry into the next.
        decoder.resetState();
        return true;
    };
    QString header;
    // The first line is read and ignored.
    if (!readLine(header))
        return true;  // an empty file is an empty table
    QString letterLine;
    while (readLine(letterLine)) {
        QString codeLine;
        // A letter line without a following code line makes the whole load fail.
        if (!readLine(codeLine))
            return false;
        const QString letter = ShiftTextUp(ShiftTextUp(letterLine));
        bool ok = false;
        const int start = ShiftTextUp(codeLine).trimmed().toInt(&ok);
        if (!ok)
            return false;
        // A letter that appears twice rejects the file.
        for (const Entry& e : m_entries)
            if (e.letter == letter)
                return false;
        m_entries.append({letter, start});
    }
    return true;
}

int PinyinTable::charCode(char32_t ch)
{
    if (ch < 0x80)
        return int(ch);
    QStringEncoder encoder("GB18030");
    const QByteArray bytes = encoder(QString::fromUcs4(&ch, 1));
    // Characters that GB18030 encodes in one or four bytes give 0.
    if (bytes.size() != 2)
        return 0;
    // The two bytes are read as a signed 16-bit value, so a lead byte of 0x80 or more gives a
    // negative code: bytes B0 A1 give 45217 - 65536 = -20319.
    return qint16((quint8(bytes[0]) << 8) | quint8(bytes[1]));
}

QString PinyinTable::G(int code) const
{
    if (code >= FirstLevelStart && code <= FirstLevelEnd) {
        // The scan runs from the last entry backward and takes the first start at or below code.
        // With ascending starts, that is the band the code falls in. If no entry matches, the code
        // is decoded below.
        for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it)
            if (it->start <= code)
                return it->letter;
    }
    if (code >= 0 && code < 0x80)
        return QString(QChar(code));
    // Any other code is split back into its two GB18030 bytes and decoded to the character it came
    // from.
    const char pair[2] = {char((code >> 8) & 0xFF), char(code & 0xFF)};
    QStringDecoder decoder("GB18030");
    return decoder.decode(QByteArrayView(pair, 2));
}

QString PinyinTable::C(const QString& text) const
{
    QString result;
    result.reserve(text.size());
    for (const char32_t ch : text.toUcs4()) {
        const int code = charCode(ch);
        // A first-level character gives the first letter of its entry (none for an entry
        // without a letter); any other character stays as it is.
        if (code >= FirstLevelStart && code <= FirstLevelEnd)
            result += G(code).left(1);
        else
            result += QString::fromUcs4(&ch, 1);
    }
    return result;
}
