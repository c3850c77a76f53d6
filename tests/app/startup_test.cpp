// Start-up of the main window: the language from the command line or the
// system locale, the first run without settings, the saved place clamped to
// the screen, and start-up from missing, malformed or damaged settings.
#include "AppFixture.h"

#include "ui/WinApi.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>

using apptest::AppTest;
using apptest::ConfigHome;
using apptest::SettingsFile;

namespace {

// The design place of the window, kept when the saved place cannot be read.
constexpr int kDesignLeft = 168;
constexpr int kDesignTop = 119;

// The settings objects of one process keep a file's parsed contents and
// read it again only when its size or time of change differs; a test that
// rewrites the file many times within a millisecond gives each version a
// time of its own, as separate runs of the program would see.
void MarkAsNewFile()
{
    static int version = 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(SettingsFile(), now - std::chrono::hours(1) + std::chrono::seconds(++version));
}

void WriteSettings(const std::vector<std::string>& lines)
{
    apptest::WriteSettings(lines);
    MarkAsNewFile();
}

// Sets LC_ALL and LANG for one test (nullptr unsets) and restores them.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* lcAll, const char* lang)
    {
        for (const char* name : {"LC_ALL", "LANG"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        set("LC_ALL", lcAll);
        set("LANG", lang);
    }
    ~LocaleEnvironment()
    {
        for (const auto& [name, value] : saved_)
            set(name.c_str(), value ? value->c_str() : nullptr);
    }

private:
    static void set(const char* name, const char* value)
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class StartupTest : public AppTest {
protected:
    // Destroys the window so that the next StartWindow builds a new one, as
    // a new run of the program would.
    void DropWindow()
    {
        ui::Application->DestroyForms();
        Form1 = nullptr;
        AboutBox = nullptr;
        form = nullptr;
    }

    void ExpectUnits(bool si)
    {
        EXPECT_EQ(form->SIUnits, si);
        EXPECT_EQ(form->T_SI->Checked(), si);
        EXPECT_EQ(form->T_MKS->Checked(), !si);
    }

    void ExpectStayTop(bool on)
    {
        EXPECT_EQ(form->StayTop->Checked(), on);
        EXPECT_EQ(IsWindowTopmost(form->Handle()), on);
    }
};

// --- Language --------------------------------------------------------------

struct LanguageCase {
    std::vector<std::string> parameters;
    const char* lcAll;
    const char* lang;
    const char* expected;
};

TEST_F(StartupTest, LanguageComesFromTheFirstParameterElseFromTheSystemLocale)
{
    const LanguageCase cases[] = {
        // The first parameter, in any letter case, wins over the locale.
        {{"/ENG"}, nullptr, "ja_JP.UTF-8", "ENG"},
        {{"/eng"}, nullptr, "ja_JP.UTF-8", "ENG"},
        {{"/Eng"}, nullptr, "ja_JP.UTF-8", "ENG"},
        {{"/JPN"}, nullptr, "en_US.UTF-8", "JPN"},
        {{"/jpn"}, nullptr, "de_DE.UTF-8", "JPN"},
        // Anything else selects nothing: the locale decides.
        {{"/ENGLISH"}, nullptr, "ja_JP.UTF-8", "JPN"},
        {{"-ENG"}, nullptr, "ja_JP.UTF-8", "JPN"},
        {{"ENG"}, nullptr, "ja_JP.UTF-8", "JPN"},
        {{"/EN"}, nullptr, "ja_JP.UTF-8", "JPN"},
        {{"/JPNX"}, nullptr, "en_US.UTF-8", "ENG"},
        {{""}, nullptr, "ja_JP.UTF-8", "JPN"},
        // Only the first parameter is looked at.
        {{"x", "/ENG"}, nullptr, "ja_JP.UTF-8", "JPN"},
        {{"/JPN", "/ENG"}, nullptr, "en_US.UTF-8", "JPN"},
        // No parameter: only ja_JP (1041) gives Japanese.
        {{}, nullptr, "ja_JP.UTF-8", "JPN"},
        {{}, nullptr, "ja_JP", "JPN"},
        {{}, nullptr, "ja_JP.eucJP", "JPN"},
        {{}, nullptr, "en_US.UTF-8", "ENG"},
        {{}, nullptr, "de_DE.UTF-8", "ENG"},
        {{}, nullptr, "C", "ENG"},
        {{}, nullptr, "ja", "ENG"},
        {{}, nullptr, nullptr, "ENG"},
        // LC_ALL comes before LANG; an empty LC_ALL does not count.
        {{}, "en_US.UTF-8", "ja_JP.UTF-8", "ENG"},
        {{}, "ja_JP.UTF-8", "en_US.UTF-8", "JPN"},
        {{}, "", "ja_JP.UTF-8", "JPN"},
    };
    for (const LanguageCase& c : cases) {
        std::string parameters;
        for (const auto& p : c.parameters)
            parameters += "[" + p + "]";
        SCOPED_TRACE("parameters " + parameters + ", LC_ALL " + (c.lcAll ? c.lcAll : "(unset)") + ", LANG " +
                     (c.lang ? c.lang : "(unset)"));
        LocaleEnvironment locale(c.lcAll, c.lang);
        StartWindow(c.parameters);
        EXPECT_EQ(form->LangCode, c.expected);
        DropWindow();
    }
}

// --- First run -------------------------------------------------------------

TEST_F(StartupTest, FirstRunCentresTheWindowInSiWithoutStayOnTopAndCreatesNoSettings)
{
    for (const char* language : {"/JPN", "/ENG"}) {
        SCOPED_TRACE(language);
        StartWindow({language});
        // The outer size after the language has set the width.
        EXPECT_EQ(form->Top(), static_cast<int>((768 - form->Height()) * 0.5));
        EXPECT_EQ(form->Left(), static_cast<int>((1024 - form->Width()) * 0.5));
        ExpectUnits(true);
        ExpectStayTop(false);
        ShowWindow();
        EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
        EXPECT_FALSE(std::filesystem::exists(ConfigHome() / "Tessmark"));
        DropWindow();
    }
    // The English window is wider, and centring uses its widened size.
    StartWindow({"/JPN"});
    const int japaneseWidth = form->Width();
    DropWindow();
    StartWindow({"/ENG"});
    EXPECT_GT(form->Width(), japaneseWidth);
}

TEST_F(StartupTest, CentringTruncatesHalfPixelsTowardZero)
{
    StartWindow({"/JPN"});
    const int width = form->Width();
    const int height = form->Height();
    DropWindow();

    // Screen minus window, in both directions, and the place it gives.
    const std::pair<int, int> cases[] = {
        {563, 281}, // 281.5
        {564, 282}, {2, 1}, {1, 0}, {0, 0},
        {-1, 0},  // -0.5 truncates to 0, not down to -1
        {-3, -1}, // -1.5
    };
    for (const auto& [spare, expected] : cases) {
        SCOPED_TRACE("screen larger than the window by " + std::to_string(spare));
        ui::Screen->OverrideSize(width + spare, height + spare);
        StartWindow({"/JPN"});
        EXPECT_EQ(form->Width(), width);
        EXPECT_EQ(form->Height(), height);
        EXPECT_EQ(form->Top(), expected);
        EXPECT_EQ(form->Left(), expected);
        DropWindow();
    }
}

// --- The saved place -------------------------------------------------------

struct PlaceCase {
    long long left, top, width, height;
    int expectedLeft, expectedTop;
};

TEST_F(StartupTest, SavedPlaceIsClampedToTheScreenBySavedSize)
{
    StartWindow({"/JPN"});
    const int width = form->Width();
    const int height = form->Height();
    DropWindow();

    constexpr long long kMax = INT_MAX;
    constexpr long long kMin = INT_MIN;
    const PlaceCase cases[] = {
        {300, 200, 215, 230, 300, 200},
        {1000, 100, 215, 230, 809, 100},   // 1024 < 1215
        {1000, 100, 24, 230, 1000, 100},   // 1024 is not less than 1024
        {809, 100, 215, 230, 809, 100},
        {810, 100, 215, 230, 809, 100},
        {-50, 100, 215, 230, 0, 100},
        {300, 900, 215, 230, 300, 538},    // 768 < 1130
        {300, 538, 215, 230, 300, 538},
        {300, -7, 215, 230, 300, 0},
        {5000, 100, 6000, 230, 0, 100},    // 1024 - 6000 is negative
        {300, 5000, 215, 6000, 300, 0},
        {0, 0, 0, 0, 0, 0},
        // Sums that would wrap around in 32 bits.
        {kMax, 100, 215, 230, 809, 100},
        {300, kMax, 215, 230, 300, 538},
        {kMax - 500, 100, 1000, 230, 24, 100},
        {10, 100, kMax, 230, 0, 100},
        {300, 10, 215, kMax, 300, 0},
        {kMax, kMax, kMax, kMax, 0, 0},
        {kMin, kMin, 215, 230, 0, 0},
        {kMin, 100, kMin, 230, 0, 100},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE("Left " + std::to_string(c.left) + " Top " + std::to_string(c.top) + " Width " +
                     std::to_string(c.width) + " Height " + std::to_string(c.height));
        WriteSettings({"Top=" + std::to_string(c.top), "Left=" + std::to_string(c.left),
                       "Width=" + std::to_string(c.width), "Height=" + std::to_string(c.height)});
        StartWindow({"/JPN"});
        EXPECT_EQ(form->Left(), c.expectedLeft);
        EXPECT_EQ(form->Top(), c.expectedTop);
        // The saved size is for the clamping only.
        EXPECT_EQ(form->Width(), width);
        EXPECT_EQ(form->Height(), height);
        ExpectUnits(true);
        ExpectStayTop(false);
        DropWindow();
    }
}

TEST_F(StartupTest, SavedSizeOfTheOtherLanguageDoesNotResizeTheWindow)
{
    StartWindow({"/JPN"});
    const int japaneseWidth = form->Width();
    DropWindow();
    StartWindow({"/ENG"});
    const int englishWidth = form->Width();
    const int englishHeight = form->Height();
    DropWindow();
    ASSERT_NE(japaneseWidth, englishWidth);

    // A Japanese run's size read by an English run, and the other way round.
    WriteSettings({"Top=100", "Left=900", "Width=" + std::to_string(japaneseWidth), "Height=100"});
    StartWindow({"/ENG"});
    EXPECT_EQ(form->Width(), englishWidth);
    EXPECT_EQ(form->Height(), englishHeight);
    EXPECT_EQ(form->Left(), 1024 - japaneseWidth);
    DropWindow();

    WriteSettings({"Top=100", "Left=900", "Width=" + std::to_string(englishWidth), "Height=100"});
    StartWindow({"/JPN"});
    EXPECT_EQ(form->Width(), japaneseWidth);
    EXPECT_EQ(form->Left(), 1024 - englishWidth);
}

// --- Missing and malformed values ------------------------------------------

struct SettingsCase {
    const char* what;
    std::vector<std::string> lines;
    int left, top; // where the window starts
    bool si;
    bool stayTop;
};

TEST_F(StartupTest, MissingOrMalformedValuesFallBackValueByValue)
{
    const std::vector<std::string> place = {"Top=200", "Left=300", "Width=215", "Height=230"};
    auto with = [&](std::vector<std::string> extra, std::vector<std::string> base) {
        base.insert(base.end(), extra.begin(), extra.end());
        return base;
    };
    auto placeWith = [&](const std::string& name, const std::string& text) {
        std::vector<std::string> lines;
        for (const auto& line : place)
            if (line.rfind(name + "=", 0) != 0)
                lines.push_back(line);
        if (!text.empty())
            lines.push_back(name + "=" + text);
        lines.push_back("SI=0");
        lines.push_back("StayTop=1");
        return lines;
    };

    std::vector<SettingsCase> cases = {
        {"all six", with({"SI=0", "StayTop=1"}, place), 300, 200, false, true},
        {"empty key", {}, kDesignLeft, kDesignTop, true, false},
    };
    // A position value that cannot be read stops the place and the unit
    // system (SI 0 is not read), but stay-on-top is still read.
    for (const char* name : {"Top", "Left", "Width", "Height"})
        for (const char* text : {"", "abc", "1.5", "99999999999", "-2147483649", "12abc", "1, 2", "0x10"})
            cases.push_back({nullptr, placeWith(name, text), kDesignLeft, kDesignTop, true, true});
    // The place is read, the unit value not.
    cases.push_back({"SI missing", with({"StayTop=0"}, place), 300, 200, true, false});
    for (const char* text : {"abc", "1.5", "1, 2", "4294967297"})
        cases.push_back({nullptr, with({std::string("SI=") + text}, place), 300, 200, true, false});
    // Only exactly 1 is SI.
    for (const auto& [text, si] : std::vector<std::pair<const char*, bool>>{
             {"0", false}, {"1", true}, {"2", false}, {"5", false}, {"-1", false}, {"2147483647", false}})
        cases.push_back({nullptr, with({std::string("SI=") + text}, place), 300, 200, si, false});
    // Stay-on-top: any nonzero integer is on.
    for (const auto& [text, on] : std::vector<std::pair<const char*, bool>>{
             {"0", false}, {"1", true}, {"5", true}, {"-1", true}, {"abc", false}, {"1.5", false}, {"1, 2", false}})
        cases.push_back({nullptr, with({"SI=1", std::string("StayTop=") + text}, place), 300, 200, true, on});
    // Stay-on-top alone, without any place.
    cases.push_back({"StayTop alone", {"StayTop=7"}, kDesignLeft, kDesignTop, true, true});

    for (const SettingsCase& c : cases) {
        std::string lines;
        for (const auto& line : c.lines)
            lines += line + "; ";
        SCOPED_TRACE(c.what ? c.what + std::string(": ") + lines : lines);
        WriteSettings(c.lines);
        StartWindow({"/JPN"});
        EXPECT_EQ(form->Left(), c.left);
        EXPECT_EQ(form->Top(), c.top);
        ExpectUnits(c.si);
        ExpectStayTop(c.stayTop);
        DropWindow();
    }
}

// A damaged settings file is a failed read: the window starts on the
// screen, in SI, without stay-on-top.
TEST_F(StartupTest, DamagedSettingsFileStartsTheWindowOnTheScreen)
{
    std::mt19937 random(20260);
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>(random() & 0xFF));

    const std::pair<const char*, std::string> damaged[] = {
        {"binary bytes", binary},
        {"binary after good lines", "[General]\nTop=200\nLeft=300\n" + binary},
        {"unterminated section", "[General\nTop=200\nLeft=300\nWidth=215\nHeight=230\nSI=0\nStayTop=1\n"},
        {"only an opening bracket", "["},
        {"nul bytes", std::string("[General]\nTop=2\0\0\n", 17)},
        {"empty file", ""},
        {"no section", "Top=200\nLeft=300\nWidth=215\nHeight=230\nSI=1\n"},
    };
    for (const auto& [what, content] : damaged) {
        SCOPED_TRACE(what);
        std::filesystem::create_directories(SettingsFile().parent_path());
        {
            std::ofstream out(SettingsFile(), std::ios::binary | std::ios::trunc);
            out.write(content.data(), static_cast<std::streamsize>(content.size()));
        }
        MarkAsNewFile();
        StartWindow({"/JPN"});
        EXPECT_GE(form->Left(), 0);
        EXPECT_GE(form->Top(), 0);
        EXPECT_LE(form->Left() + form->Width(), 1024);
        EXPECT_LE(form->Top() + form->Height(), 768);
        ExpectUnits(true);
        ExpectStayTop(false);
        DropWindow();
    }

    // The file's place is a folder: the key does not open, as on a first run.
    std::filesystem::remove_all(SettingsFile());
    std::filesystem::create_directories(SettingsFile());
    StartWindow({"/JPN"});
    EXPECT_EQ(form->Top(), static_cast<int>((768 - form->Height()) * 0.5));
    EXPECT_EQ(form->Left(), static_cast<int>((1024 - form->Width()) * 0.5));
    ExpectUnits(true);
    ExpectStayTop(false);
}

} // namespace
