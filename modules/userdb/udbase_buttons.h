// The command tool bar of the editor (and, with their own captions, of the
// wheel modules): six tool buttons, the file menu on the Load button, the play
// menu on the Quick Pick button, the reopen list, and the rules that enable
// them. The rules are one plain function of what the window shows, so they
// are the same for the buttons, the menus and the tests. The frame runs
// nothing itself: every command is a signal the main window connects.
#pragma once

#include "modules/userdb/reopen_list.h"

#include <QIcon>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QToolButton;

namespace qov_userdb {

// What the enabling rules look at.
struct UDBase_Command_Inputs {
    bool Cards_Complete = false;
    int Selected_Rows = 0;
    int List_Rows = 0;
    bool Current_File = false;
    bool Modified = false;
    bool Template_Exists = false;
    int Reopen_Filled = 0;
    // Whether the module has the Double Matrix Play commands and the decoder
    // and statistics summary windows (the editor has; a frame without them
    // keeps their items disabled).
    bool Plays_Available = false;
    bool Windows_Available = false;
    // A module's own conditions on top of the cards: whether its generation
    // may add to the list (a wheel applied, a wheel small enough for it), and
    // whether tool button 5 has something to work on (a wheel applied or
    // ready). The editor has none.
    bool Add_Allowed = true;
    bool Quick_Pick_Ready = true;
    // Tool button 5's command runs: its button stays off until it ends.
    bool Quick_Pick_Running = false;
};

struct UDBase_Command_States {
    // Tool buttons 2, 3, 4 and 5.
    bool Add = false;
    bool Apply = false;
    bool Delete = false;
    bool Quick_Pick = false;
    // The file menu.
    bool Save = false;
    bool Save_As = false;
    bool Export_Csv = false;
    bool Save_Html = false;
    bool Reopen = false;
    bool Decoder = false;
    bool Statistics_Summary = false;
    // The play menu's six Double Matrix Play items.
    bool Plays = false;
};

UDBase_Command_States Command_States(const UDBase_Command_Inputs& In);

class TMainFrame_UDBase_Buttons : public QWidget {
    Q_OBJECT

public:
    static constexpr int Button_Width = 72;
    static constexpr int Button_Height = 35;

    explicit TMainFrame_UDBase_Buttons(QWidget* Parent = nullptr);

    // The six tool buttons, top to bottom.
    QToolButton* Buttons[6] = {};

    // Actions ("DBase Stuff" and "Open_Save").
    QAction* Add_DBase_Entry = nullptr;
    QAction* Clear_Selected_Numbers = nullptr;
    QAction* Apply_DBase_Entry_Changes = nullptr;
    QAction* Delete_DBase_Entry = nullptr;
    QAction* Quick_Pick = nullptr;
    QAction* New_QD5_File = nullptr;
    QAction* Load_QD5_DBase = nullptr;
    QAction* Save_QD5_DBase = nullptr;
    QAction* Save_QD5_DBase_As = nullptr;

    // The file menu and its items.
    QMenu* PopupMenu1 = nullptr;
    QMenu* Reopen1 = nullptr;
    std::array<QAction*, Reopen_List::Slots> Fast{};
    QAction* MatrixDecoder1 = nullptr;
    QAction* StatisticsSummary1 = nullptr;
    QAction* SaveToHTMLFile1 = nullptr;
    QAction* Exporttocsv1 = nullptr;

    // The play menu.
    QMenu* PopupMenu2 = nullptr;
    std::array<QAction*, 6> Plays{}; // 1, 1 inv., 2, 2 inv., 3, 3 inv.
    QAction* QOVQuickPick1 = nullptr;

    // What the rules look at, asked each time they run; without it they see
    // an empty window.
    void Set_Inputs(std::function<UDBase_Command_Inputs()> Inputs) { inputs_ = std::move(Inputs); }
    // Whether a reopen slot's file suits the present game; without it every file does.
    void Set_Reopen_Rule(std::function<bool(const std::string& File)> Suitable) { suitable_ = std::move(Suitable); }
    // Whether an existing reopen slot's file can still be read at all; without it every one can.
    void Set_Reopen_Read_Rule(std::function<bool(const std::string& File)> Readable)
    {
        readable_ = std::move(Readable);
    }

    // Buttons 2 to 5 and the menu items follow the rules: whenever what they
    // look at changes (card clicks, selections, loads, edits, saves).
    void UpdateCommandButtons();
    // The file menu's and play menu's rules, as when they open.
    void FileMenuOpening();
    void PlayMenuOpening();
    void RefreshReopenMenu(const Reopen_List& List);

    // The picture a reopen item shows when its file is gone.
    static QIcon Missing_File_Icon();
    // What a reopen item of a file that cannot be read adds to its name.
    static QString Unreadable_Suffix();

signals:
    // The commands, one per button or menu item.
    void Add_Requested();
    void Clear_Requested();
    void Apply_Requested();
    void Delete_Requested();
    void Quick_Pick_Requested();
    void New_Requested();
    void Load_Requested();
    void Save_Requested();
    void Save_As_Requested();
    void Save_Html_Requested();
    void Export_Csv_Requested();
    void Decoder_Requested();
    void Statistics_Summary_Requested();
    // Reopen item K of the file menu, 0 first.
    void Reopen_Requested(int K);
    void Play_Requested(bool Inverse, int Mode);

private:
    UDBase_Command_States states() const;
    std::function<UDBase_Command_Inputs()> inputs_;
    std::function<bool(const std::string& File)> suitable_;
    std::function<bool(const std::string& File)> readable_;
    const Reopen_List* reopen_ = nullptr; // the last list shown; not owned
};

} // namespace qov_userdb
