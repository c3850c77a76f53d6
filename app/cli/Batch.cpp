/*
 * Runs a CSV file through the vapcore library and writes each input row back with the computed
 * properties and an error column appended. BatchRun reads the header to find the two given columns
 * and an optional pressure column, then moves rows in chunks. While the library computes one chunk
 * on a worker thread, the main thread fills the other, and chunks are written in input order. A
 * row with a bad field still passes through, with NaN inputs, blank computed columns and its
 * problem in the error column. The first few failures are printed, and a summary closes the run.
 */
#include "Batch.h"

#include "CellNumber.h"
#include "CsvReader.h"
#include "OutputFile.h"
#include "Progress.h"
#include "StateText.h"
#include "vapcore.h"

#include <algorithm>
#include <cctype>
#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace vapcore_cli {

namespace {

// A chunk is full at 4096 rows or at 4 << 20 = 4,194,304 bytes of row text, whichever comes first.
constexpr std::size_t kChunkRows = 4096;
constexpr std::size_t kChunkTextBytes = 4u << 20;
// Only the first five failed rows are named on the message stream; the rest are only counted.
constexpr long long kFailuresNamed = 5;

// A chunk of rows on their way through: the input text of each row (cut or
// padded to the header's width), the given values, the states and the
// problem of each row ("" when it has none).
struct Chunk {
    // The rows' texts follow one another here; ends[i] is the offset where row i stops, so row i
    // spans from ends[i-1] (0 for the first row) to ends[i].
    std::string text;
    std::vector<std::size_t> ends;
    // addRow pushes exactly one entry per row into each of these vectors, so index i means the
    // same row in all of them.
    std::vector<long long> rowNumbers;
    std::vector<std::string> problems;
    std::vector<double> values1;
    std::vector<double> values2;
    std::vector<double> pressuresMmHg; // a pressure per row, when the input has a pressure column
    // clear() leaves states and results alone; compute resizes them to the row count before the
    // library fills them.
    std::vector<VapcoreState> states;
    std::vector<int> results;
    unsigned long long inputBytesAfter = 0; // bytes read from the input once the chunk was full

    std::size_t size() const { return ends.size(); }
    void clear()
    {
        text.clear();
        ends.clear();
        rowNumbers.clear();
        problems.clear();
        values1.clear();
        values2.clear();
        pressuresMmHg.clear();
    }
};

// Header names match ignoring surrounding blanks and case, so a header name " DB " matches a given
// "db".
std::string trimmedLower(std::string_view text) { return LowerCase(TrimBlanks(text)); }

std::string columnList(const std::vector<std::string>& header)
{
    std::string list;
    for (const std::string& name : header)
        list += (list.empty() ? "" : ", ") + QuoteForMessage(name);
    return list;
}

// The place of each given column in the header.
std::vector<std::size_t> findGivenColumns(const CsvRecord& header, const BatchOptions& options)
{
    // Each given column must match exactly one header name, or a FileError names the problem and
    // lists the header's columns. The first two given columns must then sit at different places.
    std::vector<std::size_t> places;
    for (const GivenColumn& given : options.given) {
        const std::string wanted = trimmedLower(given.column);
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < header.fields.size(); ++i)
            if (trimmedLower(header.fields[i]) == wanted)
                found.push_back(i);
        if (found.empty())
            throw FileError(options.input + ": no column named " + QuoteForMessage(given.column) +
                            " in the header (its columns: " + columnList(header.fields) + ")");
        if (found.size() > 1)
            throw FileError(options.input + ": the header names the column " + QuoteForMessage(given.column) +
                            " more than once");
        places.push_back(found.front());
    }
    if (places[0] == places[1])
        throw FileError(options.input + ": the two given properties name the same column");
    return places;
}

// A column that gives each row's total pressure, by its header name, and
// how many of its unit make a kPa.
struct PressureColumn {
    const char* name;
    double unitsPerKPa;
};
// unitsPerKPa divides the cell value: 101325 in P_Pa gives 101325 / 1000 = 101.325 kPa.
constexpr PressureColumn kPressureColumns[] = {{"P_kPa", 1.0}, {"P_Pa", 1000.0}};

