// The tool's --help texts.
#pragma once

#include <string>

namespace vapcore_cli {

// The help of a subcommand ("state", "batch", "chart"), or of the tool for "".
// Empty for an unknown topic.
std::string HelpText(const std::string& topic);

} // namespace vapcore_cli
