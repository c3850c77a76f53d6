// Closing the main window: the six settings written at close, the exit
// status, a close whose settings cannot be written, and the stay-on-top
// switch whose check mark is what the close stores.
#include "AppFixture.h"

#include "ChartWindow.h"
#include "Pressure.h"

#include "ui/WinApi.h"

#include <QMenu>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

using apptest::AppTest;
using apptest::ConfigHome;
using apptest::SettingsFile;
using apptest::StoredValue;
using apptest::WriteSettings;

namespace {

// A close ends the process, so it runs in a death test's child. That child
// runs the test again from its start in a process of its own, with a
// settings folder of its own; the close itself must write into the parent's
// folder, where the parent reads what it stored. The parent names its
// folder in this variable, which the child inherits.
constexpr const char* kParentFolder = "HYGREL_TEST_PARENT_CONFIG_HOME";

class CloseTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (!std::getenv(kParentFolder)) {
            ::setenv(kParentFolder, ConfigHome().c_str(), 1);
            namesFolder_ = true;
        }
    }
    void TearDown() override
    {
        if (namesFolder_)
            ::unsetenv(kParentFolder);
        const std::filesystem::path folder = ConfigHome();
        AppTest::TearDown();
        RemoveEmptyParent(folder);
    }

    // A parameterised test's name holds a "/", so its settings folder sits
    // in a folder of its own, which goes too once empty.
    static void RemoveEmptyParent(const std::filesystem::path& folder)
    {
        std::error_code ignored;
        if (folder.parent_path() != std::filesystem::temp_directory_path())
            std::filesystem::remove(folder.parent_path(), ignored);
    }

    // In the child, right before the close: from now on the settings are
    // the parent's. The child's own folder goes, as its TearDown never runs.
    static void UseParentsFolder()
    {
        const char* parent = std::getenv(kParentFolder);
        if (!parent || ConfigHome() == parent)
            return;
        std::filesystem::remove_all(ConfigHome());
        RemoveEmptyParent(ConfigHome());
        ::setenv("XDG_CONFIG_HOME", parent, 1);
    }

    void DropWindow()
    {
        ui::Application->DestroyForms();
        Form1 = nullptr;
        AboutBox = nullptr;
        form = nullptr;
    }

    // Error boxes of the test, instead of failures.
    void CaptureErrorBoxes()
    {
        errors_ = std::make_shared<std::vector<std::string>>();
        auto errors = errors_;
        ui::Application->OnException = [errors](const ui::Exception& e) { errors->push_back(e.Message()); };
    }
    std::vector<std::string> ErrorBoxes() const { return errors_ ? *errors_ : std::vector<std::string>(); }

    void ExpectStoredBounds(int left, int top, int width, int height)
    {
        EXPECT_EQ(StoredValue("Top"), std::to_string(top));
        EXPECT_EQ(StoredValue("Left"), std::to_string(left));
        EXPECT_EQ(StoredValue("Width"), std::to_string(width));
        EXPECT_EQ(StoredValue("Height"), std::to_string(height));
    }

private:
    bool namesFolder_ = false;
    std::shared_ptr<std::vector<std::string>> errors_;
};

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// --- What a close stores ---------------------------------------------------

struct CloseCase {
    const char* name;
    const char* language;
    std::vector<std::string> stored;                  // the settings at start
    std::function<void(TForm1*)> use;                 // what the user does before closing
    const char* si;                                   // stored after the close
    const char* stayTop;
};

class ClosingStoresTheSettings : public CloseTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingStoresTheSettings, ThenExitsWithStatusOne)
{
    const CloseCase& c = GetParam();
    if (!c.stored.empty())
        WriteSettings(c.stored);
    StartWindow({c.language});
    ShowWindow();
    if (c.use)
        c.use(form);
    const int left = form->Left(), top = form->Top(), width = form->Width(), height = form->Height();
    const bool si = form->SIUnits;
    const bool stayTop = form->StayTop->Checked();

    // The title-bar close goes through the window's close event.
    EXPECT_EXIT(
        {
            UseParentsFolder();
            form->Close();
        },
        ::testing::ExitedWithCode(1), "");

    ExpectStoredBounds(left, top, width, height);
    EXPECT_EQ(StoredValue("SI"), c.si);
    EXPECT_EQ(StoredValue("StayTop"), c.stayTop);

    // The next run starts where this one ended.
    DropWindow();
    StartWindow({c.language});
    EXPECT_EQ(form->Left(), left);
    EXPECT_EQ(form->Top(), top);
    EXPECT_EQ(form->SIUnits, si);
    EXPECT_EQ(form->StayTop->Checked(), stayTop);
    EXPECT_EQ(IsWindowTopmost(form->Handle()), stayTop);
}

