// The database catalogue "data/dbFiles.ini": reading hand-written files,
// writing and erasing, damaged counts, names, the stable organize and saving
// with the other program's edits kept.
#include "host/shared/qov_catalogue.h"
#include "platform/qov_ini.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

using qov_catalogue::Name_Check;
using qov_catalogue::Save_Side;

// Each test gets a fresh temporary folder that stands as the program folder, with the catalogue at
// dbFiles.ini inside it. location_ is handed to every Read, Write, Save and Erase call, and some
// tests check the text those calls leave in it.
class CatalogueTest : public ::testing::Test {
protected:
    // The ASSERT stops the test if the temporary folder could not be made, so no test reads or
    // writes under a path that does not exist.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // folder() is the base that relative names are resolved against: Read is given it, and a
    // stored "./Databases/x.qvx" comes back as folder() + "/Databases/x.qvx".
    std::string folder() const { return dir_.path().toStdString(); }
    std::string file() const { return folder() + "/dbFiles.ini"; }

    void writeText(const std::string& text) const
    {
        // Binary mode keeps a test's "\r\n" line ends byte for byte, so the reader really meets
        // hand-written Windows line ends.
        std::ofstream out(file(), std::ios::binary);
        out << text;
    }
    std::string readText() const
    {
        // Binary mode here too, so the layout checks see the "\n" line ends the writer produced,
        // not a translated form.
        std::ifstream in(file(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Reads with the host's codes. EXPECT rather than ASSERT lets a failed read still hand back
    // the catalogue, so the test's later checks report what came out.
    Lotto_DBase_Catalogue read()
    {
        Lotto_DBase_Catalogue c;
        EXPECT_TRUE(qov_catalogue::Read(file(), folder(), c, location_, qov_catalogue::Host_Codes));
        return c;
    }
    bool write(const Lotto_DBase_Catalogue& c)
    {
        // Write only changes the IniFile in memory. UpdateFile puts it on disk, and the && skips
        // that step when Write refuses, so a refused catalogue never reaches the file.
        qov_platform::IniFile ini(file());
        return qov_catalogue::Write(ini, c, location_, qov_catalogue::Host_Codes) && ini.UpdateFile();
    }

    QTemporaryDir dir_;
    std::string location_;
};

// Ireland has two files, one with no address, and one region, Dublin, with one file. Spain has one
// file and no regions, so a country without regions is covered too.
Lotto_DBase_Catalogue sample()
{
    Lotto_DBase_Catalogue c(2);
    c[0].Name = "Ireland";
    c[0].Files = {{"/db/ie_lotto.qvx", "http://example.org/ie.7z"}, {"/db/ie_plus.qvx", ""}};
    c[0].Regions.resize(1);
    c[0].Regions[0].Name = "Dublin";
    c[0].Regions[0].Files = {{"/db/dublin.qvx", "http://example.org/dub.7z"}};
    c[1].Name = "Spain";
    c[1].Files = {{"/db/es.qvx", ""}};
    return c;
}

// Compares, in order, the country names, region names, file names and download addresses. Nothing
// else in an entry is compared, so order matters but no other member does.
bool same(const Lotto_DBase_Catalogue& a, const Lotto_DBase_Catalogue& b)
{
    if (a.size() != b.size())
        return false;
    // A generic lambda, so one body compares both a country's and a region's file list.
    const auto sameFiles = [](const auto& x, const auto& y) {
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (x[i].File_Name != y[i].File_Name || x[i].Download != y[i].Download)
                return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Name != b[i].Name || !sameFiles(a[i].Files, b[i].Files) || a[i].Regions.size() != b[i].Regions.size())
            return false;
        for (std::size_t r = 0; r < a[i].Regions.size(); ++r) {
            if (a[i].Regions[r].Name != b[i].Regions[r].Name || !sameFiles(a[i].Regions[r].Files, b[i].Regions[r].Files))
                return false;
        }
    }
    return true;
}

TEST(CatalogueIndex, AtLeastThreeDigits)
{
    // Numbers are padded to three digits and never cut: 7 gives "007", and 1000 gives four digits,
    // "1000".
    EXPECT_EQ(qov_catalogue::Index_Text(0), "000");
    EXPECT_EQ(qov_catalogue::Index_Text(7), "007");
    EXPECT_EQ(qov_catalogue::Index_Text(999), "999");
    EXPECT_EQ(qov_catalogue::Index_Text(1000), "1000");
}

TEST_F(CatalogueTest, ReadsAHandWrittenFile)
{
    // Key names with blanks around them, lower-case section names, a region
    // name key with the writer's leading blank, a relative path.
    writeText("[Countries]\r\nTotal=1\r\nCountry 000=Ireland\r\n\r\n"
              "[countries :: ireland]\r\nFiles Total=1\r\nCountry File 000=./Databases/ie.qvx\r\n"
              "Country File Download 000 = http://example.org/ie.7z \r\n\r\n"
              "[Ireland :: Regions]\r\nTotal=8\r\n Region 000=North\r\n Region 001=South\r\n"
              "Region 002=r2\r\nRegion 003=r3\r\nRegion 004=r4\r\nRegion 005=r5\r\nRegion 006=r6\r\n Region 007=West\r\n"
              "[Ireland :: Region :: 007]\r\nFiles Total=1\r\nRegion File 000=/abs/west.qvx\r\n");
    // Read also sets location_; the exact text it leaves there is pinned.
    const Lotto_DBase_Catalogue c = read();
    EXPECT_EQ(location_, "QOV FileCentre 001015");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Name, "Ireland");
    ASSERT_EQ(c[0].Files.size(), 1u);
    // The "./" is resolved against the folder passed to Read, giving a full path, while
    // "/abs/west.qvx" is kept as it is.
    EXPECT_EQ(c[0].Files[0].File_Name, folder() + "/Databases/ie.qvx");
    // The value was written with a blank on each side; the reader trims both.
    EXPECT_EQ(c[0].Files[0].Download, "http://example.org/ie.7z");
    // Total=8 with all eight keys present gives eight regions, found despite the blanks before
    // some key names and the lower-case section name above.
    ASSERT_EQ(c[0].Regions.size(), 8u);
    EXPECT_EQ(c[0].Regions[0].Name, "North");
    EXPECT_EQ(c[0].Regions[7].Name, "West");
    ASSERT_EQ(c[0].Regions[7].Files.size(), 1u);
    EXPECT_EQ(c[0].Regions[7].Files[0].File_Name, "/abs/west.qvx");
    EXPECT_EQ(c[0].Regions[7].Files[0].Download, "");
    // A region with no "Region :: NNN" section of its own reads with an empty file list.
    EXPECT_TRUE(c[0].Regions[0].Files.empty());
}

TEST_F(CatalogueTest, MissingFileIsAnEmptyCatalogue)
{
    // The catalogue starts out full, so the check shows that Read empties it when there is no
    // file, rather than leaving it untouched.
    Lotto_DBase_Catalogue c = sample();
    EXPECT_TRUE(qov_catalogue::Read(file(), folder(), c, location_, qov_catalogue::Host_Codes));
    EXPECT_TRUE(c.empty());
}

TEST_F(CatalogueTest, WritesTheLayoutAndReadsItBack)
{
    Lotto_DBase_Catalogue c = sample();
    ASSERT_TRUE(write(c));
    const std::string text = readText();
    // The writer uses "\n", puts each count before its entries and numbers keys in order from 000.
    EXPECT_NE(text.find("[Countries]\nTotal=2\nCountry 000=Ireland\nCountry 001=Spain\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Countries :: Ireland]\nFiles Total=2\nCountry File 000=/db/ie_lotto.qvx\n"
                        "Country File Download 000=http://example.org/ie.7z\n"),
              std::string::npos);
    // Region keys are written with a leading blank, the same form the reader accepts.
    EXPECT_NE(text.find("[Ireland :: Regions]\nTotal=1\n Region 000=Dublin\n"), std::string::npos);
    EXPECT_NE(text.find("[Ireland :: Region :: 000]\nFiles Total=1\nRegion File 000=/db/dublin.qvx\n"),
              std::string::npos);
    // A country without regions still says so.
    EXPECT_NE(text.find("[Spain :: Regions]\nTotal=0\n"), std::string::npos);
    // Reading back what was written gives the same names, files and addresses.
    EXPECT_TRUE(same(read(), c));
}

TEST_F(CatalogueTest, RegionOneThousandHasFourDigits)
{
    // 1001 regions reach number 1000, the first that Index_Text writes with four digits. The
    // section name and the " Region 1000" key must both carry it and read back.
    Lotto_DBase_Catalogue c(1);
    c[0].Name = "Many";
    c[0].Regions.resize(1001);
    for (std::size_t r = 0; r < c[0].Regions.size(); ++r) {
        c[0].Regions[r].Name = "R" + std::to_string(r);
        c[0].Regions[r].Files = {{"/db/r" + std::to_string(r) + ".qvx", ""}};
    }
    ASSERT_TRUE(write(c));
    const std::string text = readText();
    EXPECT_NE(text.find("[Many :: Region :: 999]\nFiles Total=1\nRegion File 000=/db/r999.qvx"), std::string::npos);
    EXPECT_NE(text.find("[Many :: Region :: 1000]\nFiles Total=1\nRegion File 000=/db/r1000.qvx"), std::string::npos);
    EXPECT_NE(text.find(" Region 1000=R1000"), std::string::npos);
    EXPECT_TRUE(same(read(), c));
}

TEST_F(CatalogueTest, RelativePathIsReadAsAFullPathAndWrittenAsTheFileSpelledIt)
{
    writeText("[Countries]\nTotal=1\nCountry 000=Home\n[Countries :: Home]\nFiles Total=1\n"
              "Country File 000=./Databases/home.qvx\n");
    Lotto_DBase_Catalogue c;
    // Read fills stored with the names as the file spelled them. Write, given the same object,
    // uses that spelling for entries whose full path has not changed.
    qov_catalogue::Stored_Names stored;
    {
        const qov_platform::IniFile ini(file());
        qov_catalogue::Read(ini, folder(), c, location_, qov_catalogue::Host_Codes, &stored);
    }
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Files[0].File_Name, folder() + "/Databases/home.qvx");
    qov_platform::IniFile ini(file());
    ASSERT_TRUE(qov_catalogue::Write(ini, c, location_, qov_catalogue::Host_Codes, &stored) && ini.UpdateFile());
    // The file name held in memory is the full path, yet the file keeps "./Databases/home.qvx".
    EXPECT_NE(readText().find("Country File 000=./Databases/home.qvx\n"), std::string::npos) << readText();
}

