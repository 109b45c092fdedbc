// The ticket checker's file groups in its settings file: any section reads
// into at least one group and no more groups or files than it has lines;
// what is read writes, and reads back equal.
#include "tests/fuzz/fuzz_support.h"

#include "modules/winnings/engine/winnings_settings.h"

#include <algorithm>
#include <cstdio>

namespace {

// Groups match when their counts are equal and each pair, in order, has the same Date and Checked
// and the same files in the same order, each with the same File_Name and Checked; no other field
// is compared.
bool same(const qov_winnings::File_Groups& a, const qov_winnings::File_Groups& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.Date == y.Date && x.Checked == y.Checked && x.Files.size() == y.Files.size() &&
                      std::equal(x.Files.begin(), x.Files.end(), y.Files.begin(), [](const auto& f, const auto& g) {
                          return f.File_Name == g.File_Name && f.Checked == g.Checked;
                      });
           });
}

} // namespace

int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    using qov_fuzz::Check;
    const std::string input = qov_fuzz::Write_File("Lotto_Prellis.ini", Data, Size);
    const std::string_view text = qov_fuzz::Text(Data, Size);
    // Each '\n' and each '\r' counts, plus one, so "\r\n" ends count twice and the bound is loose,
    // never too tight.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                       std::count(text.begin(), text.end(), '\r')) + 1;
    const qov_platform::IniFile ini(input);
    const qov_winnings::File_Groups groups = qov_winnings::Read_File_Groups(ini, "S");
    // Even an empty or missing section must give one group, so a file without the section still
    // reads.
    Check(!groups.empty(), "at least one group");
    std::size_t files = 0;
    for (const auto& g : groups)
        files += g.Files.size();
    // Files are summed over all groups, so the bound covers their total, not each group alone.
    Check(groups.size() <= lines && files <= lines, "no more groups or files than lines");

    const std::string output = qov_fuzz::Scratch() + "/written.ini";
    // A written.ini from an earlier input is removed, so the writer starts empty.
    std::remove(output.c_str());
    {
        // The scope ends out before back opens the same file.
        qov_platform::IniFile out(output);
        Check(qov_winnings::Write_File_Groups(out, "S", groups), "what is read can be written");
        Check(out.UpdateFile(), "the written groups are put on disk");
    }
    const qov_platform::IniFile back(output);
    // Reading again from the new file checks that the write alone carries every group and file.
    Check(same(groups, qov_winnings::Read_File_Groups(back, "S")), "written groups read back equal");
    return 0;
}