const std::vector<std::string> kPlace = {"Top=200", "Left=321", "Width=207", "Height=203"};

std::vector<std::string> placeWith(std::initializer_list<std::string> more)
{
    std::vector<std::string> lines = kPlace;
    lines.insert(lines.end(), more);
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    , ClosingStoresTheSettings,
    ::testing::Values(
        CloseCase{"FirstRun", "/JPN", {}, nullptr, "1", "0"},
        CloseCase{"StoredSi1", "/JPN", placeWith({"SI=1", "StayTop=0"}), nullptr, "1", "0"},
        CloseCase{"StoredSi0", "/JPN", placeWith({"SI=0", "StayTop=0"}), nullptr, "0", "0"},
        CloseCase{"StoredSi2", "/JPN", placeWith({"SI=2"}), nullptr, "0", "0"},
        CloseCase{"StoredStayTop5", "/JPN", placeWith({"SI=1", "StayTop=5"}), nullptr, "1", "1"},
        CloseCase{"StoredStayTopText", "/JPN", placeWith({"SI=1", "StayTop=on"}), nullptr, "1", "0"},
        CloseCase{"PlaceUnreadable", "/JPN", {"Top=x", "Left=321", "Width=207", "Height=203", "SI=0", "StayTop=1"}, nullptr,
                  "1", "1"},
        CloseCase{"MovedAndSwitchedToMksAndStayOnTop", "/JPN", {},
                  [](TForm1* f) {
                      f->SetTop(37);
                      f->SetLeft(512);
                      f->T_MKS->Click();
                      f->StayTop->Click();
                  },
                  "0", "1"},
        CloseCase{"SwitchedBackToSiWithoutStayOnTop", "/JPN", placeWith({"SI=0", "StayTop=1"}),
                  [](TForm1* f) {
                      f->T_SI->Click();
                      f->StayTop->Click();
                  },
                  "1", "0"},
        CloseCase{"English", "/ENG", placeWith({"SI=0", "StayTop=1"}), nullptr, "0", "1"}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(CloseTest, CloseHandlerWritesTheSettingsAndExitsWithStatusOne)
{
    StartWindow({"/ENG"});
    ShowWindow();
    form->SetLeft(40);
    form->SetTop(50);
    ui::TCloseAction action = ui::caHide;
    EXPECT_EXIT(
        {
            UseParentsFolder();
            form->FormClose(form, action);
        },
        ::testing::ExitedWithCode(1), "");
    ExpectStoredBounds(40, 50, form->Width(), form->Height());
    EXPECT_EQ(StoredValue("SI"), "1");
    EXPECT_EQ(StoredValue("StayTop"), "0");
}

// The pressure in use and the chart window's place are stored at close
// with the other values, and the next run starts with them.
TEST_F(CloseTest, ClosingStoresThePressureAndTheChartPlaceForTheNextRun)
{
    struct Case {
        const char* name;
        double mmHg;
        bool openChart;
        const char* pressure; // stored
    };
    const Case cases[] = {
        {"standard, chart never opened", 760.0, false, "101325"},
        {"1600 m, chart moved", hygrel::MmHgFromKPa(83.524), true, "83524"},
        {"300 mmHg", 300.0, true, "39997"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings({"Top=100", "Left=100", "Width=207", "Height=203", "SI=1", "StayTop=0", "ChartLeft=11",
                       "ChartTop=12", "ChartWidth=613", "ChartHeight=414"});
        StartWindow({"/ENG"});
        ShowWindow();
        ASSERT_TRUE(form->ApplyPressure(c.mmHg));
        const std::string topLine = form->TopL->Caption();
        int chartLeft = 11, chartTop = 12, chartWidth = 613, chartHeight = 414;
        if (c.openChart) {
            form->Chart->Click();
            form->ChartForm()->SetLeft(333);
            form->ChartForm()->SetTop(44);
            chartLeft = form->ChartForm()->Left();
            chartTop = form->ChartForm()->Top();
            chartWidth = form->ChartForm()->Width();
            chartHeight = form->ChartForm()->Height();
        }
        EXPECT_EXIT(
            {
                UseParentsFolder();
                form->Close();
            },
            ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(StoredValue("Pressure"), c.pressure);
        EXPECT_EQ(StoredValue("ChartLeft"), std::to_string(chartLeft));
        EXPECT_EQ(StoredValue("ChartTop"), std::to_string(chartTop));
        EXPECT_EQ(StoredValue("ChartWidth"), std::to_string(chartWidth));
        EXPECT_EQ(StoredValue("ChartHeight"), std::to_string(chartHeight));

        DropWindow();
        StartWindow({"/ENG"});
        EXPECT_EQ(form->TopL->Caption(), topLine);
        EXPECT_NEAR(hygrel::KPaFromMmHg(form->TotalPressure()), hygrel::KPaFromMmHg(c.mmHg), 0.0005);
        form->Chart->Click();
        EXPECT_EQ(form->ChartForm()->Left(), chartLeft);
        EXPECT_EQ(form->ChartForm()->Top(), chartTop);
        DropWindow();
    }
}

std::string RandomBytes(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>(random() & 0xFF));
    return bytes;
}

// A damaged file, which start-up could not read, is replaced by the six
// values at close, without an error box, and the next run reads them.
TEST_F(CloseTest, ClosingOverADamagedFileStoresTheSettings)
{
    std::filesystem::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile(), std::ios::binary) << RandomBytes(7, 2048);

    StartWindow({"/JPN"});
    ShowWindow();
    form->SetLeft(333);
    form->SetTop(222);
    form->T_MKS->Click();
    EXPECT_EXIT(
        {
            UseParentsFolder();
            form->Close();
        },
        ::testing::ExitedWithCode(1), "");
    ExpectStoredBounds(333, 222, form->Width(), form->Height());
    EXPECT_EQ(StoredValue("SI"), "0");
    EXPECT_EQ(StoredValue("StayTop"), "0");

    DropWindow();
    StartWindow({"/JPN"});
    EXPECT_EQ(form->Left(), 333);
    EXPECT_EQ(form->Top(), 222);
    EXPECT_FALSE(form->SIUnits);
}

// --- A close whose settings cannot be written ------------------------------

struct BrokenPlace {
    const char* name;
    std::function<void()> breakIt;
    std::function<void()> repair;
};

class UnwritableSettings : public CloseTest, public ::testing::WithParamInterface<BrokenPlace> {};

TEST_P(UnwritableSettings, ShowAnErrorBoxKeepTheWindowOpenAndALaterCloseSucceeds)
{
    StartWindow({"/JPN"});
    ShowWindow();
    form->SetLeft(300);
    form->SetTop(100);
    form->StayTop->Click();

    GetParam().breakIt();
    CaptureErrorBoxes();
    form->Close();
    // Still running (a close that ended the process would not come back
    // here), with the window open and the value that failed named.
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_NE(ErrorBoxes()[0].find("'Top'"), std::string::npos) << ErrorBoxes()[0];
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Left(), 300);
    EXPECT_TRUE(form->StayTop->Checked());
    EXPECT_FALSE(std::filesystem::is_regular_file(SettingsFile()));

    // A second close fails the same way.
    form->Close();
    EXPECT_EQ(ErrorBoxes().size(), 2u);
    EXPECT_TRUE(form->Visible());

    // Once the place is usable again, the user may close the window.
    GetParam().repair();
    EXPECT_EXIT(
        {
            UseParentsFolder();
            form->Close();
        },
        ::testing::ExitedWithCode(1), "");
    ExpectStoredBounds(300, 100, form->Width(), form->Height());
    EXPECT_EQ(StoredValue("SI"), "1");
    EXPECT_EQ(StoredValue("StayTop"), "1");
}

INSTANTIATE_TEST_SUITE_P(
    , UnwritableSettings,
    ::testing::Values(
        BrokenPlace{"MakersFolderIsAFile",
                    [] { std::ofstream(ConfigHome() / "Tessmark") << "not a folder"; },
                    [] { std::filesystem::remove(ConfigHome() / "Tessmark"); }},
        BrokenPlace{"SettingsFileIsAFolder",
                    [] { std::filesystem::create_directories(SettingsFile() / "inside"); },
                    [] { std::filesystem::remove_all(SettingsFile()); }}),
    [](const ::testing::TestParamInfo<BrokenPlace>& info) { return std::string(info.param.name); });

constexpr uid_t kNobody = 65534;

// Gives up root, its groups included, for the user nobody.
bool BecomeNobody() { return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0; }

// Whether the user nobody can enter `folder`, tried in a child process.
bool NobodyReaches(const std::filesystem::path& folder)
{
    const pid_t child = ::fork();
    if (child == 0)
        std::_Exit(BecomeNobody() && ::access(folder.c_str(), X_OK) == 0 ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A folder the user may not write to, holding a file written by an earlier
// run (or a damaged one): the close fails with the error box and the file
// stays as it was. Root ignores permissions, so as root the close runs in a
// child that gives up root first.
class ReadOnlyFolder : public CloseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadOnlyFolder, KeepsWhatIsStored)
{
    if (GetParam()) {
        WriteSettings({"Top=11", "Left=22", "Width=207", "Height=203", "SI=0", "StayTop=1"});
    } else {
        std::filesystem::create_directories(SettingsFile().parent_path());
        std::ofstream(SettingsFile(), std::ios::binary) << RandomBytes(11, 1024);
    }
    const std::string before = FileBytes(SettingsFile());
    StartWindow({"/JPN"});
    ShowWindow();
    form->SetLeft(300);
    form->T_SI->Click();
    form->StayTop->Click();

    // Whatever happens, the folder is writable again for the clean-up.
    struct Restore {
        ~Restore()
        {
            std::error_code ignored;
            std::filesystem::permissions(SettingsFile().parent_path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    } restore;
    std::filesystem::permissions(SettingsFile(), std::filesystem::perms::all & ~std::filesystem::perms::others_exec &
                                                     ~std::filesystem::perms::group_exec &
                                                     ~std::filesystem::perms::owner_exec);
    std::filesystem::permissions(SettingsFile().parent_path(), std::filesystem::perms::owner_read |
                                                                    std::filesystem::perms::owner_exec |
                                                                    std::filesystem::perms::group_read |
                                                                    std::filesystem::perms::group_exec |
                                                                    std::filesystem::perms::others_read |
                                                                    std::filesystem::perms::others_exec);
    auto closeAndReport = [this] {
        CaptureErrorBoxes();
        form->Close();
        const auto errors = ErrorBoxes();
        std::fprintf(stderr, "error boxes: %zu, first: %s, visible: %d\n", errors.size(),
                     errors.empty() ? "" : errors[0].c_str(), form->Visible() ? 1 : 0);
        return errors.size() == 1 && errors[0].find("'Top'") != std::string::npos && form->Visible();
    };

    if (::geteuid() != 0) {
        EXPECT_TRUE(closeAndReport());
    } else {
        // Only where nobody reaches the settings folder does the close fail
        // for the folder's mode, not for the way there.
        if (!NobodyReaches(SettingsFile().parent_path()))
            GTEST_SKIP() << "the user nobody cannot reach " << SettingsFile().parent_path()
                         << " (a private temporary folder?), so a refused write would prove nothing";
        EXPECT_EXIT(
            {
                UseParentsFolder();
                if (!BecomeNobody())
                    std::_Exit(3);
                std::_Exit(closeAndReport() ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), "error boxes: 1, first: .*'Top'.*, visible: 1");
    }
    EXPECT_EQ(FileBytes(SettingsFile()), before);
}

INSTANTIATE_TEST_SUITE_P(, ReadOnlyFolder, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("EarlierSettings") : std::string("DamagedFile");
                         });

// --- Stay on top -----------------------------------------------------------

TEST_F(CloseTest, StayOnTopItemTogglesItsCheckMarkAndTheTopmostStateInPlace)
{
    StartWindow({"/JPN"});
    ShowWindow();
    form->SetLeft(250);
    form->SetTop(150);
    for (bool expected : {true, false, true, false}) {
        SCOPED_TRACE(expected ? "on" : "off");
        form->StayTop->Click();
        EXPECT_EQ(form->StayTop->Checked(), expected);
        EXPECT_EQ(IsWindowTopmost(form->Handle()), expected);
        // No move, and the window stays shown.
        EXPECT_TRUE(form->Visible());
        EXPECT_EQ(form->Left(), 250);
        EXPECT_EQ(form->Top(), 150);
    }
    // Settings are written at close only.
    form->T_MKS->Click();
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

TEST_F(CloseTest, StayOnTopFromThePopupMenu)
{
    StartWindow({"/ENG"});
    ShowWindow();
    QWindow* window = form->Widget()->windowHandle();
    ASSERT_NE(window, nullptr);
    auto* menu = qobject_cast<QMenu*>(form->StayTop->Action()->parent());
    ASSERT_NE(menu, nullptr);
    for (bool expected : {true, false}) {
        SCOPED_TRACE(expected ? "on" : "off");
        QTest::mouseClick(window, Qt::RightButton, {}, QPoint(2, 2));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        ASSERT_TRUE(form->PopupMenu1->IsOpen());
        EXPECT_EQ(form->StayTop->Action()->isChecked(), !expected);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(form->StayTop->Action()).center());
        EXPECT_FALSE(form->PopupMenu1->IsOpen());
        EXPECT_EQ(form->StayTop->Checked(), expected);
        EXPECT_EQ(form->StayTop->Action()->isChecked(), expected);
        EXPECT_EQ(IsWindowTopmost(form->Handle()), expected);
        EXPECT_TRUE(form->Visible());
    }
}

} // namespace