TEST_F(CatalogueTest, RenamedCountryLeavesNoOldSectionsAndKeepsForeignOnes)
{
    // Text that is not part of the catalogue is written first; the later writes must keep the
    // comment and the [Other] section as they are.
    writeText("; kept\n[Other]\nKey=1\n");
    ASSERT_TRUE(write(sample()));
    Lotto_DBase_Catalogue c = read();
    c[0].Name = "Eire";
    ASSERT_TRUE(write(c));
    const std::string text = readText();
    // After the rename, every section keyed by the old country name is gone: the files section,
    // the regions list and each region's own section.
    EXPECT_EQ(text.find("[Countries :: Ireland]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Ireland :: Regions]"), std::string::npos);
    EXPECT_EQ(text.find("[Ireland :: Region :: 000]"), std::string::npos);
    EXPECT_NE(text.find("[Countries :: Eire]"), std::string::npos);
    EXPECT_NE(text.find("[Eire :: Region :: 000]"), std::string::npos);
    EXPECT_NE(text.find("; kept\n[Other]\nKey=1\n"), std::string::npos);
    EXPECT_TRUE(same(read(), c));
}

TEST_F(CatalogueTest, DamagedCountsNeitherLoopNorInvent)
{
    struct Case {
        const char* Name;
        std::string Text;
        std::size_t Countries;
        std::size_t Files; // of the first country
    };
    // A readable count limits the list ("a key beyond the count" gives one of two keys), and a
    // missing count gives no list. Any other count, however large, negative or unreadable, yields
    // just the keys that exist. For example, Total=3 with keys 000 and 002 gives two countries,
    // and an unreadable key number makes no entry.
    const std::vector<Case> cases = {
        // A count that cannot be read drops no key: the list is what the file holds.
        {"negative total", "[Countries]\nTotal=-5\nCountry 000=A\n", 1, 0},
        {"not a number", "[Countries]\nTotal=lots\nCountry 000=A\n", 1, 0},
        {"past 32 bits", "[Countries]\nTotal=3000000000\nCountry 000=A\nCountry 001=B\n", 2, 0},
        {"past 64 bits", "[Countries]\nTotal=99999999999999999999\nCountry 000=A\n", 1, 0},
        {"beyond the keys", "[Countries]\nTotal=2147483647\nCountry 000=A\nCountry 001=B\n", 2, 0},
        {"a gap makes no entry", "[Countries]\nTotal=3\nCountry 000=A\nCountry 002=C\n", 2, 0},
        {"a count beyond a gap", "[Countries]\nTotal=2000000000\nCountry 000=A\nCountry 004=E\n", 2, 0},
        {"one far key", "[Countries]\nTotal=2000000000\nCountry 000=Sample\nCountry 1999999999=Far\n", 2, 0},
        {"one far key alone", "[Countries]\nTotal=11111111\nCountry 1022001=\n", 1, 0},
        {"a number past 64 bits", "[Countries]\nTotal=2147483647\nCountry 000=A\nCountry 99999999999999999999=X\n",
         1, 0},
        {"a key beyond the count", "[Countries]\nTotal=1\nCountry 000=A\nCountry 001=B\n", 1, 0},
        {"file count beyond the keys",
         "[Countries]\nTotal=1\nCountry 000=A\n[Countries :: A]\nFiles Total=999999999\nCountry File 000=/a.qvx\n", 1,
         1},
        {"negative file count", "[Countries]\nTotal=1\nCountry 000=A\n[Countries :: A]\nFiles Total=-1\n"
                                "Country File 000=/a.qvx\n",
         1, 1},
        {"file count past 32 bits", "[Countries]\nTotal=1\nCountry 000=A\n[Countries :: A]\nFiles Total=3000000000\n"
                                    "Country File 000=/a.qvx\n",
         1, 1},
        {"no count at all", "[Countries]\nCountry 000=A\n", 0, 0},
    };
    // Each case is read from its own freshly written file, and only the country count and the
    // first country's file count are compared.
    for (const Case& test : cases) {
        writeText(test.Text);
        const Lotto_DBase_Catalogue c = read();
        ASSERT_EQ(c.size(), test.Countries) << test.Name;
        if (!c.empty()) {
            EXPECT_EQ(c[0].Files.size(), test.Files) << test.Name;
            // No case has a Regions section, so a damaged count must not invent regions either.
            EXPECT_TRUE(c[0].Regions.empty()) << test.Name;
        }
    }

    // Erasing a file with a huge region count ends too, and removes what it names.
    writeText("[Countries]\nTotal=1\nCountry 000=A\n[A :: Regions]\nTotal=2147483647\n Region 000=R\n"
              "[A :: Region :: 000]\nFiles Total=0\n[Keep]\nX=1\n");
    // Erase works on an IniFile in memory, so the checks below look at that object; nothing is
    // written to disk here.
    qov_platform::IniFile ini(file());
    qov_catalogue::Erase(ini, location_, qov_catalogue::Host_Codes);
    // Erase also sets location_, to a different text from the one Read leaves.
    EXPECT_EQ(location_, "QOV FileCentre 001014");
    EXPECT_FALSE(ini.SectionExists("A :: Region :: 000"));
    EXPECT_FALSE(ini.SectionExists("A :: Regions"));
    EXPECT_FALSE(ini.SectionExists("Countries"));
    EXPECT_TRUE(ini.SectionExists("Keep"));
}

