/*
 * Draws a one-line progress bar on standard error during batch runs and erases it afterwards.
 * ProgressLine builds the text, WantsProgressBar decides whether to show a bar at all, and
 * ProgressBar limits how often it redraws and records whether a line is on screen, so finish
 * erases only what was drawn.
 */
#include "Progress.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace vapcore_cli {

namespace {

// 4 << 20 bytes is 4 MiB (4,194,304 bytes); a smaller input gets no bar.
constexpr unsigned long long kLargeInputBytes = 4ull << 20;
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

} // namespace

std::string ProgressLine(unsigned long long done, unsigned long long total, long long rows, int width)
{
    // A total of 0 gives an empty bar instead of a division by zero, and a done count past the
    // total is capped at 1. For example, 50 of 100 bytes at width 30 gives 15 '#' marks, 15 blanks
    // and " 50%".
    const double fraction = total == 0 ? 0.0 : std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
    const int filled = static_cast<int>(fraction * width);
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(width - filled), ' ') + "] ";
    char figures[64];
    std::snprintf(figures, sizeof figures, "%3d%%  %lld rows", static_cast<int>(fraction * 100.0), rows);
    return line + figures;
}

bool WantsProgressBar(unsigned long long inputBytes)
{
    return inputBytes >= kLargeInputBytes && ::isatty(STDERR_FILENO) == 1;
}

ProgressBar::ProgressBar(bool enabled, unsigned long long totalBytes) : enabled_(enabled), total_(totalBytes) {}

void ProgressBar::update(unsigned long long doneBytes, long long rows)
{
    if (!enabled_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The first update always draws because shown_ starts false; after that, calls less than 200
    // ms apart are skipped.
    if (shown_ && now - last_ < kRedrawEvery)
        return;
    last_ = now;
    shown_ = true;
    std::fprintf(stderr, "\r%s", ProgressLine(doneBytes, total_, rows).c_str());
    std::fflush(stderr);
}

void ProgressBar::finish()
{
    if (!shown_)
        return;
    // "\r" followed by the erase-line escape clears the bar, and resetting shown_ lets a later
    // update draw at once.
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    shown_ = false;
}

} // namespace vapcore_cli
