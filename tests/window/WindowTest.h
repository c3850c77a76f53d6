// The fixture of the window tests: the main window and the About box built
// as the program entry builds them, with settings of the test's own, on the
// backend the test program is built with.
#pragma once

#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace windowtest {

// The texts of the seven fields in tab order: DB, RH, X, DP, H, WB, V.
using FieldTexts = std::array<std::string, 7>;
inline constexpr const char* kFieldNames[] = {"DB", "RH", "X", "DP", "H", "WB", "V"};

std::string Describe(const FieldTexts& texts);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the main window and the About box with these command-line
    // parameters, as the program entry does, and shows the main window.
    void Start(const std::vector<std::string>& parameters = {"/ENG"}, bool show = true);

    TEdit& Field(const std::string& name) const;
    FieldTexts Shown() const;
    // The name of the field that has the focus, or "" when none has.
    std::string FocusedName() const;

    TForm1* form = nullptr;
    // The messages of the error boxes shown so far.
    std::vector<std::string> errors;
};

} // namespace windowtest
