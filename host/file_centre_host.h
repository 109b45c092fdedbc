// What the file centre and the news window need of the host. The main window
// provides it; the tests use a fake. Both parts get it at construction.
#pragma once

#include <QString>

#include <string>

class QWidget;
class TQOV_Message_Page;

class TQOV_File_Centre_Host {
public:
    virtual ~TQOV_File_Centre_Host() = default;

    // The host's main window (not owned): the news window may close only
    // while it is hidden.
    virtual QWidget* Main_Window() const = 0;
    virtual TQOV_Message_Page* Message_Page() const = 0;
    // The host's error report and its location string.
    virtual void Report_Error(bool Fatal, const QString& Msg) = 0;
    virtual std::string& Location() = 0;

    virtual std::string Program_Folder() const = 0;
    // "<program>/data/dbFiles.ini".
    virtual std::string Catalogue_File() const = 0;

    // The open database's file name.
    virtual std::string Database_File_Name() const = 0;
    // Asks every open module whether it may close.
    virtual bool Modules_Can_Close() = 0;
    // Asks the open modules, loads FileName into a separate object and only
    // when that worked replaces the open database and restarts the modules;
    // a failure is reported there and changes nothing.
    virtual bool Switch_Database(const std::string& FileName) = 0;
};
