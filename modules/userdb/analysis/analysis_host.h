// What the editor's analysis windows need of the module that opens them (the
// editor, and for the summary window the wheel plug-in): its user database,
// the host's draw database, its entry list and its main window. Every call but
// the two databases has a default that does nothing, so a module implements
// only what it has.
#pragma once

#include "modules/list_frame/list_frame.h"
#include "modules/list_frame/page_producer.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TQOV_Lotto_Misc;
class TQOV_User_Lotto_DBase;
struct Static_Stats_Framework;

namespace qov_analysis {

class UDBase_Analysis_Host {
public:
    virtual ~UDBase_Analysis_Host() = default;

    // The module's working user database and the host's draw database; not
    // owned, looked up at each use. Null while there is none.
    virtual TQOV_User_Lotto_DBase* Database() = 0;
    virtual TQOV_Lotto_Misc* Lotto() = 0;
    // The precomputed statistics record; null when the host publishes none.
    virtual const Static_Stats_Framework* Stats_Record() { return nullptr; }

    // The entry list: selects exactly these entries (0-based, ascending),
    // whatever its sort, and scrolls to the first of them.
    virtual void Select_Entries(const std::vector<int32_t>& Entries) {}
    virtual int Selected_Entry_Count() { return 0; }
    // The main window's labels after "Stats For: " and "Total Occurrences:".
    virtual void Show_Marked_Number(const QString& StatsFor, const QString& Occurrences) {}
    // Puts one number array per set on the cards and adds them as a new entry,
    // as "Add Numbers" does.
    virtual void Add_Decoded_Entry(const std::vector<std::vector<int32_t>>& Numbers) {}
    // Drops on a summary list are received like drops on the entry list.
    virtual void Receive_Drop() {}

    virtual void Set_Progress(int Percent) {}
    virtual void Report_Error(const QString& Msg) {}
    // The module's location string.
    virtual void Location(const char* Code) {}
    // The host asked the module to close for good: the windows do nothing more.
    virtual bool Closing() { return false; }
    // Where the windows open: the main window's top left corner.
    virtual QPoint Main_Window_Position() { return {70, 70}; }
    // What the summary lists need for "Send To", drags and templates.
    virtual QOV_List_Module List_Module() { return {}; }
    // The tags the module adds to the reports of all its lists (the wheel
    // plug-in's selected wheel), as markup; nothing for a tag it has not.
    virtual std::optional<QString> Html_Tag(const QOV_Html_Tag& Tag) { return std::nullopt; }
};

} // namespace qov_analysis
