/*
 * Tests the SVG output. escapeXml must escape XML's special characters and drop control characters
 * and malformed or unusable UTF-8. writeSvg must emit each primitive in order with rounded
 * coordinates and a baseline computed from the text anchors. saveSvg is tested on real files in a
 * per-test temporary folder: it must replace an existing file completely and report any failure in
 * its error text. On failure, including a write cut short by the file-size limit, the old file
 * must stay unchanged and no extra file may remain.
 */
#include "ChartTestSupport.h"
#include "SvgWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace charttest;
namespace fs = std::filesystem;

namespace {

struct EscapeCase {
    const char* text;
    const char* escaped;
};

class EscapeXmlTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeXmlTest, MakesTextSafeForXml)
{
    EXPECT_EQ(escapeXml(GetParam().text), GetParam().escaped);
}

// The five XML specials are escaped, and "&" is escaped even inside an existing entity. Multibyte
// UTF-8, including a four-byte sequence, passes as is, and so do tab, newline and carriage return.
// Other control bytes are removed, as are a stray 0xFF, an overlong pair, a surrogate encoding, a
// cut-off sequence and the three-byte sequence in the last row.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeXmlTest,
    ::testing::Values(EscapeCase{"plain 25.00", "plain 25.00"}, EscapeCase{"a<b>c", "a&lt;b&gt;c"},
                      EscapeCase{"R&D", "R&amp;D"}, EscapeCase{"&amp;", "&amp;amp;"},
                      EscapeCase{"kg/kg'", "kg/kg&apos;"}, EscapeCase{"say \"hi\"", "say &quot;hi&quot;"},
                      EscapeCase{"乾球温度 [°C] m³", "乾球温度 [°C] m³"}, EscapeCase{"\xF0\x9F\x8C\xA1", "\xF0\x9F\x8C\xA1"},
                      EscapeCase{"tab\tline\ncr\r", "tab\tline\ncr\r"}, EscapeCase{"bell\x07nul", "bellnul"},
                      EscapeCase{"\x1b[31m", "[31m"}, EscapeCase{"bad\xFF byte", "bad byte"},
                      EscapeCase{"overlong \xC0\xAF", "overlong "}, EscapeCase{"surrogate \xED\xA0\x80", "surrogate "},
                      EscapeCase{"cut \xE4\xB9", "cut "}, EscapeCase{"\xEF\xBF\xBF", ""}));

// One primitive of each kind, with fractional coordinates, characters that need escaping and a
// dashed coloured pen, to exercise every branch of the writer.
Chart smallChart()
{
    Chart chart;
    chart.width = 200;
    chart.height = 100;
    chart.primitives.push_back(Polyline{{{1, 2}, {3.5, 4.25}, {10.004, 20.996}}, Pen{{255, 0, 16}, 2.0, Dash::Dashed},
                                        Feature::Saturation, 100.0});
    Text t;
    t.at = {50, 40};
    t.text = "<R&D> \"x\"";
    t.fontSize = 10;
    t.hAnchor = HAnchor::Center;
    t.vAnchor = VAnchor::Top;
    t.color = {0, 0, 0};
    t.feature = Feature::Title;
    chart.primitives.push_back(t);
    chart.primitives.push_back(Marker{{7, 8}, MarkerShape::Ring, 4.0, {1, 2, 3}, Feature::StatePoint});
    return chart;
}

