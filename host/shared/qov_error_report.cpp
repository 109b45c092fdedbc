#include "host/shared/qov_error_report.h"

#include "framework/ui/message_page.h"
#include "platform/qov_messages.h"
#include "platform/qov_shell.h"
#include "platform/qov_window.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

namespace {

QString fromBytes(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString QOV_Error_Reporter::LogDateTime()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    // The long time format of Qt names the time zone; the log keeps the clock time.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
    timeFormat.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), timeFormat.trimmed());
}

bool QOV_Error_Reporter::AppendLogRecord(const QString& LogFile, const std::string& UserPrefix, const QString& Msg,
                                         const std::string& Location)
{
    QFile log(LogFile);
    // Append creates a missing file, never a missing folder.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray record;
    record += QByteArray(UserPrefix.data(), static_cast<qsizetype>(UserPrefix.size()));
    record += "\r\n";
    record += LogDateTime().toUtf8();
    record += "\r\n";
    // One line of the record: the page's line breaks become blanks, so the
    // sentences stay apart and the record keeps its five lines.
    QString line = Msg;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    record += line.toUtf8();
    record += "\r\n";
    record += "Ref: ";
    record += QByteArray(Location.data(), static_cast<qsizetype>(Location.size()));
    record += "\r\n\r\n";
    const bool written = log.write(record) == record.size();
    return log.flush() && written;
}

QString QOV_Error_Reporter::PageText(const QString& Msg, const std::string& Location)
{
    return Msg + QStringLiteral("\rRef: ") + fromBytes(Location) + QStringLiteral("\rPlease contact Q.O.V Developer.");
}

void QOV_Error_Reporter::Report_Error(bool Fatal, const QString& Msg) const
{
    static const std::string none;
    const std::string& location = Location ? *Location : none;
    const std::string& prefix = User_Prefix ? *User_Prefix : none;

    // A log that cannot be written does not stop the report.
    AppendLogRecord(Log_File, prefix, Msg, location);

    const QString text = PageText(Msg, location);
    if (Message_Page) {
        Message_Page->ShowPage(text, QStringLiteral("Error"), 1, QList<int>{1}, QStringList{QStringLiteral("&OK")});
    } else {
        // A module's report before its message page exists still reaches the user.
        QString shown = text;
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), shown, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    Set_Busy_Cursor(false);
    if (Post_Normal_Cursor)
        qov_platform::PostMessage(qov_platform::ApplicationWindow(), WM_NORMAL_CURSOR, 0, 0);

    if (Fatal)
        (End_Process ? End_Process : &EndProcess)();
}

void QOV_Error_Reporter::Set_Busy_Cursor(bool Busy)
{
    qov_platform::SetBusyCursor(Busy);
}

bool QOV_Busy_Cursor::Is_Busy()
{
    return qov_platform::IsBusyCursor();
}

void QOV_Error_Reporter::EndProcess()
{
    // Nothing of the process is torn down: modules' windows and libraries may be
    // in any state when a report is fatal.
    std::fflush(nullptr);
    std::_Exit(0);
}
