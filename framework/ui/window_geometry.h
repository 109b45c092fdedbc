// A window's place on the desktop as its user sees it: the frame the window
// manager draws around it, title bar and borders included. Settings keep this
// frame, so what is read back puts the window exactly where it was.
//
// Qt reports a window's frame only once the window manager has framed it, and
// a move() made before that positions the client area. So a window is placed
// once, before it is shown (Place_Frame), its frame is read from the platform
// window while shown and remembered for when it is hidden (Frame_Of), and a
// placement that the first framing got wrong is corrected once the window is
// on the screen.
//
// Settings files keep a window's frame and whether it was open under the keys
// "Top", "Left", "Width", "Height" and "Visible"; one pair reads and writes
// them for every window. The pair takes the file as a template, as the
// settings file type lives in the platform layer above this library.
#pragma once

#include "framework/ui/placement.h"

#include <QMargins>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class QWidget;

namespace qov_ui {

// A window's frame and whether it was open, as a settings section keeps them.
struct Window_Geometry {
    Frame_Geometry Frame;
    bool Visible = false;

    bool operator==(const Window_Geometry&) const = default;
};

// The keys of a window's settings section. Each window keeps some of them, in
// an order of its own that a new file shows.
enum class Geometry_Key : uint8_t { Top, Left, Width, Height, Visible };

constexpr const char* Key_Name(Geometry_Key Key)
{
    switch (Key) {
    case Geometry_Key::Top:
        return "Top";
    case Geometry_Key::Left:
        return "Left";
    case Geometry_Key::Width:
        return "Width";
    case Geometry_Key::Height:
        return "Height";
    case Geometry_Key::Visible:
        break;
    }
    return "Visible";
}

// The frame's field a key other than Visible names.
template <class Frame> // Frame_Geometry or const Frame_Geometry
constexpr auto& Frame_Field(Frame& Geometry, Geometry_Key Key)
{
    switch (Key) {
    case Geometry_Key::Top:
        return Geometry.Top;
    case Geometry_Key::Left:
        return Geometry.Left;
    case Geometry_Key::Width:
        return Geometry.Width;
    default:
        return Geometry.Height;
    }
}

// The four frame keys in the order most windows write them.
inline constexpr Geometry_Key Frame_Keys[] = {Geometry_Key::Height, Geometry_Key::Width, Geometry_Key::Top,
                                              Geometry_Key::Left};

// Reads Keys from the section of a settings file (anything with ReadInteger
// and ReadBool, such as the platform's IniFile); what is missing, damaged or
// not among Keys keeps its value in Defaults. Key_Prefix goes before every
// key's name, for a second window kept in the same section ("Stats Top").
template <class Settings_File>
Window_Geometry Read_Window_Geometry(const Settings_File& File, std::string_view Section,
                                     std::span<const Geometry_Key> Keys, const Window_Geometry& Defaults,
                                     std::string_view Key_Prefix = {})
{
    Window_Geometry g = Defaults;
    for (const Geometry_Key key : Keys) {
        const std::string name = std::string(Key_Prefix) + Key_Name(key);
        if (key == Geometry_Key::Visible) {
            g.Visible = File.ReadBool(Section, name, g.Visible);
        } else {
            int32_t& value = Frame_Field(g.Frame, key);
            value = File.ReadInteger(Section, name, value);
        }
    }
    return g;
}

// Writes Keys in their order, Visible as 1 or 0. False when one of them could
// not be written.
template <class Settings_File>
bool Write_Window_Geometry(Settings_File& File, std::string_view Section, std::span<const Geometry_Key> Keys,
                           const Window_Geometry& Geometry, std::string_view Key_Prefix = {})
{
    bool ok = true;
    for (const Geometry_Key key : Keys) {
        const std::string name = std::string(Key_Prefix) + Key_Name(key);
        if (key == Geometry_Key::Visible) {
            ok = File.WriteBool(Section, name, Geometry.Visible) && ok;
        } else {
            ok = File.WriteInteger(Section, name, Frame_Field(Geometry.Frame, key)) && ok;
        }
    }
    return ok;
}

// A frame alone, under Frame_Keys.
template <class Settings_File>
Frame_Geometry Read_Frame(const Settings_File& File, std::string_view Section, const Frame_Geometry& Defaults,
                          std::string_view Key_Prefix = {})
{
    return Read_Window_Geometry(File, Section, Frame_Keys, {Defaults, false}, Key_Prefix).Frame;
}

template <class Settings_File>
bool Write_Frame(Settings_File& File, std::string_view Section, const Frame_Geometry& Frame,
                 std::string_view Key_Prefix = {})
{
    return Write_Window_Geometry(File, Section, Frame_Keys, {Frame, false}, Key_Prefix);
}

// The frame of the window: while it is shown, where it is now; once hidden
// or minimised, where it was last seen shown.
Frame_Geometry Frame_Of(const QWidget& Window);

// Puts the window's frame at Geometry, before the window is shown (or shown
// again). The window's own size limits win over Geometry's size, a 0 size
// is the window's own (its size hint). The frame is fitted to the screen's
// work area and below the strip of the program (Fit_Frame): the strip is the
// first of the window's owners, the program's main window, while it is shown.
// A window whose least size does not fit there scrolls its content
// (Fit_Content, scrolled_content.h) and is fitted to the room.
// Clear_Of, when given, is a window kept on top (the news) that the frame
// moves beside where there is room (Clear_Of below).
void Place_Frame(QWidget& Window, const Frame_Geometry& Geometry, const QRect& Clear_Of = QRect());

// A window with no frame stored yet (a first start): placed as Place_Frame
// places Geometry, its default, but clear of the program's windows shown
// already while the work area has room, else a step on from them
// (Clear_Of_Others), never corner on corner with one.
void Place_New_Frame(QWidget& Window, const Frame_Geometry& Geometry);

// Puts the window's frame corner at Corner (another window's corner, say),
// at the size it was last shown with, or its own size the first time; fitted
// as Place_Frame fits it.
void Open_At(QWidget& Window, const QPoint& Corner);

// Puts the window's frame (a dialog) centred over Owner's frame, at the
// size it was last shown with, or its own size the first time; fitted as
// Place_Frame fits it.
void Open_Over(QWidget& Window, const QWidget& Owner);

// A shown window whose size limits changed (a new database, wider lists):
// its frame fitted again, as Place_Frame fits it. Hidden or minimised
// windows are left as they are; their next show fits them.
void Refit_Frame(QWidget& Window);

// The window's frame margins: its own once the window manager framed it,
// before that those it drew on the program's other windows, whichever
// library framed them (none while no window was framed); none for a
// frameless window.
QMargins Frame_Margins(const QWidget& Window);

// The largest client size of Window whose frame lies wholly on the work area
// of the window's screen (Frame_Margins): the limit for a window's own
// minimum size.
QSize Client_Room(const QWidget& Window);

// Client_Room less, where the window's least height does not fit below the
// program's strip, the bar that scrolls its content down (Fit_Content): the
// widest content that then needs no scroll bar across.
QSize Content_Room(const QWidget& Window);

// Centres the window's frame on the work area of the primary screen, before
// it is shown; the frame is corrected once the window manager framed it.
void Centre_Frame(QWidget& Window);

// Shows Window in front, un-minimised where the user left it.
void Bring_To_Front(QWidget& Window);

} // namespace qov_ui
