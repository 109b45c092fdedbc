/*
 * Wraps dlopen, dlsym and dlclose behind integer handles, and keeps the loader's text for each
 * failure per thread, so LastLibraryError reports what failed last on the calling thread. A handle
 * is the loader's pointer cast to an integer, with 0 for failure.
 */
#include "platform/qov_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace qov_platform {

namespace {

// Each thread keeps its own copy, so one thread's failure never overwrites another's.
thread_local std::string t_lastError;

void noteError()
{
    // dlerror gives null when no error was recorded since the last call; the text then becomes
    // empty.
    const char* text = ::dlerror();
    t_lastError = text ? text : "";
}

} // namespace

LibraryHandle LoadLibrary(const std::string& path)
{
    if (path.empty()) {
        t_lastError = "empty library path";
        return 0;
    }
    // A name without a folder would send dlopen through the system's library
    // folders; module paths always name a file.
    std::string full = path;
    if (path.front() != '/') {
        std::vector<char> cwd(PATH_MAX);
        if (!::getcwd(cwd.data(), cwd.size())) {
            t_lastError = "current folder unknown";
            return 0;
        }
        full = std::string(cwd.data()) + "/" + path;
    }
    void* handle = ::dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        noteError();
        return 0;
    }
    return reinterpret_cast<LibraryHandle>(handle);
}

void* GetProcAddress(LibraryHandle library, const char* name)
{
    if (library == 0 || !name)
        return nullptr;
    ::dlerror();
    void* symbol = ::dlsym(reinterpret_cast<void*>(library), name);
    if (!symbol)
        noteError();
    return symbol;
}

bool FreeLibrary(LibraryHandle library)
{
    if (library == 0)
        return false;
    if (::dlclose(reinterpret_cast<void*>(library)) != 0) {
        noteError();
        return false;
    }
    return true;
}

std::string LastLibraryError()
{
    return t_lastError;
}

} // namespace qov_platform
