// The batch run: reads the given columns of a CSV file row by row, computes
// each row's state and writes every input column with the seven properties
// and an error column, in the input's order, in constant memory.
#pragma once

#include "Options.h"

#include <cstdio>
#include <string>

namespace vapcore_cli {

struct BatchSummary {
    long long rows = 0;   // data rows written
    long long failed = 0; // rows whose error column is not empty
};

// Runs the batch; failed rows are named on `messages` (the first few, then a
// count). Throws FileError or UsageError when no output can be made; the
// output file is then left as it was.
BatchSummary RunBatch(const BatchOptions& options, std::FILE* messages);

// The header names of the seven computed columns and the error column.
std::string ComputedHeader(char separator, bool si);

} // namespace vapcore_cli
