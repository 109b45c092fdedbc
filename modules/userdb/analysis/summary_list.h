// The entry statistics summary: one list per user number set, a row per entry
// with its numbers per decade, their sum, the even and odd counts and the
// entry's matrix offset; and the window that holds one such list per tab. The
// editor and the wheel plug-in both carry them (Summary_Variant says where
// they differ). Rows follow the user database one change at a time: a row is
// appended, rewritten or removed in place, and only bulk changes reset a list.
#pragma once

#include "framework/set_numbers.h"
#include "modules/userdb/analysis/analysis_host.h"
#include "modules/userdb/column_fit.h"
#include "modules/list_frame/list_frame.h"
#include "modules/list_frame/list_model.h"
#include "framework/ui/window_geometry.h"
#include "platform/qov_cells.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QStatusBar;
class QTabWidget;
class TQOV_User_DBase;

namespace qov_analysis {

// Row statistics of entry Entry, set Set (numbers read as stored).
int32_t DecadeCount(const TQOV_User_DBase& DB, int32_t Entry, int32_t Set, int32_t Decade);
int32_t NumbersSum(const TQOV_User_DBase& DB, int32_t Entry, int32_t Set);
int32_t EvenCount(const TQOV_User_DBase& DB, int32_t Entry, int32_t Set);
int32_t OddCount(const TQOV_User_DBase& DB, int32_t Entry, int32_t Set);

struct Summary_Variant {
    QString Caption = QStringLiteral("User Database Statistics Summary");
    const char* Source_Name = qov_cell::QOV_Mem_Map_UDBase.data();
    QString Template_Base = QStringLiteral("UDBase_Stats_Summary_List");
    QString Entries_Name = QStringLiteral("Database Stats Entries");
    QString Summary_Name = QStringLiteral("Database Stats Summary"); // in the update and delete failures
    const char* Location_Tag = "QOV Stats Summary";

    static Summary_Variant Editor() { return {}; }
    static Summary_Variant Wheels();
};

class UDBase_Summary_Model : public TQOV_List_Model {
public:
    UDBase_Summary_Model(UDBase_Analysis_Host& Host, int32_t SetIndex, QObject* parent = nullptr);

    // SetupColumns: the decade columns of set SetIndex of the draw database,
    // from the decade of its lowest number to that of its highest.
    void SetupColumns();
    int32_t Set_Index() const { return set_; }
    int32_t Decade_Columns() const { return decades_; }
    int Sum_Column() const { return 1 + decades_; }
    int Offset_Column() const { return 4 + decades_; }

    // The rows the list shows; the changes below keep it equal to the entries.
    void Set_Row_Count(int Rows) { rows_ = Rows; }
    // One row appended at the end; false when the list is sorted and must be
    // shown again in its order.
    bool Insert_Last_Row();
    void Row_Changed(int32_t Entry);

    int Source_Row_Count() const override { return rows_; }
    int Column_Count() const override { return 5 + decades_; }
    QString Column_Caption(int Column) const override;
    int64_t Row_Number(int SourceRow) const override { return SourceRow + 1; }
    QString Cell_Text(int SourceRow, int Column) const override;
    Sort_Rule Column_Sort_Rule(int Column) const override;
    std::optional<int64_t> Integer_Value(int SourceRow, int Column) const override;
    Qt::Alignment Column_Alignment(int Column) const override;
    void Csv_Header(QOV_Csv_Line& Line) const override;
    void Csv_Row(int SourceRow, QOV_Csv_Line& Line) const override;

    // Where the active tab's caption comes from, for the CSV rows and an HTML tag.
    void Set_Tab_Caption(std::function<QString()> Caption) { tabCaption_ = std::move(Caption); }
    QString Tab_Caption() const { return tabCaption_ ? tabCaption_() : QString(); }

private:
    std::function<QString()> tabCaption_;
    UDBase_Analysis_Host& host_;
    int32_t set_;
    int32_t decades_ = 0;
    qov_numbers::Set_Numbers numbers_;
    int rows_ = 0;
};

class TMainFrame_UDBase_StatsSummary_List : public QWidget {
public:
    TMainFrame_UDBase_StatsSummary_List(UDBase_Analysis_Host& Host, const Summary_Variant& Variant, int TabIndex,
                                        int32_t SetIndex, QWidget* parent = nullptr);

