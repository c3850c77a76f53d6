/*
 * Both formatting functions share one vsnprintf wrapper, and wsprintfA passes it a fixed capacity
 * of 1024. The wrapper returns the count of characters actually stored, not vsnprintf's would-be
 * length.
 */
#include "system/WinUser.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The most a wsprintfA call may write, terminator included.
constexpr int kWsprintfLimit = 1024;

int formatBounded(LPSTR buffer, int capacity, LPCSTR format, std::va_list args)
{
    if (buffer == nullptr || capacity <= 0)
        return -1;
    const int wanted = std::vsnprintf(buffer, static_cast<std::size_t>(capacity), format, args);
    // An encoding or format error leaves an empty string and reports zero characters.
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // When output was cut, capacity - 1 characters were stored, e.g. capacity 10 with 25 wanted
    // returns 9.
    return wanted < capacity ? wanted : capacity - 1;
}

} // namespace

int wsprintfA(LPSTR buffer, LPCSTR format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int stored = formatBounded(buffer, kWsprintfLimit, format, args);
    va_end(args);
    return stored;
}

int wnsprintfA(LPSTR buffer, int capacity, LPCSTR format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int stored = formatBounded(buffer, capacity, format, args);
    va_end(args);
    return stored;
}