// Counts past 32 bits at every level (they used to read as 0): the countries,
// regions and files the file holds are read, and the save that follows keeps
// them all under counts that read again.
TEST_F(CatalogueTest, CountsPast32BitsKeepTheirEntriesThroughASave)
{
    // Each level's count is past 32 bits, while only one entry exists at each level.
    const std::string text = "[Countries]\nTotal=3000000000\nCountry 000=Sample\n"
                             "[Countries :: Sample]\nFiles Total=3000000000\nCountry File 000=/db/sample.qvx\n"
                             "Country File Download 000=http://example.org/s.7z\n"
                             "[Sample :: Regions]\nTotal=4294967296\n Region 000=North\n"
                             "[Sample :: Region :: 000]\nFiles Total=9999999999\nRegion File 000=/db/north.qvx\n";
    writeText(text);
    const Lotto_DBase_Catalogue base = read();
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0].Name, "Sample");
    ASSERT_EQ(base[0].Files.size(), 1u);
    EXPECT_EQ(base[0].Files[0].File_Name, "/db/sample.qvx");
    EXPECT_EQ(base[0].Files[0].Download, "http://example.org/s.7z");
    ASSERT_EQ(base[0].Regions.size(), 1u);
    EXPECT_EQ(base[0].Regions[0].Name, "North");
    ASSERT_EQ(base[0].Regions[0].Files.size(), 1u);
    EXPECT_EQ(base[0].Regions[0].Files[0].File_Name, "/db/north.qvx");

    // Either program's save reads the file again first.
    for (const Save_Side side : {Save_Side::Structure, Save_Side::Addresses}) {
        writeText(text);
        Lotto_DBase_Catalogue known = base;
        // Save reads the file under base, stores the catalogue and rewrites each damaged count as
        // the number of entries it wrote. That is "1" at all four levels, checked as text so a
        // misread count cannot pass.
        ASSERT_TRUE(qov_catalogue::Save(file(), folder(), base, known, side, location_, qov_catalogue::Host_Codes));
        qov_platform::IniFile ini(file());
        EXPECT_EQ(ini.ReadString("Countries", "Total", ""), "1") << static_cast<int>(side);
        EXPECT_EQ(ini.ReadString("Countries :: Sample", "Files Total", ""), "1") << static_cast<int>(side);
        EXPECT_EQ(ini.ReadString("Sample :: Regions", "Total", ""), "1") << static_cast<int>(side);
        EXPECT_EQ(ini.ReadString("Sample :: Region :: 000", "Files Total", ""), "1") << static_cast<int>(side);
        // The saved file reads back as the catalogue first read, for both save sides.
        EXPECT_TRUE(same(read(), base)) << static_cast<int>(side);
    }
}

