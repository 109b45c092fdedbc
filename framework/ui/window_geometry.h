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

#include <cstdint>
#include <span>
#include <string_view>

class QWidget;

namespace qov_ui {

struct Frame_Geometry {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Height = 0;
    int32_t Width = 0;

    bool operator==(const Frame_Geometry&) const = default;
};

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

// Reads Keys from the section of a settings file (anything with ReadInteger
// and ReadBool, such as the platform's IniFile); what is missing, damaged or
// not among Keys keeps its value in Defaults.
template <class Settings_File>
Window_Geometry Read_Window_Geometry(const Settings_File& File, std::string_view Section,
                                     std::span<const Geometry_Key> Keys, const Window_Geometry& Defaults)
{
    Window_Geometry g = Defaults;
    for (const Geometry_Key key : Keys) {
        if (key == Geometry_Key::Visible) {
            g.Visible = File.ReadBool(Section, Key_Name(key), g.Visible);
        } else {
            int32_t& value = Frame_Field(g.Frame, key);
            value = File.ReadInteger(Section, Key_Name(key), value);
        }
    }
    return g;
}

// Writes Keys in their order, Visible as 1 or 0. False when one of them could
// not be written.
template <class Settings_File>
bool Write_Window_Geometry(Settings_File& File, std::string_view Section, std::span<const Geometry_Key> Keys,
                           const Window_Geometry& Geometry)
{
    bool ok = true;
    for (const Geometry_Key key : Keys) {
        if (key == Geometry_Key::Visible) {
            ok = File.WriteBool(Section, Key_Name(key), Geometry.Visible) && ok;
        } else {
            ok = File.WriteInteger(Section, Key_Name(key), Frame_Field(Geometry.Frame, key)) && ok;
        }
    }
    return ok;
}

// The frame of the window: while it is shown, where it is now; once hidden
// or minimised, where it was last seen shown.
Frame_Geometry Frame_Of(const QWidget& Window);

// Puts the window's frame at Geometry, before the window is shown (or shown
// again). The window's own size limits win over Geometry's size. The title
// bar is kept on the screen's work area (Fit_Frame), and when Keep_Below is a
// shown window (the host's tool-bar strip), under it.
void Place_Frame(QWidget& Window, const Frame_Geometry& Geometry, const QWidget* Keep_Below = nullptr);

// Centres the window's frame on the work area of the primary screen, before
// it is shown; the frame is corrected once the window manager framed it.
void Centre_Frame(QWidget& Window);

// How much of a frame stays on the work area, across and down from its top.
inline constexpr int Reachable_Part = 100;

// Where the frame goes: Geometry moved so that its top edge lies in the work
// area, at or below Strip_Bottom, with Reachable_Part of it across the area.
// Its size is left alone.
Frame_Geometry Fit_Frame(const Frame_Geometry& Geometry, int Area_Left, int Area_Top, int Area_Width,
                         int Area_Height, int Strip_Bottom);

// Shows Window in front, un-minimised where the user left it.
void Bring_To_Front(QWidget& Window);

// Owners of windows that others own: a tool window stays above the window
// given as its owner (its Qt parent), while the object that made it keeps
// destroying it. The owner must let go of such windows before it goes.
void Set_Owner(QWidget& Window, QWidget* Owner);
void Release_Owned_Windows(QWidget& Owner);

// The window a program names as the owner of the windows that modules make:
// kept on the application window that modules get.
void Set_Module_Owner(QWidget& Application_Window, QWidget* Owner);
QWidget* Module_Owner(const QWidget* Application_Window);

} // namespace qov_ui
