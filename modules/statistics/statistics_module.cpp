// The statistics add-on as a module: its row of the frame's differences, its
// main window and its answers to the host's database messages.
#include "modules/common/module_exports.h"
#include "modules/statistics/statistics_page.h"

#include <QPainter>

namespace {

// Bars are 5 pixels wide on a 6-pixel pitch from x = 2, standing on a baseline at y = 30. The
// third bar spans x 14..18 and y 2..29.
QImage picture()
{
    // Five bars of a frequency graph, the third one selected.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    const int heights[] = {14, 22, 28, 18, 10};
    for (int i = 0; i < 5; ++i) {
        const QColor colour = i == 2 ? QColor(Qt::red) : QColor(0, 128, 128);
        painter.fillRect(2 + i * 6, 30 - heights[i], 5, heights[i], colour);
    }
    painter.fillRect(1, 30, 30, 1, Qt::black);
    return image;
}

qov_kit::Module_Description makeDescription()
{
    qov_kit::Module_Description d;
    d.Kind = Plugin_Kind_Addon;
    d.Caption = "Statistics";
    d.Group = "Lotto";
    d.Accepts_Draws = false;
    d.Accepts_Entries = false;
    d.Settings_File = "Lotto_Statistics.ini";
    d.Default_Geometry = qov_ui::Frame_Geometry{70, 70, 381, 517};
    d.Version_Prefix = "Error in Lotto Statistics: ";
    d.Static_Version_Prefix = "Error in Lotto Statistics: ";
    // The cells the module uses, each with its access; only the drag-and-drop cell is writable.
    d.Cells = {{qov_cell::Track_Plugin_Array, qov_kit::Access::Read_Only},
               {qov_cell::Track_Addon_Buttons, qov_kit::Access::Read_Only},
               {qov_cell::Track_Plugins_Menu, qov_kit::Access::Read_Only},
               {qov_cell::Track_DragDrop, qov_kit::Access::Read_Write},
               {qov_cell::Static_QOV_Mem_Map, qov_kit::Access::Read_Only}};
    d.Posts_LottoList_Changed = true;
    d.Picture = &picture;
    d.Addon_Data = qov_kit::Picture_Export::Masked;
    d.Location_Show = "QOV Statistics 004001";
    d.Location_Hide = "QOV Statistics 004002";
    d.Location_Save_Settings = "QOV Statistics 004003";
    d.Location_Load_Settings = "QOV Statistics 004004";
    return d;
}

const qov_kit::Module_Description& describe(const std::string&)
{
    // Built once, on the first call, and returned for any name, since the name argument is
    // ignored.
    static const qov_kit::Module_Description description = makeDescription();
    return description;
}

class Statistics_Module : public qov_kit::Module {
public:
    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        // The caller owns the window, and page_ only points at it. The settings are copied in
        // because Load_Settings may run before the window exists.
        auto page = std::make_unique<TQOV_Statistics_Page>(Frame);
        page_ = page.get();
        page_->Summary_Geometry = summary_;
        page_->Player_Width = playerWidth_;
        return page;
    }

    // Prepare and Set_Up use page_ unchecked, so Create_Main_Window must come first.
    void Prepare(qov_kit::Module_Frame&) override { page_->Prepare_Lists(); }

    void Set_Up(qov_kit::Module_Frame&) override { page_->Setup_Graph_Tabs(true); }

    void Add_Handlers(qov_kit::Module_Frame&, qov_platform::MessageDispatcher& Dispatcher) override
    {
        // All three database-change messages share one handler, which answers 1 whether or not a
        // window exists.
        for (uint32_t message : {WM_DATABASE_CHANGED_1, WM_DATABASE_CHANGED_2, WM_DATABASE_CHANGED_3}) {
            Dispatcher.On(message, [this](const qov_platform::MessageRecord&) -> qov_platform::LResult {
                if (page_)
                    page_->Database_Changed();
                return 1;
            });
        }
        // The reload message is answered with 1 and nothing else.
        Dispatcher.On(WM_PLUGINS_RELOADED,
                      [](const qov_platform::MessageRecord&) -> qov_platform::LResult { return 1; });
    }

    // The summary window's geometry rides with the main window's settings.
    void Load_Settings(const qov_platform::IniFile& Ini, const std::string& Section) override
    {
        // The summary geometry is read under its own key prefix with its own defaults, and the
        // player's width comes from the main window's frame keys.
        summary_ = qov_ui::Read_Frame(Ini, Section, qov_kit::Summary_Default_Geometry, qov_kit::Summary_Key_Prefix);
        playerWidth_ = qov_ui::Read_Frame(Ini, Section, {}).Width;
        if (page_) {
            page_->Summary_Geometry = summary_;
            page_->Player_Width = playerWidth_;
        }
    }

    void Save_Settings(qov_platform::IniFile& Ini, const std::string& Section) override
    {
        // The page's summary geometry is written when the page exists, so changes made there are
        // saved.
        qov_ui::Write_Frame(Ini, Section, page_ ? page_->Summary_Geometry : summary_, qov_kit::Summary_Key_Prefix);
        // Widened only for this game's list: the player's width is kept.
        if (page_ && page_->isVisible())
            Ini.WriteInteger(Section, qov_ui::Key_Name(qov_ui::Geometry_Key::Width), page_->Width_To_Save());
    }

    void Closing(qov_kit::Module_Frame&) override {}

private:
    TQOV_Statistics_Page* page_ = nullptr; // the frame's main window
    // The defaults hold until Load_Settings runs.
    qov_ui::Frame_Geometry summary_ = qov_kit::Summary_Default_Geometry;
    int playerWidth_ = 0;
};

std::unique_ptr<qov_kit::Module> make()
{
    return std::make_unique<Statistics_Module>();
}

} // namespace

QOV_MODULE(describe, make)
QOV_MODULE_ADDON_DATA(describe)
