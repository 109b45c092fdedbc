// The catalogue reader (data/dbFiles.ini): any file reads, into no more
// entries than it has lines; what is read writes, and reads back equal.
#include "tests/fuzz/fuzz_support.h"

#include "host/shared/qov_catalogue.h"
#include "platform/qov_ini.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

bool sameFiles(const std::vector<Lotto_Database_File_Framework>& a, const std::vector<Lotto_Database_File_Framework>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.File_Name == y.File_Name && x.Download == y.Download;
           });
}

bool same(const Lotto_DBase_Catalogue& a, const Lotto_DBase_Catalogue& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.Name == y.Name && sameFiles(x.Files, y.Files) && x.Regions.size() == y.Regions.size() &&
                      std::equal(x.Regions.begin(), x.Regions.end(), y.Regions.begin(), [](const auto& r, const auto& s) {
                          return r.Name == s.Name && sameFiles(r.Files, s.Files);
                      });
           });
}

// Section names are made from the names, so two names that compare equal, or
// names such as "Countries" and "Regions", can make two lists share a
// section: such a file is read, but is not expected to read back alike.
std::string sectionKey(std::string name)
{
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.erase(name.begin());
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    for (char& c : name)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return name;
}

bool separateSections(const Lotto_DBase_Catalogue& c)
{
    std::set<std::string> seen{sectionKey("Countries")};
    for (const auto& country : c) {
        std::vector<std::string> names{"Countries :: " + country.Name, country.Name + " :: Regions"};
        for (std::size_t r = 0; r < country.Regions.size(); ++r)
            names.push_back(country.Name + " :: Region :: " + qov_catalogue::Index_Text(r));
        for (const std::string& name : names) {
            if (!seen.insert(sectionKey(name)).second)
                return false;
        }
    }
    return true;
}

std::size_t files(const Lotto_DBase_Catalogue& c)
{
    std::size_t n = 0;
    for (const auto& country : c) {
        n += 1 + country.Files.size();
        for (const auto& region : country.Regions)
            n += 1 + region.Files.size();
    }
    return n;
}

} // namespace

int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    using qov_fuzz::Check;
    const std::string input = qov_fuzz::Write_File("dbFiles.ini", Data, Size);
    const std::string_view text = qov_fuzz::Text(Data, Size);
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                       std::count(text.begin(), text.end(), '\r')) + 1;
    std::string location;
    Lotto_DBase_Catalogue read;
    Check(qov_catalogue::Read(input, qov_fuzz::Scratch(), read, location, qov_catalogue::Host_Codes),
          "a file that exists is read");
    Check(location == qov_catalogue::Host_Codes.Read, "the read names its routine");
    // Countries and regions may share one section's files, so this bounds by
    // the lines each may take, not their sum.
    Check(read.size() <= lines, "no more countries than lines");
    for (const auto& country : read) {
        Check(country.Files.size() <= lines && country.Regions.size() <= lines, "no more entries than lines");
        for (const auto& region : country.Regions)
            Check(region.Files.size() <= lines, "no more files than lines");
    }
    if (!separateSections(read) || files(read) > 4 * lines)
        return 0;

    const std::string output = qov_fuzz::Scratch() + "/written.ini";
    std::remove(output.c_str());
    {
        qov_platform::IniFile ini(output);
        if (!qov_catalogue::Write(ini, read, location, qov_catalogue::Host_Codes))
            return 0; // names the file cannot hold
        Check(ini.UpdateFile(), "a written catalogue is put on disk");
    }
    Lotto_DBase_Catalogue back;
    Check(qov_catalogue::Read(output, qov_fuzz::Scratch(), back, location, qov_catalogue::Host_Codes),
          "a written catalogue reads");
    Check(same(read, back), "a written catalogue reads back equal");
    return 0;
}
