// Fuzz target of the CSV reader and the number cells. Every input must be
// read without a crash, a hang or a sanitizer report, and:
// - reading it in small pieces gives the same records as reading it whole;
// - no record keeps more text than the limit, and every byte is consumed;
// - the fields of a complete record, written back out and read again, are
//   the same fields;
// - a cell that reads as a number holds a finite value.
#include "CellNumber.h"
#include "CsvReader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vapcore_cli::CsvReader;
using vapcore_cli::CsvRecord;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Read {
    std::vector<CsvRecord> records;
    char separator = 0;
};

Read readAll(std::string_view input, std::size_t piece, std::size_t limit, char separator)
{
    CsvReader reader(vapcore_cli::TextSource(input, piece),
        separator, limit);
    Read read;
    CsvRecord record;
    while (reader.next(record)) {
        Check(record.raw.size() <= limit);
        Check(record.tooLong || record.starts.size() == record.fields.size());
        read.records.push_back(record);
    }
    Check(reader.bytesRead() == input.size());
    read.separator = reader.separator();
    return read;
}

bool sameRecords(const Read& a, const Read& b)
{
    if (a.separator != b.separator || a.records.size() != b.records.size())
        return false;
    for (std::size_t i = 0; i < a.records.size(); ++i) {
        const CsvRecord& x = a.records[i];
        const CsvRecord& y = b.records[i];
        if (x.row != y.row || x.fields != y.fields || x.raw != y.raw || x.tooLong != y.tooLong ||
            x.unclosedQuote != y.unclosedQuote)
            return false;
    }
    return true;
}

void checkRoundTrip(const CsvRecord& record, char separator)
{
    if (record.tooLong || record.unclosedQuote || separator == 0)
        return;
    // After a blank line, so that a field starting with a byte-order mark is
    // not taken for the mark of the text.
    std::string line = "\n";
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (i > 0)
            line += separator;
        vapcore_cli::AppendCsvField(line, record.fields[i], separator);
    }
    const Read again = readAll(line, 1 << 16, 1 << 24, separator);
    // A record of one empty field writes as a blank line, which holds nothing.
    if (record.fields.size() == 1 && record.fields[0].empty()) {
        Check(again.records.empty());
        return;
    }
    Check(again.records.size() == 1 && again.records[0].fields == record.fields);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the record limit and the piece size.
    const std::size_t limit = 8 + (data[0] & 0x3F) * 16;
    const std::size_t piece = 1 + (data[0] >> 6);
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

    const Read whole = readAll(input, 1 << 16, limit, 0);
    Check(sameRecords(whole, readAll(input, piece, limit, 0)));
    for (const CsvRecord& record : whole.records) {
        checkRoundTrip(record, whole.separator);
        for (const std::string& field : record.fields) {
            for (const bool comma : {false, true}) {
                const auto number = vapcore_cli::ReadNumber(field, comma);
                Check(number.ok ? std::isfinite(number.value) : !number.problem.empty());
            }
        }
    }
    return 0;
}
