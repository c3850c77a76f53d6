// The window tests' driver over the Qt backend: QTest key and mouse events
// on the real widgets, headless (QT_QPA_PLATFORM=offscreen), and the
// settings file in a folder of the test's own.
#include "WindowDriver.h"

#include "ui/SysUtils.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace windowtest::driver {

namespace {

// Holds the running test's configuration folder as a function-local static, empty until BeginTest
// assigns it; settingsFile, EndTest and BreakSettingsStore all resolve against it.
std::filesystem::path& configHome()
{
    static std::filesystem::path path;
    return path;
}

// The settings file this driver reads and writes, inside the Tessmark folder that
// BreakSettingsStore replaces.
std::filesystem::path settingsFile() { return configHome() / "Tessmark" / "Hygrel.conf"; }

QWidget* focusWidget() { return QApplication::focusWidget(); }

// BackTab carries Shift and CtrlC carries Control, as the real key chords do; a value outside the
// enum falls through to Key_unknown.
std::pair<Qt::Key, Qt::KeyboardModifiers> qtKey(Key key)
{
    switch (key) {
    case Key::Enter: return {Qt::Key_Return, Qt::NoModifier};
    case Key::Tab: return {Qt::Key_Tab, Qt::NoModifier};
    case Key::BackTab: return {Qt::Key_Backtab, Qt::ShiftModifier};
    case Key::Up: return {Qt::Key_Up, Qt::NoModifier};
    case Key::Down: return {Qt::Key_Down, Qt::NoModifier};
    case Key::Left: return {Qt::Key_Left, Qt::NoModifier};
    case Key::Right: return {Qt::Key_Right, Qt::NoModifier};
    case Key::Escape: return {Qt::Key_Escape, Qt::NoModifier};
    case Key::Backspace: return {Qt::Key_Backspace, Qt::NoModifier};
    case Key::Delete: return {Qt::Key_Delete, Qt::NoModifier};
    case Key::Home: return {Qt::Key_Home, Qt::NoModifier};
    case Key::End: return {Qt::Key_End, Qt::NoModifier};
    case Key::CtrlC: return {Qt::Key_C, Qt::ControlModifier};
    }
    return {Qt::Key_unknown, Qt::NoModifier};
}

// The settings file as name=value lines of its [General] group.
std::map<std::string, std::string> readSettings()
{
    // A missing file leaves the stream failed, so the result is empty. Lines without '=' such as
    // the group header are skipped, the split is at the first '=' ("a=b=c" gives a → "b=c"), and a
    // repeated name keeps its last value.
    std::map<std::string, std::string> values;
    std::ifstream in(settingsFile());
    std::string line;
    while (std::getline(in, line))
        if (const auto eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    return values;
}

} // namespace

void StartApplication()
{
    // Returns early once an application exists, so later calls in the same test program do
    // nothing.
    if (QApplication::instance())
        return;
    // Kept static so the argument array stays valid after this function returns.
    static int argc = 1;
    static char name[] = "hygrel";
    static char* argv[] = {name, nullptr};
    ui::Application->Initialize(argc, argv);
    ui::Application->SetTitle("Hygrel ver.1.10");
}

void BeginTest()
{
    // current_test_info is only set while a test runs, so this must be called from SetUp.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // A '/' in a test's name would split the folder name into subfolders, so it becomes '_'.
    for (char& c : name)
        if (c == '/')
            c = '_';
    // The pid keeps parallel test processes apart, and the remove_all clears anything left by an
    // earlier run with the same pid and name, so each test starts with an empty folder.
    configHome() = std::filesystem::temp_directory_path() / ("hygrel-window-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(configHome());
    std::filesystem::create_directories(configHome());
    ::setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
}

void EndTest()
{
    std::error_code ignored;
    // Owner permissions are restored before removal so remove_all can enter folders whose
    // permissions were narrowed; errors go into `ignored` so teardown never throws.
    std::filesystem::permissions(configHome(), std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(configHome(), ignored);
}

void ShowWindow(ui::TForm& form)
{
    form.Show();
    QWidget* window = form.Widget();
    // An offscreen window is not activated by being shown, so it is made active and then waited
    // for; a failed wait ends this function with a test failure.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void Type(TEdit& field, const std::string& text)
{
    // The click gives the field the focus and places the caret, then each character goes in as its
    // own key press and release.
    QTest::mouseClick(field.Widget(), Qt::LeftButton);
    QTest::keyClicks(field.Widget(), QString::fromStdString(text));
}

void TypeHere(const std::string& text)
{
    // A failed ASSERT here returns from this function only; the test carries on, marked failed.
    QWidget* focus = focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClicks(focus, QString::fromStdString(text));
}

void Press(Key key)
{
    QWidget* focus = focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    const auto [code, modifiers] = qtKey(key);
    QTest::keyClick(focus, code, modifiers);
}

void MiddleClick(ui::TForm& form, int x, int y)
{
    QWidget* window = form.Widget();
    // childAt picks the deepest child under the point, or null over the background, where the
    // window itself takes the click. The point is then mapped into the target's coordinates: (100,
    // 50) over a field whose top left is (80, 40) becomes (20, 10).
    QWidget* target = window->childAt(x, y);
    if (!target)
        target = window;
    const QPoint at = target->mapFrom(window, QPoint(x, y));
    QTest::mousePress(target, Qt::MiddleButton, Qt::NoModifier, at);
    QTest::mouseRelease(target, Qt::MiddleButton, Qt::NoModifier, at);
}

// Triggers the item's action directly, without opening the menu.
void Choose(TMenuItem& item) { item.Action()->trigger(); }

void CloseWindow(ui::TForm& form) { form.Widget()->close(); }

void WhileModal(std::function<void()> inside)
{
    // Returns at once; the caller then opens the box. The timer fires every 10 ms inside whatever
    // event loop runs, including the box's modal loop, and waits for a modal widget. It is stopped
    // and scheduled for deletion before `inside` runs, so `inside` runs once even if it spins the
    // event loop.
    auto* poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, inside] {
        if (!QApplication::activeModalWidget())
            return;
        poll->stop();
        poll->deleteLater();
        inside();
    });
    poll->start();
}

int FirstShownCharacter(const TEdit& field)
{
    // The field's widget is taken to be a QLineEdit.
    auto* edit = static_cast<QLineEdit*>(field.Widget());
    // The field works out what it shows when it paints.
    edit->repaint();
    // The character under a point 4 pixels in from the left edge, at half height, is the first one
    // shown after any horizontal scrolling.
    return edit->cursorPositionAt(QPoint(4, edit->height() / 2));
}

// The title bar adds the application's display name to a window's title
// when one is set apart from the application's name.
std::string TitleBarText(const ui::TForm& form)
{
    QString title = form.Widget()->windowTitle();
    const QString display = QGuiApplication::applicationDisplayName();
    if (display != QCoreApplication::applicationName() && !title.endsWith(display))
        title += QString::fromUtf8(" \u2014 ") + display;
    return title.toStdString();
}

bool HasMaximizeButton(const ui::TForm& form)
{
    return form.Widget()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
}

// A fixed-size window has equal minimum and maximum sizes.
bool Resizable(const ui::TForm& form) { return form.Widget()->minimumSize() != form.Widget()->maximumSize(); }

bool Topmost(const ui::TForm& form) { return IsWindowTopmost(form.Handle()); }

void StoreSetting(const std::string& name, int value) { StoreTextSetting(name, std::to_string(value)); }

void StoreTextSetting(const std::string& name, const std::string& text)
{
    // Rewrites the whole file: all existing pairs plus the new one, in name order since std::map
    // sorts them, under one [General] header.
    std::map<std::string, std::string> values = readSettings();
    values[name] = text;
    std::filesystem::create_directories(settingsFile().parent_path());
    std::ofstream out(settingsFile());
    out << "[General]\n";
    // A name that begins with '[' is left out, so [General] stays the only group line.
    for (const auto& [key, text] : values)
        if (key.rfind('[', 0) != 0)
            out << key << "=" << text << "\n";
}

std::optional<int> StoredSetting(const std::string& name)
{
    const auto values = readSettings();
    const auto found = values.find(name);
    if (found == values.end())
        return std::nullopt;
    // std::stoi throws on text that does not start with a number, such as a value stored by
    // StoreTextSetting; "12abc" gives 12.
    return std::stoi(found->second);
}

// The settings folder becomes a plain file: no settings file can be made in it.
void BreakSettingsStore()
{
    // The folder is removed first because an existing folder would stop the plain file from being
    // made.
    std::filesystem::remove_all(configHome() / "Tessmark");
    std::ofstream(configHome() / "Tessmark") << "not a folder\n";
}

} // namespace windowtest::driver
