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

// What the network side may hold before it waits for us to write it out; the
// transfer then goes at the speed of the disk, and a stop has little to drop.
constexpr qint64 Read_Buffer_Bytes = qint64(256) << 10;

bool fetchable(const QUrl& Url)
{
    const QString scheme = Url.scheme().toLower();
    return Url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString tooLargeText(qint64 Max_Bytes)
{
    return QStringLiteral("the reply is larger than the %1 bytes it may have").arg(Max_Bytes);
}

QString seconds(int Ms)
{
    return QString::number((Ms + 999) / 1000);
}

} // namespace

struct Transfer::State {
    QNetworkAccessManager Manager;
    QSaveFile File;
    QTimer Idle;
    QTimer Total;
    QPointer<QNetworkReply> Reply;
    std::function<void(bool)> Done;
    qint64 Written = 0;
    qint64 Max_Bytes = 0;
    bool Too_Large = false;
    bool Timed_Out = false;
    bool Write_Failed = false;
    bool Running = false;
    bool Ending = false;
    QString Failure; // the first reason it failed

    void fail(const QString& Why)
    {
        if (Failure.isEmpty())
            Failure = Why;
    }

    explicit State(const QString& FileName) : File(FileName) {}

    bool write(const QByteArray& Bytes)
    {
        if (Bytes.isEmpty())
            return true;
        if (Max_Bytes > 0 && Bytes.size() > Max_Bytes - Written) {
            Too_Large = true;
            fail(tooLargeText(Max_Bytes));
            return false;
        }
        if (File.write(Bytes) != Bytes.size()) {
            fail(QStringLiteral("the file cannot be written: ") + File.errorString());
            return false;
        }
        Written += Bytes.size();
        return true;
    }

    // Every end is told from the event loop, never from within the reply's
    // own signal, so Done may destroy the transfer.
    void end(bool ok)
    {
        if (Ending)
            return;
        Ending = true;
        Idle.stop();
        Total.stop();
        QTimer::singleShot(0, &Idle, [this, ok] { finish(ok); });
    }

    void finish(bool ok)
    {
        Idle.stop();
        Total.stop();
        Running = false;
        if (ok) {
            ok = File.commit();
            if (!ok)
                fail(QStringLiteral("the file cannot be written: ") + File.errorString());
        } else
            File.cancelWriting();
        if (Reply)
            Reply->deleteLater();
        // Last: the callback may destroy the transfer.
        if (std::function<void(bool)> done = std::move(Done))
            done(ok);
    }
};

