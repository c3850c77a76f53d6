// The program file as it is built: its version resource, and the window it
// brings up when started on a display of its own.
#include "VersionRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::filesystem::path programFile()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "hygrel";
}

TEST(ProgramFile, CarriesItsVersionResource)
{
    VersionRecord record{};
    ASSERT_TRUE(ReadVersionRecord(record, programFile().c_str())) << programFile();
    EXPECT_STREQ(record.FileVersion, "1.5.0.70");
    EXPECT_STREQ(record.ProductVersion, "1.5");
    EXPECT_STREQ(record.InternalName, "hygrel");
    EXPECT_STREQ(record.FileDescription, "");
}

// Started headless, the program builds its windows and runs until it is
// stopped; a fault in the start-up would end it early.
TEST(ProgramFile, StartsAndKeepsRunning)
{
    // A settings folder of its own, removed afterwards.
    std::string settings = (std::filesystem::temp_directory_path() / "hygrel-program-XXXXXX").string();
    ASSERT_NE(::mkdtemp(settings.data()), nullptr);
    const std::string command = "XDG_CONFIG_HOME='" + settings + "' QT_QPA_PLATFORM=offscreen timeout 3 " +
                                programFile().string() + " /ENG >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(settings, ignored);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 124) << "the program ended before it was stopped";
}

} // namespace
