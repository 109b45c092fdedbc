/*
 * Serves the check's winning rows to the result list as a table: one row per Winning_Row, with
 * sequence, date, one column per user number set, winning type and file. Each cell's text is
 * worked out from the open lotto and the loaded files on every request. For sorting, the date,
 * winning-type, file and set columns get integer keys from rank tables. buildRanks makes these for
 * one column at a time and keeps them in ranks_ until another column is asked for or
 * Build_Result_Columns or Show_Rows discards them. Set columns with grid labels, or too wide for a
 * 62-bit key, sort by their text instead. Display_Labels_Of turns the winnings display's values
 * into its texts.
 */
#include "modules/winnings/result_model.h"

#include "framework/combinatorics.h"
#include "framework/lotto.h"
#include "framework/ui/number_text.h"
#include "framework/ui/qt_text.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Same fixed columns as the result list uses.
constexpr int kSeqColumn = 0;
constexpr int kDateColumn = 1;

// The rank of each text in the order the texts sort without case; equal
// texts share a rank. Returns the number of distinct ranks.
int32_t rankTexts(std::vector<QString> texts, std::vector<int32_t>& ranks)
{
    // Texts are folded first, so "ALL" and "all" get one rank.
    for (QString& t : texts)
        t = t.toCaseFolded();
    std::vector<int32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return texts[static_cast<std::size_t>(a)] < texts[static_cast<std::size_t>(b)];
    });
    // For {"b", "A", "a"} the folded texts sort as a, a, b, giving ranks {1, 0, 0} and a return of
    // 2; an empty list returns 0.
    ranks.assign(texts.size(), 0);
    int32_t rank = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A rank is added only where the sorted text changes, so equal texts share one rank
        // whatever order std::sort left them in.
        if (i == 0 || texts[static_cast<std::size_t>(order[i - 1])] != texts[static_cast<std::size_t>(order[i])])
            ++rank;
        ranks[static_cast<std::size_t>(order[i])] = rank;
    }
    return rank + 1;
}

// Grid labels can reorder the numbers of a set's text: such a set sorts by its text.
bool plainLabels(const Lotto_Numbers_Framework& set)
{
    return !set.Grid.Columns.Has_Labels && !set.Grid.Rows.Has_Labels;
}

} // namespace

TQOV_Winnings_Model::TQOV_Winnings_Model(std::function<const TQOV_Lotto*()> Lotto,
                                         const qov_winnings::Loaded_Files& Files,
                                         const qov_winnings::Check_Result& Result, QObject* parent)
    : TQOV_List_Model(parent), lotto_(std::move(Lotto)), files_(Files), result_(Result)
{
}

// Inside a model reset so views ask for the columns again. There is one title per user number set
// of the open lotto and none without a lotto, and the cached ranks are dropped.
void TQOV_Winnings_Model::Build_Result_Columns()
{
    beginResetModel();
    setTitles_.clear();
    ranks_ = Rank_Tables();
    if (const TQOV_Lotto* lotto = Lotto())
        for (const Lotto_Numbers_Framework& set : lotto->User_Number_Sets)
            setTitles_ << qov_text::FromShort(set.Title);
    endResetModel();
}

// Drops the cached rank tables too, so the next sort builds them afresh.
void TQOV_Winnings_Model::Show_Rows(int Count)
{
    shown_ = Count;
    ranks_ = Rank_Tables();
}

// Every column past the winning-type column gets the file caption.
QString TQOV_Winnings_Model::Column_Caption(int Column) const
{
    if (Column == kSeqColumn)
        return QStringLiteral("Seq.");
    if (Column == kDateColumn)
        return QStringLiteral("Date");
    if (Column >= First_Set_Column() && Column < Winning_Type_Column())
        return setTitles_[Column - First_Set_Column()];
    if (Column == Winning_Type_Column())
        return QStringLiteral("        Winning Type");
    return QStringLiteral("                  Q.O.V File");
}

// The entry's 1-based number within its file; a row outside the result gives 0.
int64_t TQOV_Winnings_Model::Row_Number(int SourceRow) const
{
    const auto& rows = result_.Rows;
    return SourceRow >= 0 && static_cast<std::size_t>(SourceRow) < rows.size()
               ? rows[static_cast<std::size_t>(SourceRow)].Entry_Index + 1
               : 0;
}

