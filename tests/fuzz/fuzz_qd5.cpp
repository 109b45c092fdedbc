// The user-database reader (.qd5, .qvw): a file that cannot be read leaves the
// object as it was; what a load gives saves and reads back equal.
#include "tests/fuzz/fuzz_support.h"

#include "framework/user_dbase.h"

int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    using qov_fuzz::Check;
    const std::string input = qov_fuzz::Write_File("input.qd5", Data, Size);
    std::string location;
    TQOV_User_DBase_Misc db;
    int32_t count = -1;
    TQOV_User_DBase_Misc header;
    const bool headerRead = header.ReadHeader(input, count, location);
    if (!db.LoadFromFile(false, input, location)) {
        Check(db.Entries.Length() == 0 && db.Number_Sets.Length() == 0, "a refused file leaves the object unchanged");
        return 0;
    }
    Check(headerRead && count == db.Entries.Length(), "the header counts the entries a load reads");
    // Entries of sets without numbers take no bytes (the reader bounds their
    // memory instead); the others must all be in the file.
    uint64_t entryBytes = 0;
    for (int32_t s = 0; s < db.Number_Sets.Length(); ++s)
        entryBytes += static_cast<uint64_t>(db.Number_Sets[s].Total_Selections);
    Check(static_cast<uint64_t>(db.Entries.Length()) * entryBytes <= Size, "no more entries than the file holds");
    const std::string first = qov_fuzz::Scratch() + "/first.qd5";
    if (!db.SaveToFile(first, location))
        return 0;
    TQOV_User_DBase_Misc back;
    Check(back.LoadFromFile(false, first, location), "a saved user database reads back");
    Check(back.Entries.Length() == db.Entries.Length(), "a saved user database keeps its entries");
    const std::string second = qov_fuzz::Scratch() + "/second.qd5";
    Check(back.SaveToFile(second, location), "a user database read back saves again");
    Check(qov_fuzz::Read_File(first) == qov_fuzz::Read_File(second), "a saved user database reads back equal");
    return 0;
}
