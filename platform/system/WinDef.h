// The basic Windows integer and pointer types, as the code written against
// the Windows interfaces expects them.
#pragma once

#ifdef _WIN32
// The real Windows types.
#include <windows.h>
#else
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using PUINT = UINT*;
using LPDWORD = DWORD*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;

#endif // _WIN32
