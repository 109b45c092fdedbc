// Lotto Calvory: the draw-chart plug-in. It opens the host's draw database and
// the draw-list record and publishes nothing of its own.
#include "modules/charts/calvory_page.h"
#include "modules/common/module_exports.h"

namespace {

// Built once by describe. The plug-in accepts dropped entries but not draws, keeps its settings in
// Calvory.ini and asks for read-write access to the draw-list record and the drag-and-drop record.
qov_kit::Module_Description makeDescription()
{
    qov_kit::Module_Description d;
    d.Kind = Plugin_Kind_Plugin;
    d.Caption = "Lotto Calvory";
    d.Group = "Lotto";
    d.Accepts_Draws = false;
    d.Accepts_Entries = true;
    d.Settings_File = "Calvory.ini";
    d.Default_Geometry = qov_ui::Frame_Geometry{70, 70, 381, 517};
    d.Version_Prefix = "Error in Lotto Calvory: ";
    d.Cells = {{qov_cell::QOV_LottoList_Map, qov_kit::Access::Read_Write},
               {qov_cell::Track_DragDrop, qov_kit::Access::Read_Write}};
    // Its set-up asks for the draw list's selection itself.
    d.Posts_LottoList_Changed = false;
    d.Addon_Data = qov_kit::Picture_Export::Nothing;
    d.Location_Show = "QOV Lotto Calvory 001001";
    d.Location_Hide = "QOV Lotto Calvory 001002";
    d.Location_Save_Settings = "QOV Lotto Calvory 001003";
    d.Location_Load_Settings = "QOV Lotto Calvory 001004";
    d.Report_Posts_Normal_Cursor = true;
    return d;
}

// The name argument is ignored: every call returns the same static description, built on the first
// call.
const qov_kit::Module_Description& describe(const std::string&)
{
    static const qov_kit::Module_Description description = makeDescription();
    return description;
}

using qov_platform::LResult;
using qov_platform::MessageRecord;

class Calvory_Module : public qov_kit::Module {
public:
    // Keeps a raw pointer to the page before handing ownership to the frame. The handlers below,
    // Set_Up and Closing all call through it, so they rely on Create_Main_Window having run first.
    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        auto page = std::make_unique<TQOV_Lotto_Calvory_Page>(Frame);
        page_ = page.get();
        return page;
    }

    void Add_Handlers(qov_kit::Module_Frame& Frame, qov_platform::MessageDispatcher& Dispatcher) override
    {
        // Each handler returns 1 to report the message as handled.
        Dispatcher.On(WM_DROP_DATA, [this](const MessageRecord&) -> LResult {
            page_->Receive_Drop();
            return 1;
        });
        Dispatcher.On(WM_LOTTOLIST_CHANGED, [this](const MessageRecord&) -> LResult {
            page_->LottoList_Changed();
            return 1;
        });
        // Any of the three database-change messages rebuilds the whole chart, the same work Set_Up
        // does.
        for (uint32_t m : {WM_DATABASE_CHANGED_1, WM_DATABASE_CHANGED_2, WM_DATABASE_CHANGED_3})
            Dispatcher.On(m, [this](const MessageRecord&) -> LResult {
                page_->Setup_Chart();
                return 1;
            });
    }

    void Set_Up(qov_kit::Module_Frame&) override { page_->Setup_Chart(); }

    void Closing(qov_kit::Module_Frame&) override { page_->Closing(); }

private:
    TQOV_Lotto_Calvory_Page* page_ = nullptr; // owned by the frame
};

std::unique_ptr<qov_kit::Module> make()
{
    return std::make_unique<Calvory_Module>();
}

} // namespace

QOV_MODULE(describe, make)
