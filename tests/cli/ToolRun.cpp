/*
 * Runs the vapcore program in a forked child with its standard streams redirected to files or a
 * pseudo-terminal, then collects its exit status, its output and a sampled memory peak. StartTool
 * forks and execs. FinishTool polls the child until it ends, reading /proc for its peak resident
 * size, then reads and deletes the .stdout and .stderr files in the test folder; RunTool chains
 * the two. When this process is root and an unprivileged run is asked for, one lazily built copy
 * of the program and its libraries, shared by every call, lets the child drop to the user nobody
 * before exec. The file helpers at the end give each test its own folder under TEST_WORK_FOLDER.
 */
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
    // comm holds the process name, so a child that has forked but not yet exec'd still shows this
    // process's name and gives 0; a missing /proc entry leaves name empty and also gives 0.
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
    if (name != "vapcore")
        return 0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The status line reads like "VmHWM:    1234 kB"; atol skips the spaces after the
    // six-character prefix and stops at the unit, giving 1234.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

constexpr uid_t kNobody = 65534;

// Gives up root for the user nobody; false when the system refuses.
bool becomeNobody()
{
    // setgroups comes first and setuid last, because dropping the supplementary groups and
    // changing the group both need root, which setuid to nobody takes away; the first refusal ends
    // the chain with false.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Whether the user nobody can run `program` (and read the folder beside it),
// tried in a child process.
bool nobodyCanRun(const fs::path& program)
{
    // The checks run in a throwaway child so that this process keeps root; the child's exit code,
    // 0 or 1, carries the answer back.
    const pid_t child = ::fork();
    if (child == 0) {
        const bool can = becomeNobody() && ::access(program.c_str(), X_OK) == 0 &&
                         ::access(program.parent_path().c_str(), R_OK | X_OK) == 0;
        ::_exit(can ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only a normal exit with code 0 counts as yes.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program and the libraries beside it (the engine library, found through
// the program's own folder), copied into a fresh folder of mode 0755 in the
// first temporary folder the user nobody can reach; removed at exit.
class ToolCopyForNobody {
public:
    ToolCopyForNobody()
    {
        const fs::path tool = VAPCORE_TOOL;
        std::error_code ignored;
        // Candidates in order: the system temporary folder (empty when it cannot be found, and
        // then skipped), then /tmp and /var/tmp; the first one whose copy nobody can run wins.
        for (const fs::path& parent : {fs::temp_directory_path(ignored), fs::path("/tmp"), fs::path("/var/tmp")}) {
            if (parent.empty() || !fs::is_directory(parent))
                continue;
            if (copyInto(parent, tool) && nobodyCanRun(program_))
                return;
            // A failed or unreachable copy is deleted before the next folder is tried, so at most
            // one copy folder is left when the constructor ends.
            removeCopy();
        }
        // Reached only when every candidate failed; program_ is then empty, which StartTool turns
        // into exit code 125.
        whyNot_ = "no temporary folder the user nobody can reach holds a copy of " + tool.string();
    }
    ~ToolCopyForNobody() { removeCopy(); }
    ToolCopyForNobody(const ToolCopyForNobody&) = delete;
    ToolCopyForNobody& operator=(const ToolCopyForNobody&) = delete;

    const std::string& program() const { return program_; }
    const std::string& whyNot() const { return whyNot_; }

private:
    bool copyInto(const fs::path& parent, const fs::path& tool)
    {
        // mkdtemp replaces the six X's in place and creates the folder with mode 0700, hence the
        // widening to 0755 just below.
        std::string pattern = (parent / "vapcore-tool-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return false;
        folder_ = pattern;
        const auto readableByAll = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
        std::error_code error;
        fs::permissions(folder_, readableByAll, error);
        // One error_code is shared by every step, so the first failure anywhere makes this copy,
        // and with it copyInto, report false.
        const auto copy = [&](const fs::path& from) {
            const fs::path to = folder_ / from.filename();
            fs::copy_file(fs::canonical(from, error), to, error);
            if (!error)
                fs::permissions(to, readableByAll, error);
            return !error;
        };
        if (error || !copy(tool))
            return false;
        // Every file beside the program whose name starts with lib and contains .so, versioned
        // names such as libx.so.1 included, is copied so the program finds it in its own folder.
        for (const auto& entry : fs::directory_iterator(tool.parent_path(), error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos && !copy(entry.path()))
                return false;
        }
        // program_ is set only after every copy succeeded; an error from the directory iteration
        // itself still makes the result false.
        program_ = (folder_ / tool.filename()).string();
        return !error;
    }

    void removeCopy()
    {
        std::error_code ignored;
        if (!folder_.empty())
            fs::remove_all(folder_, ignored);
        folder_.clear();
        program_.clear();
    }

    fs::path folder_;
    std::string program_;
    std::string whyNot_;
};

bool runsAsRoot() { return ::geteuid() == 0; }

const ToolCopyForNobody& toolCopyForNobody()
{
    // Built once on first use and destroyed at program exit, which removes the copy folder.
    static const ToolCopyForNobody copy;
    return copy;
}

} // namespace

std::string UnprivilegedRunUnavailable()
{
    // A process that is not root already runs unprivileged, so there is nothing to explain and the
    // copy is never built.
    return runsAsRoot() ? toolCopyForNobody().whyNot() : std::string();
}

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
    // The drop to nobody happens only as root; for any other user unprivileged changes nothing.
    const bool asNobody = unprivileged && runsAsRoot();
    std::vector<char*> argv;
    // argv points into program and copies, so both must stay alive until exec; the forked child
    // works on its own copy of them.
    std::string program = asNobody ? toolCopyForNobody().program() : std::string(VAPCORE_TOOL);
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // The exit codes mark where the child failed before the program ran: 126 for chdir, 125
        // for a missing copy or a refused drop, 127 for exec.
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        // An empty input name makes the program read an immediate end of input from /dev/null.
        const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Privileges are dropped after the capture files are opened and before exec, so the
        // program itself runs as nobody while writing to files root created.
        if (asNobody && (program.empty() || !becomeNobody()))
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
    // Polls every 10 ms instead of blocking so the peak can be sampled while the program runs;
    // peakKiB keeps the largest sample.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        result.peakKiB = std::max(result.peakKiB, highWaterKiB(child));
        ::usleep(10000);
    }
    // At most one of the two branches applies, leaving the other field at its default, -1 or 0.
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    // Removing the capture files leaves in the folder only what the program itself wrote, which
    // the tests' folder listings rely on.
    fs::remove(outPath);
    fs::remove(errPath);
    return result;
}

ToolResult RunToolOnTerminal(const std::vector<std::string>& args, const std::string& folder)
{
    int master = -1;
    int terminal = -1;
    ToolResult result;
    // If no terminal can be opened, the result keeps exitStatus -1 and empty texts.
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
    // Standard input is inherited and standard output goes to a file; only standard error goes to
    // the terminal.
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
    // The parent closed its copy of the terminal side first, so reading ends once the child's last
    // copy closes instead of blocking forever.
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
    // remove_all clears what an earlier run left, so each test starts from an empty folder.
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
    // directory_iterator gives no order, so sorting makes comparisons with expected lists stable.
    std::sort(names.begin(), names.end());
    return names;
}