// All of the row's texts are made for each call and one of them picked. A set column past the
// row's sets gives empty text, and every column after the winning type is the file.
QString TQOV_Winnings_Model::Cell_Text(int SourceRow, int Column) const
{
    const auto& rows = result_.Rows;
    const TQOV_Lotto* lotto = Lotto();
    if (!lotto || SourceRow < 0 || static_cast<std::size_t>(SourceRow) >= rows.size())
        return QString();
    const qov_winnings::Row_Texts t =
        qov_winnings::Result_Row_Texts(*lotto, files_, rows[static_cast<std::size_t>(SourceRow)]);
    if (Column == kSeqColumn)
        return qov_text::FromLatin1(t.Caption);
    if (Column == kDateColumn)
        return qov_text::FromLatin1(t.Date);
    if (Column >= First_Set_Column() && Column < Winning_Type_Column()) {
        const std::size_t s = static_cast<std::size_t>(Column - First_Set_Column());
        return s < t.Numbers.size() ? qov_text::FromLatin1(t.Numbers[s]) : QString();
    }
    if (Column == Winning_Type_Column())
        return qov_text::FromLatin1(t.Winning_Type);
    return qov_text::FromLatin1(t.File);
}

// Builds the set column's ranks if needed; empty label tables mean the set was left to its text.
// With 49 distinct labels the base is 50, about 5.64 bits a digit: 6 numbers need about 34 bits
// and pack, while 12 need about 68 and do not.
bool TQOV_Winnings_Model::packable(int Set) const
{
    buildRanks(First_Set_Column() + Set);
    if (ranks_.Labels.empty())
        return false;
    return std::log2(static_cast<double>(ranks_.Base)) * ranks_.Numbers <= 62.0;
}

// The sequence sorts by its caption, a set column by text when its key would not fit, and every
// other column by Integer_Value.
TQOV_List_Model::Sort_Rule TQOV_Winnings_Model::Column_Sort_Rule(int Column) const
{
    if (Column == kSeqColumn)
        return Sort_Rule::Caption;
    if (Column >= First_Set_Column() && Column < Winning_Type_Column() && !packable(Column - First_Set_Column()))
        return Sort_Rule::Text;
    return Sort_Rule::Integer;
}

