// What the catalogue, file centre and news tests share: a host stand-in for
// the two parts, and a small HTTP server on 127.0.0.1 run by the test's own
// event loop.
#pragma once

#include "host/file_centre_host.h"
#include "framework/ui/message_page.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host_test {

class Fake_Centre_Host : public TQOV_File_Centre_Host {
public:
    explicit Fake_Centre_Host(std::string ProgramFolder)
        : folder_(std::move(ProgramFolder)), page_(std::make_unique<TQOV_Message_Page>())
    {
    }

    QWidget* Main_Window() const override { return main_.get(); }
    TQOV_Message_Page* Message_Page() const override { return page_.get(); }
    void Report_Error(bool Fatal, const QString& Msg) override { Reports.push_back(Msg); }
    std::string& Location() override { return location_; }
    std::string Program_Folder() const override { return folder_; }
    std::string Catalogue_File() const override { return folder_ + "/data/dbFiles.ini"; }
    std::string Database_File_Name() const override { return Database; }
    bool Modules_Can_Close() override
    {
        ++Can_Close_Asks;
        return true;
    }
    bool Switch_Database(const std::string& FileName) override
    {
        Switches.push_back(FileName);
        if (Switch_Works)
            Database = FileName;
        return Switch_Works;
    }

    std::string Database;
    bool Switch_Works = true;
    std::vector<std::string> Switches;
    int Can_Close_Asks = 0;
    std::vector<QString> Reports;

private:
    std::string folder_;
    std::string location_;
    std::unique_ptr<QWidget> main_ = std::make_unique<QWidget>();
    std::unique_ptr<TQOV_Message_Page> page_;
};

// Answers GET requests by path: a page with a status, or silence. Unknown
// paths get 404.
class Http_Test_Server : public QObject {
public:
    struct Page {
        int Status = 200;
        QByteArray Body;
        bool Silent = false;     // reads the request and never answers
        bool No_Length = false;  // no Content-Length: the end of the body is the connection's end
        bool Split = false;      // the second half of the body a little later
    };

    Http_Test_Server();
    bool Listening() const { return server_.isListening(); }
    quint16 Port() const { return server_.serverPort(); }
    QString Url(const QString& Path) const;
    void Set(const QString& Path, const Page& P) { pages_[Path] = P; }
    int Requests(const QString& Path) const;
    // Stops listening: later requests find nothing there.
    void Close() { server_.close(); }

private:
    void serve(QTcpSocket* socket);

    QTcpServer server_;
    std::map<QString, Page> pages_;
    std::map<QString, int> requests_;
    QList<QPointer<QTcpSocket>> silent_;
};

} // namespace host_test
