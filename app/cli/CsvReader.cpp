/*
 * Reads CSV records from a Source callback through a fixed 64 KiB buffer. next calls
 * takeRawRecord, which pulls bytes in through fill and uses a QuoteTracker to find the line end
 * that closes a record outside quotes. next then passes over blank records, fixes the separator
 * from the first record when none was given, and splits the text with SplitFields. fill drops a
 * UTF-8 byte-order mark at the very start. skipLineFeed_ carries a CR ending from one call to the
 * next, so a CRLF pair ends only one record.
 */
#include "CsvReader.h"

#include <algorithm>
#include <utility>

namespace vapcore_cli {

namespace {

// 65536 bytes; a record longer than this still reads, because raw grows across refills.
constexpr std::size_t kBufferBytes = 1u << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Tracks quotes across the bytes of one record, so that a line end or a
// separator inside a quoted field does not count. A quote opens a quoted
// field only at the start of a field; after a closing quote a second quote
// reopens it (a doubled quote stands for one quote character).
class QuoteTracker {
public:
    void reset()
    {
        inQuotes_ = false;
        fieldStart_ = true;
        justClosed_ = false;
    }
    bool inQuotes() const { return inQuotes_; }
    void take(char c, bool separator)
    {
        if (inQuotes_) {
            if (c == '"') {
                inQuotes_ = false;
                justClosed_ = true;
            }
            return;
        }
        // A quote inside an unquoted field, as in ab"c, is plain text and opens nothing.
        if (c == '"' && (fieldStart_ || justClosed_)) {
            inQuotes_ = true;
            justClosed_ = false;
            fieldStart_ = false;
            return;
        }
        justClosed_ = false;
        fieldStart_ = separator;
    }

private:
    bool inQuotes_ = false;
    bool fieldStart_ = true;
    bool justClosed_ = false;
};

} // namespace

CsvReader::CsvReader(Source source, char separator, std::size_t maxRecordBytes)
    : source_(std::move(source)), separator_(separator), maxRecordBytes_(maxRecordBytes),
      buffer_(kBufferBytes)
{
}

bool CsvReader::fill()
{
    if (exhausted_)
        return false;
    // Unread bytes move to the front so the whole tail of the buffer is free for the next read.
    std::size_t kept = end_ - position_;
    for (std::size_t i = 0; i < kept; ++i)
        buffer_[i] = buffer_[position_ + i];
    position_ = 0;
    end_ = kept;
    // At the start, read on until a byte-order mark can be recognised.
    do {
        const std::size_t got = source_(buffer_.data() + end_, buffer_.size() - end_);
        if (got == 0) {
            exhausted_ = true;
            break;
        }
        end_ += got;
        bytesRead_ += got;
    } while (atStart_ && end_ < kByteOrderMark.size());
    // When the input holds only the mark, position_ equals end_; atStart_ is already false, so the
    // recursive call just reads on and returns false at the end.
    if (atStart_) {
        atStart_ = false;
        if (std::string_view(buffer_.data(), end_).substr(0, kByteOrderMark.size()) == kByteOrderMark)
            position_ = kByteOrderMark.size();
        if (position_ == end_)
            return fill();
    }
    return position_ < end_;
}

bool CsvReader::isSeparator(char c) const
{
    // With no separator fixed yet, comma, semicolon and tab all start a field for quote tracking.
    if (separator_ == 0)
        return c == ',' || c == ';' || c == '\t';
    return c == separator_;
}

// Takes the bytes of one record into record.raw; false when the input ended
// before any byte of a record.
bool CsvReader::takeRawRecord(CsvRecord& record)
{
    record.raw.clear();
    record.unclosedQuote = false;
    record.tooLong = false;
    QuoteTracker quotes;
    bool any = false;
    bool afterCarriageReturn = false;
    for (;;) {
        if (position_ == end_ && !fill()) {
            // An open quote at the end of the input marks the record; any stays false only when no
            // byte of a record came.
            record.unclosedQuote = quotes.inQuotes();
            return any;
        }
        const char c = buffer_[position_++];
        // Only the first byte of a record may be the LF of a CRLF pair, so "a\r\nb" gives rows 1
        // and 2, not a blank row between them.
        if (!any && skipLineFeed_) {
            skipLineFeed_ = false;
            if (c == '\n')
                continue;
        }
        any = true;
        // Line ends inside quotes stay in raw as field content.
        if (!quotes.inQuotes() && (c == '\n' || c == '\r')) {
            afterCarriageReturn = c == '\r';
            break;
        }
        // Quotes are still tracked after the limit, so the true end of an over-long record is
        // found.
        quotes.take(c, isSeparator(c));
        if (record.tooLong)
            continue;
        // Past the limit the bytes are dropped and the memory freed, and the rest of the record is
        // consumed unstored.
        if (record.raw.size() >= maxRecordBytes_) {
            record.tooLong = true;
            record.raw.clear();
            record.raw.shrink_to_fit();
            continue;
        }
        record.raw += c;
    }
    skipLineFeed_ = afterCarriageReturn;
    return true;
}

bool CsvReader::next(CsvRecord& record)
{
    for (;;) {
        if (!takeRawRecord(record))
            return false;
        // Blank records count too, so row numbers stay in step with the records of the input.
        ++row_;
        // Over-long and unclosed records come back even with empty raw, so the caller can report
        // them.
        if (record.raw.empty() && !record.tooLong && !record.unclosedQuote)
            continue;
        record.row = row_;
        // Fixed once, from the first record that holds anything, and kept for every later record.
        if (separator_ == 0)
            separator_ = DetectSeparator(record.raw);
        record.starts.clear();
        record.fields.clear();
        if (!record.tooLong)
            SplitFields(record.raw, separator_, record.starts, record.fields);
        return true;
    }
}

CsvReader::Source TextSource(std::string_view text, std::size_t piece)
{
    return [text, piece, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
        // Text of 10 bytes with piece 4 yields reads of 4, 4, 2, then 0 for the end.
        const std::size_t n = std::min({size, piece, text.size() - at});
        std::copy_n(text.data() + at, n, buffer);
        at += n;
        return n;
    };
}

char DetectSeparator(std::string_view headerText)
{
    bool inQuotes = false;
    bool comma = false;
    bool tab = false;
    for (const char c : headerText) {
        // A doubled quote toggles twice and so leaves the state as it was.
        if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && c == ';')
            return ';';
        else if (!inQuotes && c == ',')
            comma = true;
        else if (!inQuotes && c == '\t')
            tab = true;
    }
    // A semicolon returns at once and wins; a tab wins only when no comma appears outside quotes.
    return tab && !comma ? '\t' : ',';
}

