// The ticket checker's result list over the rows of the last check, and the
// texts of its winnings display.
#pragma once

#include "modules/list_frame/list_model.h"
#include "modules/winnings/engine/winnings_check.h"
#include "modules/winnings/engine/winnings_display.h"

#include <QLocale>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TQOV_Lotto;

// The winning rows of the last check.
class TQOV_Winnings_Model : public TQOV_List_Model {
public:
    // The model reads the database, the loaded files and the check's rows
    // each time it is asked; all three belong to the caller.
    TQOV_Winnings_Model(std::function<const TQOV_Lotto*()> Lotto, const qov_winnings::Loaded_Files& Files,
                        const qov_winnings::Check_Result& Result, QObject* parent = nullptr);

    // Columns follow the database's user sets.
    void Build_Result_Columns();
    int Set_Count() const { return static_cast<int>(setTitles_.size()); }
    int First_Set_Column() const { return 2; }
    int Winning_Type_Column() const { return 2 + Set_Count(); }
    int File_Column() const { return 3 + Set_Count(); }

    // How many rows of the check the list shows: the rows are announced
    // only once the check is complete.
    void Show_Rows(int Count);

    int Source_Row_Count() const override { return shown_; }
    int Column_Count() const override { return 4 + Set_Count(); }
    QString Column_Caption(int Column) const override;
    int64_t Row_Number(int SourceRow) const override;
    QString Cell_Text(int SourceRow, int Column) const override;
    // Every column sorts as its text does, through a key per row made from
    // small tables of ranks: a check can give millions of rows.
    Sort_Rule Column_Sort_Rule(int Column) const override;
    std::optional<int64_t> Integer_Value(int SourceRow, int Column) const override;
    Qt::Alignment Column_Alignment(int Column) const override;
    // The row's copy in the result user database has the row's index.
    int32_t Send_Index(int SourceRow) const override { return SourceRow; }

    const TQOV_Lotto* Lotto() const { return lotto_ ? lotto_() : nullptr; }

private:
    // The ranks of one column's texts, built on the first key of a sort.
    struct Rank_Tables {
        int Column = -1;
        std::vector<int32_t> Draws, Divisions, Files, DragDrop; // by draw, game-and-division, file, dropped entry
        std::vector<int32_t> Division_Start;                     // first Divisions slot of each game
        std::vector<std::vector<int32_t>> Labels;                // per file: the rank of each number's label
        uint64_t Base = 1;
        int32_t Numbers = 0;
        // A number column's key of every entry of every file, made once per
        // sort: a check repeats each entry over many rows and draws.
        std::vector<std::vector<int64_t>> Entry_Keys;
    };
    bool packable(int Set) const;
    void buildRanks(int Column) const;

    std::function<const TQOV_Lotto*()> lotto_;
    const qov_winnings::Loaded_Files& files_;
    const qov_winnings::Check_Result& result_;
    QStringList setTitles_;
    int shown_ = 0;
    mutable Rank_Tables ranks_;
};

namespace qov_winnings {

// The labels of the winnings display in the user's locale.
struct Display_Labels {
    QStringList Hits; // per division line
    QString File, Entries, Cost, Winnings, Balance;
};
Display_Labels Display_Labels_Of(const Winnings_Display_Values& Values, const QLocale& Locale = QLocale());

} // namespace qov_winnings
