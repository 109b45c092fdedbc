// The .qvx draw-database file: fixed-width little-endian fields, header first,
// then the draws column by column. The whole file is read into memory and parsed
// there, and a save builds the whole content before it touches the disk.
#include "framework/byte_io.h"
#include "framework/file_io.h"
#include "framework/lotto.h"
#include "framework/lotto_load.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

namespace {

// Smallest stored sizes, used to refuse counts the rest of a file cannot hold.
constexpr int64_t kLabelBytes = ShortString<5>::StoredSize;
// Smallest main set as readNumberSet reads it with every optional part absent: title, three
// integers, two flags, the column fields with their extra-value flag, the row fields with their
// two flags and extra-value flag, and the label flag.
constexpr int64_t kMainSetMinBytes = 31 + 4 * 3 + 2 + (4 + 4 + 1 + 1) + (4 + 4 + 1 + 1 + 1) + 1;
// A user set stores a fourth integer (User_Selections) but no extra-value flags, so its columns
// take 4+4+1 and its rows 4+4+1+1.
constexpr int64_t kUserSetMinBytes = 31 + 4 * 4 + 2 + (4 + 4 + 1) + (4 + 4 + 1 + 1) + 1;
// A text grid's header entry is its title and its column and row counts, all fixed width.
constexpr int64_t kTextGridBytes = 21 + 4 + 4;
// A game with no divisions and no costs still stores its title and both counts.
constexpr int64_t kGameMinBytes = 21 + 4 + 4;
// One cost is its amount and its payout cell count, before any cells.
constexpr int64_t kCostMinBytes = 8 + 4;
// A payout cell inside a draw holds both Amount and Cell_Data; the header's cells hold only the
// 8-byte Amount.
constexpr int64_t kPayoutCellBytes = 8 + 4;
// Each text cell is a fixed-width string, so a grid's cells in one draw take rows times columns of
// this size.
constexpr int64_t kTextCellBytes = ShortString<50>::StoredSize;

// Which record the reader is in, kept as a stage and an index so that a read
// of many draws formats nothing unless it fails.
struct Read_Place {
    // Stages are listed in file order; Text turns each into the words shown to the user.
    enum class Stage {
        Header,
        Main_Set,
        Text_Grid,
        Draw_Days,
        Game,
        Flags,
        User_Set,
        Draw_Count,
        Date,
        Offset,
        Numbers,
        Payouts,
        Amounts,
        Machine,
        Text_Cells
    };
    // Index is zero-based and Of is the list's length; Of stays 0 while the reader is at a list's
    // count rather than in its elements.
    Stage Where = Stage::Header;
    int32_t Index = 0;
    int32_t Of = 0;

