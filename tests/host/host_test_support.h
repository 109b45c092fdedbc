// What the host's tests share: a temporary program folder with a draw database
// and module copies, a reader for the modules' event log, and an answerer for
// the dialogs the host shows.
#pragma once

#include "framework/lotto.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <string>
#include <vector>

namespace host_test {

// Answers every dialog as soon as it shows, so no test ever waits on one: with
// the next queued answer (a button caption, or "file:<path>" for a file
// dialog), else the first button; a file dialog without an answer is cancelled.
class Dialog_Answerer : public QObject {
public:
    struct Seen {
        QString Title;
        QString Text; // the labels' texts, line breaks as blanks
    };

    Dialog_Answerer();
    ~Dialog_Answerer() override;

    void Queue(const QString& Answer) { answers_.push_back(Answer); }
    const std::vector<Seen>& Dialogs() const { return seen_; }
    bool Saw(const QString& Part) const;
    int Count(const QString& Part) const;
    void Clear() { seen_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(QObject* dialog);

    std::deque<QString> answers_;
    std::vector<Seen> seen_;
};

struct Module_Config {
    std::string Kind = "Addon";
    std::string Caption;
    std::string Group = "Lotto";
    std::string Sub_Group;
    bool Auto_Open = false;
    bool Accepts_Draws = false;
    bool Accepts_Entries = true;
    bool Picture = true;
    int Can_Close = -1; // -1: the variant's own answer
};

class Program_Folder {
public:
    Program_Folder();

    QString Path() const { return dir_.path(); }
    std::string Path_Bytes() const;
    std::string File(const std::string& relative) const { return Path_Bytes() + "/" + relative; }
    bool Valid() const { return dir_.isValid(); }

    // A 6-of-49 draw database of the given kind with Draws draws (draw d holds
    // 1 + 7i + d mod 13, i = 0..5), saved at relative (e.g. "Databases/default.qvx").
    static void Make_Database(TQOV_Lotto& db, const std::string& title, const std::string& kind = "Lotto",
                              const std::string& subKind = "", int Draws = 2);
    bool Write_Database(const std::string& relative, const std::string& title, const std::string& kind = "Lotto",
                        const std::string& subKind = "", int Draws = 2) const;

    // Copies the module library into modules/<name>/ with its registration
    // file; the copy's full path.
    std::string Add_Module(const std::string& library, const std::string& name, const Module_Config& config) const;
    void Write_Module_List(const std::vector<std::string>& paths) const;

    // Lines of the modules' shared event log, for one caption ("<caption>: " cut off) or all.
    std::vector<std::string> Events(const std::string& caption = std::string()) const;
    void Clear_Events() const;

    std::string Read_Text(const std::string& relative) const;

private:
    QTemporaryDir dir_;
};

// Index of the first event equal to text, or -1.
int Find_Event(const std::vector<std::string>& events, const std::string& text, int from = 0);

std::string User_Prefix();

} // namespace host_test