void TQOV_Winnings_Model::buildRanks(int Column) const
{
    // Only the last column asked for is kept, so sorting by another column rebuilds from scratch.
    // A column with no table here is left with empty tables.
    if (ranks_.Column == Column)
        return;
    ranks_ = Rank_Tables();
    ranks_.Column = Column;
    const TQOV_Lotto* lotto = Lotto();
    if (!lotto)
        return;
    // Each table ends with the empty text, which rows naming nothing show.
    std::vector<QString> texts;
    if (Column == kDateColumn) {
        for (const TQOV_Database_Structure& draw : lotto->Draws)
            texts.push_back(qov_text::FromLatin1(draw.Date.Str()));
        // The empty text sorts before any other, so its rank, which last() reads for a row naming
        // no draw, puts such rows first.
        texts.emplace_back();
        rankTexts(std::move(texts), ranks_.Draws);
    } else if (Column == Winning_Type_Column()) {
        // Division_Start[g] is where game g's divisions begin in the flat list. With games of 3
        // and 4 divisions it holds 0 and 3, and game 1's division 2 is text 5.
        for (const Game_Plays_Framework& game : lotto->Games) {
            ranks_.Division_Start.push_back(static_cast<int32_t>(texts.size()));
            for (const auto& division : game.Divisions)
                texts.push_back(qov_text::FromLatin1(division.Title.Str()));
        }
        texts.emplace_back();
        rankTexts(std::move(texts), ranks_.Divisions);
    } else if (Column == File_Column()) {
        // The Drag & Drop set names each entry by its label, the others by the file.
        const TQOV_User_Lotto_DBase* dropped = files_.empty() ? nullptr : files_[0].User_Database.get();
        // Loaded file 0 is the drag-and-drop set. With files 0 to 2 and two dropped entries, the
        // texts are two file names, two "DragDrop:" labels and the empty text. Files gets the
        // first two ranks, for files 1 and 2, and DragDrop gets the last three.
        for (std::size_t f = 1; f < files_.size(); ++f)
            texts.push_back(qov_text::FromLatin1(qov_names::FileNameOnly(files_[f].File_Name)));
        const std::size_t firstDropped = texts.size();
        if (dropped)
            for (const TQOV_User_Database_Structure& entry : dropped->Entries)
                texts.push_back(QStringLiteral("DragDrop: ") + qov_text::FromLatin1(entry.Label.Str()));
        texts.emplace_back();
        std::vector<int32_t> all;
        rankTexts(std::move(texts), all);
        ranks_.Files.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(firstDropped));
        ranks_.DragDrop.assign(all.begin() + static_cast<std::ptrdiff_t>(firstDropped), all.end());
    } else if (Column >= First_Set_Column() && Column < Winning_Type_Column()) {
        const int s = Column - First_Set_Column();
        if (!lotto->User_Number_Sets.InRange(s))
            return;
        // The labels of every value in every file, ranked together.
        for (const qov_winnings::QD5_DBase_File_Array_FrameWork& file : files_) {
            const TQOV_User_Lotto_DBase* udb = file.User_Database.get();
            if (!udb || !udb->Number_Sets.InRange(s))
                continue;
            if (!plainLabels(udb->Number_Sets[s]))
                return; // left to the text
            for (int v = 0; v < 256; ++v)
                texts.push_back(qov_text::FromLatin1(qov_numbers::NumberLabelOf(udb->Number_Sets[s], v)));
        }
        std::vector<int32_t> all;
        const int32_t distinct = rankTexts(std::move(texts), all);
        // Files without the set keep an empty table, and at steps through the ranks in the same
        // file order the texts were added.
        ranks_.Labels.resize(files_.size());
        std::size_t at = 0;
        for (std::size_t f = 0; f < files_.size(); ++f) {
            const TQOV_User_Lotto_DBase* udb = files_[f].User_Database.get();
            if (!udb || !udb->Number_Sets.InRange(s))
                continue;
            ranks_.Labels[f].assign(all.begin() + static_cast<std::ptrdiff_t>(at),
                                    all.begin() + static_cast<std::ptrdiff_t>(at + 256));
            at += 256;
        }
        // Digit 0 is a missing number: a shorter list sorts first, as its text does.
        ranks_.Base = static_cast<uint64_t>(distinct) + 1;
        ranks_.Numbers = std::max<int32_t>(0, lotto->User_Number_Sets[s].Total_Selections);
        if (std::log2(static_cast<double>(ranks_.Base)) * ranks_.Numbers > 62.0)
            return; // too wide for one key: the column sorts by its text
        ranks_.Entry_Keys.resize(files_.size());
        for (std::size_t f = 0; f < files_.size(); ++f) {
            const TQOV_User_Lotto_DBase* udb = files_[f].User_Database.get();
            const std::vector<int32_t>& labels = ranks_.Labels[f];
            if (!udb || labels.empty())
                continue;
            std::vector<int64_t>& keys = ranks_.Entry_Keys[f];
            keys.assign(static_cast<std::size_t>(udb->Entries.Length()), 0);
            // Entries without this set keep key 0.
            for (int32_t e = 0; e < udb->Entries.Length(); ++e) {
                if (!udb->Entries[e].Numbers.InRange(s))
                    continue;
                const DynArray<uint8_t>& numbers = udb->Entries[e].Numbers[s];
                uint64_t key = 0;
                // The key is a number in base Base with Numbers digits, each digit being a
                // number's rank plus one. With base 10 and three digits, numbers ranked 3 and 6
                // give 470, while 3, 6, 1 give 472. The 62-bit bound keeps every key within int64.
                for (int32_t j = 0; j < ranks_.Numbers; ++j)
                    key = key * ranks_.Base +
                          (j < numbers.Length() ? static_cast<uint64_t>(labels[numbers[j]]) + 1 : 0);
                keys[static_cast<std::size_t>(e)] = static_cast<int64_t>(key);
            }
        }
        // Each key becomes its place among the keys of every entry: the same
        // order in a narrower range, which the list sorts fastest.
        std::vector<int64_t> places;
        for (const std::vector<int64_t>& keys : ranks_.Entry_Keys)
            places.insert(places.end(), keys.begin(), keys.end());
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        // For keys {470, 472, 470} the places are {470, 472}, and the keys become {0, 1, 0}.
        for (std::vector<int64_t>& keys : ranks_.Entry_Keys)
            for (int64_t& key : keys)
                key = std::lower_bound(places.begin(), places.end(), key) - places.begin();
    }
}