    // Called before each section and each element is read, so a throw reports the last place set;
    // it only stores three values, so calling it inside per-draw loops costs little.
    void At(Stage S, int32_t I = 0, int32_t N = 0)
    {
        Where = S;
        Index = I;
        Of = N;
    }
    std::string Text() const;
};

std::string Read_Place::Text() const
{
    // Shown one-based: At(Main_Set, 1, 3) gives "Main number set 2 of 3".
    const std::string i = std::to_string(Index + 1);
    const std::string draw = "Draw " + i + " of " + std::to_string(Of);
    switch (Where) {
    case Stage::Header:
        return "The title or kind";
    // Before a list's elements (Of 0) the reader is at its count.
    case Stage::Main_Set:
        return Of ? "Main number set " + i + " of " + std::to_string(Of) : "The number of main sets";
    case Stage::Text_Grid:
        return Of ? "Text grid " + i + " of " + std::to_string(Of) : "The text grids";
    case Stage::Draw_Days:
        return "The draw days";
    case Stage::Game:
        return Of ? "Game " + i + " of " + std::to_string(Of) : "The number of games";
    case Stage::Flags:
        return "The payout and machine flags";
    case Stage::User_Set:
        return Of ? "User number set " + i + " of " + std::to_string(Of) : "The number of user sets";
    case Stage::Draw_Count:
        return "The number of draws";
    case Stage::Date:
        return draw + ", its date";
    case Stage::Offset:
        return draw + ", its combination index";
    case Stage::Numbers:
        return draw + ", its numbers";
    case Stage::Payouts:
        return draw + ", its payouts";
    case Stage::Amounts:
        return draw + ", its draw amounts";
    case Stage::Machine:
        return draw + ", its machine and ball set";
    case Stage::Text_Cells:
        return draw + ", its text cells";
    }
    // Reached only if Where holds a value outside the enumeration.
    return {};
}

// The reader's fault in the user's words.
std::string faultText(const ByteFormatError& Error, std::size_t FileSize)
{
    // Compared with the reader's exact message texts; any message not listed here is shown as it
    // stands, with a full stop added.
    const std::string what = Error.what();
    // The file size is given so the user can see how far short the file falls.
    if (what == "unexpected end of data")
        return "the file ends there (it is " + std::to_string(FileSize) + " bytes long).";
    if (what == "count exceeds the data")
        return "its count is more than the rest of the file can hold (it is " + std::to_string(FileSize) +
               " bytes long).";
    if (what == "negative count" || what == "negative selection count")
        return "its count is negative.";
    if (what == "impossible text grid size")
        return "its grid size is impossible.";
    return what + ".";
}

void readLabels(ByteReader& in, Selection_Grid_Selection_Framework& axis, int32_t count)
{
    // The check runs before SetLength, so a count read from the file sizes the array only after it
    // has passed.
    in.CheckFits(count, kLabelBytes);
    axis.Labels.SetLength(count);
    for (int32_t i = 0; i < count; ++i)
        in.Short(axis.Labels[i]);
}

void readNumberSet(ByteReader& in, Lotto_Numbers_Framework& set, bool userSet)
{
    // The field order mirrors writeNumberSet byte for byte; changing one side alone shifts every
    // later field of the file.
    in.Short(set.Title);
    set.Total_Selections = in.I32();
    // Only user sets store User_Selections, so main sets keep its default of 0.
    if (userSet)
        set.User_Selections = in.I32();
    set.Highest_Value = in.I32();
    set.Lowest_Value = in.I32();
    set.Separate_Draw = in.Bool();
    set.Multiplier = in.Bool();

    Selection_Grid_Selection_Framework& cols = set.Grid.Columns;
    cols.Count = in.I32();
    cols.One_Per_Line = in.I32();
    cols.Has_Labels = in.Bool();
    // Column and row labels use the axis's own Count as their count, which is read as a plain
    // integer rather than through in.Count.
    if (cols.Has_Labels)
        readLabels(in, cols, cols.Count);
    // Extra values exist only in main sets; the user-set layout has no flag for them.
    if (!userSet) {
        cols.Has_Extra_Value = in.Bool();
        if (cols.Has_Extra_Value)
            cols.Extra_Value = in.I32();
    }

    Selection_Grid_Selection_Framework& rows = set.Grid.Rows;
    rows.Count = in.I32();
    rows.One_Per_Line = in.I32();
    rows.Has_Labels = in.Bool();
    // Direct_Row_Labels comes before the row labels; the columns have no such flag.
    rows.Direct_Row_Labels = in.Bool();
    if (rows.Has_Labels)
        readLabels(in, rows, rows.Count);
    if (!userSet) {
        rows.Has_Extra_Value = in.Bool();
        if (rows.Has_Extra_Value)
            rows.Extra_Value = in.I32();
    }

    Selection_Grid_Selection_Framework& labels = set.Grid.Number_Labels;
    labels.Has_Labels = in.Bool();
    if (labels.Has_Labels) {
        // Number labels carry their own stored count, checked against the label size like every
        // list count, and Count is set to match it.
        const int32_t count = in.Count(kLabelBytes);
        labels.Count = count;
        readLabels(in, labels, count);
    }
}

void readGame(ByteReader& in, Game_Plays_Framework& game, int32_t mainSets)
{
    in.Short(game.Title);
    // A division stores its title, its Assigned value and one required-match integer per main set;
    // the product is taken in 64 bits. With 2 main sets one division needs 31+4+8 = 43 bytes.
    const int32_t divisions = in.Count(31 + 4 + 4 * static_cast<int64_t>(mainSets));
    game.Divisions.SetLength(divisions);
    for (Devision_Framework& d : game.Divisions) {
        in.Short(d.Title);
        // Matches always gets one slot per main set, read in set order.
        d.Matches.SetLength(mainSets);
        for (int32_t m = 0; m < mainSets; ++m)
            d.Matches[m] = in.I32();
        d.Assigned = in.I32();
    }
    const int32_t costs = in.Count(kCostMinBytes);
    game.Costs.SetLength(costs);
    for (Game_Play_Cost& c : game.Costs) {
        c.Cost = in.F64();
        // In the header a payout cell stores only its Amount, so Cell_Data stays 0 here; the
        // per-draw cells read later carry both.
        const int32_t cells = in.Count(8);
        c.Payouts.SetLength(cells);
        for (Game_Play_Payout& p : c.Payouts)
            p.Amount = in.F64();
    }
}

void readHeader(ByteReader& in, TQOV_Lotto_DBase& db, Read_Place& at)
{
    // Each section records its stage before reading, so a failure inside it is reported there.
    at.At(Read_Place::Stage::Header);
    in.Short(db.Title);
    in.Short(db.Kind);
    db.Has_Sub_Kind = in.Bool();
    if (db.Has_Sub_Kind)
        in.Short(db.Sub_Kind);

    at.At(Read_Place::Stage::Main_Set);
    const int32_t mainSets = in.Count(kMainSetMinBytes);
    db.Main_Number_Sets.SetLength(mainSets);
    // The grid orientation flag follows the set count and precedes the sets themselves.
    db.Main_Grid_Horizontal = in.Bool();
    for (int32_t s = 0; s < mainSets; ++s) {
        at.At(Read_Place::Stage::Main_Set, s, mainSets);
        readNumberSet(in, db.Main_Number_Sets[s], false);
    }

    // Of 0 makes Text report "The text grids" while the flag, options and count are read.
    at.At(Read_Place::Stage::Text_Grid, 0, 0);
    db.Has_Text_Grids = in.Bool();
    if (db.Has_Text_Grids) {
        // The two options and the grid list are in the file only when the flag is set.
        db.Text_Grid_Option_1 = in.U8();
        db.Text_Grid_Option_2 = in.U8();
        const int32_t grids = in.Count(kTextGridBytes);
        db.Text_Grids.SetLength(grids);
        for (int32_t t = 0; t < grids; ++t) {
            Selection_Grid_Framework& g = db.Text_Grids[t];
            at.At(Read_Place::Stage::Text_Grid, t, grids);
            in.Short(g.Title);
            g.Columns.Count = in.I32();
            g.Rows.Count = in.I32();
        }
    }

    at.At(Read_Place::Stage::Draw_Days);
    // Indices 1 to 7 match the range of Draw_Days, Sunday to Saturday.
    for (int d = 1; d <= 7; ++d)
        db.Draw_Days[d] = in.Bool();

    at.At(Read_Place::Stage::Game);
    const int32_t games = in.Count(kGameMinBytes);
    db.Games.SetLength(games);
    for (int32_t g = 0; g < games; ++g) {
        at.At(Read_Place::Stage::Game, g, games);
        // Each game's division size depends on the main set count read above, so games must be
        // read after the main sets.
        readGame(in, db.Games[g], mainSets);
    }

    at.At(Read_Place::Stage::Flags);
    db.No_Payout_Data = in.Bool();
    // These two flags decide which per-draw columns readDraws expects after the numbers.
    db.Has_Machine_BallSet = in.Bool();

    at.At(Read_Place::Stage::User_Set);
    const int32_t userSets = in.Count(kUserSetMinBytes);
    db.User_Number_Sets.SetLength(userSets);
    db.User_Grid_Horizontal = in.Bool();
    for (int32_t u = 0; u < userSets; ++u) {
        at.At(Read_Place::Stage::User_Set, u, userSets);
        readNumberSet(in, db.User_Number_Sets[u], true);
    }
}

// Cells of one text grid are rows times columns; a negative count or a product beyond 64 bits is
// refused as an impossible size. A grid of 3 rows and 4 columns gives 12 cells.
int64_t textCellsOf(const Selection_Grid_Framework& grid)
{
    int64_t cells = 0;
    if (grid.Rows.Count < 0 || grid.Columns.Count < 0 ||
        __builtin_mul_overflow(static_cast<int64_t>(grid.Rows.Count), grid.Columns.Count, &cells))
        throw ByteFormatError("impossible text grid size");
    return cells;
}

// The memory one draw takes once the reader has shaped it after the header:
// its number arrays, its payout cells with one cost and division record per
// cost and division of every game, and its text cells.
int64_t drawMemory(const TQOV_Lotto_DBase& db)
{
    // Tallies every allocation the reader makes for one draw; the total goes with the draw count
    // to CheckRecordMemory before any draw is allocated.
    AllocationTally tally;
    tally.Add(sizeof(TQOV_Database_Structure));
    // One byte array per main set, each Total_Selections long, as readDraws shapes them.
    tally.Array(db.Main_Number_Sets.Length(), sizeof(DynArray<uint8_t>));
    for (const Lotto_Numbers_Framework& set : db.Main_Number_Sets)
        tally.Array(set.Total_Selections, 1);
    // Payout records are allocated only when the file stores payouts, matching the condition in
    // readDraws.
    if (!db.No_Payout_Data) {
        tally.Array(db.Games.Length(), sizeof(Game_Plays_Framework));
        for (const Game_Plays_Framework& game : db.Games) {
            tally.Array(game.Costs.Length(), sizeof(Game_Play_Cost));
            tally.Array(game.Divisions.Length(), sizeof(Devision_Framework));
            for (const Game_Play_Cost& cost : game.Costs)
                tally.Array(cost.Payouts.Length(), sizeof(Game_Play_Payout));
        }
    }
    if (db.Has_Text_Grids) {
        // Machine and ball-set names are fixed-width fields inside the draw record, so the
        // record's own size already covers them.
        tally.Array(db.Text_Grids.Length(), sizeof(DynArray<ShortString<50>>));
        for (const Selection_Grid_Framework& grid : db.Text_Grids)
            tally.Array(textCellsOf(grid), sizeof(ShortString<50>));
    }
    return tally.Bytes();
}

void readDraws(ByteReader& in, TQOV_Lotto_DBase& db, Read_Place& at)
{
    at.At(Read_Place::Stage::Draw_Count);
    const int32_t mainSets = db.Main_Number_Sets.Length();
    // Summed in 64 bits; a negative selection count is refused first, since it would shrink the
    // per-draw size and break the arrays sized from it.
    int64_t numbersPerDraw = 0;
    for (const Lotto_Numbers_Framework& set : db.Main_Number_Sets) {
        if (set.Total_Selections < 0)
            throw ByteFormatError("negative selection count");
        numbersPerDraw += set.Total_Selections;
    }
    // Dates, offsets and numbers are always stored, so every draw needs them.
    const int32_t count = in.Count(11 + 4 + numbersPerDraw);
    // The count above asked for 11+4+numbers bytes per draw (with main sets of 6 and 2 selections,
    // 23 bytes); memory for all draws is checked here, before SetLength allocates any.
    in.CheckRecordMemory(count, drawMemory(db));
    db.Draws.SetLength(count);
    // Every draw is shaped before any is read, because the file stores each field for all draws in
    // turn, not draw by draw.
    for (TQOV_Database_Structure& draw : db.Draws) {
        draw.Numbers.SetLength(mainSets);
        for (int32_t s = 0; s < mainSets; ++s)
            draw.Numbers[s].SetLength(db.Main_Number_Sets[s].Total_Selections);
    }

    // All dates come first, then all offsets, then all numbers: the column order writeFile uses.
    for (int32_t d = 0; d < count; ++d) {
        at.At(Read_Place::Stage::Date, d, count);
        in.Short(db.Draws[d].Date);
    }
    for (int32_t d = 0; d < count; ++d) {
        at.At(Read_Place::Stage::Offset, d, count);
        db.Draws[d].Matrix_Offset = in.I32();
    }
    for (int32_t d = 0; d < count; ++d) {
        at.At(Read_Place::Stage::Numbers, d, count);
        // Numbers go straight into each preshaped array, Total_Selections bytes per set.
        for (DynArray<uint8_t>& numbers : db.Draws[d].Numbers)
            in.Bytes(numbers.Data(), static_cast<std::size_t>(numbers.Length()));
    }

    // Payout cells and draw amounts are in the file only when No_Payout_Data is false.
    if (!db.No_Payout_Data) {
        const int32_t games = db.Games.Length();
        for (int32_t d = 0; d < count; ++d) {
            TQOV_Database_Structure& draw = db.Draws[d];
            at.At(Read_Place::Stage::Payouts, d, count);
            // Each draw's payout structure copies the shape of the header's game definitions;
            // Divisions are sized here but nothing is read into them.
            draw.Payouts.SetLength(games);
            for (int32_t g = 0; g < games; ++g) {
                const Game_Plays_Framework& def = db.Games[g];
                Game_Plays_Framework& cells = draw.Payouts[g];
                cells.Costs.SetLength(def.Costs.Length());
                cells.Divisions.SetLength(def.Divisions.Length());
                for (int32_t c = 0; c < def.Costs.Length(); ++c) {
                    const int32_t n = def.Costs[c].Payouts.Length();
                    // Cells here take 12 bytes each, Amount then Cell_Data.
                    in.CheckFits(n, kPayoutCellBytes);
                    cells.Costs[c].Payouts.SetLength(n);
                    for (Game_Play_Payout& p : cells.Costs[c].Payouts) {
                        p.Amount = in.F64();
                        p.Cell_Data = in.I32();
                    }
                }
            }
        }
        // All draws' payout cells precede all their draw amounts.
        for (int32_t d = 0; d < count; ++d) {
            TQOV_Database_Structure& draw = db.Draws[d];
            at.At(Read_Place::Stage::Amounts, d, count);
            draw.Draw_Amount_1 = in.F64();
            draw.Draw_Amount_2 = in.F64();
        }
    }

    // Machine and ball-set columns are present only with Has_Machine_BallSet.
    if (db.Has_Machine_BallSet) {
        for (int32_t d = 0; d < count; ++d) {
            TQOV_Database_Structure& draw = db.Draws[d];
            at.At(Read_Place::Stage::Machine, d, count);
            in.Short(draw.Machine);
            in.Short(draw.BallSet);
        }
    }

    if (db.Has_Text_Grids) {
        const int32_t grids = db.Text_Grids.Length();
        for (int32_t d = 0; d < count; ++d) {
            TQOV_Database_Structure& draw = db.Draws[d];
            at.At(Read_Place::Stage::Text_Cells, d, count);
            draw.Text_Cells.SetLength(grids);
            for (int32_t t = 0; t < grids; ++t) {
                // A grid's cell count comes from the header, so every draw stores the same number
                // of cells for each grid.
                const int64_t cells = textCellsOf(db.Text_Grids[t]);
                in.CheckFits(cells, kTextCellBytes);
                draw.Text_Cells[t].SetLength(static_cast<int32_t>(cells));
                for (ShortString<50>& cell : draw.Text_Cells[t])
                    in.Short(cell);
            }
        }
    }
}

// Writes Count labels of an axis; labels the array lacks are written empty, so
// the file always holds as many labels as its reader expects.
void writeLabels(ByteWriter& out, const Selection_Grid_Selection_Framework& axis, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        // A Count of 5 with 3 labels in the array writes the 3 labels and then 2 empty ones.
        if (axis.Labels.InRange(i))
            out.Short(axis.Labels[i]);
        else
            out.EmptyShort(ShortString<5>::Capacity);
    }
}

