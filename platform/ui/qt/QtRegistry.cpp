#include "Registry.h"

#include "QtBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace ui {

namespace {

std::vector<String> splitKey(const String& key)
{
    std::vector<String> parts;
    std::size_t start = 0;
    while (start <= key.size()) {
        const std::size_t end = std::min(key.find('\\', start), key.size());
        if (end > start)
            parts.push_back(key.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

String configHome()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return String(home && *home ? home : ".") + "/.config";
}

// A registry integer: the whole text a decimal 32-bit number, nothing else.
bool parseInteger(const QVariant& stored, int& value)
{
    if (stored.typeId() != QMetaType::QString)
        return false;
    const String text = fromQt(stored.toString());
    std::int64_t wide = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, wide);
    if (text.empty() || error != std::errc() || stop != end || wide < INT32_MIN || wide > INT32_MAX)
        return false;
    value = static_cast<int>(wide);
    return true;
}

// Where a key's file lives: "Software\<maker>\<product>" is
// <config home>/<maker>/<product>.conf; "" for any other key.
String keyFilePath(const String& key)
{
    const std::vector<String> parts = splitKey(key);
    if (parts.size() < 3 || parts[0] != "Software")
        return String();
    return configHome() + "/" + parts[1] + "/" + parts[2] + ".conf";
}

} // namespace

// The open key: its settings file and the group of a deeper key inside it.
struct TRegistry::Native {
    std::unique_ptr<QSettings> settings;
    String group;
};

TRegistry::TRegistry(unsigned) : native_(std::make_unique<Native>()) {}
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const String& key, bool canCreate)
{
    CloseKey();
    const String path = keyFilePath(key);
    if (path.empty())
        return false;
    const QFileInfo file(toQt(path));
    if (!file.exists() && !canCreate)
        return false;
    if (file.exists() && !file.isFile())
        return false;
    if (!file.exists() && !QDir().mkpath(file.absolutePath()))
        return false;
    native_->settings = std::make_unique<QSettings>(toQt(path), QSettings::IniFormat);
    // Parse the whole file now: a damaged one shows in status() from here on.
    native_->settings->allKeys();
    if (canCreate && native_->settings->status() == QSettings::FormatError) {
        // Nothing in a damaged file can be read back, and writing over it
        // would keep the FormatError, which hides whether a write fails.
        // A key opened for writing starts afresh instead.
        native_->settings.reset();
        if (!QFile::remove(toQt(path)))
            return false;
        native_->settings = std::make_unique<QSettings>(toQt(path), QSettings::IniFormat);
    }
    const std::vector<String> parts = splitKey(key);
    native_->group.clear();
    for (std::size_t i = 3; i < parts.size(); ++i)
        native_->group += parts[i] + "/";
    return true;
}

void TRegistry::CloseKey()
{
    native_->settings.reset();
    native_->group.clear();
}

int TRegistry::ReadInteger(const String& name) const
{
    const QSettings* settings = native_->settings.get();
    const QString key = toQt(native_->group + name);
    if (!settings || settings->status() != QSettings::NoError || !settings->contains(key))
        throw ERegistryException("Failed to get data for '" + name + "'");
    int value = 0;
    if (!parseInteger(settings->value(key), value))
        throw ERegistryException("Invalid data type for '" + name + "'");
    return value;
}

void TRegistry::WriteInteger(const String& name, int value)
{
    if (!native_->settings)
        throw ERegistryException("Failed to set data for '" + name + "'");
    native_->settings->setValue(toQt(native_->group + name), QString::number(value));
    native_->settings->sync();
    if (native_->settings->status() != QSettings::NoError)
        throw ERegistryException("Failed to set data for '" + name + "'");
}

} // namespace ui
