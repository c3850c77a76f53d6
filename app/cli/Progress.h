// A progress bar on standard error for long batch runs.
#pragma once

#include <chrono>
#include <string>

namespace vapcore_cli {

// The bar for `done` of `total` bytes and `rows` rows, e.g.
// "[##########          ]  50%  120000 rows"; `width` is the bar's length.
std::string ProgressLine(unsigned long long done, unsigned long long total, long long rows, int width = 30);

class ProgressBar {
public:
    // Shown only when `enabled` (standard error is a terminal and the input
    // is large); redrawn at most a few times a second.
    ProgressBar(bool enabled, unsigned long long totalBytes);
    void update(unsigned long long doneBytes, long long rows);
    // Clears the bar's line.
    void finish();

private:
    bool enabled_;
    bool shown_ = false;
    unsigned long long total_;
    std::chrono::steady_clock::time_point last_;
};

// Whether a batch of this many input bytes deserves a progress bar.
bool WantsProgressBar(unsigned long long inputBytes);

} // namespace vapcore_cli