void writeNumberSet(ByteWriter& out, const Lotto_Numbers_Framework& set, bool userSet)
{
    // Same order as readNumberSet; the two must change together.
    out.Short(set.Title);
    out.I32(set.Total_Selections);
    if (userSet)
        out.I32(set.User_Selections);
    out.I32(set.Highest_Value);
    out.I32(set.Lowest_Value);
    out.Bool(set.Separate_Draw);
    out.Bool(set.Multiplier);

    const Selection_Grid_Selection_Framework& cols = set.Grid.Columns;
    out.I32(cols.Count);
    out.I32(cols.One_Per_Line);
    out.Bool(cols.Has_Labels);
    if (cols.Has_Labels)
        writeLabels(out, cols, cols.Count);
    if (!userSet) {
        out.Bool(cols.Has_Extra_Value);
        if (cols.Has_Extra_Value)
            out.I32(cols.Extra_Value);
    }

    const Selection_Grid_Selection_Framework& rows = set.Grid.Rows;
    out.I32(rows.Count);
    out.I32(rows.One_Per_Line);
    out.Bool(rows.Has_Labels);
    out.Bool(rows.Direct_Row_Labels);
    if (rows.Has_Labels)
        writeLabels(out, rows, rows.Count);
    if (!userSet) {
        out.Bool(rows.Has_Extra_Value);
        if (rows.Has_Extra_Value)
            out.I32(rows.Extra_Value);
    }

    const Selection_Grid_Selection_Framework& labels = set.Grid.Number_Labels;
    out.Bool(labels.Has_Labels);
    if (labels.Has_Labels) {
        // The stored count is the label array's length rather than Number_Labels.Count, so it
        // always matches the labels written after it.
        out.I32(labels.Labels.Length());
        writeLabels(out, labels, labels.Labels.Length());
    }
}

