// Shows the draw chart over the sample game with a drop of tickets, to look
// at it on a display. Not part of the program.
#include "modules/charts/draw_chart.h"
#include "generators/sample_db/sample_db.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TQOV_Lotto db;
    qov_sample::MakeSampleDatabase(db, qov_sample::kDefaultDraws);
    // The process id in the name keeps concurrent runs from sharing a file, and the file is
    // removed after the event loop ends.
    db.File_Name = "/tmp/qov_chart_demo_" + std::to_string(getpid()) + ".qvx";
    std::string loc;
    db.SaveToFile(loc);

    TQOV_User_Lotto_DBase tickets;
    tickets.Number_Sets = db.User_Number_Sets;
    tickets.Entries.SetLength(2000);
    std::vector<int32_t> indices;
    const int32_t lengths[] = {6, 1};
    // Each of the 2000 entries takes one of seven main patterns of six consecutive numbers,
    // starting at 1, 7, ..., 37 as e % 7 chooses, plus a second-set number from 1 to 10.
    for (int e = 0; e < 2000; ++e) {
        tickets.AllocEntry(e, 2, lengths, loc);
        for (int k = 0; k < 6; ++k)
            tickets.Entries[e].Numbers[0][k] = static_cast<uint8_t>(1 + (e % 7) * 6 + k);
        tickets.Entries[e].Numbers[1][0] = static_cast<uint8_t>(1 + e % 10);
        tickets.Entries[e].Label = "tickets.qd5";
        indices.push_back(e);
    }

    TMainFrame_Calvory_Graphs chart;
    chart.setWindowTitle("Lotto Calvory");
    chart.resize(900, 480);
    chart.Plot_Draws(&db, true);
    chart.Create_Chart_Database();
    chart.Plot_Borders();
    chart.Append_Dropped_Entries(tickets, indices.data(), static_cast<int32_t>(indices.size()));
    chart.Plot_Dropped_Entries();
    chart.Show_Selected_Draw(42);
    // An optional first argument sets the zoom percent, and std::atof yields 0 for text that is
    // not a number.
    if (argc > 1)
        chart.Zoom_Percent(std::atof(argv[1]));
    chart.show();
    const int result = app.exec();
    std::remove(db.File_Name.c_str());
    return result;
}
