// The search the statistics window is filtered by: which kind it is, which
// draws pass it, how it reads in the titles and how it runs again after the
// draws changed. The search pages make one; the window keeps it and hands it
// to the draw list and the ball statistics panel.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The panel's title follows the mode, so the values keep their order.
enum class Search_Mode {
    Ball = 1, // no search: the graphs count every draw
    Machine_Set,
    Machine,
    Ball_Set,
    Sum,
    Second_Sum,
    Offset,
    Even_Odd,
    Even_Odd_Second,
    Combination,
    Second_Combination,
};

struct Active_Search {
    Search_Mode Mode = Search_Mode::Ball;
    std::function<bool(int32_t Draw)> Match;
    std::function<QString()> Description;
    // Runs the search again on the present draws (it replaces this object).
    std::function<void()> Repeat;
    // The numbers of one set that put a draw in the list, shown in the mark colour.
    int32_t Marked_Set = -1;
    std::function<bool(uint8_t Number)> Marked;

    bool Active() const { return Mode != Search_Mode::Ball; }
};
