// The editor frame with the statistics summary window beside it, as the
// editor and the wheel plug-in carry it: the summary follows the entry list,
// keeps its place in the settings and reaches the module by the analysis host.
#pragma once

#include "modules/userdb/analysis/analysis_host.h"
#include "modules/userdb/analysis/summary_list.h"
#include "modules/userdb/udbase_editor.h"

#include <QPointer>
#include <QRect>

namespace qov_analysis {

class UDBase_Summary_Module : public qov_userdb::UDBase_Editor_Module {
public:
    using UDBase_Editor_Module::UDBase_Editor_Module;

    void Load_Settings(const qov_platform::IniFile& Ini, const std::string& Section) override;
    void Save_Settings(qov_platform::IniFile& Ini, const std::string& Section) override;

    void List_Reset() override;
    void Entry_Added(int32_t Entry) override;
    void Entries_Added(const std::vector<int32_t>& Entries) override;
    void Entry_Updated(int32_t Entry) override;
    void Entries_Deleted(const std::vector<int32_t>& Entries) override;

protected:
    // What the analysis windows reach the module by.
    class Summary_Host : public UDBase_Analysis_Host {
    public:
        explicit Summary_Host(UDBase_Summary_Module& Module) : module_(Module) {}

        TQOV_User_Lotto_DBase* Database() override;
        TQOV_Lotto_Misc* Lotto() override;
        void Select_Entries(const std::vector<int32_t>& Entries) override;
        int Selected_Entry_Count() override;
        void Receive_Drop() override;
        void Set_Progress(int Percent) override;
        void Report_Error(const QString& Msg) override;
        void Location(const char* Code) override;
        bool Closing() override;
        QPoint Main_Window_Position() override;
        QOV_List_Module List_Module() override;
        std::optional<QString> Html_Tag(const QOV_Html_Tag& Tag) override;

    private:
        UDBase_Summary_Module& module_;
    };

    // The place the summary window opens at.
    void applySummaryGeometry();

    // The module's own report tags, one handler for the entry list and the
    // summary lists alike; nothing for a tag the module has not.
    virtual std::optional<QString> moduleHtmlTag(const QOV_Html_Tag& Tag) const { return std::nullopt; }
    // The entry list's reports take the module's tags before its own.
    void useModuleTags(qov_userdb::TMainFrame_UDBase_List& List);

    QPointer<TQOV_Tessaly_StatsSummary_Page> summary_; // owned by the frame
    qov_ui::Frame_Geometry stats_ = qov_kit::Summary_Default_Geometry;
};

} // namespace qov_analysis
