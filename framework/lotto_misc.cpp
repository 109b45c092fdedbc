// Number routines of the draw database: card positions, labels, texts of a
// draw's numbers, combination counts, the game kind and percentages.
#include "framework/combinatorics.h"
#include "framework/lotto.h"

#include <string>

int32_t TQOV_Lotto_Misc::GridPosition(int32_t First, int32_t PerRow, int32_t Value, bool WantRow,
                                      std::string& Location)
{
    Location = "QOV SubMain-Misc 001002";
    return qov_numbers::GridPositionOf(First, PerRow, Value, WantRow);
}

void TQOV_Lotto_Misc::NumberLabel(int32_t Value, int32_t SetIndex, std::string& Location, std::string& Text)
{
    Location = "QOV SubMain-Misc 001004";
    Text.clear();
    Text = qov_numbers::NumberLabelOf(Main_Number_Sets.At(SetIndex), Value);
}

void TQOV_Lotto_Misc::DrawNumbersText(int32_t DrawIndex, int32_t SetIndex, std::string& Location,
                                      std::string& Text)
{
    Location = "QOV SubMain-Misc 001001";
    Text.clear();
    Text = qov_numbers::NumbersTextOf(Main_Number_Sets.At(SetIndex), Draws.At(DrawIndex).Numbers.At(SetIndex));
}

void TQOV_Lotto_Misc::DrawNumberText(int32_t DrawIndex, int32_t SetIndex, int32_t Pos, std::string& Location,
                                     std::string& Text)
{
    Location = "QOV SubMain-Misc 001003";
    Text.clear();
    const int32_t value = Draws.At(DrawIndex).Numbers.At(SetIndex).At(Pos);
    NumberLabel(value, SetIndex, Location, Text);
}

int32_t TQOV_Lotto_Misc::CombinationCount(int32_t SetIndex, std::string& Location)
{
    Location = "QOV SubMain-Misc 001006";
    const Lotto_Numbers_Framework& set = Main_Number_Sets.At(SetIndex);
    return CombinationTotal(set.Highest_Value, set.Total_Selections, Location);
}

int32_t TQOV_Lotto_Misc::GameKind() const
{
    // Players' offsets follow the user sets; whether the second one is drawn
    // apart is a property of the drawn (main) sets. Without a second main set
    // draws cannot carry a pair index, so such a game has no offset.
    const Lotto_Numbers_Framework* second = Main_Number_Sets.InRange(1) ? &Main_Number_Sets[1] : nullptr;
    return qov_numbers::GameKindOf(User_Number_Sets.Length(), second);
}

int32_t TQOV_Lotto_Misc::Percent(int64_t A, int64_t B) const
{
    return Progress_Percent(A, B);
}

std::string TQOV_Lotto_Files::HtmlFilePath(const std::string& FileName) const
{
    const std::string path = File_Name.Str();
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string stem = name.substr(0, name.find('.'));
    return folder + "/html/" + stem + "/" + FileName;
}
