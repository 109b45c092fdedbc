// The import of older number lists (.qd4, .qd3; the first byte of the input
// picks which): a file imports whole or raises and appends nothing; what it
// gives saves as a user database and reads back equal.
#include "tests/fuzz/fuzz_support.h"

#include "framework/qd4_tools.h"
#include "framework/user_dbase.h"
#include "framework/user_import.h"

int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    using qov_fuzz::Check;
    if (Size == 0)
        return 0;
    const std::string input = qov_fuzz::Write_File((Data[0] & 1) ? "input.qd3" : "input.qd4", Data + 1, Size - 1);
    TQOV_User_DBase_Misc db;
    db.Number_Sets.SetLength(1);
    db.Number_Sets[0].Total_Selections = 6;
    db.Number_Sets[0].User_Selections = 6;
    db.Number_Sets[0].Lowest_Value = 1;
    db.Number_Sets[0].Highest_Value = 49;
    std::string location;
    int32_t imported = 0;
    try {
        imported = ImportOldListFile(db, input, location);
    } catch (const QD4_DBase_Builder_Tools::QDFileError&) {
        Check(db.Entries.Length() == 0, "a refused list appends nothing");
        return 0;
    }
    Check(imported == db.Entries.Length(), "the import counts what it appended");
    Check(static_cast<std::size_t>(imported) * 12 <= Size, "no more entries than the file holds records");
    const std::string first = qov_fuzz::Scratch() + "/first.qd5";
    Check(db.SaveToFile(first, location), "an imported list saves");
    TQOV_User_DBase_Misc back;
    Check(back.LoadFromFile(false, first, location), "an imported list reads back");
    const std::string second = qov_fuzz::Scratch() + "/second.qd5";
    Check(back.SaveToFile(second, location), "an imported list read back saves again");
    Check(qov_fuzz::Read_File(first) == qov_fuzz::Read_File(second), "an imported list reads back equal");
    return 0;
}
