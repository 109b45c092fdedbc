// Where a window's frame goes, worked out on rectangles alone: no window, no
// screen, no window manager. The window code (window_geometry.h) asks these
// with the frames, work area and strip it reads from the desktop.
#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>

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

// The part of the work area Area below the program's strip, whose frame ends
// at Strip_Bottom (Area's top when there is none): where windows go.
QRect Below_Strip(const QRect& Area, int Strip_Bottom);

// Where the frame goes on the work area Area: moved so that it lies wholly
// on it, below Strip_Bottom; made smaller, down to Minimum (the smallest
// frame the window allows), where it does not fit. A frame taller than the
// room below the strip that fits on the area goes over the strip as little as
// it can; one that fits nowhere keeps its top left corner on the area.
Frame_Geometry Fit_Frame(const Frame_Geometry& Geometry, const QRect& Area, int Strip_Bottom,
                         const QSize& Minimum = QSize(0, 0));

// Where the frame goes on Area so that it covers none of Obstacle: the
// nearest place beside the obstacle (below, right of, above, left of it)
// where the fitted frame (Fit_Frame) stays clear of it; Frame as it is when
// it is clear already or no such place exists.
Frame_Geometry Clear_Of(const Frame_Geometry& Frame, const QRect& Obstacle, const QRect& Area, int Strip_Bottom);

// How far each window of a cascade goes down and right of the one before.
inline constexpr int Cascade_Step = 30;

// Where a window that has no frame of its own yet (a first start) goes,
// fitted as Fit_Frame fits it, so that it covers none of Others (the
// program's windows shown already): at its own place when that is clear,
// else at the nearest place beside one of them where the frame keeps its
// size and is clear of them all. Where the area has no such place, it
// cascades: a Cascade_Step down and right of the last window that has the
// same corner, so that no two frames lie corner on corner.
Frame_Geometry Clear_Of_Others(const Frame_Geometry& Frame, std::span<const QRect> Others, const QRect& Area,
                               int Strip_Bottom);

} // namespace qov_ui
