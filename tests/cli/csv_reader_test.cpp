// The CSV reader: record boundaries, quotes, line ends, separators and the
// limits that keep its memory bounded, each case read both from one buffer
// and one byte at a time, which must give the same records.
#include "CellNumber.h"
#include "CsvReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using vapcore_cli::CsvReader;
using vapcore_cli::CsvRecord;

// What the tests compare of a CsvRecord: its row and fields plus the two flags; the defaulted ==
// lets whole lists of records be compared.
struct ReadRecord {
    long long row;
    std::vector<std::string> fields;
    bool unclosedQuote = false;
    bool tooLong = false;
    bool operator==(const ReadRecord&) const = default;
};

// Lets gtest print records in failure messages, for example "row 2 unclosed: [open,1".
std::ostream& operator<<(std::ostream& out, const ReadRecord& r)
{
    out << "row " << r.row << (r.unclosedQuote ? " unclosed" : "") << (r.tooLong ? " too long" : "") << ":";
    for (const auto& f : r.fields)
        out << " [" << f << "]";
    return out;
}

// Reads the whole input through a source that hands over piece bytes at a time; separator receives
// the separator the reader settled on after the last record.
std::vector<ReadRecord> readAll(const std::string& input, std::size_t piece, char& separator,
                                std::size_t maxRecord = CsvReader::kDefaultMaxRecordBytes)
{
    CsvReader reader(vapcore_cli::TextSource(input, piece),
        0, maxRecord);
    std::vector<ReadRecord> records;
    CsvRecord record;
    while (reader.next(record)) {
        records.push_back({record.row, record.fields, record.unclosedQuote, record.tooLong});
        if (!record.tooLong) {
            // The field starts point into the record's own text.
            EXPECT_EQ(record.starts.size(), record.fields.size());
        }
    }
    separator = reader.separator();
    // The reader must consume every byte whatever the piece size, a final record without a line
    // end included.
    EXPECT_EQ(reader.bytesRead(), input.size());
    return records;
}

struct ReaderCase {
    const char* name;
    std::string input;
    // The separator expected, 0 when the input holds no record.
    char separator;
    std::vector<ReadRecord> records;
};

// Row numbers count records and blank lines but not line ends inside quotes: in the blank-lines
// case the data is row 5 (row 3 empty, row 4 a bare CRLF), yet "3,4" after the quoted two-line
// field is row 3.
const std::vector<ReaderCase> kReaderCases = {
    {"line feeds", "DB,RH\n25,50\n", ',', {{1, {"DB", "RH"}}, {2, {"25", "50"}}}},
    {"no line end at the end", "DB,RH\n25,50", ',', {{1, {"DB", "RH"}}, {2, {"25", "50"}}}},
    {"CRLF", "DB,RH\r\n25,50\r\n", ',', {{1, {"DB", "RH"}}, {2, {"25", "50"}}}},
    {"lone CR", "DB,RH\r25,50\r", ',', {{1, {"DB", "RH"}}, {2, {"25", "50"}}}},
    {"blank lines count in the rows", "\nDB,RH\n\n\r\n25,50\n\n", ',', {{2, {"DB", "RH"}}, {5, {"25", "50"}}}},
    {"byte-order mark", "\xEF\xBB\xBF" "DB,RH\n1,2\n", ',', {{1, {"DB", "RH"}}, {2, {"1", "2"}}}},
    {"semicolons", "DB;RH\n25,5;50\n", ';', {{1, {"DB", "RH"}}, {2, {"25,5", "50"}}}},
    {"semicolon wins over comma", "a,b;c\n1,2;3\n", ';', {{1, {"a,b", "c"}}, {2, {"1,2", "3"}}}},
    {"tabs", "DB\tRH\n1\t2\n", '\t', {{1, {"DB", "RH"}}, {2, {"1", "2"}}}},
    {"quoted separator and doubled quote", "a,b\n\"x,\"\"y\"\"\",2\n", ',', {{1, {"a", "b"}}, {2, {"x,\"y\"", "2"}}}},
    {"line end inside quotes", "a,b\n\"one\ntwo\",2\n3,4\n", ',',
     {{1, {"a", "b"}}, {2, {"one\ntwo", "2"}}, {3, {"3", "4"}}}},
    {"doubled quote before a separator", "a,b\n\"x\"\",\",2\n", ',', {{1, {"a", "b"}}, {2, {"x\",", "2"}}}},
    {"quote inside a field is a character", "a,b\n12\" pipe,2\n3,4\n", ',',
     {{1, {"a", "b"}}, {2, {"12\" pipe", "2"}}, {3, {"3", "4"}}}},
    {"empty fields", "a,b,c\n,,\n", ',', {{1, {"a", "b", "c"}}, {2, {"", "", ""}}}},
    {"unclosed quote runs to the end", "a,b\n\"open,1\n2,3\n", ',',
     {{1, {"a", "b"}}, {2, {"open,1\n2,3\n"}, true}}},
    {"quoted header with a semicolon", "\"a;b\",c\n1,2\n", ',', {{1, {"a;b", "c"}}, {2, {"1", "2"}}}},
    {"empty input", "", 0, {}},
    {"only line ends", "\n\r\n\n", 0, {}},
};

class CsvReaderCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(CsvReaderCases, GivesTheSameRecordsWholeAndByteByByte)
{
    const ReaderCase& c = GetParam();
    // A megabyte piece reads each input at once, while pieces of one and two bytes split quotes,
    // CRLF pairs and the three-byte order mark across reads.
    for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{1}, std::size_t{2}}) {
        char separator = 'x';
        EXPECT_EQ(readAll(c.input, piece, separator), c.records) << "read in pieces of " << piece;
        EXPECT_EQ(separator, c.separator);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, CsvReaderCases, testing::ValuesIn(kReaderCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // gtest test names allow only letters, digits and underscores, so
                             // every other character of the case name becomes _.
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST(CsvReader, RecordLongerThanTheLimitIsMarkedAndSkippedWithoutKeepingIt)
{
    const std::string longField(100, 'x');
    char separator = 0;
    // With a 50-byte limit, the 102-byte record of 100 x's and ",1" comes back as tooLong with no
    // fields, and reading goes on with the next line as row 3.
    const auto records = readAll("a,b\n" + longField + ",1\n3,4\n", 1 << 20, separator, 50);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[1].tooLong);
    EXPECT_TRUE(records[1].fields.empty());
    EXPECT_EQ(records[2], (ReadRecord{3, {"3", "4"}}));
}

TEST(CsvReader, WrittenFieldsReadBackUnchanged)
{
    // Fields needing some kind of quoting: both separators, quotes, a line feed, a CR, spaces at
    // both ends and an empty field.
    const std::vector<std::string> fields = {"plain", "with,comma", "with;semicolon", "say \"hi\"", "two\nlines",
                                             " padded ", "", "cr\rhere"};
    for (const char separator : {',', ';'}) {
        // The header line holds only the chosen separator, so the reader has to detect it from
        // there.
        std::string line = "h";
        for (std::size_t i = 1; i < fields.size(); ++i)
            line += separator + std::string("h") + std::to_string(i);
        line += "\n";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                line += separator;
            vapcore_cli::AppendCsvField(line, fields[i], separator);
        }
        char detected = 0;
        // 7-byte pieces test the round trip across read boundaries, and the extra line end at the
        // end adds no record.
        const auto records = readAll(line + "\n", 7, detected);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(detected, separator);
        EXPECT_EQ(records[1].fields, fields) << "separator " << separator;
    }
}

struct NumberCase {
    const char* text;
    // Whether a comma is taken as the decimal mark.
    bool decimalComma;
    bool ok;
    double value;
    const char* problem; // a part of the message when !ok
};

TEST(CellNumber, ReadsNumbersAndNamesWhatIsWrong)
{
    // Per these cases, spaces and tabs around a number are ignored, a comma is a decimal mark only
    // with decimalComma while a point always is, 1e-400 reads as 0 while overflow is refused, and
    // nan and infinity spellings get their own message.
    const NumberCase cases[] = {
        {"25", false, true, 25.0, ""},
        {"  -3.5\t", false, true, -3.5, ""},
        {"+2.5e-3", false, true, 0.0025, ""},
        {"1E3", false, true, 1000.0, ""},
        {".5", false, true, 0.5, ""},
        {"1,5", true, true, 1.5, ""},
        {"1.5", true, true, 1.5, ""},
        {"1e-400", false, true, 0.0, ""},
        {"1,5", false, false, 0, "'1,5' is not a number"},
        {"1,5,0", true, false, 0, "is not a number"},
        {"", false, false, 0, "empty"},
        {"   ", false, false, 0, "empty"},
        {"abc", false, false, 0, "'abc' is not a number"},
        {".", false, false, 0, "is not a number"},
        {"-", false, false, 0, "is not a number"},
        {"e5", false, false, 0, "is not a number"},
        {"1.2.3", false, false, 0, "is not a number"},
        {"nan", false, false, 0, "'nan' is not a finite number"},
        {"NaN", false, false, 0, "is not a finite number"},
        {"-inf", false, false, 0, "is not a finite number"},
        {"Infinity", false, false, 0, "is not a finite number"},
        {"1e400", false, false, 0, "'1e400' is beyond the range of a double"},
        {"-1e309", false, false, 0, "beyond the range of a double"},
        {"2,5e400", true, false, 0, "beyond the range of a double"},
    };
    for (const NumberCase& c : cases) {
        const auto number = vapcore_cli::ReadNumber(c.text, c.decimalComma);
        EXPECT_EQ(number.ok, c.ok) << "'" << c.text << "'";
        if (c.ok) {
            // The comparison is exact: each expected value is the double the same text gives as a
            // C++ literal.
            EXPECT_EQ(number.value, c.value) << "'" << c.text << "'";
        } else {
            // Only part of the message has to match.
            EXPECT_NE(number.problem.find(c.problem), std::string::npos) << number.problem;
        }
    }
}

TEST(CellNumber, MessagesShowControlCharactersAndShortenLongTexts)
{
    // Each control character, here 0x01 and a line feed, shows as ?, and the whole text is put in
    // single quotes.
    EXPECT_EQ(vapcore_cli::QuoteForMessage("a\x01\nb"), "'a??b'");
    // A 100-character text is cut to its first 40 characters followed by ... inside the quotes.
    EXPECT_EQ(vapcore_cli::QuoteForMessage(std::string(100, 'z')), "'" + std::string(40, 'z') + "...'");
}

} // namespace
