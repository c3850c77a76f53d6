// The registry accessor over the system's registry: DWORD values under one
// key, opened with full access.
#include "Registry.h"

#include "Win32Bridge.h"

namespace ui {

// The open key, or null.
struct TRegistry::Native {
    // While this is null, ReadInteger and WriteInteger throw.
    HKEY key = nullptr;
};

// The unsigned argument is not used; keys are always opened with KEY_ALL_ACCESS.
TRegistry::TRegistry(unsigned) : native_(std::make_unique<Native>()) {}
TRegistry::~TRegistry() { CloseKey(); }

bool TRegistry::OpenKey(const String& key, bool canCreate)
{
    // Any key already open is closed first, so a failed open leaves no key open.
    CloseKey();
    const std::wstring path = widen(key);
    LONG status;
    if (canCreate)
        status = RegCreateKeyExW(root_, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                 &native_->key, nullptr);
    else
        status = RegOpenKeyExW(root_, path.c_str(), 0, KEY_ALL_ACCESS, &native_->key);
    if (status != ERROR_SUCCESS)
        native_->key = nullptr;
    return native_->key != nullptr;
}

void TRegistry::CloseKey()
{
    if (native_->key)
        RegCloseKey(native_->key);
    native_->key = nullptr;
}

int TRegistry::ReadInteger(const String& name) const
{
    // A missing key is treated like a missing value.
    DWORD type = 0, value = 0, size = sizeof(value);
    const HKEY key = native_->key;
    const LONG status = key ? RegQueryValueExW(key, widen(name).c_str(), nullptr, &type,
                                               reinterpret_cast<BYTE*>(&value), &size)
                            : ERROR_FILE_NOT_FOUND;
    // A missing value or key throws "Failed to get data". Any other failure, a non-DWORD type or a
    // wrong size throws "Invalid data type".
    if (status == ERROR_FILE_NOT_FOUND)
        throw ERegistryException("Failed to get data for '" + name + "'");
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value))
        throw ERegistryException("Invalid data type for '" + name + "'");
    return static_cast<int>(value);
}

void TRegistry::WriteInteger(const String& name, int value)
{
    // A negative int is stored as its DWORD bit pattern: -1 becomes 0xFFFFFFFF, which ReadInteger
    // turns back into -1.
    const DWORD stored = static_cast<DWORD>(value);
    const HKEY key = native_->key;
    if (!key || RegSetValueExW(key, widen(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored),
                               sizeof(stored)) != ERROR_SUCCESS)
        throw ERegistryException("Failed to set data for '" + name + "'");
}

} // namespace ui
