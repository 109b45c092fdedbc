// The catalogue's lists at their edges: new names found among many taken
// ones, file names taken against the program folder, and a list whose keys
// for one entry stand apart or are missing.
#include "host/shared/qov_catalogue.h"
#include "platform/qov_ini.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

Lotto_DBase_Catalogue CountriesNamed(const std::vector<std::string>& names)
{
    Lotto_DBase_Catalogue c;
    for (const std::string& n : names)
        c.push_back({n, {}, {}});
    return c;
}

} // namespace

TEST(CatalogueUniqueNames, TheFirstFreeNumberAsTheFileComparesNames)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Taken;
        std::string Base;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {"free", {"Ireland"}, "New Country", "New Country"},
        {"taken without case", {"NEW COUNTRY"}, "New Country", "New Country 2"},
        {"a gap is filled", {"New Country", "New Country 3", "new country 4"}, "New Country", "New Country 2"},
        {"after a run", {"New Country", "New Country 2", "New Country 3"}, "New Country", "New Country 4"},
        // Only a to z fold: "É" and "é" are two names.
        {"letters beyond a to z",
         {"\xC3\x89"
          "cole"},
         "\xC3\xA9"
         "cole",
         "\xC3\xA9"
         "cole"},
        {"a base the file cannot hold is given back", {" Blank"}, " Blank", " Blank"},
        {"twice the same name", {"New Country", "New Country", "New Country 2"}, "New Country", "New Country 3"},
    };
    for (const Case& c : cases) {
        const Lotto_DBase_Catalogue catalogue = CountriesNamed(c.Taken);
        EXPECT_EQ(qov_catalogue::Unique_Country_Name(catalogue, c.Base), c.Expected) << c.Name;
        Lotto_DBase_File_Country_Framework country;
        for (const std::string& n : c.Taken)
            country.Regions.push_back({n, {}});
        EXPECT_EQ(qov_catalogue::Unique_Region_Name(country, c.Base), c.Expected) << c.Name;
    }

    // A catalogue of unrenamed new countries, numbered on from the last.
    std::vector<std::string> many = {"New Country"};
    for (int n = 2; n <= 3000; ++n)
        many.push_back("New Country " + std::to_string(n));
    EXPECT_EQ(qov_catalogue::Unique_Country_Name(CountriesNamed(many), "New Country"), "New Country 3001");
}

// A file name beginning with "." names a file of the program folder: the
// folder and the name joined and normalized, whatever either looks like.
TEST(CatalogueRelativeNames, TakenAgainstTheProgramFolderLikeANormalizedPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.path().toStdString() + "/dbFiles.ini";
    const std::vector<std::string> folders = {"/opt/qov", "/opt/qov/", "/", "/opt/./qov", "/opt/x/../qov", "qov",
                                              "./qov",    ".",         ""};
    const std::vector<std::string> names = {"./Databases/default.qvx",
                                            "./a",
                                            "./Databases//x.qvx",
                                            "./Databases/./x.qvx",
                                            "./Databases/../x.qvx",
                                            "./Databases/",
                                            "./",
                                            ".",
                                            "../up.qvx",
                                            "./../up.qvx",
                                            ".hidden.qvx",
                                            "./a/.../b"};
    {
        std::ofstream out(file, std::ios::binary);
        out << "[Countries]\nTotal=1\nCountry 000=C\n[Countries :: C]\nFiles Total=" << names.size() << "\n";
        for (std::size_t i = 0; i < names.size(); ++i)
            out << "Country File " << qov_catalogue::Index_Text(i) << "=" << names[i] << "\n";
    }
    for (const std::string& folder : folders) {
        Lotto_DBase_Catalogue c;
        std::string location;
        ASSERT_TRUE(qov_catalogue::Read(file, folder, c, location, qov_catalogue::Host_Codes));
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(c[0].Files.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string expected = (std::filesystem::path(folder) / names[i]).lexically_normal().string();
            EXPECT_EQ(c[0].Files[i].File_Name, expected) << "folder \"" << folder << "\", name " << names[i];
        }
    }
}

// An entry's keys may stand apart in the file, and either may be missing:
// each entry keeps what its own keys give, in the order of the numbers.
TEST(CatalogueLists, EntriesOfTwoKeysMatchedByTheirNumbers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.path().toStdString() + "/dbFiles.ini";
    {
        std::ofstream out(file, std::ios::binary);
        out << "[Countries]\nTotal=1\nCountry 000=C\n[Countries :: C]\nFiles Total=6\n"
               "Country File Download 005=http://h/5.7z\nCountry File 004=/f4\nCountry File 001=/f1\n"
               "Country File Download 000=http://h/0.7z\nCountry File Download 002=http://h/2.7z\n"
               "Country File 002=/f2\nCountry File Download 003=http://h/3.7z\nCountry File 003=/f3\n"
               "Country File 006=/beyond\nCountry File Download 1=http://h/1.7z\n";
    }
    Lotto_DBase_Catalogue c;
    std::string location;
    ASSERT_TRUE(qov_catalogue::Read(file, "/p", c, location, qov_catalogue::Host_Codes));
    ASSERT_EQ(c.size(), 1u);
    std::vector<std::string> got;
    for (const Lotto_Database_File_Framework& f : c[0].Files)
        got.push_back(f.File_Name + " " + f.Download);
    const std::vector<std::string> expected = {
        " http://h/0.7z", "/f1 http://h/1.7z", "/f2 http://h/2.7z", "/f3 http://h/3.7z", "/f4 ", " http://h/5.7z"};
    EXPECT_EQ(got, expected);
}
