// The embedded form layouts and icon: the lookup by name gives each file's
// bytes exactly, and nothing for a name it does not know.
#include "FormResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty string, which the ASSERT_FALSE below turns into a failure of
    // that entry.
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FormResources, GivesEachFileByteForByte)
{
    const struct {
        const char* name;
        const char* file;
    } files[] = {
        {"Main", "Main.form"},
        {"Hygrelabout", "Hygrelabout.form"},
        {"PressureBox", "PressureBox.form"},
        {"ChartForm", "ChartForm.form"},
        {"ProcessBox", "ProcessBox.form"},
        {"hygrel", "icons/hygrel-32.png"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Each embedded name maps to one file under the resources directory, and `embedded` must
        // equal its bytes exactly.
        const std::string bytes = ReadFile(std::string(HYGREL_RESOURCES_DIR) + "/" + f.file);
        const std::string_view embedded = ui::FormResourceText(f.name);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(embedded, bytes);
        // A NUL byte must follow the last embedded byte, one past the end of the view, so data()
        // can be passed on as a C string.
        EXPECT_EQ(embedded.data()[embedded.size()], '\0');
    }
    // The icon must begin with the eight-byte PNG signature.
    EXPECT_EQ(ui::FormResourceText("hygrel").substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
}

TEST(FormResources, KnowsNoOtherName)
{
    // Lookup is exact: a different letter case, a file extension, a trailing blank, a prefix or an
    // empty name all give nothing.
    for (const char* name : {"", "main", "MAIN", "Main.form", "Hygrelabout ", "hygrel-32", "Mai"}) {
        EXPECT_TRUE(ui::FormResourceText(name).empty()) << '"' << name << '"';
    }
}

}  // namespace