// A key missing within a list makes no entry: the entries after it, and
// their addresses, are read and saved again by either program, numbered
// without the gap.
TEST_F(CatalogueTest, AMissingKeyKeepsTheRestOfTheListThroughASave)
{
    // Country 001 and Country File 001 are missing. The region key " Region 2" is unpadded. Region
    // 000's section holds only an address, numbered 001.
    const std::string text = "[Countries]\nTotal=3\nCountry 000=A\nCountry 002=B\n"
                             "[Countries :: A]\nFiles Total=3\nCountry File 000=/db/a.qvx\n"
                             "Country File 002=/db/c.qvx\nCountry File Download 002=http://example.org/c.7z\n"
                             "[A :: Regions]\nTotal=3\n Region 000=R\n Region 2=S\n[A :: Region :: 000]\nFiles Total=2\n"
                             "Region File Download 001=http://example.org/r.7z\n"
                             "[A :: Region :: 002]\nFiles Total=1\nRegion File 000=/db/s.qvx\n"
                             "[Countries :: B]\nFiles Total=1\nCountry File 000=/db/b.qvx\n";
    for (const Save_Side side : {Save_Side::Structure, Save_Side::Addresses}) {
        writeText(text);
        Lotto_DBase_Catalogue base = read();
        ASSERT_EQ(base.size(), 2u);
        EXPECT_EQ(base[1].Name, "B");
        ASSERT_EQ(base[1].Files.size(), 1u);
        ASSERT_EQ(base[0].Files.size(), 2u);
        EXPECT_EQ(base[0].Files[0].File_Name, "/db/a.qvx");
        EXPECT_EQ(base[0].Files[1].File_Name, "/db/c.qvx");
        EXPECT_EQ(base[0].Files[1].Download, "http://example.org/c.7z");
        ASSERT_EQ(base[0].Regions.size(), 2u);
        // An address with no file name still makes a file entry, with an empty name.
        ASSERT_EQ(base[0].Regions[0].Files.size(), 1u) << "an address alone makes an entry";
        EXPECT_EQ(base[0].Regions[0].Files[0].Download, "http://example.org/r.7z");
        EXPECT_EQ(base[0].Regions[1].Name, "S");
        // The unpadded " Region 2" is read as number 2, so this region takes its files from the "A
        // :: Region :: 002" section even though it is second in the list.
        ASSERT_EQ(base[0].Regions[1].Files.size(), 1u) << "a region keeps the files of its own number";
        EXPECT_EQ(base[0].Regions[1].Files[0].File_Name, "/db/s.qvx");

        // mine is an unchanged copy, so any renumbering comes from the save itself, not from an
        // edit.
        const Lotto_DBase_Catalogue mine = base;
        ASSERT_TRUE(qov_catalogue::Save(file(), folder(), mine, base, side, location_, qov_catalogue::Host_Codes));
        qov_platform::IniFile ini(file());
        EXPECT_EQ(ini.ReadInteger("Countries", "Total", -1), 2) << static_cast<int>(side);
        EXPECT_EQ(ini.ReadString("Countries", "Country 001", ""), "B");
        // Saved entries are numbered without gaps: B moves from 002 to 001 and no 002 key is left.
        EXPECT_FALSE(ini.ValueExists("Countries", "Country 002"));
        EXPECT_EQ(ini.ReadInteger("Countries :: A", "Files Total", -1), 2) << static_cast<int>(side);
        EXPECT_EQ(ini.ReadString("Countries :: A", "Country File 001", ""), "/db/c.qvx");
        EXPECT_EQ(ini.ReadString("Countries :: A", "Country File Download 001", ""), "http://example.org/c.7z");
        EXPECT_FALSE(ini.ValueExists("Countries :: A", "Country File 002"));
        EXPECT_EQ(ini.ReadString("A :: Region :: 000", "Region File Download 000", ""), "http://example.org/r.7z");
        EXPECT_EQ(ini.ReadString("A :: Region :: 001", "Region File 000", ""), "/db/s.qvx");
        // The region that was 002 is now 001, and its old section is removed rather than left
        // behind.
        EXPECT_FALSE(ini.SectionExists("A :: Region :: 002")) << "the old numbering is gone";
        EXPECT_TRUE(same(read(), mine)) << static_cast<int>(side);
    }
}

