/*
 * Builds the ordered list of directories that a bare file name is looked up in, and returns the
 * first regular file found there. fileSearchDirectories gathers these in turn: the running
 * program's directory, the directory of the module holding this code, each LD_LIBRARY_PATH entry,
 * the program's ../lib and its multiarch subdirectory, and the standard library directories. It
 * then drops empty entries and later duplicates, keeping first-seen order. findFileOnSearchPath
 * rebuilds that list on each call and tests each candidate with stat, so a directory or device
 * with the same name is passed over.
 */
#include "system/FileSearch.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef HYGREL_MULTIARCH
#if defined(__x86_64__)
// The multiarch subdirectory name added to the standard and ../lib directories; a build may define
// HYGREL_MULTIARCH itself, and an unknown architecture gets an empty name, which adds no multiarch
// directories.
#define HYGREL_MULTIARCH "x86_64-linux-gnu"
#elif defined(__aarch64__)
#define HYGREL_MULTIARCH "aarch64-linux-gnu"
#elif defined(__i386__)
#define HYGREL_MULTIARCH "i386-linux-gnu"
#else
#define HYGREL_MULTIARCH ""
#endif
#endif

namespace hygrel::win32 {
namespace {

std::string directoryOf(std::string_view path)
{
    // Cuts at the last slash; "/prog" yields "/" rather than an empty string, and a name without a
    // slash yields empty, which fileSearchDirectories later discards.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string programDirectory()
{
    char path[PATH_MAX];
    // readlink does not terminate its output, so the returned length bounds the view; a failure or
    // an empty result gives an empty directory.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    return directoryOf(std::string_view(path, static_cast<std::size_t>(length)));
}

// The module this code is linked into: the program itself, or the shared
// library that carries a copy of it.
std::string ownModuleDirectory()
{
    Dl_info info{};
    // dladdr on the address of a function in this module names the file that holds it, whether
    // that is the program or a shared library.
    if (::dladdr(reinterpret_cast<void*>(&ownModuleDirectory), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return directoryOf(info.dli_fname);
}

void appendPathList(std::vector<std::string>& dirs, const char* list)
{
    if (list == nullptr)
        return;
    std::string_view rest(list);
    while (!rest.empty()) {
        // Both ':' and ';' separate entries; empty entries, as in "a::b", are skipped rather than
        // read as the current directory.
        const std::size_t separator = rest.find_first_of(":;");
        const std::string_view entry = rest.substr(0, separator);
        if (!entry.empty())
            dirs.emplace_back(entry);
        if (separator == std::string_view::npos)
            break;
        rest.remove_prefix(separator + 1);
    }
}

void appendStandardDirectories(std::vector<std::string>& dirs)
{
    const std::string multiarch = HYGREL_MULTIARCH;
    // For each base the multiarch directory comes first, e.g. /lib/x86_64-linux-gnu before /lib.
    for (const char* base : {"/usr/local/lib", "/lib", "/usr/lib"}) {
        if (!multiarch.empty())
            dirs.push_back(std::string(base) + "/" + multiarch);
        dirs.emplace_back(base);
    }
    dirs.emplace_back("/lib64");
    dirs.emplace_back("/usr/lib64");
}

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::vector<std::string> fileSearchDirectories()
{
    std::vector<std::string> dirs;
    dirs.push_back(programDirectory());
    dirs.push_back(ownModuleDirectory());
    appendPathList(dirs, std::getenv("LD_LIBRARY_PATH"));
    // The run path the program is installed with ($ORIGIN/../lib), so an
    // installation under any prefix finds its own library.
    if (const std::string program = programDirectory(); !program.empty()) {
        dirs.push_back(program + "/../lib");
        if (const std::string multiarch = HYGREL_MULTIARCH; !multiarch.empty())
            dirs.push_back(program + "/../lib/" + multiarch);
    }
    appendStandardDirectories(dirs);
    std::vector<std::string> unique;
    for (auto& dir : dirs) {
        // The linear search keeps the first occurrence of each directory, so its earlier,
        // higher-priority position wins.
        if (!dir.empty() && std::find(unique.begin(), unique.end(), dir) == unique.end())
            unique.push_back(std::move(dir));
    }
    return unique;
}

std::string findFileOnSearchPath(std::string_view name)
{
    // Names that could not fit in a path are refused before anything is concatenated.
    if (name.empty() || name.size() >= PATH_MAX)
        return {};
    if (name.find('/') != std::string_view::npos)
        return std::string(name);
    for (const std::string& dir : fileSearchDirectories()) {
        // Avoids a doubled slash when the directory is the root.
        std::string candidate = dir == "/" ? "/" : dir + "/";
        candidate += name;
        if (isRegularFile(candidate))
            return candidate;
    }
    return {};
}

} // namespace hygrel::win32