void writeFile(ByteWriter& out, const TQOV_Lotto_DBase& db)
{
    // Header fields go out in the order readHeader reads them, then the draws in the order
    // readDraws reads them.
    out.Short(db.Title);
    out.Short(db.Kind);
    out.Bool(db.Has_Sub_Kind);
    if (db.Has_Sub_Kind)
        out.Short(db.Sub_Kind);

    // mainSets also fixes how many match values each division writes and how many number arrays
    // each draw writes.
    const int32_t mainSets = db.Main_Number_Sets.Length();
    out.I32(mainSets);
    out.Bool(db.Main_Grid_Horizontal);
    for (const Lotto_Numbers_Framework& set : db.Main_Number_Sets)
        writeNumberSet(out, set, false);

    out.Bool(db.Has_Text_Grids);
    if (db.Has_Text_Grids) {
        out.U8(db.Text_Grid_Option_1);
        out.U8(db.Text_Grid_Option_2);
        out.I32(db.Text_Grids.Length());
        for (const Selection_Grid_Framework& g : db.Text_Grids) {
            out.Short(g.Title);
            out.I32(g.Columns.Count);
            out.I32(g.Rows.Count);
        }
    }

    for (int d = 1; d <= 7; ++d)
        out.Bool(db.Draw_Days[d]);

    out.I32(db.Games.Length());
    for (const Game_Plays_Framework& game : db.Games) {
        out.Short(game.Title);
        out.I32(game.Divisions.Length());
        for (const Devision_Framework& d : game.Divisions) {
            out.Short(d.Title);
            // One requirement per main set; a missing one is -1, which no draw meets.
            for (int32_t m = 0; m < mainSets; ++m)
                out.I32(m < d.Matches.Length() ? d.Matches[m] : -1);
            out.I32(d.Assigned);
        }
        out.I32(game.Costs.Length());
        for (const Game_Play_Cost& c : game.Costs) {
            // Header cells write only Amount; Cell_Data is written only in the per-draw cells.
            out.F64(c.Cost);
            out.I32(c.Payouts.Length());
            for (const Game_Play_Payout& p : c.Payouts)
                out.F64(p.Amount);
        }
    }

    // These flags precede the user sets, as the reader expects.
    out.Bool(db.No_Payout_Data);
    out.Bool(db.Has_Machine_BallSet);
    out.I32(db.User_Number_Sets.Length());
    out.Bool(db.User_Grid_Horizontal);
    for (const Lotto_Numbers_Framework& set : db.User_Number_Sets)
        writeNumberSet(out, set, true);

    // Draws, column by column. Cells a draw lacks are written as zero so that
    // the file keeps the shape its own header describes.
    out.I32(db.Draws.Length());
    for (const TQOV_Database_Structure& draw : db.Draws)
        out.Short(draw.Date);
    for (const TQOV_Database_Structure& draw : db.Draws)
        out.I32(draw.Matrix_Offset);
    // Each set writes exactly its Total_Selections bytes: missing numbers become 0 and numbers
    // beyond that length are not written, so the reader's per-draw size holds.
    for (const TQOV_Database_Structure& draw : db.Draws) {
        for (int32_t s = 0; s < mainSets; ++s) {
            const int32_t want = db.Main_Number_Sets[s].Total_Selections;
            const DynArray<uint8_t>* have = draw.Numbers.InRange(s) ? &draw.Numbers[s] : nullptr;
            for (int32_t i = 0; i < want; ++i)
                out.U8(have && have->InRange(i) ? (*have)[i] : 0);
        }
    }

    if (!db.No_Payout_Data) {
        for (const TQOV_Database_Structure& draw : db.Draws) {
            for (int32_t g = 0; g < db.Games.Length(); ++g) {
                const Game_Plays_Framework& def = db.Games[g];
                // Payout cells follow the header's game definitions; a draw lacking a game, cost
                // or cell gets 0.0 and 0 in its place.
                const Game_Plays_Framework* cells = draw.Payouts.InRange(g) ? &draw.Payouts[g] : nullptr;
                for (int32_t c = 0; c < def.Costs.Length(); ++c) {
                    const Game_Play_Cost* cost = cells && cells->Costs.InRange(c) ? &cells->Costs[c] : nullptr;
                    for (int32_t p = 0; p < def.Costs[c].Payouts.Length(); ++p) {
                        const Game_Play_Payout* cell =
                            cost && cost->Payouts.InRange(p) ? &cost->Payouts[p] : nullptr;
                        out.F64(cell ? cell->Amount : 0.0);
                        out.I32(cell ? cell->Cell_Data : 0);
                    }
                }
            }
        }
        for (const TQOV_Database_Structure& draw : db.Draws) {
            out.F64(draw.Draw_Amount_1);
            out.F64(draw.Draw_Amount_2);
        }
    }

    if (db.Has_Machine_BallSet) {
        for (const TQOV_Database_Structure& draw : db.Draws) {
            out.Short(draw.Machine);
            out.Short(draw.BallSet);
        }
    }

    if (db.Has_Text_Grids) {
        for (const TQOV_Database_Structure& draw : db.Draws) {
            for (int32_t t = 0; t < db.Text_Grids.Length(); ++t) {
                // Cell counts come from the header grid, as in the reader; cells the draw lacks
                // are written empty.
                const int64_t cells = textCellsOf(db.Text_Grids[t]);
                const DynArray<ShortString<50>>* have = draw.Text_Cells.InRange(t) ? &draw.Text_Cells[t] : nullptr;
                for (int64_t i = 0; i < cells; ++i) {
                    if (have && i < have->Length())
                        out.Short((*have)[static_cast<int32_t>(i)]);
                    else
                        out.EmptyShort(ShortString<50>::Capacity);
                }
            }
        }
    }
}

} // namespace

