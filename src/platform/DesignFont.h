#pragma once
// The program's face: every window is laid out for a 9-point Song face
// (宋体) at 96 dpi, with 12-pixel Chinese characters, 6-pixel half-width
// characters and 12-pixel lines. The desktop's default sans face is taller
// and its digits wider, so texts would be cut at the windows' sizes. The
// program therefore asks for an installed Song face of those metrics (AR PL
// UMing, Debian's fonts-arphic-uming) by itself, and the names by which
// windows and print layouts ask for the Song face resolve to it: the
// system's font settings stay untouched. Header-only, so that the launcher,
// which links nothing but Qt, looks the same as the program.

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

// The installed faces with the Song design's metrics, in order of choice.
inline QStringList SongFaceCandidates()
{
    return {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL UMing HK")};
}

// The names under which windows and print layouts ask for the Song face.
inline QStringList SongFaceNames()
{
    return {QStringLiteral("宋体"),    QStringLiteral("新宋体"), QStringLiteral("SimSun"),
            QStringLiteral("NSimSun"), QStringLiteral("Song"),   QStringLiteral("宋体-18030"),
            QStringLiteral("SimSun-18030")};
}

// The first installed Song face; empty when none is installed.
inline QString SongFace()
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& face : SongFaceCandidates())
        if (installed.contains(face, Qt::CaseInsensitive))
            return face;
    return QString();
}

// The point size of the windows' texts.
constexpr int DesignFontPointSize = 9;

// Call once the QApplication exists: makes the Song face the default of
// every window and the face behind its names. Without an installed Song
// face the program keeps Qt's default font; only its texts then run wider.
inline bool UseDesignFont()
{
    const QString face = SongFace();
    if (face.isEmpty())
        return false;
    for (const QString& name : SongFaceNames())
        if (!QFont::substitutes(name).contains(face))
            QFont::insertSubstitution(name, face);
    QFont font(face, DesignFontPointSize);
    QApplication::setFont(font);
    return true;
}