// The input's pressure column, if it has one; at most one is allowed.
std::optional<std::pair<std::size_t, PressureColumn>> findPressureColumn(const CsvRecord& header,
                                                                         const BatchOptions& options)
{
    std::optional<std::pair<std::size_t, PressureColumn>> found;
    // Every header field is compared with every known pressure name. A header with both P_kPa and
    // P_Pa, or with one of them twice, is therefore refused.
    for (std::size_t i = 0; i < header.fields.size(); ++i)
        for (const PressureColumn& column : kPressureColumns) {
            if (trimmedLower(header.fields[i]) != LowerCase(column.name))
                continue;
            if (found)
                throw FileError(options.input + ": the header names more than one pressure column (" +
                                std::string(found->second.name) + " and " + column.name + ")");
            found.emplace(i, column);
        }
    // A pressure column together with a pressure option is a usage error, because each row already
    // gives its own pressure.
    if (found && options.pressureOption)
        throw UsageError(options.input + ": the column " + std::string(found->second.name) +
                         " gives each row's total pressure; leave out --pressure and --altitude");
    return found;
}

// The total pressure [mmHg] a row gives in the pressure column, or the
// problem with it; the library decides which pressures it takes.
bool readPressure(const CsvRecord& record, std::size_t place, const PressureColumn& column, bool decimalComma,
                  double& mmHg, std::string& problem)
{
    const CellNumber number = ReadNumber(record.fields[place], decimalComma);
    if (!number.ok) {
        problem = std::string("column ") + column.name + ": " + number.problem;
        return false;
    }
    // The cell is brought to kPa and then to mmHg, and the library's own check decides whether
    // that pressure is accepted.
    mmHg = vapcore_mmhg_from_kpa(number.value / column.unitsPerKPa);
    if (vapcore_check_pressure(mmHg) != VAPCORE_OK) {
        // column.name + 2 skips the "P_" prefix, leaving the unit ("kPa" or "Pa") for the message.
        problem = std::string("column ") + column.name + ": the total pressure " + FullDouble(number.value) + " " +
                  (column.name + 2) + " is outside the accepted " + kAcceptedPressures;
        return false;
    }
    return true;
}

// The value a row gives for one property, or the problem with it.
bool readGiven(const CsvRecord& record, std::size_t place, const GivenColumn& given, bool decimalComma,
               double& value, std::string& problem)
{
    const CellNumber number = ReadNumber(record.fields[place], decimalComma);
    if (!number.ok) {
        problem = "column " + given.column + ": " + number.problem;
        return false;
    }
    // GivenValueProblem returns an empty string when the value lies within the property's range.
    const std::string range = GivenValueProblem(*given.property, number.value);
    if (!range.empty()) {
        problem = "column " + given.column + ": " + range;
        return false;
    }
    value = number.value;
    return true;
}

class BatchRun {
public:
    // reader_ pulls bytes through a lambda that reads input_; input_ is declared before reader_,
    // so it is constructed first.
    BatchRun(const BatchOptions& options, std::FILE* messages)
        : options_(options), messages_(messages), input_(options.input),
          reader_([this](char* buffer, std::size_t size) { return input_.read(buffer, size); })
    {
    }

    BatchSummary run()
    {
        readHeader();
        OutputFile output(options_.output.value_or("-"));
        // The header's raw text is copied unchanged, and the computed column names follow after
        // one more separator.
        output.write(headerRecord_.raw);
        output.write(std::string(1, separator_) + ComputedHeader(separator_, options_.air.si) + "\n");
        ProgressBar progress(WantsProgressBar(input_.size()), input_.size());

        Chunk chunks[2];
        std::future<void> computing;
        Chunk* pending = nullptr;
        // filling flips between the two chunks on each pass, so the chunk being filled is never
        // the one pending on the worker. The pending chunk is waited for and written before the
        // next pass refills it.
        for (int filling = 0;; filling ^= 1) {
            Chunk& chunk = chunks[filling];
            fill(chunk);
            if (pending != nullptr) {
                // get() waits for the worker and rethrows any exception thrown in compute.
                computing.get();
                write(*pending, output);
                progress.update(pending->inputBytesAfter, summary_.rows);
                pending = nullptr;
            }
            // An empty chunk means the input has ended; by then the previous chunk has already
            // been written.
            if (chunk.size() == 0)
                break;
            // The lambda holds a reference into the chunks array, which outlives the loop, and the
            // chunk is not refilled before get() returns.
            computing = std::async(std::launch::async, [this, &chunk] { compute(chunk); });
            pending = &chunk;
        }
        progress.finish();
        // The output is committed only after every chunk is written, and the summary follows.
        output.commit();
        reportSummary();
        return summary_;
    }

private:
    void readHeader()
    {
        if (!reader_.next(headerRecord_))
            throw FileError(options_.input + ": the file is empty; its first row must name the columns");
        if (headerRecord_.tooLong)
            throw FileError(options_.input + ": the header row is longer than " +
                            std::to_string(CsvReader::kDefaultMaxRecordBytes) + " bytes");
        if (headerRecord_.unclosedQuote)
            throw FileError(options_.input + ": a quoted name in the header row is not closed");
        separator_ = reader_.separator();
        // A semicolon separator implies decimal commas in the numbers, so "1,5;60" reads as 1.5
        // and 60.
        decimalComma_ = separator_ == ';';
        // headerWidth_ is the field count every data row is cut or padded to.
        headerWidth_ = headerRecord_.fields.size();
        places_ = findGivenColumns(headerRecord_, options_);
        pressureColumn_ = findPressureColumn(headerRecord_, options_);
        // The pressure column must not also be one of the given columns.
        if (pressureColumn_ && std::find(places_.begin(), places_.end(), pressureColumn_->first) != places_.end())
            throw FileError(options_.input + ": the pressure column " + std::string(pressureColumn_->second.name) +
                            " cannot be a given column too");
    }

