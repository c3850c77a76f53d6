/*
 * Implements the fixture the window tests share. SetUp starts the application once per program and
 * gives the test empty settings. It also fixes the screen at 1024×768 and '.' as the decimal
 * separator, and routes exception messages into `errors` in place of error boxes. Start builds
 * Form1 and AboutBox from a command line, and TearDown destroys them and clears the settings.
 * Field, Shown and FocusedName read the form Start made, so they need Start first.
 */
#include "WindowTest.h"

#include "ui/SysUtils.h"

namespace windowtest {

// Joins name="text" pairs with single spaces, e.g. DB="25" RH="50" X="" and so on through all
// seven fields.
std::string Describe(const FieldTexts& texts)
{
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += std::string(i ? " " : "") + kFieldNames[i] + "=\"" + texts[i] + "\"";
    return out;
}

void WindowTest::SetUp()
{
    driver::StartApplication();
    driver::BeginTest();
    ui::Screen->OverrideSize(1024, 768);
    ui::FormatSettings.DecimalSeparator = '.';
    ui::Application->OnException = [this](const ui::Exception& error) { errors.push_back(error.Message()); };
}

// The globals are nulled after DestroyForms so a later Start or modal check sees no form of this
// test; the screen override is lifted with (0, 0).
void WindowTest::TearDown()
{
    ui::Application->DestroyForms();
    Form1 = nullptr;
    AboutBox = nullptr;
    ui::Application->OnException = nullptr;
    ui::Screen->OverrideSize(0, 0);
    driver::EndTest();
}

void WindowTest::Start(const std::vector<std::string>& parameters, bool show)
{
    // The program name leads, as in a real argv: {"/ENG"} becomes {"hygrel", "/ENG"}.
    std::vector<std::string> commandLine{"hygrel"};
    commandLine.insert(commandLine.end(), parameters.begin(), parameters.end());
    ui::SetCommandLine(commandLine);
    ui::Application->CreateForm(Form1);
    ui::Application->CreateForm(AboutBox);
    form = Form1;
    if (show)
        driver::ShowWindow(*form);
}

// form is null until Start runs, so every reader below needs Start first.
TEdit& WindowTest::Field(const std::string& name) const { return *form->Component<TEdit>(name); }

FieldTexts WindowTest::Shown() const
{
    FieldTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = Field(kFieldNames[i]).Text();
    return texts;
}

std::string WindowTest::FocusedName() const
{
    const ui::TControl* focused = form->ActiveControl();
    return focused ? focused->Name() : std::string();
}

} // namespace windowtest
