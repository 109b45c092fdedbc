// The settings-file class: any file is read; numbered lists come in number
// order, one per number, never more than the file has lines; a value written
// reads back, and everything the file held stays as it was.
#include "tests/fuzz/fuzz_support.h"

#include "platform/qov_ini.h"

#include <algorithm>
#include <string>

int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    using qov_fuzz::Check;
    using qov_platform::IniFile;
    const std::string input = qov_fuzz::Write_File("input.ini", Data, Size);
    const std::string original(qov_fuzz::Text(Data, Size));
    const std::size_t lines = static_cast<std::size_t>(std::count(original.begin(), original.end(), '\n') +
                                                       std::count(original.begin(), original.end(), '\r')) + 1;
    constexpr char kSection[] = "Fuzz Written";
    IniFile ini(input);
    Check(ini.Readable(), "a file that exists is read");
    for (const char* section : {"Countries", "Plugins", "S", "List"}) {
        for (const char* prefix : {"Country ", "Path ", "Item ", "Date "}) {
            const std::vector<IniFile::NumberedKey> keys = ini.NumberedKeys(section, prefix);
            Check(keys.size() <= lines, "no more numbered keys than lines");
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const IniFile::NumberedKey& k = keys[i];
                Check(!k.Number.empty() && (k.Number == "0" || k.Number.front() != '0'), "numbers without leading zeros");
                Check(k.Digits.find_first_not_of("0123456789") == std::string::npos, "digits only");
                Check(ini.ReadString(section, prefix + k.Digits, "\x01") == k.Value, "a numbered key reads as itself");
                if (i > 0) {
                    const std::string& a = keys[i - 1].Number;
                    Check(a.size() < k.Number.size() || (a.size() == k.Number.size() && a < k.Number),
                          "numbered keys in strictly rising order");
                    Check(keys[i - 1].Index() <= k.Index(), "indexes rise with the numbers");
                }
            }
        }
    }
    Check(ini.UpdateFile(), "a file read and not changed needs no write");
    Check(qov_fuzz::Read_File(input) == original, "reading changes nothing");

    const bool existed = ini.SectionExists(kSection);
    Check(ini.WriteString(kSection, "Text", "a value = with blanks"), "a one-line value is stored");
    Check(ini.WriteInteger(kSection, "Number", -2147483647 - 1), "an integer is stored");
    Check(ini.WriteBool(kSection, "Flag", true), "a Boolean is stored");
    Check(ini.UpdateFile(), "the file is written");
    IniFile back(input);
    Check(back.ReadString(kSection, "Text", "") == "a value = with blanks", "a written text reads back");
    Check(back.ReadInteger(kSection, "Number", 0) == -2147483647 - 1, "a written integer reads back");
    Check(back.ReadBool(kSection, "Flag", false), "a written Boolean reads back");
    // Past the length at which a section's keys are indexed, every key still
    // reads as written, and an erased section is gone with all it held.
    for (int i = 0; i < 40; ++i)
        Check(back.WriteInteger(kSection, "Key " + std::to_string(i), i), "a numbered key is stored");
    for (int i = 0; i < 40; ++i)
        Check(back.ReadInteger(kSection, "KEY " + std::to_string(i), -1) == i, "a key of a long section reads back");
    Check(back.ReadString(kSection, "Text", "") == "a value = with blanks", "the earlier keys stay");
    back.EraseSection(kSection);
    Check(!back.SectionExists(kSection) && !back.ValueExists(kSection, "Key 3"), "an erased section is gone");
    if (!existed) {
        // Added at the end: the old content stays as it was, but for a line end
        // given to a last line without one.
        const std::string now = qov_fuzz::Read_File(input);
        Check(now.size() > original.size() && now.compare(0, original.size(), original) == 0,
              "the old content is kept");
    }
    return 0;
}