    // Reads rows into the chunk until it is full or the input ends.
    void fill(Chunk& chunk)
    {
        chunk.clear();
        // The size checks come before reader_.next, so a full chunk never consumes a row it cannot
        // hold.
        while (chunk.size() < kChunkRows && chunk.text.size() < kChunkTextBytes && reader_.next(record_))
            addRow(chunk);
        // The byte count read so far feeds the progress bar once this chunk is written.
        chunk.inputBytesAfter = reader_.bytesRead();
    }

    void addRow(Chunk& chunk)
    {
        std::string problem;
        double value1 = 0.0;
        double value2 = 0.0;
        // Each row starts with the pressure from the options; only a pressure column changes it.
        double pressureMmHg = options_.air.pressureMmHg;
        appendRowText(chunk.text);
        // The checks run in order and stop at the first problem. Because the && chain
        // short-circuits, a bad first value is the one reported and the second value is not read.
        if (record_.tooLong) {
            problem = "the row is longer than " + std::to_string(CsvReader::kDefaultMaxRecordBytes) +
                      " bytes; its fields are left out";
        } else if (record_.unclosedQuote) {
            problem = "a quoted field is not closed before the end of the file";
        } else if (record_.fields.size() != headerWidth_) {
            problem = "the row has " + std::to_string(record_.fields.size()) + " fields where the header has " +
                      std::to_string(headerWidth_);
        } else if (readGiven(record_, places_[0], options_.given[0], decimalComma_, value1, problem) &&
                   readGiven(record_, places_[1], options_.given[1], decimalComma_, value2, problem) &&
                   pressureColumn_) {
            readPressure(record_, pressureColumn_->first, pressureColumn_->second, decimalComma_, pressureMmHg,
                         problem);
        }
        // A row with a problem still gets an entry in every vector, with NaN inputs, so indices
        // stay aligned and the row keeps its place in the output.
        chunk.ends.push_back(chunk.text.size());
        chunk.rowNumbers.push_back(record_.row);
        chunk.values1.push_back(problem.empty() ? value1 : kNoValue);
        chunk.values2.push_back(problem.empty() ? value2 : kNoValue);
        chunk.pressuresMmHg.push_back(pressureMmHg);
        chunk.problems.push_back(std::move(problem));
    }

    // The row's own text, cut or padded to the header's width. A row whose
    // quote is never closed is written field by field, quoted afresh, so that
    // the columns after it stay columns.
    void appendRowText(std::string& text) const
    {
        // A row that is too long counts as having no fields.
        const std::size_t fields = record_.tooLong ? 0 : record_.fields.size();
        if (record_.unclosedQuote) {
            // Fields missing from an unclosed row are written empty, so the row has exactly
            // headerWidth_ fields.
            for (std::size_t i = 0; i < headerWidth_; ++i) {
                if (i > 0)
                    text += separator_;
                if (i < fields)
                    AppendCsvField(text, record_.fields[i], separator_);
            }
            return;
        }
        if (fields > headerWidth_) {
            // starts[headerWidth_] - 1 is the separator before the first extra field. With a
            // header width of 3, raw "a,b,c,d" gives starts[3] = 6 and keeps "a,b,c".
            text.append(record_.raw, 0, record_.starts[headerWidth_] - 1);
            return;
        }
        text += record_.raw;
        // Adds header width minus the field count in separators, counting a field-less row as one
        // empty field. With a header width of 3, row "a" gets two separators and becomes "a,,".
        const std::size_t missing = headerWidth_ - std::max<std::size_t>(fields, 1);
        text.append(missing, separator_);
    }

