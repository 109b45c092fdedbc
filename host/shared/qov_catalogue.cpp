#include "host/shared/qov_catalogue.h"

#include "framework/file_io.h"
#include "platform/qov_ini.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qov_catalogue {

namespace {

using qov_platform::IniFile;

constexpr char kCountries[] = "Countries";

std::string filesSection(const std::string& Country)
{
    return "Countries :: " + Country;
}

std::string regionsSection(const std::string& Country)
{
    return Country + " :: Regions";
}

std::string regionSection(const std::string& Country, const std::string& Region)
{
    return Country + " :: Region :: " + Region;
}

// A list as the file holds it: the numbered keys of its prefixes whose
// numbers lie below its stored count (all of them where the count cannot be
// read, so a damaged count loses nothing), in the order of their numbers, one
// entry per number (Values[k] from Prefixes[k], empty where that key is
// absent). A missing key makes no entry, so a damaged count can neither loop
// nor allocate more than the file has keys; the next save numbers the
// entries without the gap.
struct List_Entry {
    std::size_t Index = 0; // the keys' number; within 64 bits, so it fits
    std::vector<std::string> Values;
};

std::vector<List_Entry> listEntries(const IniFile& Ini, const std::string& Section, const char* CountKey,
                                    std::initializer_list<std::string_view> Prefixes)
{
    const uint64_t total = Ini.ReadCount(Section, CountKey);
    // Each prefix's keys come in the order of their numbers: merged into the
    // entries so far in one pass.
    std::vector<List_Entry> entries;
    std::size_t k = 0;
    for (std::string_view prefix : Prefixes) {
        std::vector<List_Entry> merged;
        std::size_t at = 0;
        for (IniFile::NumberedKey& key : Ini.NumberedKeys(Section, prefix)) {
            if (!key.Within(total))
                break;
            const std::size_t index = static_cast<std::size_t>(key.Index());
            while (at < entries.size() && entries[at].Index < index)
                merged.push_back(std::move(entries[at++]));
            if (at < entries.size() && entries[at].Index == index) {
                merged.push_back(std::move(entries[at++]));
            } else {
                merged.emplace_back();
                merged.back().Index = index;
                merged.back().Values.resize(Prefixes.size());
            }
            merged.back().Values[k] = std::move(key.Value);
        }
        while (at < entries.size())
            merged.push_back(std::move(entries[at++]));
        entries = std::move(merged);
        ++k;
    }
    return entries;
}

// The program folder a file name beginning with "." is taken against, and
// that folder in the form its names come out in.
struct Program_Folder {
    explicit Program_Folder(const std::string& Folder)
        : Given(Folder), Normal(std::filesystem::path(Folder).lexically_normal().string())
    {
    }
    std::string Given;
    std::string Normal;
};

// Whether Rest ("Databases/x.qvx") is a relative path that normalizing
// leaves as it is: no empty, "." or ".." part, no separator at its end.
bool plainRelative(std::string_view Rest)
{
    if (Rest.empty() || Rest.back() == '/')
        return false;
    for (std::size_t start = 0; start <= Rest.size();) {
        const std::size_t end = std::min(Rest.find('/', start), Rest.size());
        const std::string_view part = Rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string expand(const std::string& Name, const Program_Folder& Folder)
{
    if (Name.empty() || Name.front() != '.')
        return Name;
    // The shipped entries are "./Databases/...": joined as they are, which is
    // what normalizing the joined path gives for a folder already normal.
    const std::string_view rest = std::string_view(Name).substr(std::min<std::size_t>(2, Name.size()));
    if (Name.size() > 2 && Name[1] == '/' && Folder.Given == Folder.Normal && !Folder.Normal.empty() &&
        Folder.Normal != "." && plainRelative(rest)) {
        std::string joined = Folder.Normal;
        if (joined.back() != '/')
            joined.push_back('/');
        joined.append(rest);
        return joined;
    }
    return (std::filesystem::path(Folder.Given) / Name).lexically_normal().string();
}

// How a file inside the program folder is stored: "./" and its path below
// the folder, so the catalogue holds while the folder moves; empty for a file
// outside it (or a name that is not a full path), which stays as it is.
std::string relativeName(const std::string& Name, const std::string& ProgramFolder)
{
    namespace fs = std::filesystem;
    std::string folder = ProgramFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const fs::path name = fs::path(Name).lexically_normal();
    if (folder.empty() || !name.is_absolute() || !fs::path(folder).is_absolute())
        return std::string();
    const fs::path below = name.lexically_relative(fs::path(folder).lexically_normal());
    if (below.empty() || below == "." || *below.begin() == "..")
        return std::string();
    return "./" + below.string();
}

void readFiles(const IniFile& Ini, const std::string& Section, const std::string& FileKey,
               const std::string& DownloadKey, const Program_Folder& ProgramFolder,
               std::vector<Lotto_Database_File_Framework>& Files, Stored_Names* Stored)
{
    Files.clear();
    for (List_Entry& entry : listEntries(Ini, Section, "Files Total", {FileKey, DownloadKey})) {
        Lotto_Database_File_Framework file;
        const std::string& text = entry.Values[0];
        file.File_Name = expand(text, ProgramFolder);
        if (Stored && file.File_Name != text)
            Stored->emplace(file.File_Name, text);
        file.Download = std::move(entry.Values[1]);
        Files.push_back(std::move(file));
    }
}

bool writeFiles(IniFile& Ini, const std::string& Section, const std::string& FileKey, const std::string& DownloadKey,
                const std::vector<Lotto_Database_File_Framework>& Files, const Stored_Names* Stored)
{
    bool ok = Ini.WriteInteger(Section, "Files Total", static_cast<int32_t>(Files.size()));
    for (std::size_t j = 0; j < Files.size(); ++j) {
        // A name the file gave relative to the program folder stays so while it names the same file.
        const auto kept = Stored ? Stored->find(Files[j].File_Name) : Stored_Names::const_iterator();
        const std::string& name = Stored && kept != Stored->end() ? kept->second : Files[j].File_Name;
        ok = Ini.WriteString(Section, FileKey + Index_Text(j), name) && ok;
        ok = Ini.WriteString(Section, DownloadKey + Index_Text(j), Files[j].Download) && ok;
    }
    return ok;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool storableName(std::string_view Name, bool Country)
{
    if (qov_platform::HasLineBreak(Name))
        return false;
    if (!Name.empty() && (isBlank(Name.front()) || isBlank(Name.back())))
        return false;
    return !Country || Name.find(']') == std::string_view::npos;
}

// Everything Write stores, checked before the file is touched: the INI class
// refuses line breaks anywhere and "]" in a section name.
bool storable(const Lotto_DBase_Catalogue& Catalogue)
{
    const auto filesOk = [](const std::vector<Lotto_Database_File_Framework>& files) {
        return std::all_of(files.begin(), files.end(), [](const Lotto_Database_File_Framework& f) {
            return !qov_platform::HasLineBreak(f.File_Name) && !qov_platform::HasLineBreak(f.Download);
        });
    };
    for (const Lotto_DBase_File_Country_Framework& country : Catalogue) {
        if (qov_platform::HasLineBreak(country.Name) || country.Name.find(']') != std::string::npos ||
            !filesOk(country.Files))
            return false;
        for (const Lotto_DBase_File_Region_Framework& region : country.Regions) {
            if (qov_platform::HasLineBreak(region.Name) || !filesOk(region.Files))
                return false;
        }
    }
    return true;
}

// An exclusive lock on "<file>.lock", held while the catalogue is read again
// and replaced. flock ends with the process, so a crash leaves no stale lock.
class Lock_File {
public:
    Lock_File(const std::string& Path, int WaitMs)
    {
        fd_ = ::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, WaitMs));
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~Lock_File()
    {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    Lock_File(const Lock_File&) = delete;
    Lock_File& operator=(const Lock_File&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A file's name and how many files of that name come before it; the name
// is viewed in the catalogue visited, which outlives the maps made of it.
using File_Key = std::pair<std::string_view, int>;

struct File_Key_Hash {
    std::size_t operator()(const File_Key& Key) const
    {
        return std::hash<std::string_view>()(Key.first) * 31 + static_cast<std::size_t>(Key.second);
    }
};

using File_Map = std::unordered_map<File_Key, std::string_view, File_Key_Hash>;

template <class Catalogue, class Visit>
void forEachFile(Catalogue& C, Visit visit)
{
    std::unordered_map<std::string_view, int> seen;
    for (auto& country : C) {
        for (auto& region : country.Regions) {
            for (auto& file : region.Files)
                visit(File_Key{file.File_Name, seen[file.File_Name]++}, file);
        }
        for (auto& file : country.Files)
            visit(File_Key{file.File_Name, seen[file.File_Name]++}, file);
    }
}

File_Map downloadsOf(const Lotto_DBase_Catalogue& C)
{
    File_Map result;
    forEachFile(C, [&](const File_Key& key, const Lotto_Database_File_Framework& file) {
        result.emplace(key, file.Download);
    });
    return result;
}

const std::string_view* find(const File_Map& Map, const File_Key& Key)
{
    const auto it = Map.find(Key);
    return it == Map.end() ? nullptr : &it->second;
}

} // namespace

std::string Index_Text(std::size_t Index)
{
    // Written by hand: a save numbers every key of the catalogue.
    std::string text = std::to_string(Index);
    if (text.size() < 3)
        text.insert(0, 3 - text.size(), '0');
    return text;
}

void Read(const IniFile& Ini, const std::string& ProgramFolder, Lotto_DBase_Catalogue& Catalogue,
          std::string& Location, const Location_Codes& Codes, Stored_Names* Stored)
{
    Location = Codes.Read;
    Catalogue.clear();
    if (Stored)
        Stored->clear();
    const Program_Folder folder(ProgramFolder);
    for (List_Entry& entry : listEntries(Ini, kCountries, "Total", {"Country "})) {
        Lotto_DBase_File_Country_Framework country;
        country.Name = std::move(entry.Values[0]);
        readFiles(Ini, filesSection(country.Name), "Country File ", "Country File Download ", folder, country.Files,
                  Stored);

        const std::string regions = regionsSection(country.Name);
        // The writer puts a blank before "Region"; the INI class ignores it.
        for (List_Entry& r : listEntries(Ini, regions, "Total", {"Region "})) {
            Lotto_DBase_File_Region_Framework region;
            region.Name = std::move(r.Values[0]);
            readFiles(Ini, regionSection(country.Name, Index_Text(r.Index)), "Region File ", "Region File Download ",
                      folder, region.Files, Stored);
            country.Regions.push_back(std::move(region));
        }
        Catalogue.push_back(std::move(country));
    }
}

bool Read(const std::string& FileName, const std::string& ProgramFolder, Lotto_DBase_Catalogue& Catalogue,
          std::string& Location, const Location_Codes& Codes)
{
    Location = Codes.Read;
    const IniFile ini(FileName);
    Read(ini, ProgramFolder, Catalogue, Location, Codes);
    return ini.Readable();
}

void Erase(IniFile& Ini, std::string& Location, const Location_Codes& Codes)
{
    Location = Codes.Erase;
    std::vector<std::string> names;
    for (List_Entry& entry : listEntries(Ini, kCountries, "Total", {"Country "}))
        names.push_back(std::move(entry.Values[0]));
    for (const std::string& c : names) {
        const std::string regions = regionsSection(c);
        // A region's section may outlast its name key: the count names it.
        const uint64_t total = Ini.ReadCount(regions, "Total");
        uint64_t n = 0;
        for (; n < total && Ini.SectionExists(regionSection(c, Index_Text(n))); ++n)
            Ini.EraseSection(regionSection(c, Index_Text(n)));
        // And those of the regions read past a gap.
        for (const List_Entry& r : listEntries(Ini, regions, "Total", {"Region "})) {
            if (r.Index >= n)
                Ini.EraseSection(regionSection(c, Index_Text(r.Index)));
        }
        Ini.EraseSection(filesSection(c));
        Ini.EraseSection(regions);
    }
    Ini.EraseSection(kCountries);
}

bool Write(IniFile& Ini, const Lotto_DBase_Catalogue& Catalogue, std::string& Location, const Location_Codes& Codes,
           const Stored_Names* Stored)
{
    Location = Codes.Write;
    // Checked first: a refused value half-way would leave the file half-written.
    if (!Ini.Readable() || !storable(Catalogue))
        return false;
    Erase(Ini, Location, Codes);
    Location = Codes.Write;

    bool ok = Ini.WriteInteger(kCountries, "Total", static_cast<int32_t>(Catalogue.size()));
    for (std::size_t i = 0; i < Catalogue.size(); ++i) {
        const Lotto_DBase_File_Country_Framework& country = Catalogue[i];
        ok = Ini.WriteString(kCountries, "Country " + Index_Text(i), country.Name) && ok;
        ok = writeFiles(Ini, filesSection(country.Name), "Country File ", "Country File Download ", country.Files,
                        Stored) &&
             ok;
        const std::string regions = regionsSection(country.Name);
        ok = Ini.WriteInteger(regions, "Total", static_cast<int32_t>(country.Regions.size())) && ok;
        for (std::size_t r = 0; r < country.Regions.size(); ++r) {
            const Lotto_DBase_File_Region_Framework& region = country.Regions[r];
            ok = Ini.WriteString(regions, " Region " + Index_Text(r), region.Name) && ok;
            ok = writeFiles(Ini, regionSection(country.Name, Index_Text(r)), "Region File ", "Region File Download ",
                            region.Files, Stored) &&
                 ok;
        }
    }
    return ok;
}

Lotto_DBase_Catalogue Merge(const Lotto_DBase_Catalogue& Mine, const Lotto_DBase_Catalogue& Base,
                            const Lotto_DBase_Catalogue& Disk, Save_Side Side)
{
    const File_Map base = downloadsOf(Base);
    const auto baseOf = [&](const File_Key& key) {
        const std::string_view* b = find(base, key);
        return b ? *b : std::string_view();
    };

    if (Side == Save_Side::Structure) {
        // Our tree; addresses the other side changed meanwhile win over ours
        // where we left them as they were.
        const File_Map disk = downloadsOf(Disk);
        Lotto_DBase_Catalogue result = Mine;
        forEachFile(result, [&](const File_Key& key, Lotto_Database_File_Framework& file) {
            const std::string_view* now = find(disk, key);
            if (now && file.Download == baseOf(key))
                file.Download = *now;
        });
        return result;
    }

    // The tree on disk; only the addresses we changed are ours.
    const File_Map mine = downloadsOf(Mine);
    Lotto_DBase_Catalogue result = Disk;
    forEachFile(result, [&](const File_Key& key, Lotto_Database_File_Framework& file) {
        const std::string_view* ours = find(mine, key);
        if (ours && *ours != baseOf(key))
            file.Download = *ours;
    });
    return result;
}

bool Save(const std::string& FileName, const std::string& ProgramFolder, const Lotto_DBase_Catalogue& Mine,
          Lotto_DBase_Catalogue& Base, Save_Side Side, std::string& Location, const Location_Codes& Codes,
          Lotto_DBase_Catalogue* Written, int Lock_Wait_Ms)
{
    Location = Codes.Write;
    if (!storable(Mine))
        return false;
    const Lock_File lock(FileName + ".lock", Lock_Wait_Ms);
    if (!lock.Held())
        return false;

    IniFile ini(FileName);
    if (!ini.Readable())
        return false;
    const bool existed = qov_file::Exists(FileName);
    Lotto_DBase_Catalogue disk;
    Stored_Names stored;
    Read(ini, ProgramFolder, disk, Location, Codes, &stored);
    // Without a file there is nothing of the other side to keep.
    Lotto_DBase_Catalogue result = existed ? Merge(Mine, Base, disk, Side) : Mine;
    // Files inside the program folder are stored relative to it, however they came in.
    forEachFile(result, [&](const File_Key&, const Lotto_Database_File_Framework& file) {
        if (stored.count(file.File_Name) == 0)
            if (std::string relative = relativeName(file.File_Name, ProgramFolder); !relative.empty())
                stored.emplace(file.File_Name, std::move(relative));
    });

    if (!Write(ini, result, Location, Codes, &stored) || !ini.UpdateFile())
        return false;
    Base = result;
    if (Written)
        *Written = std::move(result);
    return true;
}

// ---------------------------------------------------------------------------
// Names

Name_Check Check_Country_Name(const Lotto_DBase_Catalogue& Catalogue, std::string_view Name, std::ptrdiff_t Except)
{
    if (!storableName(Name, true))
        return Name_Check::Unstorable;
    for (std::size_t i = 0; i < Catalogue.size(); ++i) {
        if (static_cast<std::ptrdiff_t>(i) != Except && qov_platform::SameName(Catalogue[i].Name, Name))
            return Name_Check::Taken;
    }
    return Name_Check::Good;
}

Name_Check Check_Region_Name(const Lotto_DBase_File_Country_Framework& Country, std::string_view Name,
                             std::ptrdiff_t Except)
{
    if (!storableName(Name, false))
        return Name_Check::Unstorable;
    for (std::size_t r = 0; r < Country.Regions.size(); ++r) {
        if (static_cast<std::ptrdiff_t>(r) != Except && qov_platform::SameName(Country.Regions[r].Name, Name))
            return Name_Check::Taken;
    }
    return Name_Check::Good;
}

namespace {

// Names hashed and compared as sections compare them: the letters a to z
// without case.
struct Folded_Hash {
    std::size_t operator()(std::string_view Name) const
    {
        std::size_t h = 14695981039346656037ull;
        for (char c : Name)
            h = (h ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)) * 1099511628211ull;
        return h;
    }
};
struct Folded_Equal {
    bool operator()(std::string_view A, std::string_view B) const { return qov_platform::SameName(A, B); }
};

// Base, or else Base + " 2", " 3" ... : the first that no name in Items takes
// (or that the file could not hold, which Check_*_Name reports apart). The
// names are gathered once, so a list full of unrenamed entries is one pass.
template <class Items>
std::string uniqueName(const Items& Names, const std::string& Base, bool Country)
{
    std::unordered_set<std::string_view, Folded_Hash, Folded_Equal> taken;
    taken.reserve(Names.size());
    for (const auto& item : Names)
        taken.insert(item.Name);
    const auto isFree = [&](const std::string& name) { return !storableName(name, Country) || !taken.count(name); };
    if (isFree(Base))
        return Base;
    for (int n = 2;; ++n) {
        std::string name = Base + " " + std::to_string(n);
        if (isFree(name))
            return name;
    }
}

} // namespace

std::string Unique_Country_Name(const Lotto_DBase_Catalogue& Catalogue, const std::string& Base)
{
    return uniqueName(Catalogue, Base, true);
}

std::string Unique_Region_Name(const Lotto_DBase_File_Country_Framework& Country, const std::string& Base)
{
    return uniqueName(Country.Regions, Base, false);
}

void Organize(Lotto_DBase_Catalogue& Catalogue, const std::function<bool(const std::string&, const std::string&)>& Less)
{
    std::stable_sort(Catalogue.begin(), Catalogue.end(),
                     [&](const auto& a, const auto& b) { return Less(a.Name, b.Name); });
    for (Lotto_DBase_File_Country_Framework& country : Catalogue) {
        std::stable_sort(country.Regions.begin(), country.Regions.end(),
                         [&](const auto& a, const auto& b) { return Less(a.Name, b.Name); });
    }
}

} // namespace qov_catalogue