TEST(SvgWriter, WritesEachPrimitiveInOrder)
{
    const std::string svg = writeSvg(smallChart());
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_NE(svg.find("width=\"200\" height=\"100\" viewBox=\"0 0 200 100\""), std::string::npos);
    const auto line = svg.find("<polyline class=\"saturation\" points=\"1,2 3.5,4.25 10,21\" fill=\"none\" "
                               "stroke=\"#ff0010\" stroke-width=\"2\" stroke-dasharray=\"12 8\"/>");
    // The top of a 10-pixel text at y 40 puts its baseline at 48.
    const auto text = svg.find("<text class=\"title\" x=\"50\" y=\"48\" font-size=\"10\" text-anchor=\"middle\" "
                               "fill=\"#000000\">&lt;R&amp;D&gt; &quot;x&quot;</text>");
    const auto ring = svg.find("<circle class=\"state-point\" cx=\"7\" cy=\"8\" r=\"4\" fill=\"none\" "
                               "stroke=\"#010203\"");
    ASSERT_NE(line, std::string::npos);
    ASSERT_NE(text, std::string::npos);
    ASSERT_NE(ring, std::string::npos);
    EXPECT_LT(line, text);
    EXPECT_LT(text, ring);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// For a 20-pixel text at y 50, Top puts the baseline at 66 (+0.8 of the size), Middle at 56 (+0.3)
// and Bottom at 46 (−0.2).
TEST(SvgWriter, VerticalAnchorsPlaceTheBaseline)
{
    Chart chart;
    chart.width = chart.height = 100;
    for (VAnchor v : {VAnchor::Top, VAnchor::Middle, VAnchor::Bottom}) {
        Text t;
        t.at = {0, 50};
        t.text = "x";
        t.fontSize = 20;
        t.vAnchor = v;
        chart.primitives.push_back(t);
    }
    const std::string svg = writeSvg(chart);
    EXPECT_NE(svg.find("y=\"66\""), std::string::npos);
    EXPECT_NE(svg.find("y=\"56\""), std::string::npos);
    EXPECT_NE(svg.find("y=\"46\""), std::string::npos);
}

// Each test gets its own folder, named from the process id and test name so concurrent runs do not
// collide; names() lists it sorted so results compare exactly.
class SaveSvgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("chart_save_" + std::to_string(getpid()) + "_" + info->name());
        // Clears anything left by an earlier run with the same pid and name before the folder is
        // recreated.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        // Owner permissions are restored first, because one test removes write permission and
        // remove_all could not clear the folder otherwise.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    static std::string read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    fs::path dir_;
};

// The old content is replaced entirely, byte for byte equal to writeSvg's output, and only the
// target file remains.
TEST_F(SaveSvgTest, WritesTheWholeDocumentAndReplacesAnOldFile)
{
    const fs::path target = dir_ / "chart.svg";
    { std::ofstream(target) << "old contents that are longer than nothing"; }
    const Chart chart = buildChart(ChartSettings{});
    std::string error;
    ASSERT_TRUE(saveSvg(chart, target.string(), error)) << error;
    EXPECT_EQ(read(target), writeSvg(chart));
    EXPECT_EQ(names(), std::vector<std::string>{"chart.svg"});
}

// Three failures: a missing parent folder (the error names it), a target that is a folder (left as
// a folder), and an empty path. Each returns false with a non-empty error and creates nothing.
TEST_F(SaveSvgTest, FailuresAreReportedAndLeaveNoFileBehind)
{
    std::string error;
    EXPECT_FALSE(saveSvg(smallChart(), (dir_ / "missing" / "chart.svg").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    error.clear();
    fs::create_directory(dir_ / "folder.svg");
    EXPECT_FALSE(saveSvg(smallChart(), (dir_ / "folder.svg").string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.svg"));

    error.clear();
    EXPECT_FALSE(saveSvg(smallChart(), "", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(names(), std::vector<std::string>{"folder.svg"});
}

// With the folder made read-only, saving must fail, keep "old" and add no file.
TEST_F(SaveSvgTest, UnwritableFolderKeepsTheOldFile)
{
    // Permission bits do not restrict root, so the failure could not happen there.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const fs::path target = dir_ / "chart.svg";
    { std::ofstream(target) << "old"; }
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    std::string error;
    EXPECT_FALSE(saveSvg(smallChart(), target.string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"chart.svg"});
}

// A write that fails half-way (here the process's file-size limit) leaves
// the old file as it was and no temporary file.
TEST_F(SaveSvgTest, WriteFailingHalfWayKeepsTheOldFile)
{
    const fs::path target = dir_ / "chart.svg";
    { std::ofstream(target) << "old"; }
    // The current limit is saved so it can be restored right after the save, before any
    // expectation could end the test early.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it makes
    // the oversized write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes lets the write start but cuts it off, since the test relies on a default chart's
    // SVG being larger than that.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool saved_ok = saveSvg(buildChart(ChartSettings{}), target.string(), error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved_ok);
    // The error must say "cannot write", and the old file and folder must be as before.
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"chart.svg"});
}

} // namespace
