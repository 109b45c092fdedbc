#include "tests/host/centre_test_support.h"

#include <QHostAddress>
#include <QTimer>

namespace host_test {

Http_Test_Server::Http_Test_Server()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QString Http_Test_Server::Url(const QString& Path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(Path);
}

int Http_Test_Server::Requests(const QString& Path) const
{
    const auto it = requests_.find(Path);
    return it == requests_.end() ? 0 : it->second;
}

void Http_Test_Server::serve(QTcpSocket* socket)
{
    // A request can arrive over several readyRead signals, so the bytes received so far are kept
    // in a property on the socket until a blank line ends the header.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    // For "GET /a HTTP/1.1", the second space-separated word, "/a", is the path; a line with no
    // second word is counted under an empty path.
    const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
    ++requests_[path];

    const auto it = pages_.find(path);
    Page page;
    if (it != pages_.end())
        page = it->second;
    else
        page.Status = 404, page.Body = "<html><body>Not here</body></html>";
    if (page.Silent) {
        silent_.append(socket);
        return;
    }
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(page.Status) + (page.Status == 200 ? " OK" : " Error") +
                       "\r\nContent-Type: text/html\r\nConnection: close\r\n";
    if (!page.No_Length)
        reply += "Content-Length: " + QByteArray::number(page.Body.size()) + "\r\n";
    reply += "\r\n";
    // With Split, a 10-byte body goes out as 5 bytes now and 5 after the timer. The QPointer below
    // makes that delayed write do nothing if the socket is gone by then.
    const qsizetype first = page.Split ? page.Body.size() / 2 : page.Body.size();
    socket->write(reply + page.Body.left(first));
    socket->flush();
    if (!page.Split) {
        socket->disconnectFromHost();
        return;
    }
    const QByteArray rest = page.Body.mid(first);
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(100, this, [guard, rest] {
        if (!guard)
            return;
        guard->write(rest);
        guard->flush();
        guard->disconnectFromHost();
    });
}

} // namespace host_test
