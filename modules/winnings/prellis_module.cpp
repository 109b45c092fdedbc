// The ticket checker as a module: its row of the frame's differences, its
// windows and its answers to the host's messages.
#include "modules/common/module_exports.h"
#include "platform/qov_pending_paint.h"
#include "modules/winnings/prellis_page.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

QImage picture()
{
    // A ticket with six numbers, two of them ticked off.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    painter.fillRect(3, 6, 26, 20, QColor(255, 255, 224));
    painter.setPen(QColor(128, 96, 0));
    // With a one-pixel pen Qt's outline spans width plus one pixels, so 25 by 19 frames exactly
    // the 26 by 20 area filled above.
    painter.drawRect(3, 6, 25, 19);
    for (int i = 0; i < 6; ++i) {
        // Squares step 8 pixels apart in two rows of three; for example i = 4 gives column 1 and
        // row 1, so x = 14 and y = 17.
        const int x = 6 + (i % 3) * 8, y = 9 + (i / 3) * 8;
        // Index 1 is the middle square of the top row and index 5 the last of the bottom row; the
        // other four stay grey.
        painter.fillRect(x, y, 5, 5, i == 1 || i == 5 ? QColor(0, 0, 255) : QColor(160, 160, 160));
    }
    painter.setPen(QPen(QColor(0, 128, 0), 2));
    // The tick's lower point, y = 29, lies below the ticket's bottom edge at y = 25, so it reaches
    // into the grey border.
    painter.drawLine(18, 25, 22, 29);
    painter.drawLine(22, 29, 30, 18);
    return image;
}

qov_kit::Module_Description makeDescription()
{
    qov_kit::Module_Description d;
    d.Kind = Plugin_Kind_Addon;
    d.Caption = "Winnings";
    d.Group = "Other";
    d.Sub_Group = "Fenwo5";
    d.Accepts_Draws = false;
    d.Accepts_Entries = true;
    d.Settings_File = "Lotto_Prellis.ini";
    d.Default_Geometry = qov_ui::Frame_Geometry{70, 70, 381, 517};
    d.Version_Prefix = "Error in Lotto Prellis: ";
    // The page opens the plugin array, addon buttons, plugins menu and drag-drop cells in Prepare,
    // reads the lotto-list map, and writes the result-database slot and the drag-drop record.
    d.Cells = {{qov_cell::QOV_LottoList_Map, qov_kit::Access::Read_Write},
               {qov_cell::Track_Plugin_Array, qov_kit::Access::Read_Only},
               {qov_cell::Track_Addon_Buttons, qov_kit::Access::Read_Only},
               {qov_cell::Track_Plugins_Menu, qov_kit::Access::Read_Only},
               {qov_cell::Track_DragDrop, qov_kit::Access::Read_Write},
               {qov_cell::QOV_Mem_Map_WinUDBase, qov_kit::Access::Read_Write}};
    d.Posts_LottoList_Changed = true;
    d.Picture = &picture;
    d.Addon_Data = qov_kit::Picture_Export::Plain;
    d.Location_Show = "QOV Prellis 004001";
    d.Location_Hide = "QOV Prellis 004002";
    d.Location_Load_Settings = "QOV Prellis 004003";
    d.Location_Save_Settings = "QOV Prellis 004004";
    return d;
}

// The argument is ignored; the function-local static is built on the first call and every later
// call returns that same object.
const qov_kit::Module_Description& describe(const std::string&)
{
    static const qov_kit::Module_Description description = makeDescription();
    return description;
}

// Create_Companion_Windows must run before Create_Main_Window for the two windows to be linked;
// otherwise picker_ is still null and the page gets no date picker.
class Prellis_Module : public qov_kit::Module {
public:
    void Create_Companion_Windows(qov_kit::Module_Frame& Frame) override
    {
        // Own_Window takes the unique_ptr, so picker_ only borrows the window; the cast back
        // matches the type the object was made as.
        picker_ = static_cast<TQOV_Datepick_Page*>(Frame.Own_Window(std::make_unique<TQOV_Datepick_Page>()));
    }

    std::unique_ptr<QWidget> Create_Main_Window(qov_kit::Module_Frame& Frame) override
    {
        auto page = std::make_unique<TQOV_Prellis_Page>(Frame);
        page_ = page.get();
        page_->Date_Picker = picker_;
        if (picker_)
            picker_->Page = page_;
        return page;
    }

    // Prepare and Set_Up use page_ unchecked, so they rely on Create_Main_Window having run.
    void Prepare(qov_kit::Module_Frame&) override { page_->Prepare(); }

    void Set_Up(qov_kit::Module_Frame&) override { page_->Set_Up(); }

    void Add_Handlers(qov_kit::Module_Frame& Frame, qov_platform::MessageDispatcher& Dispatcher) override
    {
        // The lambdas keep this and a reference to Frame, so both must outlive the dispatcher's
        // handlers; only this handler answers 0 after a failure, the other two always answer 1.
        Dispatcher.On(WM_LOTTOLIST_CHANGED, [this, &Frame](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            try {
                if (page_)
                    page_->LottoList_Changed();
            } catch (...) {
                Frame.Report_Error(false, QStringLiteral("Error while Checking for Winning Entries."));
                return 0;
            }
            return 1;
        });
        Dispatcher.On(WM_DROP_DATA, [this, &Frame](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            try {
                if (page_) {
                    page_->activateWindow();
                    qov_platform::Paint_Pending();
                    page_->Import_DragDrop_Entries();
                }
            } catch (...) {
                Frame.Report_Error(false, QStringLiteral("Error while adding DragDrop Entries."));
            }
            return 1;
        });
        Dispatcher.On(WM_FILE_SAVED, [this, &Frame](const qov_platform::MessageRecord&) -> qov_platform::LResult {
            try {
                if (page_)
                    page_->File_Saved();
            } catch (...) {
                Frame.Report_Error(false, QStringLiteral("Error while Re-Loading Q.O.V Files."));
            }
            return 1;
        });
    }

    void Save_Settings(qov_platform::IniFile& Ini, const std::string&) override
    {
        if (page_)
            page_->Save_Groups(Ini);
    }

    void Closing(qov_kit::Module_Frame&) override
    {
        if (page_)
            page_->Closing();
    }

    // No frame is passed here, so a failure is reported through Current_Frame and goes unreported
    // when that is null.
    void Dropped_Files(const qov_platform::MessageRecord& Message) override
    {
        try {
            if (page_)
                page_->Dropped_Files(Message);
        } catch (...) {
            if (qov_kit::Module_Frame* frame = qov_kit::Current_Frame())
                frame->Report_Error(false, QStringLiteral("Error while adding Entries from File Manager."));
        }
    }

private:
    TQOV_Prellis_Page* page_ = nullptr;     // the frame's main window
    TQOV_Datepick_Page* picker_ = nullptr;  // a companion window of the frame
};

std::unique_ptr<qov_kit::Module> make()
{
    return std::make_unique<Prellis_Module>();
}

} // namespace

QOV_MODULE(describe, make)
QOV_MODULE_ADDON_DATA(describe)
QOV_MODULE_DROPPED_FILES()