// What the file says relative to the program folder stays so, so a moved
// program folder still finds its databases; what the user changed is saved
// as the full path it is.
TEST_F(CatalogueTest, RelativeNamesTheUserLeftAloneAreSavedAsTheyWere)
{
    for (const Save_Side side : {Save_Side::Structure, Save_Side::Addresses}) {
        // Two relative names (one with a "../" detour), one absolute name and a relative region
        // file are written, then both save sides run over them.
        writeText("[Countries]\nTotal=1\nCountry 000=A\n[Countries :: A]\nFiles Total=3\n"
                  "Country File 000=./Databases/default.qvx\nCountry File 001=./Databases/other.qvx\n"
                  "Country File 002=/db/abs.qvx\n[A :: Regions]\nTotal=1\n Region 000=R\n"
                  "[A :: Region :: 000]\nFiles Total=1\nRegion File 000=./Databases/../Databases/r.qvx\n");
        Lotto_DBase_Catalogue base = read();
        ASSERT_EQ(base[0].Files.size(), 3u);
        EXPECT_EQ(base[0].Files[0].File_Name, folder() + "/Databases/default.qvx") << "read as a full path";
        Lotto_DBase_Catalogue mine = base;
        // The structure side changes one file name and adds a file inside the program folder; the
        // addresses side changes only an address.
        if (side == Save_Side::Structure) {
            mine[0].Files[1].File_Name = "/db/chosen.qvx";
            mine[0].Files.push_back({folder() + "/Databases/added.qvx", ""});
        } else {
            mine[0].Files[0].Download = "http://example.org/d.7z";
        }
        ASSERT_TRUE(qov_catalogue::Save(file(), folder(), mine, base, side, location_, qov_catalogue::Host_Codes));

        qov_platform::IniFile ini(file());
        const std::string section = "Countries :: A";
        // Names the user did not change keep their spelling exactly, "../" included, and the
        // absolute one stays absolute.
        EXPECT_EQ(ini.ReadString(section, "Country File 000", ""), "./Databases/default.qvx");
        EXPECT_EQ(ini.ReadString(section, "Country File 002", ""), "/db/abs.qvx");
        EXPECT_EQ(ini.ReadString("A :: Region :: 000", "Region File 000", ""), "./Databases/../Databases/r.qvx");
        if (side == Save_Side::Structure) {
            EXPECT_EQ(ini.ReadString(section, "Country File 001", ""), "/db/chosen.qvx");
            // Added inside the program folder: stored relative to it.
            EXPECT_EQ(ini.ReadString(section, "Country File 003", ""), "./Databases/added.qvx");
        } else {
            EXPECT_EQ(ini.ReadString(section, "Country File Download 000", ""), "http://example.org/d.7z");
        }
        // The comparison is with base after the save, not with mine: it passes only if Save leaves
        // in its fourth argument the catalogue as it was saved.
        EXPECT_TRUE(same(read(), base)) << "what was saved reads as what is held";
    }
}

