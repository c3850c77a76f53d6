// A streaming reader of comma- or semicolon-separated text: one record at a
// time, in constant memory whatever the size of the input. Quoted fields may
// hold separators, doubled quotes and line ends; lines end in LF, CRLF or CR.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vapcore_cli {

// One record as read: its text as it stands in the input (without the line
// end), where each field begins in that text, and the field values with
// their quotes removed.
struct CsvRecord {
    std::string raw;
    std::vector<std::size_t> starts;
    std::vector<std::string> fields;
    long long row = 0;          // 1 for the first record of the input
    bool unclosedQuote = false; // a quoted field ran to the end of the input
    bool tooLong = false;       // longer than the limit; raw and fields are empty
};

class CsvReader {
public:
    // Fills `buffer` with up to `size` bytes and returns how many; 0 at the end.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    static constexpr std::size_t kDefaultMaxRecordBytes = 1u << 20;

    // separator 0: decided from the first record (see separator()).
    explicit CsvReader(Source source, char separator = 0,
                       std::size_t maxRecordBytes = kDefaultMaxRecordBytes);

    // Reads the next record that holds anything (blank lines are passed over,
    // though they count in the row numbers). False at the end of the input.
    bool next(CsvRecord& record);

    // ';' when the first record holds a semicolon outside quotes, else a tab
    // when it holds one and no comma, else ','. 0 before the first record.
    char separator() const { return separator_; }

    // Bytes consumed from the source so far.
    unsigned long long bytesRead() const { return bytesRead_; }

private:
    bool fill();
    bool takeRawRecord(CsvRecord& record);
    bool isSeparator(char c) const;

    Source source_;
    char separator_;
    std::size_t maxRecordBytes_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool exhausted_ = false;
    bool atStart_ = true;
    bool skipLineFeed_ = false; // the last record ended in CR; an LF right after it belongs to it
    long long row_ = 0;
    unsigned long long bytesRead_ = 0;
};

// A source over text in memory that hands out at most `piece` bytes a read.
// The text must outlive the reader.
CsvReader::Source TextSource(std::string_view text, std::size_t piece = std::size_t(-1));

// The separator a header line suggests, as CsvReader decides it.
char DetectSeparator(std::string_view headerText);

// Splits one record's text into fields with the given separator.
void SplitFields(std::string_view raw, char separator, std::vector<std::size_t>& starts,
                 std::vector<std::string>& fields);

// Appends `field` to `out`, quoted when it holds the separator, a quote, a line
// end or blanks at either end.
void AppendCsvField(std::string& out, std::string_view field, char separator);

} // namespace vapcore_cli
