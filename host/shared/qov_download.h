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

struct Download_Options {
    // The transfer fails when nothing has arrived for this long.
    int Time_Out_Ms = 20000;
    // Bytes received so far and the whole size; Total is -1 while unknown.
    std::function<void(qint64 Received, qint64 Total)> Progress;
    // The user's input is handled while the transfer runs; the caller keeps
    // what must not happen meanwhile (a second transfer, closing) from happening.
    bool User_Input = false;
};

// True when the whole reply, with an HTTP status of 2xx, is in FileName. The
// data goes to a temporary file beside it that replaces FileName only once
// complete, so a failure leaves the previous copy as it was. Only http and
// https addresses are fetched, always from the network, never from a cache.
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

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace qov_download
