// Placement on rectangles alone: no window and no screen.
#include "framework/ui/placement.h"

#include <gtest/gtest.h>

#include <vector>

using qov_ui::Frame_Geometry;

TEST(BelowStrip, TheRoomBelowTheStripOnTheWorkArea)
{
    // The area's bottom row is 24 + 576 - 1 = 599. A strip ending at 125 leaves rows 125 to 599, a
    // height of 475, and a strip past the area pins the top at 600 with no height.
    const QRect area(0, 24, 1024, 576);
    EXPECT_EQ(qov_ui::Below_Strip(area, 125), QRect(0, 125, 1024, 475));
    EXPECT_EQ(qov_ui::Below_Strip(area, 0), area) << "no strip, or one above the area";
    EXPECT_EQ(qov_ui::Below_Strip(area, 700), QRect(0, 600, 1024, 0)) << "a strip past the area leaves no room";
}

TEST(FitFrame, TheFrameLiesWhollyOnTheWorkAreaAndBelowTheStrip)
{
    // Work area 1280 x 900 at the origin; frames are Top, Left, Height, Width.
    struct Case {
        const char* Name;
        Frame_Geometry In;
        int Strip_Bottom;
        QSize Minimum;
        Frame_Geometry Out;
    };
    // A frame 485 tall at top 880 comes up to 900 - 485 = 415, and one 500 wide at left 1250 comes
    // in to 1280 - 500 = 780. Below a strip at 125 the room is 775, so an 800-tall frame with a
    // 200 minimum shrinks to 775. An 850 minimum cannot shrink, so that frame goes to 900 - 850 =
    // 50, over the strip. A 1300 by 1000 minimum beats the area, and the frame keeps its top left
    // corner at the origin.
    const Case cases[] = {
        {"inside stays", {150, 60, 485, 793}, 0, {}, {150, 60, 485, 793}},
        {"above the screen comes down", {-10, 60, 485, 793}, 0, {}, {0, 60, 485, 793}},
        {"under the strip comes below it", {70, 70, 425, 268}, 125, {}, {125, 70, 425, 268}},
        {"below the strip stays", {300, 70, 425, 268}, 125, {}, {300, 70, 425, 268}},
        {"too low comes up whole", {880, 60, 485, 793}, 0, {}, {415, 60, 485, 793}},
        {"too far right comes in whole", {150, 1250, 485, 500}, 0, {}, {150, 780, 485, 500}},
        {"too far left comes in whole", {150, -600, 485, 500}, 0, {}, {150, 0, 485, 500}},
        {"wider than the area at left 100 is narrowed to it", {150, 100, 460, 1386}, 0, {791, 460},
         {150, 0, 460, 1280}},
        {"taller than the room below the strip is made shorter", {150, 60, 800, 500}, 125, {470, 200},
         {125, 60, 775, 500}},
        {"too tall for the room, not for the area, goes over the strip", {150, 60, 850, 500}, 125, {470, 850},
         {50, 60, 850, 500}},
        {"larger than its minimum allows keeps its corner on the area", {300, 900, 1200, 1600}, 0, {1300, 1000},
         {0, 0, 1000, 1300}},
        {"larger than the area shrinks to it", {0, 0, 1200, 1600}, 0, {}, {0, 0, 900, 1280}},
    };
    // The check after the loop uses an offset area whose bottom is 24 + 744 = 768, so a frame 400
    // tall rises to 368, while left 1300 plus width 600 already lies inside 1280 to 2304.
    for (const Case& c : cases)
        EXPECT_EQ(qov_ui::Fit_Frame(c.In, QRect(0, 0, 1280, 900), c.Strip_Bottom, c.Minimum), c.Out) << c.Name;

    // A work area that does not start at the origin.
    EXPECT_EQ(qov_ui::Fit_Frame({700, 1300, 400, 600}, QRect(1280, 24, 1024, 744), 0), (Frame_Geometry{368, 1300, 400, 600}));
}

