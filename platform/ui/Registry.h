// The per-user registry. On Windows it is the system's registry; elsewhere a
// settings file: the key "Software\<maker>\<product>" is the file
// $XDG_CONFIG_HOME/<maker>/<product>.conf (default ~/.config), deeper key
// names are groups inside it. Values are 32-bit integers.
#pragma once

#include "Classes.h"

#include <cstdint>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
class QSettings;
#endif

namespace ui {

#ifdef _WIN32
using ::HKEY;
#else
enum class HKEY : std::uintptr_t { CurrentUser = 0x80000001 };
inline constexpr HKEY HKEY_CURRENT_USER = HKEY::CurrentUser;
inline constexpr unsigned KEY_ALL_ACCESS = 0xF003F;
#endif

class TRegistry : public TObject {
public:
    explicit TRegistry(unsigned access = KEY_ALL_ACCESS);
    ~TRegistry() override;

    HKEY RootKey() const { return root_; }
    void SetRootKey(HKEY root) { root_ = root; }
    // Opens the key; creates it (its file) only when canCreate is set.
    // False when the key does not exist and may not be created, or its
    // place cannot be used.
    bool OpenKey(const String& key, bool canCreate);
    void CloseKey();

    // Raises ERegistryException when the value is missing, is not a 32-bit
    // integer, or the file cannot be read.
    int ReadInteger(const String& name) const;
    bool ReadBool(const String& name) const { return ReadInteger(name) != 0; }
    // Writes through to the file at once; raises ERegistryException naming
    // the value when it cannot be stored. Earlier values stay stored.
    void WriteInteger(const String& name, int value);

private:
    HKEY root_ = HKEY_CURRENT_USER;
#ifdef _WIN32
    HKEY key_ = nullptr;
#else
public:
    // Where a key's file lives.
    static String KeyFilePath(const String& key);

private:
    std::unique_ptr<QSettings> settings_;
    String group_;
#endif
};

} // namespace ui