bool TQOV_Lotto_Files::LoadFromFile(bool HeaderOnly, std::string& Location)
{
    std::string reason;
    // The reason text is dropped; callers that need it call qov_lotto::Load_From_File.
    return qov_lotto::Load_From_File(*this, HeaderOnly, Location, reason);
}

bool qov_lotto::Load_From_File(TQOV_Lotto_Files& Lotto, bool HeaderOnly, std::string& Location, std::string& Reason)
{
    // Location is set before any work, so the caller holds this step's code even when the read
    // fails early.
    Location = "QOV SubMain-Files 001002";
    Reason.clear();
    const std::string path = Lotto.File_Name.Str();
    // A missing file gets its own reason, apart from one that cannot be read.
    if (!qov_file::Exists(path)) {
        Reason = "The file does not exist.";
        return false;
    }

    bool ok = false;
    try {
        std::vector<unsigned char> bytes;
        bool whole = !HeaderOnly;
        // A header fits in the first few kilobytes of almost every file; the draws
        // that follow are not needed for a header-only read.
        constexpr std::size_t kHeaderGuess = 64 * 1024;
        // errno is cleared so the reason below reports only a failure of this read.
        errno = 0;
        bool readable = whole ? qov_file::ReadAll(path, bytes) : qov_file::ReadPrefix(path, kHeaderGuess, bytes);
        // A prefix shorter than the guess is already the whole file: a 10 KB file read header-only
        // returns 10 KB, whole becomes true, and it is parsed once in the branch below.
        whole = whole || bytes.size() < kHeaderGuess;
        Read_Place at;
        // Only a full 64 KB prefix is parsed on its own here; success ends the read with Draws
        // untouched.
        if (readable && !whole) {
            try {
                ByteReader in(bytes.data(), bytes.size());
                readHeader(in, Lotto, at);
                ok = true;
            } catch (const ByteFormatError&) {
                errno = 0;
                // The fields the failed pass already set are read again from the full file below
                // and overwritten.
                readable = qov_file::ReadAll(path, bytes); // a header larger than the guess
                whole = true;
            }
        }
        // When the full read fails, errno left by it supplies the reason.
        if (!readable) {
            Reason =
                std::string("The file cannot be read") + (errno ? std::string(": ") + std::strerror(errno) : "") + ".";
        } else if (whole) {
            try {
                ByteReader in(bytes.data(), bytes.size());
                readHeader(in, Lotto, at);
                // A header-only read also lands here when the file was short or the prefix did not
                // hold the header, and then skips the draws.
                if (!HeaderOnly)
                    readDraws(in, Lotto, at);
                ok = true;
            } catch (const ByteFormatError& e) {
                // at still holds the last place the reader set, so the reason names the section
                // and draw where parsing stopped.
                Reason = at.Text() + ": " + faultText(e, bytes.size());
            }
        }
    } catch (const std::bad_alloc&) {
        // Array sizing can run out of memory even after the size checks; this is reported in the
        // user's words.
        ok = false;
        Reason = "There is not enough memory to read it.";
    } catch (...) {
        // Any other exception fails without a specific reason; the default below supplies one.
        ok = false;
    }
    // The derived lists follow whatever the object now holds, also after a failure.
    try {
        // An exception while building the lists turns even a successful read into a failure.
        Lotto.BuildMachineStats(Location);
    } catch (...) {
        ok = false;
    }
    // Every failing path returns with some reason text.
    if (!ok && Reason.empty())
        Reason = "The file cannot be read.";
    return ok;
}