namespace {

// Whether the reply brought what it promised: some body, and all of it where
// its length was stated. A compressed body is counted after Qt unpacked it,
// so its stated length says nothing about what was written.
qint64 statedLength(const QNetworkReply& Reply);

int httpStatus(const QNetworkReply& Reply)
{
    return Reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// "the server answered 404 Not Found": the status and the server's own words
// for it, on one line and kept short, as they come from the other side.
QString answerText(const QNetworkReply& Reply)
{
    QString phrase = QString::fromLatin1(Reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())
                         .left(80)
                         .trimmed();
    for (QChar& c : phrase)
        if (!c.isPrint())
            c = QLatin1Char('?');
    QString text = QStringLiteral("the server answered ") + QString::number(httpStatus(Reply));
    return phrase.isEmpty() ? text : text + QLatin1Char(' ') + phrase;
}

// Why a reply that ended without an error of its own brought nothing whole;
// empty when it did.
QString incomplete(const QNetworkReply& Reply, qint64 Written)
{
    if (Written <= 0)
        return QStringLiteral("the server sent nothing");
    const qint64 stated = statedLength(Reply);
    if (stated >= 0 && stated != Written)
        return QStringLiteral("the reply ended after %1 of its %2 bytes").arg(Written).arg(stated);
    return {};
}

// Why a reply the server closed before its end failed, in how much of it came.
QString cutShort(const QNetworkReply& Reply, qint64 Written)
{
    const qint64 stated = statedLength(Reply);
    if (stated >= 0)
        return QStringLiteral("the reply ended after %1 of its %2 bytes").arg(Written).arg(stated);
    return QStringLiteral("the reply broke off after %1 bytes").arg(Written);
}

// Why the network side ended the reply.
QString errorText(const QNetworkReply& Reply)
{
    switch (Reply.error()) {
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("the server redirected the download too many times");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("the server redirected the download from https to http");
    default:
        return Reply.errorString();
    }
}

// The length the reply states for its body; -1 when it states none or it is
// compressed, when only what is written counts.
qint64 statedLength(const QNetworkReply& Reply)
{
    const QByteArray encoding = Reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return -1;
    bool known = false;
    const qint64 stated = Reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    return known ? stated : -1;
}

} // namespace

Transfer::Transfer(const QString& Address, const QString& FileName, const Download_Options& Options,
                   std::function<void(bool Ok)> Done)
    : state_(std::make_unique<State>(FileName))
{
    State& s = *state_;
    s.Done = std::move(Done);
    s.Max_Bytes = std::max<qint64>(0, Options.Max_Bytes);
    s.Running = true;

    const QUrl url(Address.trimmed(), QUrl::StrictMode);
    if (!fetchable(url)) {
        s.fail(QStringLiteral("only http and https addresses can be fetched"));
        s.end(false);
        return;
    }
    if (!s.File.open(QIODevice::WriteOnly)) {
        s.fail(QStringLiteral("the file cannot be written: ") + s.File.errorString());
        s.end(false);
        return;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    QNetworkReply* reply = s.Manager.get(request); // the manager's child
    reply->setReadBufferSize(Read_Buffer_Bytes);
    s.Reply = reply;

    s.Idle.setSingleShot(true);
    s.Idle.setInterval(std::max(1, Options.Time_Out_Ms));
    s.Total.setSingleShot(true);
    s.Total.setInterval(std::max(1, Options.Total_Limit_Ms));
    auto timedOut = [&s, reply](const QString& Why) {
        s.Timed_Out = true;
        s.fail(Why);
        reply->abort();
    };
    const QString idle = QStringLiteral("nothing arrived for %1 s").arg(seconds(s.Idle.interval()));
    const QString total = QStringLiteral("the download took longer than %1 s").arg(seconds(s.Total.interval()));
    QObject::connect(&s.Idle, &QTimer::timeout, reply, [timedOut, idle] { timedOut(idle); });
    QObject::connect(&s.Total, &QTimer::timeout, reply, [timedOut, total] { timedOut(total); });
    // An error reply, or one that says it is too large, ends before its body
    // is read: neither is taken.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&s, reply] {
        const int status = httpStatus(*reply);
        if (status >= 400) {
            s.fail(answerText(*reply));
            // Qt reports an error status itself once this signal returns:
            // an abort from within it would be a second report of the same
            // end. Its body is not taken meanwhile (readyRead).
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        } else if (s.Max_Bytes > 0 && status >= 200 && status < 300 && statedLength(*reply) > s.Max_Bytes &&
                   !s.Too_Large) {
            s.Too_Large = true;
            s.fail(tooLargeText(s.Max_Bytes));
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&s, reply] {
        s.Idle.start();
        const QByteArray bytes = reply->readAll();
        const int status = httpStatus(*reply);
        if (status < 200 || status >= 300)
            return;
        if (!s.Write_Failed && !s.write(bytes)) {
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
        const int status = httpStatus(*reply);
        bool ok = !s.Timed_Out && !s.Write_Failed && !s.Too_Large && reply->error() == QNetworkReply::NoError &&
                  status >= 200 && status < 300;
        if (ok) {
            // write() says why it failed.
            ok = s.write(reply->readAll());
            if (const QString why = ok ? incomplete(*reply, s.Written) : QString(); !why.isEmpty()) {
                ok = false;
                s.fail(why);
            }
        } else if (status >= 200 && status < 300 && !s.Timed_Out && !s.Write_Failed && !s.Too_Large &&
                   reply->error() == QNetworkReply::RemoteHostClosedError) {
            // Cut short: how much of it came says more than the network's
            // words. What came is counted, not kept; write() says when it
            // was too much.
            if (s.write(reply->readAll()))
                s.fail(cutShort(*reply, s.Written));
        } else if (reply->error() != QNetworkReply::NoError) {
            s.fail(errorText(*reply));
        } else {
            s.fail(answerText(*reply));
        }
        s.end(ok);
    });
    s.Idle.start();
    s.Total.start();
}

Transfer::~Transfer()
{
    // Abandoned: nobody is told, and the aborted reply's end must not reach us.
    state_->Done = nullptr;
    state_->Idle.stop();
    state_->Total.stop();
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

bool Transfer::Too_Large() const
{
    return state_->Too_Large;
}

QString Transfer::Failure() const
{
    return state_->Failure;
}

void Transfer::Stop()
{
    State& s = *state_;
    if (!s.Running || s.Ending)
        return;
    // The aborted reply's own end must not count as ours.
    if (QNetworkReply* reply = s.Reply.data()) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
    }
    s.fail(QStringLiteral("it was stopped"));
    s.end(false);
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
