// Conversions between the shared records' single-byte texts and Qt strings.
// Record texts are Latin-1; file names are the file system's own bytes.
#pragma once

#include "framework/shared_layout.h"

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace qov_text {

inline QString FromLatin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
template <int N>
inline QString FromShort(const ShortString<N>& s)
{
    return FromLatin1(s.View());
}
inline std::string ToLatin1(const QString& s)
{
    const QByteArray b = s.toLatin1();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

inline QString FromPath(std::string_view s)
{
    return QFile::decodeName(QByteArray(s.data(), static_cast<qsizetype>(s.size())));
}
inline std::string ToPath(const QString& s)
{
    const QByteArray b = QFile::encodeName(s);
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// A text from a database, a user's file or the catalogue as the caption of a
// tab, menu item, button or command: Qt takes an "&" there as the mark of a
// shortcut letter, so each one is doubled to be shown as it is.
inline QString Caption_Text(QString Text)
{
    return Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A failed save's message and, on a line of its own, the reason the system
// gave (a full disk, a folder that cannot be written), where it gave one.
inline QString With_Reason(const QString& Msg, const std::string& Reason)
{
    // The system's texts are in the locale's encoding.
    return Reason.empty() ? Msg : Msg + QLatin1Char('\r') + QString::fromLocal8Bit(Reason);
}

} // namespace qov_text