TEST_F(CatalogueTest, UnstorableCatalogueLeavesTheFileAlone)
{
    // A stored catalogue is written first so there are bytes to compare against.
    ASSERT_TRUE(write(sample()));
    const std::string before = readText();
    Lotto_DBase_Catalogue c = sample();
    // A "]" in a country name and a line break in an address cannot be stored, and each makes the
    // write fail.
    c[1].Name = "Spa]in";
    EXPECT_FALSE(write(c));
    c[1].Name = "Spain";
    c[1].Files[0].Download = "http://a\nb";
    EXPECT_FALSE(write(c));
    // Neither failed write changed a byte of the file.
    EXPECT_EQ(readText(), before);
}

TEST(CatalogueNames, CheckedAsTheFileComparesThem)
{
    Lotto_DBase_Catalogue c = sample();
    struct Case {
        std::string Name;
        std::ptrdiff_t Except;
        Name_Check Country;
        Name_Check Region; // as a region of Ireland
    };
    // Except is the index of the entry being renamed, and -1 means none. Names compare without
    // regard to case, so "SPAIN" is taken but "spain" for Spain itself is good. Blanks at either
    // end and line breaks are unstorable for both kinds of name. "]" is unstorable only in a
    // country name: countries appear in section headers, while region sections are numbered.
    const std::vector<Case> cases = {
        {"France", -1, Name_Check::Good, Name_Check::Good},
        {"SPAIN", -1, Name_Check::Taken, Name_Check::Good},
        {"spain", 1, Name_Check::Good, Name_Check::Good}, // its own name in another case
        {"dublin", -1, Name_Check::Good, Name_Check::Taken},
        {"dublin", 0, Name_Check::Good, Name_Check::Good},
        {" France", -1, Name_Check::Unstorable, Name_Check::Unstorable},
        {"France\t", -1, Name_Check::Unstorable, Name_Check::Unstorable},
        {"Fr\nance", -1, Name_Check::Unstorable, Name_Check::Unstorable},
        {"Fr]ance", -1, Name_Check::Unstorable, Name_Check::Good},
        {"Fr\xC3\xA4nce", -1, Name_Check::Good, Name_Check::Good},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(qov_catalogue::Check_Country_Name(c, test.Name, test.Except), test.Country) << test.Name;
        EXPECT_EQ(qov_catalogue::Check_Region_Name(c[0], test.Name, test.Except), test.Region) << test.Name;
    }

    EXPECT_EQ(qov_catalogue::Unique_Country_Name(c, "New Country"), "New Country");
    // A name taken in another case still blocks: "new country" makes the result "New Country 2",
    // and taking that moves on to " 3".
    c.push_back({"new country", {}, {}});
    EXPECT_EQ(qov_catalogue::Unique_Country_Name(c, "New Country"), "New Country 2");
    c.push_back({"New Country 2", {}, {}});
    EXPECT_EQ(qov_catalogue::Unique_Country_Name(c, "New Country"), "New Country 3");
    // Ireland already has Dublin, so the region name gets the first free suffix.
    EXPECT_EQ(qov_catalogue::Unique_Region_Name(c[0], "Dublin"), "Dublin 2");
}

