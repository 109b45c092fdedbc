// What the search pages need of the statistics window around them. The pages
// know only this, so they never reach into the window's panel or list.
#pragma once

#include "modules/statistics/active_search.h"

#include <QString>

#include <memory>

class QWidget;
class TQOV_Lotto;
class TQOV_Message_Page;
struct Static_Stats_Framework;

// How the ball statistics panel shows a search's result.
struct Search_Shown {
    QString Subject;     // what was searched for, beside the title
    QString Sub_Caption; // under it, the set it was searched in
    // "Last Used" and the like instead of "Last Occurrences".
    bool Machine_Captions = false;
    // Codes stored while the draws are listed and once they are.
    const char* Listing_Location = nullptr;
    const char* Listed_Location = nullptr;
};

class QOV_Search_Host {
public:
    virtual const TQOV_Lotto* Lotto() const = 0;
    // The published record, whatever its shape (each reader checks what it reads).
    virtual const Static_Stats_Framework* Record() const = 0;
    virtual void Location(const char* Code) const = 0;
    virtual void Report(const QString& Text) const = 0;
    virtual void Set_Progress(int Percent) = 0;
    virtual TQOV_Message_Page* Message_Page() const = 0;
    // The statistics window, and the module's hold on a companion window of it.
    virtual QWidget* Window() = 0;
    virtual QWidget* Own_Window(std::unique_ptr<QWidget> Window) = 0;

    // Lists the search's draws, makes it the active search and shows its
    // result in the panel.
    virtual void Run_Search(Active_Search Search, const Search_Shown& Shown) = 0;
    // The panel shows the active search's result again under another subject.
    virtual void Show_Again(const QString& Subject) = 0;

protected:
    ~QOV_Search_Host() = default;
};
