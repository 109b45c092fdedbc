/*
 * Fills the QOV_List_Module record a list is handed from a module frame and its main window. The
 * second overload passes the frame's four Track_ cells to the first. Reporter, location and
 * template lookup all point back into the frame, so the frame must outlive the record.
 */
#include "modules/common/list_module.h"

#include "framework/lotto.h"
#include "modules/common/module_kit.h"
#include "platform/qov_cells.h"
#include "platform/qov_window.h"
#include "framework/ui/qt_text.h"

namespace qov_kit {

QOV_List_Module Make_List_Module(Module_Frame& Frame, const QWidget* Main_Window, const List_Cells& Cells)
{
    QOV_List_Module m;
    m.Main_Window = qov_platform::HandleOf(Main_Window);
    m.Application_Window = qov_platform::ApplicationWindow();
    m.DragDrop = Cells.DragDrop;
    m.Plugin_Array = Cells.Plugin_Array;
    m.Addon_Buttons = Cells.Addon_Buttons;
    m.Plugins_Menu = Cells.Plugins_Menu;
    Module_Frame* frame = &Frame;
    // The host's draw database is looked up on each call, not when the record is made; with none
    // open the path is an empty string.
    m.Template_Path = [frame](const QString& Name) {
        const TQOV_Lotto* lotto = frame->Host_Lotto<TQOV_Lotto>();
        return lotto ? qov_text::FromPath(lotto->HtmlFilePath(qov_text::ToPath(Name))) : QString();
    };
    m.Reporter = &Frame.Reporter();
    m.Location = &Frame.Location;
    m.Message_Page = Frame.Message_Page();
    return m;
}

QOV_List_Module Make_List_Module(Module_Frame& Frame, const QWidget* Main_Window)
{
    return Make_List_Module(Frame, Main_Window,
                            {Frame.Cell(qov_cell::Track_DragDrop), Frame.Cell(qov_cell::Track_Plugin_Array),
                             Frame.Cell(qov_cell::Track_Addon_Buttons), Frame.Cell(qov_cell::Track_Plugins_Menu)});
}

} // namespace qov_kit
