/*
 * Builds the text vapcore prints for help: one block for the whole tool and one for each
 * subcommand, put together from fixed raw-string pieces. HelpText chooses the pieces by topic. For
 * a subcommand it joins that subcommand's head, the shared pressure-and-units options and the
 * subcommand's own tail. For a topic it does not know it returns an empty string, which printHelp
 * in Main.cpp turns into a usage error. The texts restate rules that the parser and the commands
 * enforce, so a change to an option, range or exit status has to be made in both places.
 */
#include "Help.h"

namespace vapcore_cli {

namespace {

// Shown for the empty topic, that is, for help, --help or -h with no argument after them. Its exit
// statuses 0, 2 and 3 are the values of kSuccess, kUsageOrFileError and kFailedStates in Main.cpp.
constexpr const char* kToolHelp = R"(Usage: vapcore COMMAND [OPTIONS]

Properties of moist air from any two of them.

Commands:
  state    one state from two values, e.g. vapcore state DB=25 RH=50
  batch    a state for every row of a CSV file
  chart    the psychrometric chart as SVG, e.g. vapcore chart -o chart.svg
  process  the heats and water of a process from one state to another
  mix      two streams of air mixed
  heat     sensible heating or cooling to a dry bulb
  coil     a cooling coil: its outlet, or its apparatus dew point
  humidify a spray or steam humidifier
  help     vapcore help COMMAND shows the options of a command

Properties: DB dry bulb (degC), RH relative humidity (%), X absolute humidity
(kg/kg'), DP dew point (degC, stands in for X), H enthalpy (kJ/kg or kcal/kg),
WB wet bulb (degC), V specific volume (m3/kg).

Exit status: 0 success, 2 a usage or file error, 3 no state (state, chart),
a process refused, or some rows failed (batch, --input).
)";

// One head shared by all five process commands, so vapcore help mix prints the same text as
// vapcore help coil. It ends inside its Options list with no blank line, so kAirOptions continues
// that list directly and HelpText adds a blank line before kProcessTail.
constexpr const char* kProcessHelp = R"(Usage:
  vapcore process --from A=a,B=b --to A=a,B=b --flow F
  vapcore mix     --from A=a,B=b --flow F --with A=a,B=b --with-flow F
  vapcore heat    --from A=a,B=b --db T [--flow F]
  vapcore coil    --from A=a,B=b --adp T --bf BF [--flow F]
  vapcore coil    --from A=a,B=b --to A=a,B=b [--flow F]
  vapcore humidify --from A=a,B=b --rh RH|--x X [--steam] [--flow F]

Processes of moist air, computed by the library on the exact engine at the
total pressure. A state is any two of DB, RH, X, DP, H, WB, V, as for
vapcore state.

  process   total heat Q = m (h2 - h1) / 3600, sensible heat
            Qs = m (h(DB2, X1) - h1) / 3600, latent heat Q - Qs, the
            sensible heat ratio Qs / Q and the water m (X2 - X1) (negative:
            removed), m the dry air in kg/h
  mix       two streams, each with its volume flow at its own state: the
            mixed state of X = sum(m X) / sum(m) and h = sum(m h) / sum(m)
  heat      to a dry bulb at the inlet's humidity; refused below its dew
            point (that is a coil)
  coil      with --adp and --bf: the outlet of a coil of apparatus dew point
            T (saturated air) and bypass factor BF (0 to 1),
            X = X_ADP + BF (X1 - X_ADP), h = h_ADP + BF (h1 - h_ADP); with
            --to: the apparatus dew point and bypass factor of the coil from
            --from to --to
  humidify  along the inlet's wet bulb (spray), or with --steam adding steam
            of 100 degC (2676 kJ/kg) at about the inlet's dry bulb, to a
            relative humidity --rh (%) or an absolute humidity --x (kg/kg')

Options:
  --flow F              3000m3/h (a volume at the inlet; a bare number is
                        m3/h) or 3000kg/h (dry air); mix takes volumes only
  --format table|csv    table (default) or a header line and a line of the
                        full doubles
  -o, --output FILE     written whole or not at all (standard output when
                        absent)
  --input IN.csv        one case a row: a value written @COLUMN is read from
                        the row's column of that header name (a flow cell may
                        carry its unit, e.g. --flow @flow or --flow "@f kg/h");
                        writes every input column, the results and an error
                        column, as vapcore batch does
  --chart OUT.svg       also the psychrometric chart with the process drawn
                        (an arrow, a coil's line to its ADP, the mixing line)
                        and its figures; --comfort-zone shades the comfort
                        zone (20 to 26 degC, 30 to 60 %), --language en|ja
                        (otherwise the locale decides)
)";

// Follows the options after a blank line. Its MKS note refers to the --units option that
// kAirOptions lists just above it; by its formula 1 kW is 3600 / 4.1868, about 859.8 kcal/h.
constexpr const char* kProcessTail = R"(In MKS units heats are in kcal/h (kW x 3600 / 4.1868) and H in kcal/kg.

Example: vapcore process --from DB=30,RH=60 --to DB=14,RH=95 --flow 3000m3/h

Exit status: 0 success, 2 a usage or file error or a value that cannot be
used (a flow not above 0, a bypass factor outside 0 to 1), 3 a process that
cannot happen (cooling below the dew point, beyond saturation, no apparatus
dew point) or a state that does not exist, or with --input some rows failed.
Nothing is written unless the answer is complete.
)";

// The --units, --pressure and --altitude options that takeAirOption in Options.cpp reads for
// state, batch and chart; this block is appended to every subcommand's help. The altitude formula
// and the 300 to 1100 mmHg range restate PressureFromAltitude and kAcceptedPressures; for 1600m
// the formula gives about 83.5 kPa.
constexpr const char* kAirOptions = R"(  --units SI|MKS        enthalpy in kJ/kg (SI, the default) or kcal/kg (MKS)
  --pressure P          total pressure with its unit: 101.325kPa, 1013.25hPa or
                        760mmHg; 300 to 1100 mmHg (40.0 to 146.65 kPa); the
                        default is 101.325kPa
  --altitude H          total pressure of the standard atmosphere at H metres,
                        e.g. 1600m: 101.325 * (1 - 2.25577e-5 * H)^5.25588 kPa
)";

