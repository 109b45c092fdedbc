// The one error report of every deliverable but the builder: a five-line record
// appended to the deliverable's text log, the message page, the busy cursor
// reset and, for a fatal failure, the end of the process. Each deliverable makes
// one reporter with its own log, location string, user prefix and message page.
#pragma once

#include <QString>

#include <string>

class TQOV_Message_Page;

class QOV_Error_Reporter {
public:
    // The log's full name: the host "<program>/data/qov.log", the download
    // manager "<program>/data/qov_download.log", a module "<its folder>/qov.log".
    QString Log_File;
    // The deliverable's location string; the report names the code it holds.
    const std::string* Location = nullptr;
    const std::string* User_Prefix = nullptr;
    // Without a page (a module's report before its page exists) a plain
    // message box shows the same text.
    TQOV_Message_Page* Message_Page = nullptr;
    // The chart plug-ins also post WM_NORMAL_CURSOR to the host application
    // window, so the host resets its cursor too.
    bool Post_Normal_Cursor = false;
    // What a fatal report does last. Ends the process with exit code 0 (a
    // module's fatal report ends the host with it).
    void (*End_Process)() = &EndProcess;

    void Report_Error(bool Fatal, const QString& Msg) const;

    // One level, no count: false ends any number of calls with true.
    static void Set_Busy_Cursor(bool Busy);

    // The log record alone; false when the log could not be opened or written
    // (the folder is never created).
    static bool AppendLogRecord(const QString& LogFile, const std::string& UserPrefix, const QString& Msg,
                                const std::string& Location);
    // The message page's text: the message, "Ref: " and the code, and the
    // request to contact the developer, on three lines.
    static QString PageText(const QString& Msg, const std::string& Location);
    // The record's date and time: the user's short date and long time.
    static QString LogDateTime();

    [[noreturn]] static void EndProcess();
};

// The busy cursor for a scope, the one way every window shows it: on when
// made, off when the scope ends, also through an exception. Release ends it
// early, before a message is shown. Guards nest: one made while the cursor is
// busy already leaves it to the guard (or caller) that made it busy, so an
// inner scope never ends an outer one's cursor. An error report ends it at
// once, whatever guards are open.
class QOV_Busy_Cursor {
public:
    QOV_Busy_Cursor() : busy_(!Is_Busy())
    {
        if (busy_)
            QOV_Error_Reporter::Set_Busy_Cursor(true);
    }
    ~QOV_Busy_Cursor() { Release(); }
    QOV_Busy_Cursor(const QOV_Busy_Cursor&) = delete;
    QOV_Busy_Cursor& operator=(const QOV_Busy_Cursor&) = delete;

    void Release()
    {
        if (busy_) {
            busy_ = false;
            QOV_Error_Reporter::Set_Busy_Cursor(false);
        }
    }

private:
    static bool Is_Busy();

    bool busy_;
};