bool TQOV_Lotto_Files::SaveToFile(std::string& Location)
{
    // Location is set to the save step's code before any work.
    Location = "QOV SubMain-Files 001001";
    try {
        ByteWriter out;
        // A first estimate of 4 KB plus 64 bytes per draw; it only sets a starting capacity.
        out.Reserve(4096 + static_cast<std::size_t>(Draws.Length()) * 64);
        // The whole content is built in memory first, so an exception here leaves the file on disk
        // unchanged.
        writeFile(out, *this);
        // WriteAtomically replaces the file only once the new content is on disk; its failure
        // reason is not passed on.
        return qov_file::WriteAtomically(File_Name.Str(), out.Buffer().data(), out.Buffer().size());
    } catch (...) {
        // Any exception, including running out of memory while building, returns false.
        return false;
    }
}

void TQOV_Lotto_Files::ReadTitle(const std::string& FileName, std::string& Location, std::string& Title)
{
    Location = "QOV SubMain-Files 001003";
    Title.clear();
    try {
        // The title is the first field of the file, so its stored size is all that needs reading.
        const std::size_t size = ShortString<40>::StoredSize;
        std::vector<unsigned char> bytes;
        // A missing file, a failed read or a file shorter than one title leaves Title empty.
        if (!qov_file::Exists(FileName) || !qov_file::ReadPrefix(FileName, size, bytes) || bytes.size() < size)
            return;
        ShortString<40> t;
        // LoadStored turns the fixed-width stored title into the string.
        t.LoadStored(bytes.data());
        Title = t.Str();
    } catch (...) {
        Title.clear();
    }
}
