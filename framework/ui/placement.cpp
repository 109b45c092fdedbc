#include "framework/ui/placement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace qov_ui {

QRect Below_Strip(const QRect& Area, int Strip_Bottom)
{
    const int areaBottom = Area.y() + Area.height();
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
        const Frame_Geometry f = Fit_Frame(c, Area, Strip_Bottom, Frame.Rect().size());
        // Only a place where it keeps its size and leaves the obstacle clear.
        if (f.Width != Frame.Width || f.Height != Frame.Height || f.Rect().intersects(Obstacle))
            continue;
        const int move = std::abs(f.Left - Frame.Left) + std::abs(f.Top - Frame.Top);
        if (!best || move < bestMove) {
            best = f;
            bestMove = move;
        }
    }
    return best.value_or(Frame);
}

} // namespace qov_ui
