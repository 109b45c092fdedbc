// The statistics summary window: for every draw the draw list shows, one row
// per tab with the count of its numbers in each ten-number band, their sum,
// how many are even and odd, and its matrix offset. The lists read the draw
// list's rows, so they always hold the same draws in the same natural order.
#pragma once

#include "modules/list_frame/list_frame.h"
#include "modules/common/module_kit.h"
#include "modules/statistics/stats_data.h"

#include <QWidget>

#include <functional>
#include <vector>

class QTabWidget;
class QStatusBar;
class TQOV_Lotto;
struct Static_Stats_Framework;

class TQOV_StatsSummary_Model : public TQOV_List_Model {
public:
    struct Source {
        std::function<const TQOV_Lotto*()> Lotto;
        std::function<const Static_Stats_Framework*()> Record;
        std::function<const qov_statistics::Draw_Rows*()> Rows;
        std::function<QString()> Active_Caption; // the window's active tab
    };
    TQOV_StatsSummary_Model(Source Data, int32_t Tag, QObject* parent = nullptr);

    // The columns from the sets the list counts.
    void SetupColumns();
    int32_t Tag() const { return tag_; }
    int32_t Band_Count() const { return bands_; }
    int32_t Draw_Of(int SourceRow) const;
    const TQOV_Lotto* Lotto() const { return data_.Lotto ? data_.Lotto() : nullptr; }
    QString Active_Caption() const { return data_.Active_Caption ? data_.Active_Caption() : QString(); }

    int Source_Row_Count() const override;
    int Column_Count() const override { return 5 + bands_; }
    QString Column_Caption(int Column) const override;
    int64_t Row_Number(int SourceRow) const override;
    QString Cell_Text(int SourceRow, int Column) const override;
    std::optional<int64_t> Integer_Value(int SourceRow, int Column) const override;
    Qt::Alignment Column_Alignment(int Column) const override;
    void Csv_Header(QOV_Csv_Line& Line) const override;
    void Csv_Row(int SourceRow, QOV_Csv_Line& Line) const override;

private:
    std::optional<int64_t> value(int SourceRow, int Column) const;

    Source data_;
    int32_t tag_;
    int32_t bands_ = 0;
    QStringList bandCaptions_;
};

class TMainFrame_StatsSummary_List : public QWidget {
public:
    TMainFrame_StatsSummary_List(QOV_List_Module Module, TQOV_StatsSummary_Model* Model,
                                 std::function<void()> Highlight, std::function<int()> Active_Tab,
                                 QWidget* parent);

    TQOV_List_Frame* List() const { return frame_; }
    TQOV_StatsSummary_Model* Model() const { return model_; }
    QString Template_Name() const;

    QAction* HighlightEntries1 = nullptr;
    QAction* SavetoHTMLFile2 = nullptr;
    QAction* ExportTo1 = nullptr;

private:
    void popupOpening();
    QString htmlTag(const QOV_Html_Tag& Tag) const;

    TQOV_List_Frame* frame_;         // a child
    TQOV_StatsSummary_Model* model_; // the frame's child
    std::function<int()> activeTab_;
};

class TQOV_Statistics_StatsSummary_Page : public QWidget {
public:
    struct Hooks {
        QOV_List_Module Module;
        TQOV_StatsSummary_Model::Source Data;
        // Selects in the draw list the draws at these source rows.
        std::function<void(const std::vector<int>& SourceRows)> Highlight;
        qov_ui::Frame_Geometry* Geometry = nullptr; // the module's settings; not owned
        std::function<void(const char*)> Location;
    };
    explicit TQOV_Statistics_StatsSummary_Page(Hooks Setup);

    void RebuildTabs();
    // The draw list was cleared or filled: every list shows its rows again,
    // in its own sort.
    void Reload_Lists();
    const std::vector<TMainFrame_StatsSummary_List*>& Lists() const { return lists_; }
    QTabWidget* PageControl1 = nullptr;

    void setVisible(bool Visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The module saves Geometry while the window may still be shown.
    void rememberFrame();
    void addList(const QString& Caption, int32_t Tag);
    void fitColumns(TMainFrame_StatsSummary_List& List);

    Hooks hooks_;
    QStatusBar* StatusBar1 = nullptr;
    std::vector<TMainFrame_StatsSummary_List*> lists_;
};
