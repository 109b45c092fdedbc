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
#pragma once

#include <cstdint>

class QWidget;

namespace qov_ui {

struct Frame_Geometry {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Height = 0;
    int32_t Width = 0;

    bool operator==(const Frame_Geometry&) const = default;
};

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
