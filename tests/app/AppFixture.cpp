/*
 * Gives each test its own settings folder in the temporary directory, named in XDG_CONFIG_HOME,
 * and builds the one application object the first time a test needs it. SetUp must run before the
 * settings helpers, because ConfigHome, SettingsFile, WriteSettings and StoredValue all read the
 * path SetUp stores in a shared static. TearDown destroys the forms, clears the form pointers and
 * the error hook, and removes the folder. StartWindow and ShowWindow build and show the main
 * window, and Type and Press drive its fields through QTest.
 */
#include "AppFixture.h"

#include "ui/Forms.h"

#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace apptest {

namespace {

// Function-local static shared by every helper in this file. It stays empty until the first SetUp
// assigns it.
std::filesystem::path& configHome()
{
    static std::filesystem::path path;
    return path;
}

void ensureApplication()
{
    // The application object lasts for the whole test program, so only the first test initialises
    // it and later tests reuse it.
    if (QApplication::instance())
        return;
    // These are static so they stay valid after Initialize returns, since the application may
    // still refer to argc and argv. The name is a writable array because argv holds char*.
    static int argc = 1;
    static char name[] = "hygrel";
    static char* argv[] = {name, nullptr};
    ui::Application->Initialize(argc, argv);
    ui::Application->SetTitle("Hygrel ver.1.10");
}

} // namespace

std::filesystem::path ConfigHome() { return configHome(); }
std::filesystem::path SettingsFile() { return configHome() / "Tessmark" / "Hygrel.conf"; }

void WriteSettings(const std::vector<std::string>& lines)
{
    // Creates the folder first, because an ofstream into a missing folder fails to open and would
    // write nothing without any error.
    std::filesystem::create_directories(SettingsFile().parent_path());
    std::ofstream out(SettingsFile());
    out << "[General]\n";
    for (const auto& line : lines)
        out << line << "\n";
}

std::string StoredValue(const std::string& name)
{
    std::ifstream in(SettingsFile());
    std::string line;
    // Takes the first line that begins with the name followed directly by '='. For "Top", the line
    // "Top=100" gives "100", while "TopX=5" does not match.
    while (std::getline(in, line))
        if (line.rfind(name + "=", 0) == 0)
            return line.substr(name.size() + 1);
    return "";
}

void AppTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised names hold "/": the folder is one level all the same.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // For example, suite "BothLanguages/AboutLook" and test "IsTheSameAtEveryOpening/ENG" become
    // "BothLanguages_AboutLook-IsTheSameAtEveryOpening_ENG".
    for (char& c : name)
        if (c == '/')
            c = '_';
    // The process id keeps parallel runs of the test program apart. remove_all then clears
    // whatever an interrupted run left under the same name.
    configHome() = std::filesystem::temp_directory_path() / ("hygrel-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(configHome());
    std::filesystem::create_directories(configHome());
    ::setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    ensureApplication();
    // Pins the screen to 1024 x 768 so that centring and clamping checks give the same numbers on
    // any display. TearDown releases it with 0, 0.
    ui::Screen->OverrideSize(1024, 768);
    ui::FormatSettings.DecimalSeparator = '.';
    // An error the application would show in a box fails the running test instead of waiting for a
    // click.
    ui::Application->OnException = [](const ui::Exception& error) {
        ADD_FAILURE() << "error box: " << error.Message();
    };
}

void AppTest::TearDown()
{
    ui::Application->DestroyForms();
    // Cleared after DestroyForms so the next test never sees pointers to freed forms.
    Form1 = nullptr;
    AboutBox = nullptr;
    ui::Application->OnException = nullptr;
    ui::Screen->OverrideSize(0, 0);
    std::filesystem::remove_all(configHome());
}

void AppTest::StartWindow(const std::vector<std::string>& parameters)
{
    std::vector<std::string> commandLine{"hygrel"};
    commandLine.insert(commandLine.end(), parameters.begin(), parameters.end());
    // The command line is set before the forms are created. The leading "hygrel" takes the program
    // name's place, so the parameters come after it.
    ui::SetCommandLine(commandLine);
    ui::Application->CreateForm(Form1);
    ui::Application->CreateForm(AboutBox);
    form = Form1;
}

void AppTest::ShowWindow()
{
    form->Show();
    QWidget* window = form->Widget();
    // Activates the window explicitly, then waits until the platform reports it active so that the
    // keys sent later reach it.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void AppTest::Type(TEdit* field, const std::string& text)
{
    // The click gives the field the focus first, so the key clicks land where a person's typing
    // would.
    QTest::mouseClick(field->Widget(), Qt::LeftButton);
    QTest::keyClicks(field->Widget(), QString::fromStdString(text));
}

void AppTest::Press(TEdit* field, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(field->Widget(), key, modifiers);
}

TEdit* AppTest::Focused() const { return dynamic_cast<TEdit*>(form->ActiveControl()); }

} // namespace apptest
