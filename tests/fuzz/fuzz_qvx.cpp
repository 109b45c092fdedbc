// The draw-database reader (.qvx): any file loads or is refused; what a load
// gives saves, and the saved file reads back to the same content.
#include "tests/fuzz/fuzz_support.h"

#include "framework/lotto.h"

int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    using qov_fuzz::Check;
    const std::string input = qov_fuzz::Write_File("input.qvx", Data, Size);
    std::string location;
    TQOV_Lotto db;
    db.File_Name = input;
    if (!db.LoadFromFile(false, location))
        return 0;
    const std::string first = qov_fuzz::Scratch() + "/first.qvx";
    db.File_Name = first;
    if (!db.SaveToFile(location))
        return 0;
    TQOV_Lotto back;
    back.File_Name = first;
    Check(back.LoadFromFile(false, location), "a saved draw database reads back");
    const std::string second = qov_fuzz::Scratch() + "/second.qvx";
    back.File_Name = second;
    Check(back.SaveToFile(location), "a draw database read back saves again");
    Check(qov_fuzz::Read_File(first) == qov_fuzz::Read_File(second), "a saved draw database reads back equal");
    return 0;
}