    // Runs on the worker thread and writes only to the chunk it is given. With a pressure column
    // the library gets one pressure per row; otherwise it gets the single pressure from the
    // options.
    void compute(Chunk& chunk) const
    {
        chunk.states.resize(chunk.size());
        chunk.results.resize(chunk.size());
        if (pressureColumn_) {
            vapcore_states_at(options_.given[0].property->code, chunk.values1.data(), options_.given[1].property->code,
                              chunk.values2.data(), chunk.pressuresMmHg.data(), static_cast<long>(chunk.size()),
                              options_.air.si ? VAPCORE_SI : VAPCORE_MKS, VAPCORE_ALL_PROPERTIES, chunk.states.data(),
                              chunk.results.data());
            return;
        }
        vapcore_states(options_.given[0].property->code, chunk.values1.data(), options_.given[1].property->code,
                       chunk.values2.data(), static_cast<long>(chunk.size()), options_.air.si ? VAPCORE_SI : VAPCORE_MKS,
                       options_.air.pressureMmHg, chunk.states.data(), chunk.results.data());
    }

    void write(Chunk& chunk, OutputFile& output)
    {
        std::string out;
        out.reserve(chunk.text.size() + chunk.size() * 160);
        std::size_t begin = 0;
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            std::string& problem = chunk.problems[i];
            // An input problem comes first; the library's result code is turned into text only for
            // rows that had none.
            if (problem.empty() && chunk.results[i] != VAPCORE_OK)
                problem = StateFailure(chunk.results[i]);
            // Copies row i's text, from the end of the previous row up to ends[i].
            out.append(chunk.text, begin, chunk.ends[i] - begin);
            begin = chunk.ends[i];
            // One separator per property is written even when the row failed, so every output row
            // has as many columns as the output header.
            for (const Property& property : Properties()) {
                out += separator_;
                if (problem.empty())
                    out += FullDouble(ValueOf(chunk.states[i], property.code), decimalComma_);
            }
            out += separator_;
            AppendCsvField(out, problem, separator_);
            out += '\n';
            // Every row is counted, whether it failed or not.
            ++summary_.rows;
            if (!problem.empty())
                noteFailure(chunk.rowNumbers[i], problem);
        }
        output.write(out);
    }

    void noteFailure(long long row, const std::string& problem)
    {
        // With 12 failures, for example, 5 are printed and the summary reports 12.
        if (++summary_.failed <= kFailuresNamed)
            std::fprintf(messages_, "vapcore: %s: row %lld: %s\n", options_.input.c_str(), row, problem.c_str());
    }

    void reportSummary() const
    {
        if (summary_.rows == 0)
            std::fprintf(messages_, "vapcore: %s: no data rows after the header\n", options_.input.c_str());
        if (summary_.failed > 0)
            std::fprintf(messages_, "vapcore: %lld of %lld rows failed; the error column says why\n",
                         summary_.failed, summary_.rows);
    }

    // A quiet NaN from a compiler builtin; rows with a problem carry it as their given values.
    static constexpr double kNoValue = __builtin_nan("");

    const BatchOptions& options_;
    std::FILE* messages_;
    InputFile input_;
    CsvReader reader_;
    CsvRecord headerRecord_;
    CsvRecord record_;
    char separator_ = ',';
    bool decimalComma_ = false;
    std::size_t headerWidth_ = 0;
    std::vector<std::size_t> places_;
    std::optional<std::pair<std::size_t, PressureColumn>> pressureColumn_;
    BatchSummary summary_;
};

} // namespace

// Each property contributes "name [unit]" and a separator, and the list ends with "error". This
// matches write, which puts a separator before each value and before the error text.
std::string ComputedHeader(char separator, bool si)
{
    std::string header;
    for (const Property& property : Properties()) {
        header += std::string(property.name) + " [" + UnitOf(property.code, si) + "]";
        header += separator;
    }
    return header + "error";
}

// Each call builds a fresh BatchRun, so no state carries over between runs.
BatchSummary RunBatch(const BatchOptions& options, std::FILE* messages)
{
    BatchRun run(options, messages);
    return run.run();
}

} // namespace vapcore_cli
