/*
 * Writes output into a temporary file beside the target and renames it over the target only on
 * commit, and opens inputs, turning each failure into a FileError with the path and the system's
 * reason. An OutputFile records its temporary path in a static buffer; a SIGINT, SIGTERM or SIGHUP
 * handler unlinks that path before exiting, and discard and commit clear it. The path "-" means
 * standard output or standard input, which are never closed here.
 */
#include "OutputFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vapcore_cli {

namespace {

// The temporary file to remove when a signal ends the process; a plain array
// so that the signal handler reads it safely.
char pendingTemporary[4096];
// Set only after the path is fully copied, so the handler never unlinks a partly copied name.
volatile std::sig_atomic_t pendingSet = 0;

// Calls only unlink and _exit, which POSIX allows inside a signal handler; the status is 128 +
// signal, e.g. 130 for SIGINT.
extern "C" void removeTemporaryAndExit(int signal)
{
    if (pendingSet)
        ::unlink(pendingTemporary);
    ::_exit(128 + signal);
}

void watchSignals(const std::string& temporary)
{
    // A path too long for the buffer, counting its terminating null, is left unwatched rather than
    // cut short.
    if (temporary.size() >= sizeof pendingTemporary)
        return;
    std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
    pendingSet = 1;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, removeTemporaryAndExit);
}

void stopWatching()
{
    pendingSet = 0;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
}

std::string reason() { return std::strerror(errno); }

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a newly created file gets: 0666 less the process's umask.
mode_t newFileMode()
{
    // umask can only be read by setting it, so the old mask goes straight back; a mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputFile::OutputFile(const std::string& path) : path_(path)
{
    if (path == "-") {
        toStandardOutput_ = true;
        file_ = stdout;
        return;
    }
    // mkstemp creates the file as 0600, so it later gets this mode, or an existing file's
    // permission bits, which the rename would otherwise drop.
    mode_t mode = newFileMode();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            throw FileError(path + ": is a folder, not a file");
        if (::access(path.c_str(), W_OK) != 0)
            throw FileError(path + ": cannot write the output file: " + reason());
        mode = existing.st_mode & 07777;
    }
    // The temporary sits beside path so the rename stays on one file system; mkstemp fills in the
    // X's in place.
    temporary_ = path + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary_.data());
    if (descriptor < 0)
        throw FileError(path + ": cannot create the output file in " + directoryOf(path) + ": " + reason());
    watchSignals(temporary_);
    ::fchmod(descriptor, mode);
    file_ = ::fdopen(descriptor, "w");
    if (file_ == nullptr) {
        // errno is saved before close and discard can change it.
        const std::string why = reason();
        ::close(descriptor);
        discard();
        throw FileError(path + ": cannot write the output file: " + why);
    }
}

OutputFile::~OutputFile()
{
    if (!committed_)
        discard();
}

void OutputFile::discard()
{
    if (toStandardOutput_)
        return;
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    stopWatching();
}

void OutputFile::write(std::string_view text)
{
    if (text.empty())
        return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        throw FileError((toStandardOutput_ ? std::string("standard output") : path_) + ": write failed: " + reason());
}

void OutputFile::commit()
{
    if (toStandardOutput_) {
        if (std::fflush(file_) != 0)
            throw FileError("standard output: write failed: " + reason());
        committed_ = true;
        return;
    }
    // fsync puts the bytes on disk before the rename shows them under path.
    if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0)
        throw FileError(path_ + ": write failed: " + reason());
    // Cleared before fclose because the stream is gone even if fclose fails; discard would
    // otherwise close it a second time.
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0)
        throw FileError(path_ + ": write failed: " + reason());
    // On failure committed_ stays false, so the destructor removes the temporary.
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        throw FileError(path_ + ": cannot put the output file in place: " + reason());
    committed_ = true;
    stopWatching();
}

InputFile::InputFile(const std::string& path) : path_(path)
{
    if (path == "-") {
        standardInput_ = true;
        file_ = stdin;
        return;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw FileError(path + ": cannot open the input file: " + reason());
    if (S_ISDIR(status.st_mode))
        throw FileError(path + ": is a folder, not a file");
    if (S_ISREG(status.st_mode))
        size_ = static_cast<unsigned long long>(status.st_size);
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr)
        throw FileError(path + ": cannot open the input file: " + reason());
}

InputFile::~InputFile()
{
    if (file_ != nullptr && !standardInput_)
        std::fclose(file_);
}

std::size_t InputFile::read(char* buffer, std::size_t size)
{
    const std::size_t got = std::fread(buffer, 1, size, file_);
    // fread gives 0 both at the end and on an error; ferror tells the two apart.
    if (got == 0 && std::ferror(file_))
        throw FileError((standardInput_ ? std::string("standard input") : path_) + ": read failed: " + reason());
    return got;
}

} // namespace vapcore_cli
