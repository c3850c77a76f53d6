// Reading what the vapcore program wrote: numbers as the tool writes them
// with --format csv, and the fields of a CSV text.
#pragma once

#include "CsvReader.h"

#include <charconv>
#include <string>
#include <vector>

// The shortest text that reads back as `value`, as the tool writes full doubles.
inline std::string full(double value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The fields of each record of a CSV text.
inline std::vector<std::vector<std::string>> recordsOf(const std::string& text)
{
    vapcore_cli::CsvReader reader(vapcore_cli::TextSource(text), 0, 1u << 21);
    std::vector<std::vector<std::string>> records;
    vapcore_cli::CsvRecord record;
    while (reader.next(record))
        records.push_back(record.fields);
    return records;
}
