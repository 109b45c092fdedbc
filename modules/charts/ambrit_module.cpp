// Lotto Ambrit (Quarvel): the hit-rank plug-in. A pure source: it accepts no
// drops and publishes its outgoing user database in QOV_Mem_Map_Ambrit.
#include "modules/charts/ambrit_page.h"
#include "modules/common/module_exports.h"

namespace {

// Built once by describe. The plug-in accepts neither draws nor entries, only reads the plugin,
// button and menu tracking cells, and writes the lotto-list, drag-drop and its own cell.
qov_kit::Module_Description makeDescription()
{
    qov_kit::Module_Description d;
    d.Kind = Plugin_Kind_Plugin;
    d.Caption = "Lotto Ambrit (Quarvel)";
    d.Group = "Lotto";
    d.Accepts_Draws = false;
    d.Accepts_Entries = false;
    d.Settings_File = "Lotto_Ambrit.ini";
    d.Default_Geometry = qov_ui::Frame_Geometry{70, 70, 290, 560};
    d.Version_Prefix = "Error in Lotto Ambrit: ";
    d.Cells = {{qov_cell::QOV_LottoList_Map, qov_kit::Access::Read_Write},
               {qov_cell::Track_Plugin_Array, qov_kit::Access::Read_Only},
               {qov_cell::Track_Addon_Buttons, qov_kit::Access::Read_Only},
               {qov_cell::Track_Plugins_Menu, qov_kit::Access::Read_Only},
               {qov_cell::Track_DragDrop, qov_kit::Access::Read_Write},
               {qov_cell::QOV_Mem_Map_Ambrit, qov_kit::Access::Read_Write}};
    d.Posts_LottoList_Changed = false;
    d.Addon_Data = qov_kit::Picture_Export::Nothing;
    d.Location_Show = "QOV Lotto Ambrit (Quarvel) 004001";
    d.Location_Hide = "QOV Lotto Ambrit (Quarvel) 004002";
    d.Location_Save_Settings = "QOV Lotto Ambrit (Quarvel) 004003";
    d.Location_Load_Settings = "QOV Lotto Ambrit (Quarvel) 004004";
    d.Report_Posts_Normal_Cursor = true;
    return d;
}

// The argument is ignored, and the static is built on the first call, so every call returns the
// same description.
const qov_kit::Module_Description& describe(const std::string&)
{
    static const qov_kit::Module_Description description = makeDescription();
    return description;
}

using qov_platform::LResult;
using qov_platform::MessageRecord;

class Ambrit_Module : public qov_kit::Module {
public:
    // Only a raw pointer to the page is kept, since the frame owns it after return. The companions
    // are created here because Prepare's Initialise uses the divisions window, and Prepare
    // dereferences page_, so it must come after this call.
    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        auto page = std::make_unique<TQOV_Lotto_Ambrit_Page>(Frame);
        page_ = page.get();
        page_->Create_Companions();
        return page;
    }

    // None of the three messages reloads the lists: each one only clears the busy cursor and
    // returns 1.
    void Add_Handlers(qov_kit::Module_Frame&, qov_platform::MessageDispatcher& Dispatcher) override
    {
        // The lists keep the database they were filled from: a reload only
        // resets the cursor.
        for (uint32_t m : {WM_DATABASE_CHANGED_1, WM_DATABASE_CHANGED_2, WM_CURSOR_RESET})
            Dispatcher.On(m, [](const MessageRecord&) -> LResult {
                QOV_Error_Reporter::Set_Busy_Cursor(false);
                return 1;
            });
    }

    void Prepare(qov_kit::Module_Frame&) override { page_->Initialise(); }

    void Closing(qov_kit::Module_Frame&) override { page_->Closing(); }

private:
    TQOV_Lotto_Ambrit_Page* page_ = nullptr; // owned by the frame
};

std::unique_ptr<qov_kit::Module> make()
{
    return std::make_unique<Ambrit_Module>();
}

} // namespace

QOV_MODULE(describe, make)