// Appends to starts and fields without clearing them. An empty text gives one empty field, and
// "a," gives "a" and a final empty field.
void SplitFields(std::string_view raw, char separator, std::vector<std::size_t>& starts,
                 std::vector<std::string>& fields)
{
    std::size_t i = 0;
    for (;;) {
        starts.push_back(i);
        std::string& field = fields.emplace_back();
        if (i < raw.size() && raw[i] == '"') {
            ++i;
            bool closed = false;
            while (i < raw.size()) {
                const char c = raw[i];
                // After the closing quote, bytes up to the separator still join the field, so
                // "ab"c,d gives abc and d.
                if (!closed && c == '"') {
                    if (i + 1 < raw.size() && raw[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    continue;
                }
                if (closed && c == separator)
                    break;
                field += c;
                ++i;
            }
        } else {
            // In an unquoted field, quotes are kept as literal text.
            while (i < raw.size() && raw[i] != separator)
                field += raw[i++];
        }
        if (i >= raw.size())
            return;
        ++i; // the separator
    }
}

void AppendCsvField(std::string& out, std::string_view field, char separator)
{
    // A field with a quote is wrapped and each inner quote doubled, so he said "hi" becomes "he
    // said ""hi""".
    const bool quote = field.find_first_of(std::string{separator} + "\"\r\n") != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace vapcore_cli
