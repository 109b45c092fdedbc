/*
 * Extends the editor module so the statistics summary window follows it. Each entry-list hook runs
 * the editor's own handling first and then passes the change to the summary page, if one exists.
 * The settings hooks read and write the summary's frame alongside the editor's settings, and
 * stats_ holds that geometry between the settings and the window. The nested host forwards the
 * analysis windows' requests to the module's database, frame, list and reporting, and answers with
 * null, zero or a default when the frame, list or page is missing.
 */
#include "modules/userdb/analysis/udbase_summary_module.h"

#include "framework/lotto.h"
#include "framework/ui/window_geometry.h"

namespace qov_analysis {

void UDBase_Summary_Module::Load_Settings(const qov_platform::IniFile& Ini, const std::string& Section)
{
    UDBase_Editor_Module::Load_Settings(Ini, Section);
    // The frame is read under the summary key prefix with Summary_Default_Geometry as its default;
    // applySummaryGeometry then hands it to the page, or does nothing while no page exists yet.
    stats_ = qov_ui::Read_Frame(Ini, Section, qov_kit::Summary_Default_Geometry, qov_kit::Summary_Key_Prefix);
    applySummaryGeometry();
}

void UDBase_Summary_Module::Save_Settings(qov_platform::IniFile& Ini, const std::string& Section)
{
    UDBase_Editor_Module::Save_Settings(Ini, Section);
    // A shown window saves where it is now, while a hidden one saves its remembered
    // Stats_Geometry; with no page at all the value last loaded is written back unchanged.
    if (summary_)
        stats_ = summary_->isVisible() ? qov_ui::Frame_Of(*summary_) : summary_->Stats_Geometry;
    qov_ui::Write_Frame(Ini, Section, stats_, qov_kit::Summary_Key_Prefix);
}

void UDBase_Summary_Module::List_Reset()
{
    UDBase_Editor_Module::List_Reset();
    // The summary rows are rebuilt for the working database's entry count after the editor has
    // reset its own list.
    if (summary_)
        summary_->FollowListReset(protocols_->Working().Entries.Length());
}

void UDBase_Summary_Module::Entry_Added(int32_t Entry)
{
    UDBase_Editor_Module::Entry_Added(Entry);
    if (summary_)
        summary_->AddEntryRows(Entry);
}

void UDBase_Summary_Module::Entries_Added(const std::vector<int32_t>& Entries)
{
    UDBase_Editor_Module::Entries_Added(Entries);
    if (summary_)
        summary_->AddEntriesRows(Entries);
}

void UDBase_Summary_Module::Entry_Updated(int32_t Entry)
{
    UDBase_Editor_Module::Entry_Updated(Entry);
    if (summary_)
        summary_->UpdateEntryRows(Entry);
}

void UDBase_Summary_Module::Entries_Deleted(const std::vector<int32_t>& Entries)
{
    if (summary_)
        summary_->FollowEntriesDeleted(Entries);
}

void UDBase_Summary_Module::applySummaryGeometry()
{
    if (summary_)
        summary_->Stats_Geometry = stats_;
}

void UDBase_Summary_Module::useModuleTags(qov_userdb::TMainFrame_UDBase_List& List)
{
    // The list's previous handler is captured by value in own, so the new handler does not call
    // itself; the module answers first, then own, and an empty string is returned when the list
    // had no handler.
    List.PageProducer1.OnHTMLTag = [this, own = List.PageProducer1.OnHTMLTag](const QOV_Html_Tag& Tag) {
        if (std::optional<QString> value = moduleHtmlTag(Tag))
            return *value;
        return own ? own(Tag) : QString();
    };
}

TQOV_User_Lotto_DBase* UDBase_Summary_Module::Summary_Host::Database()
{
    return module_.protocols_->Working_Database();
}

TQOV_Lotto_Misc* UDBase_Summary_Module::Summary_Host::Lotto()
{
    // Null while no frame is attached.
    return module_.frame_ ? module_.frame_->Host_Lotto<TQOV_Lotto>() : nullptr;
}

void UDBase_Summary_Module::Summary_Host::Select_Entries(const std::vector<int32_t>& Entries)
{
    if (module_.list())
        module_.list()->Select_Entries(Entries);
}

int UDBase_Summary_Module::Summary_Host::Selected_Entry_Count()
{
    return module_.list() ? module_.list()->Selected_Count() : 0;
}

void UDBase_Summary_Module::Summary_Host::Receive_Drop()
{
    module_.receiveDrop();
}

void UDBase_Summary_Module::Summary_Host::Set_Progress(int Percent)
{
    module_.Set_Progress(Percent);
}

void UDBase_Summary_Module::Summary_Host::Report_Error(const QString& Msg)
{
    module_.report(false, Msg);
}

void UDBase_Summary_Module::Summary_Host::Location(const char* Code)
{
    if (module_.frame_)
        module_.frame_->Location = Code;
}

bool UDBase_Summary_Module::Summary_Host::Closing()
{
    // With no frame attached this answers true, so callers behave as if the module were closing.
    return !module_.frame_ || module_.frame_->May_Close();
}

QPoint UDBase_Summary_Module::Summary_Host::Main_Window_Position()
{
    // Without a page the fallback (70, 70) is the same left and top as the summary's default
    // Stats_Geometry.
    return module_.page_ ? module_.page_->frameGeometry().topLeft() : QPoint(70, 70);
}

QOV_List_Module UDBase_Summary_Module::Summary_Host::List_Module()
{
    return module_.listModule_;
}

std::optional<QString> UDBase_Summary_Module::Summary_Host::Html_Tag(const QOV_Html_Tag& Tag)
{
    // This is the same handler that useModuleTags puts in front of the entry list's reports, so
    // the summary lists and the entry list answer the module's tags alike.
    return module_.moduleHtmlTag(Tag);
}

} // namespace qov_analysis