TEST(CatalogueOrganize, StableAndFilesTravelWithTheirNodes)
{
    Lotto_DBase_Catalogue c(4);
    // Braces give the name, then regions, then files; a region gives a name, then files.
    c[0] = {"b", {}, {{"/b1", ""}}};
    c[1] = {"a", {{"z", {{"/z", ""}}}, {"y", {{"/y", ""}}}}, {{"/a", ""}}};
    c[2] = {"b", {}, {{"/b2", ""}}}; // a repeated name from a hand-written file
    c[3] = {"c", {}, {}};
    // Organize sorts countries and each country's regions with the given less. The two "b"
    // countries keep their order, and each node's files move with it.
    qov_catalogue::Organize(c, [](const std::string& x, const std::string& y) { return x < y; });
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].Name, "a");
    EXPECT_EQ(c[0].Files[0].File_Name, "/a");
    EXPECT_EQ(c[0].Regions[0].Name, "y");
    EXPECT_EQ(c[0].Regions[0].Files[0].File_Name, "/y");
    EXPECT_EQ(c[0].Regions[1].Files[0].File_Name, "/z");
    EXPECT_EQ(c[1].Files[0].File_Name, "/b1");
    EXPECT_EQ(c[2].Files[0].File_Name, "/b2");
    EXPECT_EQ(c[3].Name, "c");
}

