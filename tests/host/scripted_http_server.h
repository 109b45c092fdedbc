// A server on 127.0.0.1 for replies no sound server sends: every request gets
// the same bytes, written as a script says (broken chunks, a body shorter than
// its length, a body dripped a byte at a time), and then the connection ends.
// A script is finite, so every connection ends by itself.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <vector>

namespace host_test {

class Scripted_Http_Server : public QObject {
public:
    struct Step {
        int Delay_Ms = 0; // before the bytes are written
        QByteArray Bytes;
    };

    Scripted_Http_Server()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { heard(socket); });
            }
        });
    }
    ~Scripted_Http_Server() override
    {
        // The sockets go before the server, their owner's other child.
        for (QTcpSocket* socket : findChildren<QTcpSocket*>())
            delete socket;
    }

    bool Listening() const { return server_.isListening(); }
    QString Url(const QString& Path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(Path);
    }
    void Play(std::vector<Step> Script) { script_ = std::move(Script); }
    // A reply's head, then Count bytes of body, one every Interval_Ms.
    static std::vector<Step> Drip(const QByteArray& Head, int Count, int Interval_Ms)
    {
        std::vector<Step> script{{0, Head}};
        for (int i = 0; i < Count; ++i)
            script.push_back({Interval_Ms, QByteArray(1, 'd')});
        return script;
    }
    int Requests() const { return requests_; }
    // Connections whose script has not ended yet.
    int Playing() const { return playing_; }

private:
    void heard(QTcpSocket* Socket)
    {
        QByteArray request = Socket->property("request").toByteArray() + Socket->readAll();
        Socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n") || Socket->property("answered").toBool())
            return;
        Socket->setProperty("answered", true);
        ++requests_;
        ++playing_;
        play(QPointer<QTcpSocket>(Socket), std::make_shared<const std::vector<Step>>(script_), 0);
    }

    void play(QPointer<QTcpSocket> Socket, std::shared_ptr<const std::vector<Step>> Script, std::size_t At)
    {
        if (!Socket || At == Script->size()) {
            --playing_;
            if (Socket)
                Socket->disconnectFromHost();
            return;
        }
        const Step& step = (*Script)[At];
        auto next = [this, Socket, Script, At] {
            if (Socket) {
                Socket->write((*Script)[At].Bytes);
                Socket->flush();
            }
            play(Socket, Script, At + 1);
        };
        if (step.Delay_Ms <= 0)
            next();
        else
            QTimer::singleShot(step.Delay_Ms, this, next);
    }

    QTcpServer server_;
    std::vector<Step> script_;
    int requests_ = 0;
    int playing_ = 0;
};

} // namespace host_test
