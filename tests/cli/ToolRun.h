// Runs the built vapcore program as a child process, as a user would.
#pragma once

#include <string>
#include <vector>

struct ToolResult {
    int exitStatus = -1; // -1 when the program did not end normally
    int signal = 0;
    std::string out;
    std::string err;
    long peakKiB = 0; // the program's peak resident size, sampled while it runs
};

// Runs vapcore with `args` in `folder`, standard input from `input` (a file
// name, or /dev/null when empty).
ToolResult RunTool(const std::vector<std::string>& args, const std::string& folder, const std::string& input = "",
                   bool unprivileged = false);

// The same in two steps: start the program, then wait for it to end.
// With `unprivileged`, a program started by root runs as the user nobody,
// so that file permissions hold for it: a copy of the program and the
// build's libraries in a fresh folder everyone can read, since the build
// tree may lie where nobody cannot go (a home folder of mode 0700).
int StartTool(const std::vector<std::string>& args, const std::string& folder, const std::string& input = "",
              bool unprivileged = false);
ToolResult FinishTool(int pid, const std::string& folder);

// Why an unprivileged run cannot be made here, or empty when it can (or
// when this process is not root, and runs unprivileged as it is). A test
// that needs one skips with this reason.
std::string UnprivilegedRunUnavailable();

// Runs vapcore with standard error on a terminal of its own; `err` holds
// what the terminal received.
ToolResult RunToolOnTerminal(const std::vector<std::string>& args, const std::string& folder);

// A fresh empty folder for one test.
std::string FreshFolder(const std::string& name);
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);