// The host and the download manager each read the file at their start and
// write it at their close, in either order.
TEST_F(CatalogueTest, HostAndDownloadManagerEditsBothSurvive)
{
    for (const bool hostFirst : {true, false}) {
        // Each round starts from the sample and the two programs read the same file, so each
        // side's base is the state before the other's save.
        ASSERT_TRUE(write(sample()));
        Lotto_DBase_Catalogue hostBase = read();
        Lotto_DBase_Catalogue hostMine = hostBase;
        Lotto_DBase_Catalogue dmBase = read();
        Lotto_DBase_Catalogue dmMine = dmBase;

        // The host renames a country, adds a file and moves the Dublin file to Spain.
        hostMine[0].Name = "Eire";
        hostMine[1].Files.push_back({"/db/new.qvx", ""});
        // The Dublin file is copied into Spain, then cleared from the region, so this is a move.
        hostMine[1].Files.push_back(hostMine[0].Regions[0].Files[0]);
        hostMine[0].Regions[0].Files.clear();
        // The download manager sets two addresses and clears one.
        dmMine[0].Files[1].Download = "http://example.org/plus.7z";
        dmMine[0].Regions[0].Files[0].Download = "http://example.org/dublin2.7z";
        dmMine[0].Files[0].Download = "";

        const auto saveHost = [&] {
            // The host saves only the structure side with its own codes; the download manager
            // saves only addresses with its codes.
            return qov_catalogue::Save(file(), folder(), hostMine, hostBase, Save_Side::Structure, location_,
                                       qov_catalogue::Host_Codes);
        };
        const auto saveDm = [&] {
            return qov_catalogue::Save(file(), folder(), dmMine, dmBase, Save_Side::Addresses, location_,
                                       qov_catalogue::Download_Codes);
        };
        if (hostFirst) {
            ASSERT_TRUE(saveHost());
            ASSERT_TRUE(saveDm());
        } else {
            ASSERT_TRUE(saveDm());
            ASSERT_TRUE(saveHost());
        }

        const Lotto_DBase_Catalogue result = read();
        ASSERT_EQ(result.size(), 2u) << hostFirst;
        EXPECT_EQ(result[0].Name, "Eire") << hostFirst;
        ASSERT_EQ(result[0].Files.size(), 2u);
        // The cleared address stays cleared whichever program saves last, even though the host
        // still held the old address.
        EXPECT_EQ(result[0].Files[0].Download, "") << hostFirst;
        EXPECT_EQ(result[0].Files[1].Download, "http://example.org/plus.7z") << hostFirst;
        EXPECT_TRUE(result[0].Regions[0].Files.empty());
        ASSERT_EQ(result[1].Files.size(), 3u);
        EXPECT_EQ(result[1].Files[1].File_Name, "/db/new.qvx");
        EXPECT_EQ(result[1].Files[2].File_Name, "/db/dublin.qvx");
        // The address set on the Dublin file follows the file to Spain, in either order.
        EXPECT_EQ(result[1].Files[2].Download, "http://example.org/dublin2.7z") << hostFirst;
        // No section or value keeps the old country name after both saves.
        EXPECT_EQ(readText().find("Ireland"), std::string::npos) << hostFirst;
    }
}

TEST_F(CatalogueTest, SaveWaitsForTheLockAndGivesUp)
{
    ASSERT_TRUE(write(sample()));
    const std::string before = readText();
    // The lock is taken on a separate ".lock" file next to the catalogue, through a descriptor of
    // this test's own.
    const int fd = ::open((file() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Reading still works while the lock is held.
    Lotto_DBase_Catalogue base = read();
    Lotto_DBase_Catalogue mine = base;
    mine.clear();
    // The last argument, 100, bounds how long Save waits for the lock. Held throughout, the lock
    // makes Save give up and return false, and the file is untouched.
    EXPECT_FALSE(qov_catalogue::Save(file(), folder(), mine, base, Save_Side::Structure, location_,
                                     qov_catalogue::Host_Codes, nullptr, 100));
    EXPECT_EQ(readText(), before);
    ::flock(fd, LOCK_UN);
    // Once the lock is released, the same save succeeds.
    EXPECT_TRUE(qov_catalogue::Save(file(), folder(), mine, base, Save_Side::Structure, location_,
                                    qov_catalogue::Host_Codes, nullptr, 100));
    ::close(fd);
    // Every country was removed on the structure side, so the file now reads as an empty
    // catalogue.
    EXPECT_TRUE(read().empty());
}

} // namespace
