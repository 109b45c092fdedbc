// Fetching one address into a file, for the host's news window and the
// download manager: either waiting for the end (Download), the thread's events
// running meanwhile and the user's input only when asked for, or without
// waiting (Transfer), told of the end.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace qov_download {

// Long enough for the largest archive the download manager unpacks (256 MiB)
// on a slow line of about 75 KB/s; short enough that a server dripping its
// reply does not hold a transfer for good.
inline constexpr int Default_Total_Limit_Ms = 60 * 60 * 1000;

// What the host's news window and the download manager take of a news page.
inline constexpr qint64 News_Page_Limit = qint64(4) << 20;

struct Download_Options {
    // The transfer fails when nothing has arrived for this long.
    int Time_Out_Ms = 20000;
    // The transfer fails when it has not ended after this long, however
    // steadily the data comes.
    int Total_Limit_Ms = Default_Total_Limit_Ms;
    // The most the file may hold: a reply whose stated length is larger fails
    // before its body is read, one without a length as soon as it passes.
    // 0: no limit.
    qint64 Max_Bytes = 0;
    // Bytes received so far and the whole size; Total is -1 while unknown.
    std::function<void(qint64 Received, qint64 Total)> Progress;
    // The user's input is handled while the transfer runs; the caller keeps
    // what must not happen meanwhile (a second transfer, closing) from happening.
    bool User_Input = false;
};

// True when the whole reply, with an HTTP status of 2xx and a body of at
// least one byte (and no more than Max_Bytes), is in FileName. A reply without a body (such as "204 No
// Content"), one shorter than its stated length, a broken transfer or a time
// limit passed is a failure. The data goes to a temporary file beside it that
// replaces FileName only once complete, so a failure leaves the previous copy
// as it was. Only http and https addresses are fetched, always from the
// network, never from a cache.
bool Download(const QString& Address, const QString& FileName, const Download_Options& Options = {});

// The same fetch run by the thread's event loop while the caller goes on.
// Done is called once, from the event loop, with what Download would have
// returned; never after the transfer is destroyed, which abandons a running
// fetch and leaves FileName as it was. User_Input is not used.
class Transfer {
public:
    Transfer(const QString& Address, const QString& FileName, const Download_Options& Options,
             std::function<void(bool Ok)> Done);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool Running() const;
    // The transfer failed because the reply was larger than Max_Bytes.
    bool Too_Large() const;
    // Why it failed, in words for a status line ("the server answered 404
    // Not Found", "nothing arrived for 20 s"); empty while it runs and after
    // a success.
    QString Failure() const;
    // Ends a running fetch as failed: FileName stays as it was and Done is
    // told false, from the event loop. Nothing happens once it has ended.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace qov_download
