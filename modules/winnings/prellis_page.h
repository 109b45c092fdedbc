// The ticket checker's windows: the main window with the result list, the
// winnings display and the entry file centre, and the date picker. The work
// itself (groups, loading, the check, the totals) is the engine's; these
// classes show it and turn the user's actions and the host's messages into
// calls of it.
#pragma once

#include "modules/list_frame/list_frame.h"
#include "modules/common/module_kit.h"
#include "modules/winnings/result_model.h"
#include "modules/winnings/engine/winnings_check.h"
#include "modules/winnings/engine/winnings_display.h"
#include "modules/winnings/engine/winnings_files.h"

#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QCalendarWidget;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TQOV_Lotto;
class TQOV_Prellis_Page;

// Paints a set's numbers one by one in the colours of their hits.
class TQOV_Winnings_Delegate : public QStyledItemDelegate {
public:
    TQOV_Winnings_Delegate(const TQOV_Prellis_Page& Page, const TQOV_Winnings_Model* Model, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TQOV_Prellis_Page& page_;
    const TQOV_Winnings_Model* model_; // not owned
};

// The date picker: a calendar and "&Add Date".
class TQOV_Datepick_Page : public QWidget {
public:
    explicit TQOV_Datepick_Page(QWidget* parent = nullptr);

    // The main window the picked dates go to; set once it exists.
    TQOV_Prellis_Page* Page = nullptr;
    QCalendarWidget* MonthCalendar1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "&Add Date"
    QPushButton* BitBtn2 = nullptr; // "&Close"

    // The chosen date as the draws of the open database write theirs.
    QString Chosen_Date_Text() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCaption();
};

// A row of the dates list: "ALL" first, the others as text without case.
class TQOV_Date_Item : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

class TQOV_Prellis_Page : public QWidget {
public:
    explicit TQOV_Prellis_Page(qov_kit::Module_Frame& Frame);
    ~TQOV_Prellis_Page() override;

    // After the cells are open: the lists that need them.
    void Prepare();
    // The rest of opening: groups, dates list, result database, first load,
    // the display's rows and the result columns.
    void Set_Up();
    void Save_Groups(qov_platform::IniFile& Ini);
    // Before the cells close.
    void Closing();

    const TQOV_Lotto* Lotto() const;
    const qov_winnings::Loaded_Files& Loaded() const { return loaded_; }
    const qov_winnings::Check_Result& Result() const { return result_; }
    qov_winnings::File_Groups& Groups() { return groups_; }

    // Messages.
    void LottoList_Changed();
    void Import_DragDrop_Entries();
    void File_Saved();
    void Dropped_Files(const qov_platform::MessageRecord& Message);

    // The check and its list.
    void Check_Winnings(const int32_t* Indexes, int32_t Count);
    void Clear_Results();
    void Select_Winning_Type_Rows(const QString& WinningType);
    void Recheck_Winnings();
    // Asks the host's draw-list window to show itself.
    void Show_Draw_List();
    void Save_Html();

    // The winnings display.
    void Build_Display();
    void Refresh_Display();
    void Reset_Display();
    // Label6 .. Label10 and the division rows' texts.
    QString Display_Value(int Label) const;

    // The file centre.
    void Fill_Dates_List();
    void Show_Group_Files();
    void Add_Date(const QString& Date);
    void Delete_Date();
    void Add_Files();
    void Add_Queued_Files(const std::vector<std::string>& Queue);
    void Delete_File();
    void Check_All_Dates(bool Checked);
    void Check_All_Files(bool Checked);
    void Load_Files();
    void Show_Date_Picker();

    void Set_Progress(int Percent);
    void Report(const QString& Text) const;
    void Location(const char* Code) const;

    // Widgets.
    TQOV_List_Frame* Frame_LottoList = nullptr;
    TQOV_Winnings_Model* Result_Model = nullptr;
    QAction* SavetoHTMLFile1 = nullptr;
    QAction* RecheckWinnings1 = nullptr;
    // Shown while no draw is selected: the check needs draws of the "Draw List".
    QWidget* Draw_List_Hint = nullptr;
    QPushButton* ShowDrawList1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    // Winnings display.
    QTreeWidget* Display_List = nullptr;
    QLabel* Value_Labels[5] = {};
    // File centre.
    QTreeWidget* Dates_List = nullptr;
    QTreeWidget* Files_List = nullptr;
    QMenu* Dates_Menu = nullptr;
    QMenu* Files_Menu = nullptr;
    QAction* AddDate1 = nullptr;
    QAction* DeleteDate1 = nullptr;
    QAction* AddFiles1 = nullptr;
    QAction* DeleteFile1 = nullptr;
    QAction* LoadFiles1 = nullptr;

    TQOV_Datepick_Page* Date_Picker = nullptr; // a companion window of the frame

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildResultList();
    QWidget* buildDisplay();
    QWidget* buildFileCentre();
    QString htmlTag(const QOV_Html_Tag& Tag) const;
    // Also applied whenever the rows or the selection change, for the short-cuts.
    void resultPopup();
    void fillResultDatabase();
    void reportProblems(const qov_winnings::File_Problems& Problems);
    int selectedGroup() const;
    void addFileRow(const qov_winnings::File_Row& Row, int Caption);
    // The enabling rules of both file-centre menus, applied whenever the
    // lists or their selections change.
    void updateFileCentreCommands();
    void datesPopup();
    void filesPopup();
    void dateItemChanged(QTreeWidgetItem* item);
    void fileItemChanged(QTreeWidgetItem* item);
    void addDroppedDrawDates();
    bool acceptsDrag(int Kind) const;
    // An accepted drop of this record kind: the dates, the file or the entries.
    void Receive_Drop(int Kind);
    void startFileDrag();
    void fileDropped();
    DragDrop_Framework* dragDrop() const;
    WindowHandle ownWindow() const;

    qov_kit::Module_Frame& frame_;
    qov_platform::SharedCell pluginArray_, addonButtons_, pluginsMenu_, dragDropCell_;

    qov_winnings::File_Groups groups_;
    qov_winnings::Loaded_Files loaded_;
    qov_winnings::Check_Result result_;
    qov_winnings::QOV_Winnings_Display_FrameWork totals_;
    std::unique_ptr<TQOV_User_Lotto_DBase> resultDb_;
    bool resultFilled_ = false;
    bool updating_ = false;
    bool destroying_ = false;
    std::string dragFileName_; // Source_Name of a dragged file row
};
