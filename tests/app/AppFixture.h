// Test support for the calculator window: one application object per test
// program, a settings folder of its own per test, a pretended screen, and
// the main window and About box built as the program entry builds them.
#pragma once

#include "Hygrelabout.h"
#include "Main.h"
#include "ui/SysUtils.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

// The settings folder (XDG_CONFIG_HOME) of the running test.
std::filesystem::path ConfigHome();
// The settings file of the window, inside ConfigHome().
std::filesystem::path SettingsFile();
// Writes the settings file with these lines (e.g. "Top=100").
void WriteSettings(const std::vector<std::string>& lines);
// The value of a key in the settings file, or "" when missing.
std::string StoredValue(const std::string& name);

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the main window (and the About box) with these command-line
    // parameters, as the program entry does.
    void StartWindow(const std::vector<std::string>& parameters = {});
    // Shows the window and gives it the keyboard, as a user would see it.
    void ShowWindow();
    // Types text into a field the way a person does: click, then keys.
    void Type(TEdit* field, const std::string& text);
    void Press(TEdit* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    TEdit* Focused() const;

    TForm1* form = nullptr;
};

} // namespace apptest
