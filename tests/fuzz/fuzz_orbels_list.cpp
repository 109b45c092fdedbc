// The wheel plug-in's list of wheel files: any section reads into no more
// names than it has lines; what is read writes, and reads back equal.
#include "tests/fuzz/fuzz_support.h"

#include "modules/wheels/engine/orbel_list.h"

#include <algorithm>
#include <cstdio>

int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    using qov_fuzz::Check;
    const std::string input = qov_fuzz::Write_File("Lotto_Orbels.ini", Data, Size);
    const std::string_view text = qov_fuzz::Text(Data, Size);
    // Every '\n' and every '\r' counts, plus one, so a file with "\r\n" ends counts each line
    // twice: "a\r\nb" gives 3. The bound can only be loose, never too tight.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                       std::count(text.begin(), text.end(), '\r')) + 1;
    const qov_platform::IniFile ini(input);
    const std::vector<std::string> names = qov_wheel::Read_Orbel_List(ini, "S");
    Check(names.size() <= lines, "no more names than lines");
    Check(std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); }),
          "no empty names");

    const std::string output = qov_fuzz::Scratch() + "/written.ini";
    // Removing a written.ini left by an earlier input makes the writer start from an empty file,
    // so the read-back sees only this list.
    std::remove(output.c_str());
    {
        // The inner scope destroys out before back opens the same file.
        qov_platform::IniFile out(output);
        Check(qov_wheel::Write_Orbel_List(out, "S", names), "what is read can be written");
        Check(out.UpdateFile(), "the written list is put on disk");
    }
    const qov_platform::IniFile back(output);
    // Whole vectors compare, so the order and every name must survive the write.
    Check(qov_wheel::Read_Orbel_List(back, "S") == names, "a written list reads back equal");
    return 0;
}
