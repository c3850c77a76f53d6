// The per-user registry. On Windows it is the system's registry; elsewhere a
// settings file: the key "Software\<maker>\<product>" is the file
// $XDG_CONFIG_HOME/<maker>/<product>.conf (default ~/.config), deeper key
// names are groups inside it. Values are 32-bit integers.
#pragma once

#include "Classes.h"
#include "WinApi.h"

#include <memory>

namespace ui {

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

    // The open key as the backend keeps it; only the backend looks inside.
    struct Native;

private:
    HKEY root_ = HKEY_CURRENT_USER;
    std::unique_ptr<Native> native_;
};

} // namespace ui