TEST(ClearOf, AFrameOverAWindowKeptOnTopMovesToTheNearestPlaceBesideIt)
{
    // Work area 1280 x 900, strip down to 125; frames are Top, Left, Height, Width.
    const QRect area(0, 0, 1280, 900);
    // Spans x 190 to 762 and y 185 to 447, the edges the moved frames take below.
    const QRect news(190, 185, 572, 262); // the news window's frame at its first start
    struct Case {
        const char* Name;
        Frame_Geometry In;
        QRect Obstacle;
        Frame_Geometry Out;
    };
    // The frame at top 125 cannot go right (762 + 583 passes 1280), left or above, so it drops to
    // 447. The frame at left 700 needs only 62 to clear the right edge at 762, less than dropping
    // below.
    const Case cases[] = {
        {"clear already stays", {500, 80, 330, 583}, news, {500, 80, 330, 583}},
        {"the file centre at its first start goes below the news", {125, 80, 330, 583}, news,
         {447, 80, 330, 583}},
        {"over the right part goes right of it", {190, 700, 200, 300}, news, {190, 762, 200, 300}},
        {"no room beside it stays", {125, 80, 330, 583}, QRect(0, 125, 1280, 775), {125, 80, 330, 583}},
    };
    for (const Case& c : cases) {
        const Frame_Geometry out = qov_ui::Clear_Of(c.In, c.Obstacle, area, 125);
        EXPECT_EQ(out, c.Out) << c.Name << ": " << out.Left << "," << out.Top;
    }
}

TEST(ClearOfOthers, ANewFrameGoesWhereItCoversNoneOfTheOthersWhileThereIsRoom)
{
    // Work area 1280 x 900, strip down to 125; frames are Top, Left, Height,
    // Width, the others plain rectangles.
    const QRect area(0, 0, 1280, 900);
    const int strip = 125;
    // Spans x 71 to 571 and y 145 to 545; moved frames start at those edges or one 30-pixel step
    // down and right.
    const QRect first(71, 145, 500, 400);
    struct Case {
        const char* Name;
        Frame_Geometry In;
        std::vector<QRect> Others;
        Frame_Geometry Out;
    };
    // With a window right of the first, a 355-tall frame fits below at 545 and reaches 900, but a
    // 400-tall one would not, so it steps to 175, 101. A third window at that step pushes it one
    // more step, to 205, 131. In the last case every place is covered and a step would leave the
    // area, so the frame keeps its own place.
    const Case cases[] = {
        {"none shown: its own place", {145, 71, 400, 500}, {}, {145, 71, 400, 500}},
        {"its own place under the strip: below the strip", {70, 70, 400, 500}, {}, {125, 70, 400, 500}},
        {"clear of one far off: its own place", {145, 71, 400, 500}, {QRect(800, 600, 300, 200)}, {145, 71, 400, 500}},
        {"one at its place: right of it", {145, 71, 400, 500}, {first}, {145, 571, 400, 500}},
        {"no room to the right: below it",
         {145, 71, 355, 500},
         {first, QRect(571, 145, 700, 300)},
         {545, 71, 355, 500}},
        {"no room beside two: a step down and right of the first",
         {145, 71, 400, 500},
         {first, QRect(571, 145, 500, 400)},
         {175, 101, 400, 500}},
        {"no room beside three: a step on from each that has the corner",
         {145, 71, 400, 500},
         {first, QRect(571, 145, 500, 400), QRect(101, 175, 500, 400)},
         {205, 131, 400, 500}},
        {"at the area's far corner: it stays there",
         {500, 780, 400, 500},
         {QRect(780, 500, 500, 400), QRect(0, 125, 1280, 375), QRect(0, 500, 780, 400)},
         {500, 780, 400, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Frame_Geometry out = qov_ui::Clear_Of_Others(c.In, c.Others, area, strip);
        EXPECT_EQ(out, c.Out) << out.Left << "," << out.Top << " " << out.Width << "x" << out.Height;
    }
}