// Builds the column's table if it is not cached, then reads the row's rank. A row outside the
// result gives no value, as does the sequence column.
std::optional<int64_t> TQOV_Winnings_Model::Integer_Value(int SourceRow, int Column) const
{
    const auto& rows = result_.Rows;
    if (SourceRow < 0 || static_cast<std::size_t>(SourceRow) >= rows.size())
        return std::nullopt;
    buildRanks(Column);
    const qov_winnings::Winning_Row& row = rows[static_cast<std::size_t>(SourceRow)];
    auto last = [](const std::vector<int32_t>& table) -> int64_t { return table.empty() ? 0 : table.back(); };
    if (Column == kDateColumn) {
        const auto& t = ranks_.Draws;
        // The "+ 1" keeps the trailing empty text out of reach of a draw index, so an index at or
        // past the draws gives the empty text's rank.
        return row.Draw_Index >= 0 && static_cast<std::size_t>(row.Draw_Index) + 1 < t.size()
                   ? t[static_cast<std::size_t>(row.Draw_Index)]
                   : last(t);
    }
    if (Column == Winning_Type_Column()) {
        const auto& t = ranks_.Divisions;
        const TQOV_Lotto* lotto = Lotto();
        // A game or division the lotto lacks, or a game past the recorded starts, gives the empty
        // text's rank.
        if (!lotto || !lotto->Games.InRange(row.Game) || !lotto->Games[row.Game].Divisions.InRange(row.Division) ||
            static_cast<std::size_t>(row.Game) >= ranks_.Division_Start.size())
            return last(t);
        return t[static_cast<std::size_t>(ranks_.Division_Start[static_cast<std::size_t>(row.Game)] + row.Division)];
    }
    const bool fileKnown = row.File_Index >= 0 && static_cast<std::size_t>(row.File_Index) < files_.size();
    const TQOV_User_Lotto_DBase* udb =
        fileKnown ? files_[static_cast<std::size_t>(row.File_Index)].User_Database.get() : nullptr;
    const bool entryKnown = udb && udb->Entries.InRange(row.Entry_Index);
    if (Column == File_Column()) {
        // Dropped entries rank by their own label; files 1 and up rank by their file name at
        // File_Index - 1.
        if (!entryKnown)
            return last(ranks_.DragDrop);
        if (row.File_Index == 0)
            return ranks_.DragDrop[static_cast<std::size_t>(row.Entry_Index)];
        return ranks_.Files[static_cast<std::size_t>(row.File_Index - 1)];
    }
    if (Column >= First_Set_Column() && Column < Winning_Type_Column()) {
        // An unknown entry, or a file with no keys, sorts as key 0.
        if (!entryKnown || static_cast<std::size_t>(row.File_Index) >= ranks_.Entry_Keys.size())
            return 0;
        const std::vector<int64_t>& keys = ranks_.Entry_Keys[static_cast<std::size_t>(row.File_Index)];
        return static_cast<std::size_t>(row.Entry_Index) < keys.size() ? keys[static_cast<std::size_t>(row.Entry_Index)]
                                                                         : 0;
    }
    return std::nullopt;
}

Qt::Alignment TQOV_Winnings_Model::Column_Alignment(int Column) const
{
    // Sequence, winning type and file are left-aligned; date and sets are centred.
    if (Column == kSeqColumn || Column >= Winning_Type_Column())
        return Qt::AlignLeft | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

namespace qov_winnings {

// The hit counts are always formatted, even when Shown is false and the five values read kNoValue.
Display_Labels Display_Labels_Of(const Winnings_Display_Values& Values, const QLocale& Locale)
{
    Display_Labels l;
    for (const Division_Line& line : Values.Divisions)
        l.Hits << qov_text::Grouped_Number(line.Hits, Locale);
    const QString none = QString::fromLatin1(kNoValue);
    if (!Values.Shown) {
        l.File = l.Entries = l.Cost = l.Winnings = l.Balance = none;
        return l;
    }
    l.File = qov_text::FromLatin1(Values.File);
    l.Entries = qov_text::Grouped_Number(Values.Entries, Locale);
    l.Cost = qov_text::Money_Text(Values.Money.Cost, Locale);
    l.Winnings = qov_text::Money_Text(Values.Money.Winnings, Locale);
    // The balance is worked in whole cents and shown by its sign: -1250 gives "Lost " followed by
    // Money_Text of 12.5, and 0 gives "Equal Win.".
    const int64_t cents = Values.Money.Balance_Cents;
    if (cents < 0)
        l.Balance = QStringLiteral("Lost ") + qov_text::Money_Text(static_cast<double>(-cents) / 100.0, Locale);
    else if (cents > 0)
        l.Balance = QStringLiteral("Won ") + qov_text::Money_Text(static_cast<double>(cents) / 100.0, Locale);
    else
        l.Balance = QStringLiteral("Equal Win.");
    return l;
}

} // namespace qov_winnings