// Ends with the Options: heading and no option under it, so kAirOptions comes first in the state's
// list and kStateFormat follows with no blank line between. The two refused pairs restate
// CheckPair in Options.cpp.
constexpr const char* kStateHelp = R"(Usage: vapcore state NAME=VALUE NAME=VALUE [OPTIONS]

Prints all seven properties of the air given by two of them: any two of
DB, RH, X, DP, H, WB, V except X with DP and H with WB. RH lies in 0 to 100.

Options:
)";

// Continues the state's option list and closes the state help with its example. It is the only
// block that offers json, which formatNamed accepts for the state command.
constexpr const char* kStateFormat = R"(  --format table|csv|json
                        table (default) shows the calculator's display
                        formats; csv and json give the full doubles

Example: vapcore state DB=25 RH=50 --units MKS --altitude 1600m
)";

// Ends with the --given and -o options. kAirOptions follows them in the same list, then a blank
// line and kBatchTail.
constexpr const char* kBatchHelp = R"(Usage: vapcore batch IN.csv --given A,B [-o OUT.csv] [OPTIONS]

Reads the two given columns of every row of IN.csv by their header names and
writes every input column followed by DB, RH, X, DP, H, WB, V and an error
column, one row per input row, in the input's order. The separator is taken
from the header row: ';' when it holds one (the values may then use a
decimal comma, and the computed values are written with one), else ','.
A row that does not read or has no state keeps its place with its reason in
the error column, and the run goes on.

A column named P_kPa or P_Pa gives each row's total pressure in kPa or Pa
(300 to 1100 mmHg, 40.0 to 146.65 kPa), in place of --pressure and
--altitude: gridded or logged data with a surface pressure per point.

Options:
  --given A,B           the two given properties, each the name of its column,
                        or PROPERTY=COLUMN for a column of another name,
                        e.g. --given DB=temp,RH=humidity
  -o, --output OUT.csv  written to a temporary file beside OUT.csv and renamed
                        when complete (standard output when absent)
)";

// A lone '-' as the input gets through parseBatch, which treats as options only arguments longer
// than one character that start with '-'. The exit statuses are those run returns from RunBatch's
// failed count.
constexpr const char* kBatchTail = R"(IN.csv may be - for standard input. A progress bar is shown on standard error
when it is a terminal and the input is large.

Exit status: 0 every row succeeded, 3 some rows failed, 2 a usage or file
error (no output file is then written).
)";

// Ends with its option list, which kAirOptions continues and kChartTail closes after a blank line.
// --english and --japanese are bare flags read by parseChart; the other options are read by
// takeChartOption.
constexpr const char* kChartHelp = R"(Usage: vapcore chart -o OUT.svg [--mark NAME=VALUE,NAME=VALUE ...] [OPTIONS]

Writes the psychrometric chart as an SVG picture: the saturation curve, the
lines of constant relative humidity, wet bulb, enthalpy and specific volume
at the total pressure, and the marked states. Each mark is a pair of any two
of DB, RH, X, DP, H, WB, V, computed as vapcore state computes it; the marks
are joined in the order given (a process), and the last one shows its dew
point, its wet bulb and its seven values.

Options:
  -o, --output OUT.svg  written to a temporary file beside OUT.svg and renamed
                        when complete (- for standard output)
  --mark A=a,B=b        a marked state, e.g. --mark DB=25,RH=50; repeatable
  --english, --japanese, --language en|ja
                        the chart's texts; otherwise the locale decides
                        (LC_ALL, then LANG: ja_JP gives Japanese)
  --db-min C, --db-max C
                        the dry-bulb range in degC (default -10 to 50; a span
                        of 1 to 150 within -100 to 200)
  --ah-max X            the highest absolute humidity in kg/kg' (default
                        0.03; 0.001 to 1)
  --size WxH            the picture in pixels (default 960x640)
  --comfort-zone        shade the comfort zone (20 to 26 degC, 30 to 60 %)
)";

// Exit status 3 only for a mark with no state, and 2 for every other problem, matching the codes
// Main.cpp uses.
constexpr const char* kChartTail = R"(Every mark must lie inside the chart's ranges.

Exit status: 0 the chart is written, 2 a usage or file error (a bad option,
range, size or mark, a mark outside the chart, an unwritable output), 3 a
mark has no state of moist air. Only a complete chart is ever written.
)";

} // namespace

// The topic is compared exactly, so a topic in another case, such as State, is unknown and yields
// the empty string. Each text is rebuilt by concatenation on every call; wrapping the first piece
// in std::string makes + join strings instead of adding pointers.
std::string HelpText(const std::string& topic)
{
    if (topic.empty())
        return kToolHelp;
    if (topic == "state")
        return std::string(kStateHelp) + kAirOptions + kStateFormat;
    if (topic == "batch")
        return std::string(kBatchHelp) + kAirOptions + "\n" + kBatchTail;
    if (topic == "chart")
        return std::string(kChartHelp) + kAirOptions + "\n" + kChartTail;
    if (topic == "process" || topic == "mix" || topic == "heat" || topic == "coil" || topic == "humidify")
        return std::string(kProcessHelp) + kAirOptions + "\n" + kProcessTail;
    return "";
}

} // namespace vapcore_cli
