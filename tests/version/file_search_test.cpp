// Where a bare file name is looked for: the program's directory first,
// then the module's, LD_LIBRARY_PATH, and the standard library directories.
#include "TestElf.h"
#include "VersionRecord.h"

#include "system/FileSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

using testsupport::TempDir;

namespace {

// /proc/self/exe is the running test binary, and canonical resolves links, so this is the real
// directory on Linux.
std::string programDirectory() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. old_ keeps a copy of the previous value because setenv may
    // invalidate the pointer getenv returned. name_ is not copied, so the name must outlive the
    // object; string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // Restores the old value, or unsets the variable if it was not set before.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

testsupport::Bytes versionFile(const char* fileVersion)
{
    // Each call gives a distinct FileVersion text, so the record read back shows which copy of the
    // file was found.
    return testsupport::makeVersionElf(
        testsupport::blockFromScript(testsupport::scriptWithTable("041103A4", "0x0411, 932", fileVersion)));
}

// The process id keeps parallel runs from colliding in shared places such as the program
// directory.
std::string uniqueName() { return "search-probe-" + std::to_string(::getpid()) + ".so"; }

} // namespace

TEST(FileSearch, OrderIsProgramThenLibraryPathThenInstallRunPathThenStandardDirectories)
{
    // The "::" adds an empty entry between the two directories, and the check below requires it to
    // be skipped.
    ScopedEnv env("LD_LIBRARY_PATH", "/opt/first::/opt/second");
    const auto dirs = hygrel::win32::fileSearchDirectories();
    ASSERT_FALSE(dirs.empty());
    EXPECT_EQ(dirs.front(), programDirectory());
    // A directory missing from the list gets index dirs.size(), so each EXPECT_LT also shows that
    // the left-hand directory is present.
    const auto at = [&](const std::string& dir) { return std::find(dirs.begin(), dirs.end(), dir) - dirs.begin(); };
    EXPECT_LT(at("/opt/first"), at("/opt/second"));
    EXPECT_LT(at("/opt/second"), at(programDirectory() + "/../lib"));
    EXPECT_LT(at(programDirectory() + "/../lib"), at("/usr/lib"));
    EXPECT_LT(at("/lib"), static_cast<long>(dirs.size()));
    EXPECT_EQ(std::count(dirs.begin(), dirs.end(), std::string()), 0); // the empty entry is skipped
}

TEST(FileSearch, BareNameIsFoundThroughLibraryPath)
{
    TempDir dir;
    const std::string name = uniqueName();
    dir.write(name, versionFile("7.7.7.1"));
    VersionRecord record{};
    {
        // With LD_LIBRARY_PATH unset, the temporary directory is not searched, so the bare name is
        // not found.
        ScopedEnv env("LD_LIBRARY_PATH", nullptr);
        EXPECT_FALSE(ReadVersionRecord(record, name.c_str()));
    }
    ScopedEnv env("LD_LIBRARY_PATH", dir.path().c_str());
    ASSERT_TRUE(ReadVersionRecord(record, name.c_str()));
    EXPECT_STREQ(record.FileVersion, "7.7.7.1");
}

TEST(FileSearch, ProgramDirectoryComesBeforeLibraryPath)
{
    TempDir dir;
    const std::string name = uniqueName();
    dir.write(name, versionFile("7.7.7.1"));
    // A second copy with a different version goes beside the test binary; this needs write access
    // to that directory.
    const std::filesystem::path besideProgram = std::filesystem::path(programDirectory()) / name;
    {
        std::ofstream out(besideProgram, std::ios::binary);
        const auto bytes = versionFile("7.7.7.2");
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ScopedEnv env("LD_LIBRARY_PATH", dir.path().c_str());
    VersionRecord record{};
    const bool read = ReadVersionRecord(record, name.c_str());
    // The file is removed before the assertions, so a failing assertion does not leave it behind.
    std::filesystem::remove(besideProgram);
    ASSERT_TRUE(read);
    EXPECT_STREQ(record.FileVersion, "7.7.7.2");
}

TEST(FileSearch, NameWithSlashIsTakenAsAPath)
{
    // A name containing a slash comes back unchanged without an existence check. An empty name and
    // a name found nowhere both give "".
    EXPECT_EQ(hygrel::win32::findFileOnSearchPath("./relative/name"), "./relative/name");
    EXPECT_EQ(hygrel::win32::findFileOnSearchPath(""), "");
    EXPECT_EQ(hygrel::win32::findFileOnSearchPath("no-such-file-in-any-directory.so.9"), "");
}
