#include "host/shared/qov_download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace qov_download {

namespace {

bool fetchable(const QUrl& Url)
{
    const QString scheme = Url.scheme().toLower();
    return Url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

struct Transfer::State {
    QNetworkAccessManager Manager;
    QSaveFile File;
    QTimer Idle;
    QPointer<QNetworkReply> Reply;
    std::function<void(bool)> Done;
    bool Timed_Out = false;
    bool Write_Failed = false;
    bool Running = false;

    explicit State(const QString& FileName) : File(FileName) {}

    // Every end is told from the event loop, never from within the reply's
    // own signal, so Done may destroy the transfer.
    void end(bool ok)
    {
        Idle.stop();
        QTimer::singleShot(0, &Idle, [this, ok] { finish(ok); });
    }

    void finish(bool ok)
    {
        Idle.stop();
        Running = false;
        if (ok)
            ok = File.commit();
        else
            File.cancelWriting();
        if (Reply)
            Reply->deleteLater();
        // Last: the callback may destroy the transfer.
        if (std::function<void(bool)> done = std::move(Done))
            done(ok);
    }
};

Transfer::Transfer(const QString& Address, const QString& FileName, const Download_Options& Options,
                   std::function<void(bool Ok)> Done)
    : state_(std::make_unique<State>(FileName))
{
    State& s = *state_;
    s.Done = std::move(Done);
    s.Running = true;

    const QUrl url(Address.trimmed(), QUrl::StrictMode);
    if (!fetchable(url) || !s.File.open(QIODevice::WriteOnly)) {
        s.end(false);
        return;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    QNetworkReply* reply = s.Manager.get(request); // the manager's child
    s.Reply = reply;

    s.Idle.setSingleShot(true);
    s.Idle.setInterval(std::max(1, Options.Time_Out_Ms));
    QObject::connect(&s.Idle, &QTimer::timeout, reply, [&s, reply] {
        s.Timed_Out = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&s, reply] {
        s.Idle.start();
        if (!s.Write_Failed && s.File.write(reply->readAll()) < 0) {
            s.Write_Failed = true;
            reply->abort();
        }
    });
    std::function<void(qint64, qint64)> progress = Options.Progress;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&s, progress](qint64 received, qint64 total) {
                         s.Idle.start();
                         if (progress)
                             progress(received, total);
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [&s, reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bool ok = !s.Timed_Out && !s.Write_Failed && reply->error() == QNetworkReply::NoError && status >= 200 &&
                  status < 300;
        if (ok)
            ok = s.File.write(reply->readAll()) >= 0;
        s.end(ok);
    });
    s.Idle.start();
}

Transfer::~Transfer()
{
    // Abandoned: nobody is told, and the aborted reply's end must not reach us.
    state_->Done = nullptr;
    state_->Idle.stop();
    if (QNetworkReply* reply = state_->Reply.data()) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
    }
    if (state_->Running)
        state_->File.cancelWriting();
}

bool Transfer::Running() const
{
    return state_->Running;
}

bool Download(const QString& Address, const QString& FileName, const Download_Options& Options)
{
    // Refused at once, without running the event loop.
    if (!fetchable(QUrl(Address.trimmed(), QUrl::StrictMode)))
        return false;
    bool ok = false;
    bool ended = false;
    QEventLoop loop;
    Transfer transfer(Address, FileName, Options, [&](bool result) {
        ok = result;
        ended = true;
        loop.quit();
    });
    if (!ended)
        loop.exec(Options.User_Input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return ok;
}

} // namespace qov_download
