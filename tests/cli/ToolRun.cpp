#include "ToolRun.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The peak resident size of a running program's own memory (VmHWM), which
// unlike the rusage figure does not include what the process was before it
// started the program. 0 when the process is gone or not the program yet.
long highWaterKiB(int pid)
{
    // Until the child has started the program it is a copy of this process.
    std::string name;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
    if (name != "vapcore")
        return 0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace

ToolResult RunTool(const std::vector<std::string>& args, const std::string& folder, const std::string& input,
                   bool unprivileged)
{
    return FinishTool(StartTool(args, folder, input, unprivileged), folder);
}

int StartTool(const std::vector<std::string>& args, const std::string& folder, const std::string& input,
              bool unprivileged)
{
    const std::string outPath = folder + "/.stdout";
    const std::string errPath = folder + "/.stderr";
    std::vector<char*> argv;
    std::string program = VAPCORE_TOOL;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        constexpr int kNobody = 65534;
        if (unprivileged && ::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                                                  ::setuid(kNobody) != 0))
            ::_exit(125);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

ToolResult FinishTool(int child, const std::string& folder)
{
    const std::string outPath = folder + "/.stdout";
    const std::string errPath = folder + "/.stderr";
    ToolResult result;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        result.peakKiB = std::max(result.peakKiB, highWaterKiB(child));
        ::usleep(10000);
    }
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return result;
}

ToolResult RunToolOnTerminal(const std::vector<std::string>& args, const std::string& folder)
{
    int master = -1;
    int terminal = -1;
    ToolResult result;
    if (::openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0)
        return result;
    std::vector<std::string> copies = args;
    std::string program = VAPCORE_TOOL;
    std::vector<char*> argv = {program.data()};
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outPath = folder + "/.stdout";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(master);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::dup2(out, 1);
        ::dup2(terminal, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(terminal);
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0)
            break; // EIO once the child has closed the terminal
        result.err.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    result.out = ReadFile(outPath);
    fs::remove(outPath);
    return result;
}

std::string FreshFolder(const std::string& name)
{
    const fs::path folder = fs::path(TEST_WORK_FOLDER) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
