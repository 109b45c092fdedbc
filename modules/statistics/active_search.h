// The search the statistics window is filtered by: what it is called, which
// draws pass it, how it reads in the titles and how it runs again after the
// draws changed. The search pages make one; the window keeps it and hands it
// to the draw list and the ball statistics panel.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

struct Active_Search {
    // The panel's title while it shows this search's result ("Sum Limits").
    QString Title;
    // Without it the graphs count every draw: no search is active.
    std::function<bool(int32_t Draw)> Match;
    std::function<QString()> Description;
    // Runs the search again on the present draws (it replaces this object).
    std::function<void()> Repeat;
    // The numbers of one set that put a draw in the list, shown in the mark colour.
    int32_t Marked_Set = -1;
    std::function<bool(uint8_t Number)> Marked;

    bool Active() const { return static_cast<bool>(Match); }
};
