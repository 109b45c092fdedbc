// How the catalogue stores its file names: files inside the program folder
// relative to it, so a program folder moved elsewhere keeps them; files
// outside by their full path; both read back as full paths.
#include "host/shared/qov_catalogue.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string readText(const std::string& File)
{
    std::ifstream in(File, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CatalogueNames, FilesInsideTheProgramFolderAreStoredRelativeToIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    const std::string program = root + "/program";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(program + "/data")));
    const std::string file = program + "/data/dbFiles.ini";

    struct Case {
        std::string Added;  // the full path the file centre adds
        std::string Stored; // as the file then spells it
    };
    const std::vector<Case> cases = {
        {program + "/Databases/added.qvx", "./Databases/added.qvx"},
        {program + "/Games/Europe/euro.qvx", "./Games/Europe/euro.qvx"},
        {program + "/top.qvx", "./top.qvx"},
        {program + "/x/../Databases/other.qvx", "./Databases/other.qvx"},
        {root + "/elsewhere/away.qvx", root + "/elsewhere/away.qvx"},
        // A folder whose name only begins with the program folder's is outside it.
        {root + "/program2/near.qvx", root + "/program2/near.qvx"},
    };
    Lotto_DBase_Catalogue mine(1);
    mine[0].Name = "Home";
    for (const Case& c : cases)
        mine[0].Files.push_back({c.Added, "http://127.0.0.1/a.7z"});
    Lotto_DBase_Catalogue base;
    std::string location;
    // Given with and without a final "/", as a program folder may be.
    for (const std::string& folder : {program, program + "/"}) {
        std::remove(file.c_str());
        base.clear();
        ASSERT_TRUE(qov_catalogue::Save(file, folder, mine, base, qov_catalogue::Save_Side::Structure, location,
                                        qov_catalogue::Host_Codes));
        const std::string text = readText(file);
        for (std::size_t i = 0; i < cases.size(); ++i)
            EXPECT_NE(text.find("Country File " + qov_catalogue::Index_Text(i) + "=" + cases[i].Stored + "\n"),
                      std::string::npos)
                << cases[i].Added << " in\n"
                << text;
    }

    // The folder moved: the files inside it are found where it now is.
    const std::string moved = root + "/moved";
    ASSERT_TRUE(QDir().rename(QString::fromStdString(program), QString::fromStdString(moved)));
    Lotto_DBase_Catalogue read;
    ASSERT_TRUE(qov_catalogue::Read(moved + "/data/dbFiles.ini", moved, read, location, qov_catalogue::Host_Codes));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].Files.size(), cases.size());
    EXPECT_EQ(read[0].Files[0].File_Name, moved + "/Databases/added.qvx");
    EXPECT_EQ(read[0].Files[1].File_Name, moved + "/Games/Europe/euro.qvx");
    EXPECT_EQ(read[0].Files[4].File_Name, root + "/elsewhere/away.qvx");
    EXPECT_EQ(read[0].Files[5].File_Name, root + "/program2/near.qvx");

    // A full path inside the folder that an older file holds is stored relative at the next save.
    {
        std::ofstream out(moved + "/data/dbFiles.ini", std::ios::binary);
        out << "[Countries]\nTotal=1\nCountry 000=Home\n[Countries :: Home]\nFiles Total=1\nCountry File 000=" << moved
            << "/Databases/old.qvx\n";
    }
    ASSERT_TRUE(qov_catalogue::Read(moved + "/data/dbFiles.ini", moved, read, location, qov_catalogue::Host_Codes));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].Files.size(), 1u);
    EXPECT_EQ(read[0].Files[0].File_Name, moved + "/Databases/old.qvx");
    Lotto_DBase_Catalogue known = read;
    ASSERT_TRUE(qov_catalogue::Save(moved + "/data/dbFiles.ini", moved, read, known,
                                    qov_catalogue::Save_Side::Structure, location, qov_catalogue::Host_Codes));
    EXPECT_NE(readText(moved + "/data/dbFiles.ini").find("Country File 000=./Databases/old.qvx\n"), std::string::npos)
        << readText(moved + "/data/dbFiles.ini");
    EXPECT_EQ(known[0].Files[0].File_Name, moved + "/Databases/old.qvx") << "held as a full path";
}

} // namespace
