/*
 * Works out window frame places on plain rectangles. Fit_Frame is the base step: it shrinks a
 * frame to the area, down to a minimum, and clamps it onto the area below the strip. Clear_Of and
 * Clear_Of_Others build candidate places beside obstacles, fit each with the frame's own size as
 * the minimum, and keep the one with the least horizontal plus vertical movement that overlaps
 * nothing. When no candidate is clear, Clear_Of returns the frame unchanged and Clear_Of_Others
 * cascades it instead.
 */
#include "framework/ui/placement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace qov_ui {

QRect Below_Strip(const QRect& Area, int Strip_Bottom)
{
    const int areaBottom = Area.y() + Area.height();
    // The upper bound of at least Area.y() keeps clamp's bounds ordered even for an area of
    // negative height; a strip bottom outside the area is pulled onto it, and one at or past the
    // bottom leaves an empty rectangle.
    const int top = std::clamp(Strip_Bottom, Area.y(), std::max(Area.y(), areaBottom));
    return QRect(Area.x(), top, Area.width(), std::max(0, areaBottom - top));
}

Frame_Geometry Fit_Frame(const Frame_Geometry& g, const QRect& Area, int Strip_Bottom, const QSize& Minimum)
{
    Frame_Geometry f = g;
    if (Area.width() <= 0 || Area.height() <= 0)
        return f;
    const int areaRight = Area.x() + Area.width();
    const int areaBottom = Area.y() + Area.height();

    if (f.Width > Area.width())
        f.Width = std::max(Area.width(), Minimum.width());
    f.Left = f.Width <= Area.width() ? std::clamp(f.Left, Area.x(), areaRight - f.Width) : Area.x();

    // Below the strip where there is room; the strip stays the program's
    // own, so what is taller than the room below it shrinks first.
    const QRect below = Below_Strip(Area, Strip_Bottom);
    const int top = below.y();
    const int room = below.height();
    if (f.Height > room)
        f.Height = std::max(room, Minimum.height());
    // Three cases: a frame that fits below the strip is clamped there; one that fits the area but
    // not the room below the strip is put against the area's bottom; anything taller keeps its top
    // at the area's top.
    if (f.Height <= room)
        f.Top = std::clamp(f.Top, top, areaBottom - f.Height);
    else if (f.Height <= Area.height())
        f.Top = areaBottom - f.Height;
    else
        f.Top = Area.y();
    return f;
}

Frame_Geometry Clear_Of(const Frame_Geometry& Frame, const QRect& Obstacle, const QRect& Area, int Strip_Bottom)
{
    if (!Frame.Rect().intersects(Obstacle))
        return Frame;
    const Frame_Geometry candidates[] = {
        {Obstacle.bottom() + 1, Frame.Left, Frame.Height, Frame.Width},
        {Frame.Top, Obstacle.right() + 1, Frame.Height, Frame.Width},
        {Obstacle.top() - Frame.Height, Frame.Left, Frame.Height, Frame.Width},
        {Frame.Top, Obstacle.left() - Frame.Width, Frame.Height, Frame.Width},
    };
    std::optional<Frame_Geometry> best;
    int bestMove = 0;
    for (const Frame_Geometry& c : candidates) {
        // With the frame's own size as the minimum, the fit only moves the candidate.
        const Frame_Geometry f = Fit_Frame(c, Area, Strip_Bottom, Frame.Rect().size());
        // Only a place where it keeps its size and leaves the obstacle clear.
        if (f.Width != Frame.Width || f.Height != Frame.Height || f.Rect().intersects(Obstacle))
            continue;
        // Ties keep the earlier candidate, in the order below, right of, above, left of the
        // obstacle.
        const int move = std::abs(f.Left - Frame.Left) + std::abs(f.Top - Frame.Top);
        if (!best || move < bestMove) {
            best = f;
            bestMove = move;
        }
    }
    return best.value_or(Frame);
}

Frame_Geometry Clear_Of_Others(const Frame_Geometry& Frame, std::span<const QRect> Others, const QRect& Area,
                               int Strip_Bottom)
{
    // Fitted without a minimum, so own may be smaller than Frame; every candidate below takes
    // own's size.
    const Frame_Geometry own = Fit_Frame(Frame, Area, Strip_Bottom);
    const auto clear = [&](const Frame_Geometry& f) {
        const QRect r = f.Rect();
        return std::none_of(Others.begin(), Others.end(), [&](const QRect& o) { return r.intersects(o); });
    };
    if (clear(own))
        return own;

    // Beside each of the others: right of it and below it, level with it or
    // with the frame's own place.
    std::vector<Frame_Geometry> candidates;
    for (const QRect& o : Others) {
        // Six candidates per other window: two to its right, two below it, one to its left and one
        // above it.
        for (const int top : {own.Top, o.top()})
            candidates.push_back({top, o.right() + 1, own.Height, own.Width});
        for (const int left : {own.Left, o.left()})
            candidates.push_back({o.bottom() + 1, left, own.Height, own.Width});
        candidates.push_back({own.Top, o.left() - own.Width, own.Height, own.Width});
        candidates.push_back({o.top() - own.Height, own.Left, own.Height, own.Width});
    }
    std::optional<Frame_Geometry> best;
    int bestMove = 0;
    for (const Frame_Geometry& c : candidates) {
        const Frame_Geometry f = Fit_Frame(c, Area, Strip_Bottom, own.Rect().size());
        if (f.Width != own.Width || f.Height != own.Height || !clear(f))
            continue;
        const int move = std::abs(f.Left - own.Left) + std::abs(f.Top - own.Top);
        if (!best || move < bestMove) {
            best = f;
            bestMove = move;
        }
    }
    if (best)
        return *best;

    // No room: a step on from every frame that has this corner, so each
    // title bar stays in sight.
    Frame_Geometry f = own;
    // Each step moves the corner one Cascade_Step down and right and fits it again, until no other
    // frame's corner lies within a step of it on both axes: a corner at (100, 100) with another at
    // (110, 120) is taken, so the next try is (130, 130).
    for (std::size_t step = 0; step <= Others.size(); ++step) {
        const bool taken = std::any_of(Others.begin(), Others.end(), [&](const QRect& o) {
            return std::abs(o.left() - f.Left) < Cascade_Step && std::abs(o.top() - f.Top) < Cascade_Step;
        });
        if (!taken)
            break;
        const Frame_Geometry next = Fit_Frame({f.Top + Cascade_Step, f.Left + Cascade_Step, f.Height, f.Width}, Area,
                                              Strip_Bottom, own.Rect().size());
        if (next.Left == f.Left && next.Top == f.Top)
            break; // at the area's far corner: no step left
        f = next;
    }
    return f;
}

} // namespace qov_ui
