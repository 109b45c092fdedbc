// Writes the binary seeds of the fuzz corpora (small draw and user databases,
// older number lists, archives good and hostile) into the folder given. Run
// by hand when a format changes; the suite only replays what it wrote.
#include "framework/lotto.h"
#include "framework/user_dbase.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Set once in main from the command line; every writer puts its files below it.
std::string folder;

// The subfolders in name, such as qvx/, must already exist: ofstream makes no folders, and a
// failed open writes nothing and reports nothing.
void writeBytes(const std::string& name, const std::string& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One number set in which six numbers are chosen from 1 to 49.
void sixOfFortyNine(Lotto_Numbers_Framework& set)
{
    set.Title = "Main";
    set.Total_Selections = 6;
    set.User_Selections = 6;
    set.Lowest_Value = 1;
    set.Highest_Value = 49;
}

// Saves a database of the given number of draws to a hidden file in the corpus folder, takes its
// bytes and deletes the file, so only the returned bytes remain.
std::string drawDatabase(int draws)
{
    TQOV_Lotto db;
    db.Title = "Seed Lotto";
    db.Kind = "Lotto";
    db.Main_Number_Sets.SetLength(1);
    sixOfFortyNine(db.Main_Number_Sets[0]);
    db.User_Number_Sets = db.Main_Number_Sets;
    db.Games.SetLength(1);
    db.Games[0].Title = "Game";
    db.Draws.SetLength(draws);
    for (int d = 0; d < draws; ++d) {
        // The first two characters run from 01 to 09 and repeat every nine draws (d = 9 gives 01
        // again).
        db.Draws[d].Date = "0" + std::to_string(1 + d % 9) + "/01/2020";
        db.Draws[d].Numbers.SetLength(1);
        db.Draws[d].Numbers[0].SetLength(6);
        // Numbers are 1 + 7i + d % 13: draw 0 gives 1, 8, 15, 22, 29, 36, and the largest ever is
        // 36 + 12 = 48, so each draw holds six rising numbers within 1 to 49.
        for (int i = 0; i < 6; ++i)
            db.Draws[d].Numbers[0][i] = static_cast<uint8_t>(1 + i * 7 + d % 13);
    }
    const std::string path = folder + "/.seed.qvx";
    db.File_Name = path;
    std::string location;
    // A failed save is only reported; the seed is then whatever readBytes finds, an empty string
    // if no file was written.
    if (!db.SaveToFile(location))
        std::fprintf(stderr, "draw database not saved\n");
    std::string bytes = readBytes(path);
    std::remove(path.c_str());
    return bytes;
}

std::string userDatabase(int entries)
{
    TQOV_User_DBase_Misc db;
    db.Number_Sets.SetLength(1);
    sixOfFortyNine(db.Number_Sets[0]);
    db.Entries.SetLength(entries);
    for (int e = 0; e < entries; ++e) {
        db.Entries[e].Numbers.SetLength(1);
        db.Entries[e].Numbers[0].SetLength(6);
        // Numbers are 2 + 8i + e % 5: entry 0 gives 2, 10, 18, 26, 34, 42, and the largest ever is
        // 46, inside 1 to 49.
        for (int i = 0; i < 6; ++i)
            db.Entries[e].Numbers[0][i] = static_cast<uint8_t>(2 + i * 8 + e % 5);
        db.Entries[e].Label = "seed";
    }
    const std::string path = folder + "/.seed.qd5";
    std::string location;
    if (!db.SaveToFile(path, location))
        std::fprintf(stderr, "user database not saved\n");
    std::string bytes = readBytes(path);
    std::remove(path.c_str());
    return bytes;
}

// With Link set, Content is the target of a symbolic link rather than the file's data.
struct Entry {
    std::string Name;
    std::string Content;
    bool Link = false;
};

std::string sevenZip(const std::vector<Entry>& entries)
{
    // The archive is written into this fixed buffer of 1 << 20 bytes; used receives the count of
    // bytes written, and only those are returned.
    std::vector<char> buffer(1 << 20);
    std::size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_7zip(a);
    archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
    for (const Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.Name.c_str());
        if (e.Link) {
            // A link entry gets no size and, below, no data, only the path it points to.
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.Content.c_str());
            archive_entry_set_perm(entry, 0777);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, static_cast<la_int64_t>(e.Content.size()));
        }
        archive_write_header(a, entry);
        if (!e.Link)
            archive_write_data(a, e.Content.data(), e.Content.size());
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    return std::string(buffer.data(), used);
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the corpus folder, is taken.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 1;
    }
    folder = argv[1];
    writeBytes("qvx/three_draws.qvx", drawDatabase(3));
    writeBytes("qvx/no_draws.qvx", drawDatabase(0));
    const std::string qvx = drawDatabase(3);
    // Half of a three-draw file gives a seed that ends inside the data.
    writeBytes("qvx/truncated.qvx", qvx.substr(0, qvx.size() / 2));
    writeBytes("qd5/two_entries.qd5", userDatabase(2));
    const std::string qd5 = userDatabase(2);
    // Dropping the last 3 bytes gives a user database cut short at its end.
    writeBytes("qd5/truncated.qd5", qd5.substr(0, qd5.size() - 3));

    // The fuzz target takes the first byte as the kind: even .qd4, odd .qd3.
    std::string qd4(1, '\0');
    for (int r = 0; r < 2; ++r) {
        // Each record is 29 bytes, zero but for byte 0 set to 4, bytes 1 to 4 holding "seed" and
        // bytes 22 to 27 holding the numbers 1 + 7i + r.
        std::string record(29, '\0');
        record[0] = 4;
        record.replace(1, 4, "seed");
        for (int i = 0; i < 6; ++i)
            record[22 + i] = static_cast<char>(1 + i * 7 + r);
        qd4 += record;
    }
    writeBytes("qd4/two_records.qd4", qd4);
    // Dropping 5 bytes cuts the second record short, inside its number bytes.
    writeBytes("qd4/short_record.qd4", qd4.substr(0, qd4.size() - 5));
    // A first byte of 1 is odd and selects .qd3; each record then is six numbers, each followed by
    // a zero byte, 12 bytes in all, which is the record size the import target's bound counts.
    std::string qd3(1, '\1');
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < 6; ++i) {
            // Numbers are 44 - 7i - r: record 0 gives 44, 37, 30, 23, 16, 9, all within 1 to 49.
            qd3.push_back(static_cast<char>(44 - i * 7 - r));
            qd3.push_back('\0');
        }
    }
    writeBytes("qd4/two_records.qd3", qd3);

    // The good archive holds a draw database and a page with one template tag.
    const std::string good = sevenZip({{"default.qvx", qvx}, {"html/page.htm", "<HTML><#Title></HTML>\n"}});
    writeBytes("unpack/good.7z", good);
    writeBytes("unpack/truncated.7z", good.substr(0, good.size() / 2));
    std::string damaged = good;
    // XOR with 0x55 flips four bits of the byte a third of the way in, so the archive is damaged
    // inside rather than cut short.
    damaged[damaged.size() / 3] = static_cast<char>(damaged[damaged.size() / 3] ^ 0x55);
    writeBytes("unpack/damaged.7z", damaged);
    // Names that climb out with "..", an absolute path, a link to a file outside, and one ordinary
    // file; the unpack target requires that such an archive is refused or places files below the
    // target only.
    writeBytes("unpack/hostile_names.7z",
               sevenZip({{"../escape.qvx", "x"}, {"/absolute.qvx", "y"}, {"link", "/etc/passwd", true},
                         {"kept.qvx", "z"}}));
    // An archive with no entries at all.
    writeBytes("unpack/empty.7z", sevenZip({}));
    return 0;
}
