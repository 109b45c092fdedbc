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

#include <QMargins>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class QWidget;

namespace qov_ui {

// The one geometry type of every window: the frame, in the order the
// settings keep it. A Width or Height of 0 stands for the window's own size
// (what its contents need), for windows that have none stored.
struct Frame_Geometry {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Height = 0;
    int32_t Width = 0;

    QRect Rect() const { return QRect(Left, Top, Width, Height); }
    static Frame_Geometry Of(const QRect& R) { return Frame_Geometry{R.y(), R.x(), R.height(), R.width()}; }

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
// Clear_Of, when given, is a window kept on top (the news) that the frame
// moves beside where there is room (Clear_Of below).
void Place_Frame(QWidget& Window, const Frame_Geometry& Geometry, const QRect& Clear_Of = QRect());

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

// Centres the window's frame on the work area of the primary screen, before
// it is shown; the frame is corrected once the window manager framed it.
void Centre_Frame(QWidget& Window);

// The window manager offers the window neither minimise nor maximise: it is
// a tool bar's window to it (openbox gives any other kind both, whatever the
// window's flags ask). For tool windows that go with an owner, whose
// minimise would take the owner with them, and for modal boxes. Kept when
// the window is made again (a new owner).
void Offer_No_Minimise_Or_Maximise(QWidget& Window);

// Every modal window the program shows, its own and its modules' (message
// boxes, file dialogs, questions): offered no minimise, which would hide it
// and its owners while the program waits on it, and when it goes the window
// that was active before it is active again. Called once by each program on
// its application; never by a module's library, which may be freed.
void Watch_Modal_Windows();

// A window with a minimise box that goes with an owner (the plug-in manager,
// the draw list): minimising it takes it alone, where the window manager
// would take its owner and all the owner's windows with it; it stays above
// the owner all the same, and goes and comes back with the owner's minimise.
void Minimise_Alone(QWidget& Window);

// Where the frame goes on Area so that it covers none of Obstacle: the
// nearest place beside the obstacle (below, right of, above, left of it)
// where the fitted frame (Fit_Frame) stays clear of it; Frame as it is when
// it is clear already or no such place exists.
Frame_Geometry Clear_Of(const Frame_Geometry& Frame, const QRect& Obstacle, const QRect& Area, int Strip_Bottom);

// The window's frame, size kept, moved wholly onto its screen (the whole
// screen, not the work area); a frame larger than the screen keeps its
// corner on it. Exact to the screen's pixel at any scaling.
void Keep_On_Screen(QWidget& Window);

// The client width that makes the window's frame as wide as the primary
// screen's work area, in the program's pixels.
int Work_Area_Client_Width(const QWidget& Window);
// Puts the frame at the top left of the work area, as wide as it and
// Client_Height high in its client area (the host's strip). At a scaling
// that is not whole the screen's pixels are set once the window is framed,
// which the program's own pixels cannot always name.
void Span_Work_Area_Top(QWidget& Window, int Client_Height);

// A window kept on top of the others steps aside (is hidden) while a modal
// window of the program is shown, so nothing the user must answer lies under
// it, and comes back where it was when that one goes. Closed meanwhile, it
// stays closed.
void Step_Aside_For_Modal_Windows(QWidget& Window);

// Where the frame goes on the work area Area: moved so that it lies wholly
// on it, below Strip_Bottom; made smaller, down to Minimum (the smallest
// frame the window allows), where it does not fit. A frame taller than the
// room below the strip that fits on the area goes over the strip as little as
// it can; one that fits nowhere keeps its top left corner on the area.
Frame_Geometry Fit_Frame(const Frame_Geometry& Geometry, const QRect& Area, int Strip_Bottom,
                         const QSize& Minimum = QSize(0, 0));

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
