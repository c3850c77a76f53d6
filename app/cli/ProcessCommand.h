// The process commands of the tool: process, mix, heat, coil and humidify,
// for one case given on the command line or for every row of a CSV file
// (values written @COLUMN are read from the row). The processes are the
// library's; this file reads the options and writes the answers.
#pragma once

#include "Options.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vapcore_cli {

// Whether `command` names a process command.
bool IsProcessCommand(const std::string& command);

struct ProcessOptions {
    std::string command;  // process, mix, heat, coil or humidify
    AirOptions air;
    Format format = Format::Table;
    // The value options as typed, in order (--from, --to, --flow, ...).
    std::vector<std::pair<std::string, std::string>> values;
    bool steam = false;
    std::string input;   // a CSV file: one case a row
    std::string output;  // "" for standard output
    std::string chart;   // an SVG file of the chart with the process drawn, or ""
    bool comfortZone = false; // on that chart, the comfort zone shaded
    std::optional<bool> japanese; // the chart's language; the locale decides when absent
};

// Reads the arguments after the command; throws UsageError.
ProcessOptions ParseProcessOptions(const std::string& command, const std::vector<std::string>& args);

// Runs a process command: 0 on success, 3 when the process is refused or a
// row fails, 2 for a usage or file error (thrown as UsageError or FileError).
// Messages go to `messages`.
int RunProcessCommand(const ProcessOptions& options, std::FILE* messages);

} // namespace vapcore_cli
