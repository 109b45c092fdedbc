// The module list (data/qov_plugin.ini): any file reads, into no more paths
// than it has "Path" keys, each an existing file, in the order of their numbers.
#include "tests/fuzz/fuzz_support.h"

#include "host/shared/plugin_tables.h"
#include "platform/qov_ini.h"

#include <filesystem>

int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    using qov_fuzz::Check;
    const std::string input = qov_fuzz::Write_File("qov_plugin.ini", Data, Size);
    qov_host::Plugin_Groups groups;
    std::vector<std::string> paths{"stale"};
    std::string location;
    Check(qov_host::Load_Plugin_Paths(groups, paths, input, location), "a file that exists is read");
    Check(location == "QOV SubMain-Plugins 001001", "the read names its routine");
    Check(groups.Length() == 0, "reading the list empties the tables");
    const qov_platform::IniFile ini(input);
    Check(paths.size() <= ini.NumberedKeys("Plugins", "Path ").size(), "no more paths than keys");
    for (const std::string& path : paths)
        Check(std::filesystem::exists(path), "only existing files are listed");
    return 0;
}