    TQOV_List_Frame* Frame() const { return frame_; }
    UDBase_Summary_Model* Model() const { return model_; }

    void SetupColumns();
    void ClearList();
    void AddSummaryRow(int32_t Entry);
    // Rows for several new entries (ascending); a sorted list sorts once.
    void AddSummaryRows(const std::vector<int32_t>& Entries);
    void UpdateEntryRow(int32_t Entry);
    void DeleteEntryRow(int32_t Entry);
    void DeleteEntryRowStep(int Step, int32_t Index);
    void RenumberRows();
    void ResortList();
    void Clear_List_Selection();
    // BeginUpdate / EndUpdate: while updating, row changes are only counted,
    // and the end shows the list once.
    void Set_Updating(bool Updating);

    void HighlightEntries();
    QString HtmlTagValue(const QOV_Html_Tag& Tag) const;

private:
    // Added to the frame's pop-up menu; found by their object names.
    QAction* HighlightEntries1 = nullptr;
    QAction* SavetoHTMLFile2 = nullptr;
    QAction* ExportTo1 = nullptr;

    void popupOpening();
    void receiveDrop();
    void showAgain();
    void report(const QString& Text) const;
    // Columns of numbers are never narrower than their widest value.
    int widestOffsetText() const;
    void fitSequenceColumn();
    qov_userdb::Sequence_Column_Fit sequenceFit_;

    UDBase_Analysis_Host& host_;
    Summary_Variant variant_;
    int tab_;
    UDBase_Summary_Model* model_; // a child of the frame
    TQOV_List_Frame* frame_;      // a child
    int updating_ = 0;
    bool dirty_ = false;
    int pendingRows_ = 0;
};

class TQOV_Tessaly_StatsSummary_Page : public QWidget {
    Q_OBJECT

public:
    explicit TQOV_Tessaly_StatsSummary_Page(UDBase_Analysis_Host& Host,
                                            Summary_Variant Variant = Summary_Variant::Editor(),
                                            QWidget* parent = nullptr);

    // The frame the window opens with and remembers when hidden; its module
    // sets it from the settings. A 0 width is as wide as the columns need.
    qov_ui::Frame_Geometry Stats_Geometry{70, 70, 200, 0};

    void RebuildTabs();
    void ResortLists();
    void ClearLists();
    void SetListsUpdating(bool Updating);
    void AddEntryRows(int32_t Entry);
    void AddEntriesRows(const std::vector<int32_t>& Entries);
    void UpdateEntryRows(int32_t Entry);
    void DeleteEntryRows(int32_t Entry);
    void DeleteEntryRowsStep(int Step, int32_t Index);
    void RenumberRows();
    void ClearSelections();

    // The entry list was reset: loaded, received or cleared, the rows become
    // those of the entries now; after a deletion they are gone already.
    void FollowListReset(int32_t Entries);
    void FollowEntriesDeleted(const std::vector<int32_t>& Entries);

    QTabWidget* PageControl1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    const std::vector<TMainFrame_UDBase_StatsSummary_List*>& Summary_Lists() const { return lists_; }

    // Stats_Geometry is the window's frame; it goes on before the window is mapped.
    void setVisible(bool Visible) override;
    // As wide as the widest list shows every column, as far as the screen allows.
    QSize sizeHint() const override;

signals:
    // ResortLists sorted the lists again (not while the module closes): the
    // editor searches its combinations again.
    void Resorted();

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void freeTabs();
    void createTabs();
    template <typename F>
    void each(F f)
    {
        for (auto it = lists_.rbegin(); it != lists_.rend(); ++it)
            f(**it);
    }

    UDBase_Analysis_Host& host_;
    Summary_Variant variant_;
    std::vector<TMainFrame_UDBase_StatsSummary_List*> lists_; // children of their tabs
    bool deletedInStep_ = false;
};

} // namespace qov_analysis
