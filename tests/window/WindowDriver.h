// The window tests' hands and eyes: what a person does to the calculator
// window (types into a field, presses a key, chooses a menu item, closes the
// window) and what the window system shows of it. Each backend of the class
// library stand-in has its own implementation (QtWindowDriver.cpp,
// Win32WindowDriver.cpp); the tests are written once against this contract.
#pragma once

#include "Hygrelabout.h"
#include "Main.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace windowtest {

// Keys a test presses in the field that has the focus.
enum class Key { Enter, Tab, BackTab, Up, Down, Left, Right, Escape, Backspace, Delete, Home, End, CtrlC };

namespace driver {

// Starts the window system once per test program.
void StartApplication();
// Gives the running test empty settings of its own; EndTest removes them.
void BeginTest();
void EndTest();

// Shows the form and gives it the keyboard, as a person sees it.
void ShowWindow(ui::TForm& form);
// Clicks into the field, then types the text key by key.
void Type(TEdit& field, const std::string& text);
// Types the text key by key where the focus is.
void TypeHere(const std::string& text);
// Presses a key where the focus is.
void Press(Key key);
// Chooses a menu item from its menu.
void Choose(TMenuItem& item);
// Closes the window as its title-bar close button does.
void CloseWindow(ui::TForm& form);
// Presses and releases the middle mouse button at a point of the form's
// client area, over whatever lies there (a field, a label, the background).
void MiddleClick(ui::TForm& form, int x, int y);
// Runs `inside` once the next modal box is showing, from within its loop.
void WhileModal(std::function<void()> inside);

// The index of the first character of the field's text that the field shows
// (0 when the text's beginning is in view).
int FirstShownCharacter(const TEdit& field);
// The text of the window's title bar, as the window system writes it.
std::string TitleBarText(const ui::TForm& form);
bool HasMaximizeButton(const ui::TForm& form);
bool Resizable(const ui::TForm& form);
bool Topmost(const ui::TForm& form);

// The settings the window keeps between runs (registry values or the settings
// file): write one integer value before a start, read one after a close.
void StoreSetting(const std::string& name, int value);
// Stores a value of another kind than an integer (a text) under the name.
void StoreTextSetting(const std::string& name, const std::string& text);
std::optional<int> StoredSetting(const std::string& name);
// Makes the settings' place refuse writes, so that a close cannot save them.
void BreakSettingsStore();

} // namespace driver

} // namespace windowtest
