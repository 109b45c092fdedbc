// The draw-chart plug-in's window: the chart of every draw, the draw the
// draw-list window has selected and the entries other modules drop or send.
#pragma once

#include "modules/charts/draw_chart.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;

namespace qov_kit {
class Module_Frame;
}

class TQOV_Lotto_Calvory_Page : public QWidget {
public:
    // The frame is the open module's; it outlives the window.
    explicit TQOV_Lotto_Calvory_Page(qov_kit::Module_Frame& Frame);
    ~TQOV_Lotto_Calvory_Page() override;

    // The draws of the host's database, a new chart user database and the
    // borders; then asks the draw list for its selection again.
    void Setup_Chart();
    // WM_LOTTOLIST_CHANGED: one selected draw is shown, any other count none.
    void LottoList_Changed();
    // WM_DROP_DATA and drops on the chart.
    void Receive_Drop();
    // Copies the entries the drag-and-drop record names; kind 2 only.
    void Import_Dropped_Entries();
    // Asks the draw-list window to highlight one draw.
    void Highlight_Draw_In_List(int32_t DrawIndex);
    // The main window closes for good.
    void Closing();

    TMainFrame_Calvory_Graphs* Frame_Calvory_Graphs = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Zoom In"
    QPushButton* BitBtn2 = nullptr; // "Zoom Out"
    QCheckBox* CheckBox1 = nullptr; // "Show Labels"
    QCheckBox* CheckBox2 = nullptr; // "Show Hints"
    QCheckBox* CheckBox3 = nullptr; // "Show Borders"
    QCheckBox* CheckBox4 = nullptr; // "Show Border Captions"
    QMenu* PopupMenu1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Label1 = nullptr; // on the status bar: why no draw is on the chart

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the record describes a drag this chart takes.
    bool acceptsDrag() const;
    const TQOV_Lotto* lotto() const;

    qov_kit::Module_Frame& frame_;
};
