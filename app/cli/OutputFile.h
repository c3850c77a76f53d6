// Files the tool reads and writes: a clear message for every failure, and an
// output file that appears whole or not at all.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vapcore_cli {

// A file that cannot be read or written; exit status 2.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes into a temporary file beside `path` and renames it to `path` on
// commit(); destroyed or interrupted (SIGINT, SIGTERM, SIGHUP) before that,
// it removes the temporary file, so `path` never holds a half-written file.
// With the path "-" it writes to standard output instead.
class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view text);
    void commit();

private:
    void discard();

    std::string path_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    bool toStandardOutput_ = false;
    bool committed_ = false;
};

// An input file opened for reading; "-" is standard input.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to `size` bytes; 0 at the end; throws FileError on a read error.
    std::size_t read(char* buffer, std::size_t size);
    // The file's size in bytes, or 0 when it is not a regular file.
    unsigned long long size() const { return size_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool standardInput_ = false;
    unsigned long long size_ = 0;
};

} // namespace vapcore_cli
