// The vapcore program run as a child process: its output, exit status and
// messages for each subcommand, every kind of bad input, and output files
// that are whole or absent.
#include "ToolOutput.h"
#include "ToolRun.h"
#include "vapcore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Computes a state with the library from two given properties, the units and the pressure in mmHg,
// as the expected values for the tool's output. EXPECT is used because ASSERT needs a void
// function; a refused state shows as a failure and returns the zeroed state.
VapcoreState stateOf(int g1, double v1, int g2, double v2, int units = VAPCORE_SI, double mmHg = 760.0)
{
    VapcoreState state{};
    EXPECT_EQ(vapcore_state(g1, v1, g2, v2, units, mmHg, &state), VAPCORE_OK);
    return state;
}

// The seven values in the tool's column order: DB, RH, X, DP, H, WB, V.
std::vector<double> columnsOf(const VapcoreState& s) { return {s.DB, s.RH, s.AH, s.DP, s.EN, s.WB, s.SV}; }

// Joins the full(...) texts of the values with the separator, placing none before the first value.
std::string joined(const std::vector<double>& values, char separator = ',')
{
    std::string text;
    for (double v : values)
        text += (text.empty() ? "" : std::string(1, separator)) + full(v);
    return text;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Splits text at each newline into lines without the newline. A final newline adds no empty line,
// a last line without one is still kept, a carriage return stays inside its line, and empty text
// gives no lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end - begin));
        // With no newline left, end is npos, and npos - begin still exceeds the text, so substr
        // takes the rest; begin then jumps to the end to stop the loop.
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The table rounds each property to its own format, marks the two given ones, and ends with the
// pressure in kPa and mmHg.
TEST(StateCommand, TableShowsTheWindowFormats)
{
    const std::string folder = FreshFolder("state_table");
    // In the second case, 700 mmHg is 700 × 101.325 / 760, about 93.326 kPa, and a humidity of
    // 8.6e-06 is shown in exponent form.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"state", "DB=20", "RH=50", "--units", "MKS"},
         {"DB      20.00 degC  (given)", "RH      50.00 %  (given)", "X     0.00726 kg/kg'", "DP       9.27 degC",
          "H        9.20 kcal/kg", "WB      13.78 degC", "V      0.8402 m3/kg", "at 101.325 kPa (760.0 mmHg)"}},
        // A humidity at or below 1e-5 in exponent form; the dew point given.
        {{"state", "DB=-40", "DP=-58.72", "--pressure", "700mmHg"},
         {"DB     -40.00 degC  (given)", "RH      10.00 %", "X     8.6e-06 kg/kg'", "DP     -58.72 degC  (given)",
          "H      -40.17 kJ/kg", "WB     -40.21 degC", "V      0.7171 m3/kg", "at 93.326 kPa (700.0 mmHg)"}},
    };
    for (const auto& [args, expected] : cases) {
        const ToolResult r = RunTool(args, folder);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        // The whole output is compared line by line, and standard error must stay empty.
        EXPECT_EQ(linesOf(r.out), expected);
        EXPECT_EQ(r.err, "");
    }
}

TEST(StateCommand, CsvAndJsonGiveTheFullDoublesOfTheStateInterface)
{
    const std::string folder = FreshFolder("state_full");
    struct Case {
        std::vector<std::string> args;
        int g1;
        double v1;
        int g2;
        double v2;
        int units;
        double mmHg;
    };
    // The cases vary the order of the given values (DP before DB), the units, and the pressure in
    // mmHg, in kPa or from an altitude. They also include a number in exponent form (-5e0) and
    // both pressure limits, 300 and 1100 mmHg.
    const Case cases[] = {
        {{"state", "DB=20", "RH=50"}, VAPCORE_DB, 20, VAPCORE_RH, 50, VAPCORE_SI, 760.0},
        {{"state", "WB=13.78", "V=0.84", "--units", "MKS"}, VAPCORE_WB, 13.78, VAPCORE_SV, 0.84, VAPCORE_MKS, 760.0},
        {{"state", "DP=10", "DB=25", "--pressure", "700mmHg"}, VAPCORE_DP, 10, VAPCORE_DB, 25, VAPCORE_SI, 700.0},
        {{"state", "H=50", "RH=40", "--pressure", "90kPa"}, VAPCORE_EN, 50, VAPCORE_RH, 40, VAPCORE_SI,
         vapcore_mmhg_from_kpa(90.0)},
        {{"state", "DB=25", "RH=50", "--altitude", "0m"}, VAPCORE_DB, 25, VAPCORE_RH, 50, VAPCORE_SI, 760.0},
        {{"state", "DB=-10", "H=-5e0"}, VAPCORE_DB, -10, VAPCORE_EN, -5, VAPCORE_SI, 760.0},
        {{"state", "X=0.0123456789", "V=0.9", "--pressure", "1100mmHg"}, VAPCORE_AH, 0.0123456789, VAPCORE_SV, 0.9,
         VAPCORE_SI, 1100.0},
        {{"state", "DP=-20.5", "RH=30", "--pressure", "300mmHg", "--units", "MKS"}, VAPCORE_DP, -20.5, VAPCORE_RH,
         30, VAPCORE_MKS, 300.0},
    };
    for (const Case& c : cases) {
        // The expected values come from the library with the same inputs; the tool's CSV and JSON
        // must print exactly their full(...) text.
        const std::vector<double> values = columnsOf(stateOf(c.g1, c.v1, c.g2, c.v2, c.units, c.mmHg));
        std::vector<std::string> csvArgs = c.args;
        csvArgs.insert(csvArgs.end(), {"--format", "csv"});
        const ToolResult csv = RunTool(csvArgs, folder);
        ASSERT_EQ(csv.exitStatus, 0) << csv.err;
        // The CSV is a header using the tool's names (X for AH, H for EN, V for SV) followed by
        // one line of values.
        EXPECT_EQ(csv.out, "DB,RH,X,DP,H,WB,V\n" + joined(values) + "\n");

        std::vector<std::string> jsonArgs = c.args;
        jsonArgs.insert(jsonArgs.end(), {"--format=json"});
        const ToolResult json = RunTool(jsonArgs, folder);
        ASSERT_EQ(json.exitStatus, 0) << json.err;
        // In the JSON, each value follows its name, a colon and a space, and is followed by a
        // comma. pressure_mmHg is the last member, closed by the brace.
        const char* names[] = {"DB", "RH", "X", "DP", "H", "WB", "V"};
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE(contains(json.out, std::string("\"") + names[i] + "\": " + full(values[i]) + ","))
                << json.out;
        EXPECT_TRUE(contains(json.out, "\"pressure_mmHg\": " + full(c.mmHg) + "}")) << json.out;
    }
}

TEST(StateCommand, ExitStatusAndMessages)
{
    const std::string folder = FreshFolder("state_exit");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // A pair of values with no state of moist air gives status 3; values refused before the
    // library is asked give status 2.
    const Case cases[] = {
        {{"state", "DB=400", "RH=50"}, 3, "no state of moist air"},
        {{"state", "RH=100", "X=2"}, 3, "no state of moist air"},
        {{"state", "DB=25", "DP=150"}, 3, "no state of moist air"},
        {{"state", "DB=25", "RH=-0.001"}, 2, "RH -0.001 is outside 0 to 100 %"},
        {{"state", "DB=25", "RH=150"}, 2, "RH 150 is outside 0 to 100 %"},
        {{"state", "H=50", "WB=20"}, 2, "H and WB"},
        {{"state", "DB=25"}, 2, "exactly two values"},
        {{"frobnicate"}, 2, "unknown command"},
        {{}, 2, "name a command"},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunTool(c.args, folder);
        EXPECT_EQ(r.exitStatus, c.status) << r.err;
        // Every message begins with the program's name, and nothing goes to standard output.
        EXPECT_TRUE(contains(r.err, std::string("vapcore: ") )) << r.err;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(Help, EveryCommandHasHelpOnStandardOutput)
{
    const std::string folder = FreshFolder("help");
    // Help can be asked for the whole tool, for a command by help NAME, or by --help or -h after a
    // command. Each case must show a line from its text.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"}, "Usage: vapcore COMMAND"},
        {{"help", "state"}, "Usage: vapcore state NAME=VALUE"},
        {{"state", "--help"}, "--format table|csv|json"},
        {{"batch", "--help"}, "--given A,B"},
        {{"batch", "-h"}, "Exit status: 0 every row succeeded, 3 some rows failed"},
        {{"help", "chart"}, "Usage: vapcore chart -o OUT.svg"},
        {{"chart", "-o", "x.svg", "--help"}, "--mark A=a,B=b"},
    };
    // Each help text goes to standard output with exit status 0.
    for (const auto& [args, part] : cases) {
        const ToolResult r = RunTool(args, folder);
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_TRUE(contains(r.out, part)) << r.out;
    }
    // Help on an unknown topic is a usage error, status 2.
    EXPECT_EQ(RunTool({"help", "nothing"}, folder).exitStatus, 2);
}

TEST(BatchCommand, EveryRowInOrderWithItsStateAndItsInputColumns)
{
    const std::string folder = FreshFolder("batch_order");
    // More rows than one chunk holds, so the order across chunks shows.
    const int rows = 9000;
    // The header's second name holds a comma and is quoted. Each row's second field is quoted and
    // holds a doubled quote, so the output must carry the input fields exactly as written.
    std::string input = "id,\"name, quoted\",DB,RH\n";
    // Dry bulbs cycle from -10 to 39 and RH from 5 to 94.
    for (int i = 0; i < rows; ++i)
        input += std::to_string(i) + ",\"n\"\"" + std::to_string(i) + "\"," + std::to_string(-10 + i % 50) + "," +
                 std::to_string(5 + i % 90) + "\n";
    WriteFile(folder + "/in.csv", input);
    const ToolResult r = RunTool({"batch", "in.csv", "--given", "DB,RH", "-o", "out.csv"}, folder);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = linesOf(ReadFile(folder + "/out.csv"));
    // The output has one line per input row plus the header, in input order.
    ASSERT_EQ(lines.size(), rows + 1u);
    // The input header comes first, unchanged, then the seven properties with SI units, then the
    // error column.
    EXPECT_EQ(lines[0], "id,\"name, quoted\",DB,RH,DB [degC],RH [%],X [kg/kg'],DP [degC],H [kJ/kg],WB [degC],"
                        "V [m3/kg],error");
    // Samples every 997th row (0, 997, … 8973), spread over all the chunks.
    for (int i = 0; i < rows; i += 997) {
        const double db = -10 + i % 50;
        const double rh = 5 + i % 90;
        const std::string prefix = std::to_string(i) + ",\"n\"\"" + std::to_string(i) + "\"," +
                                   std::to_string(-10 + i % 50) + "," + std::to_string(5 + i % 90) + ",";
        // A successful row ends with an empty error field, hence the trailing comma.
        EXPECT_EQ(lines[i + 1u], prefix + joined(columnsOf(stateOf(VAPCORE_DB, db, VAPCORE_RH, rh))) + ",");
    }
    // Only the input and the output remain; no temporary file is left.
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"in.csv", "out.csv"}));
}

TEST(BatchCommand, SemicolonFileWithDecimalCommasInAndOut)
{
    const std::string folder = FreshFolder("batch_comma");
    // The input has semicolons, CRLF line ends, decimal commas and a quoted 20,25. DB=temp finds
    // the header Temp, so column names match without regard to case.
    WriteFile(folder + "/in.csv", "Temp;Feuchte\r\n25,5;50\r\n\"20,25\";40,0\r\n");
    // With no -o, the rows go to standard output.
    const ToolResult r = RunTool({"batch", "in.csv", "--given", "DB=temp,RH=Feuchte", "--units", "MKS"}, folder);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // Turns every decimal point of the expected text into a comma.
    const auto commas = [](std::string text) {
        for (char& c : text)
            if (c == '.')
                c = ',';
        return text;
    };
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 3u);
    // The MKS header gives H in kcal/kg. The output lines carry no carriage return, since linesOf
    // would keep one.
    EXPECT_EQ(lines[0], "Temp;Feuchte;DB [degC];RH [%];X [kg/kg'];DP [degC];H [kcal/kg];WB [degC];V [m3/kg];error");
    EXPECT_EQ(lines[1], "25,5;50;" + commas(joined(columnsOf(stateOf(VAPCORE_DB, 25.5, VAPCORE_RH, 50, VAPCORE_MKS)),
                                                   ';')) + ";");
    // The input fields are echoed as written, including the quotes and 40,0.
    EXPECT_EQ(lines[2], "\"20,25\";40,0;" +
                            commas(joined(columnsOf(stateOf(VAPCORE_DB, 20.25, VAPCORE_RH, 40, VAPCORE_MKS)), ';')) +
                            ";");
}

TEST(BatchCommand, PressureAndUnitsReachEveryRow)
{
    const std::string folder = FreshFolder("batch_pressure");
    // X and H are the given columns, at 85 kPa set once for every row.
    WriteFile(folder + "/in.csv", "X,H\n0.01,40\n");
    const ToolResult r = RunTool({"batch", "in.csv", "--given", "X,H", "--pressure", "85kPa"}, folder);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const VapcoreState s = stateOf(VAPCORE_AH, 0.01, VAPCORE_EN, 40, VAPCORE_SI, vapcore_mmhg_from_kpa(85.0));
    EXPECT_EQ(linesOf(r.out).at(1), "0.01,40," + joined(columnsOf(s)) + ",");
}

// A column P_kPa or P_Pa gives each row its own total pressure: every row
// is the state computed alone at that pressure, a refused pressure spoils
// its row only, and Pa are kPa times 1000.
TEST(BatchCommand, APressureColumnGivesEachRowItsPressure)
{
    const std::string folder = FreshFolder("batch_pressure_column");
    const double kpa[] = {101.325, 85.5, 40.0, 146.65, 35.0, 62.123456789};
    // The pressure column's name has spaces around it and is in lower case, yet it is still taken
    // as P_kPa.
    std::string input = "DB,DP, p_kpa \n";
    for (double p : kpa)
        input += "20,10," + full(p) + "\n";
    WriteFile(folder + "/in.csv", input);
    const ToolResult r = RunTool({"batch", "in.csv", "--given", "DB,DP"}, folder);
    // 35 kPa is below 40.0 kPa, so its row (row 6, with the header as row 1) fails and the run
    // ends with status 3. 40.0 and 146.65 lie on the limits and pass.
    ASSERT_EQ(r.exitStatus, 3) << r.err;
    EXPECT_TRUE(contains(r.err, "row 6: column P_kPa: the total pressure 35 kPa is outside the accepted 300 to 1100 "
                                "mmHg (40.0 to 146.65 kPa)"))
        << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 7u);
    for (std::size_t i = 0; i < std::size(kpa); ++i) {
        SCOPED_TRACE(kpa[i]);
        const std::string prefix = "20,10," + full(kpa[i]) + ",";
        if (kpa[i] == 35.0) {
            // The refused row keeps its three input fields, leaves the seven property fields
            // empty, and puts the message in the error field.
            const std::string refused = prefix + ",,,,,,,column P_kPa: the total pressure 35 kPa";
            EXPECT_TRUE(contains(lines[i + 1], refused)) << lines[i + 1];
            continue;
        }
        // Each accepted row must equal the library's state at that row's own pressure.
        const VapcoreState s = stateOf(VAPCORE_DB, 20, VAPCORE_DP, 10, VAPCORE_SI, vapcore_mmhg_from_kpa(kpa[i]));
        EXPECT_EQ(lines[i + 1], prefix + joined(columnsOf(s)) + ",");
    }

    // A P_Pa of 85500 is 85.5 kPa, here in a semicolon file with a decimal comma.
    WriteFile(folder + "/pa.csv", "P_Pa;DB;RH\n85500;25,5;50\n");
    const ToolResult pa = RunTool({"batch", "pa.csv", "--given", "DB,RH", "--units", "MKS"}, folder);
    ASSERT_EQ(pa.exitStatus, 0) << pa.err;
    const VapcoreState s = stateOf(VAPCORE_DB, 25.5, VAPCORE_RH, 50, VAPCORE_MKS, vapcore_mmhg_from_kpa(85.5));
    std::string expected = "85500;25,5;50;" + joined(columnsOf(s), ';') + ";";
    // The first 14 characters, 85500;25,5;50;, are the input echoed as written; only the computed
    // values after them take the decimal comma.
    std::replace(expected.begin() + 14, expected.end(), '.', ',');
    EXPECT_EQ(linesOf(pa.out).at(1), expected);
}

// One bad-input case for batch. Status 2 must leave an existing output file as it was; status 3
// must write a whole file with one record per input record.
struct BadInput {
    // The name is also the test's name and the seed of its folder's name.
    const char* name;
    std::string input;              // the content of in.csv
    std::vector<std::string> given; // the arguments after "batch in.csv -o out.csv"
    int status;
    const char* message;      // a part of standard error
    // An empty errorColumn is found in any output, so such cases check only the output's shape.
    const char* errorColumn;  // a part of the output (status 3), or "" when there is none
};

// This field is 1,100,000 bytes, beyond the 1048576-byte row limit that the messages quote.
const std::string kLongField(1100000, '7');

// The cases cover the header (missing, doubled or too-long columns, unclosed quotes), the
// properties, the file as a whole, rows that fail one by one, and the pressure columns. DB and db
// count as the same column. A header with no data rows is status 0 but still gives a message.
const std::vector<BadInput> kBadInputs = {
    {"missing column", "DB,Humidity\n25,50\n", {"--given", "DB,RH"}, 2, "in.csv: no column named 'RH' in the header", ""},
    {"column named twice", "DB,RH,db\n25,50,1\n", {"--given", "DB,RH"}, 2, "names the column 'DB' more than once", ""},
    {"both properties from one column", "DB,RH\n25,50\n", {"--given", "DB,RH=DB"}, 2, "the same column", ""},
    {"unknown property", "DB,RH\n25,50\n", {"--given", "DB,RHO"}, 2, "unknown property 'RHO'", ""},
    {"same property twice", "DB,RH\n25,50\n", {"--given", "RH,RH"}, 2, "RH is given twice", ""},
    {"H with WB", "H,WB\n50,20\n", {"--given", "H,WB"}, 2, "H and WB together do not fix a state", ""},
    {"X with DP", "X,DP\n0.01,10\n", {"--given", "X,DP"}, 2, "X and DP both give the humidity", ""},
    {"empty file", "", {"--given", "DB,RH"}, 2, "in.csv: the file is empty", ""},
    {"blank lines only", "\n\n\r\n", {"--given", "DB,RH"}, 2, "in.csv: the file is empty", ""},
    {"unclosed quote in the header", "DB,\"RH\n25,50\n", {"--given", "DB,RH"}, 2, "header row is not closed", ""},
    {"header row too long", "DB,RH," + kLongField + "\n1,2,3\n", {"--given", "DB,RH"}, 2, "header row is longer", ""},
    {"header only", "DB,RH\n", {"--given", "DB,RH"}, 0, "no data rows after the header", "error"},
    {"short row", "DB,RH,note\n25,50,a\n25,50\n", {"--given", "DB,RH"}, 3,
     "row 3: the row has 2 fields where the header has 3", "25,50,,,,,,,,,the row has 2 fields"},
    {"long row", "DB,RH\n25,50,extra\n", {"--given", "DB,RH"}, 3, "row 2: the row has 3 fields where the header has 2",
     "\n25,50,,,,,,,,the row has 3 fields"},
    {"not a number", "DB,RH\n25,fifty\n", {"--given", "DB,RH"}, 3, "row 2: column RH: 'fifty' is not a number", "fifty"},
    {"empty value", "DB,RH\n,50\n", {"--given", "DB,RH"}, 3, "row 2: column DB: empty, no value", ""},
    {"NaN text", "DB,RH\nNaN,50\n", {"--given", "DB,RH"}, 3, "column DB: 'NaN' is not a finite number", ""},
    {"infinity text", "DB,RH\n25,-inf\n", {"--given", "DB,RH"}, 3, "column RH: '-inf' is not a finite number", ""},
    {"beyond a double", "DB,RH\n1e999,50\n", {"--given", "DB,RH"}, 3, "'1e999' is beyond the range of a double", ""},
    {"relative humidity out of range", "DB,RH\n25,101\n", {"--given", "DB,RH"}, 3, "RH 101 is outside 0 to 100 %", ""},
    {"no state", "DB,RH\n400,50\n", {"--given", "DB,RH"}, 3, "row 2: no state of moist air has these two values", ""},
    {"unclosed quote in a row", "DB,RH\n25,\"50\n26,50\n", {"--given", "DB,RH"}, 3,
     "row 2: a quoted field is not closed before the end of the file", ""},
    {"row too long", "DB,RH,note\n25,50," + kLongField + "\n20,50,b\n", {"--given", "DB,RH"}, 3,
     "row 2: the row is longer than 1048576 bytes", "\n,,,,,,,,,,the row is longer"},
    {"input is a folder", "", {"--given", "DB,RH"}, 2, "is a folder", ""},
    {"pressure column and option", "DB,RH,P_kPa\n25,50,90\n", {"--given", "DB,RH", "--altitude", "500m"}, 2,
     "the column P_kPa gives each row's total pressure; leave out --pressure and --altitude", ""},
    {"two pressure columns", "DB,RH,P_Pa,P_kPa\n25,50,90000,90\n", {"--given", "DB,RH"}, 2,
     "more than one pressure column (P_Pa and P_kPa)", ""},
    {"pressure column given", "DB,P_kPa\n25,90\n", {"--given", "DB,RH=P_kPa"}, 2,
     "the pressure column P_kPa cannot be a given column too", ""},
    {"pressure not a number", "DB,RH,P_Pa\n25,50,high\n", {"--given", "DB,RH"}, 3,
     "row 2: column P_Pa: 'high' is not a number", "high"},
    {"pressure out of range", "DB,RH,P_Pa\n25,50,150000\n", {"--given", "DB,RH"}, 3,
     "row 2: column P_Pa: the total pressure 150000 Pa is outside the accepted", ""},
};

// Runs each entry of kBadInputs as its own test.
class BatchBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(BatchBadInput, ClearMessageAndAWholeOrUntouchedOutput)
{
    const BadInput& c = GetParam();
    // Each case's folder is named from a hash of its name, so names with spaces still give
    // separate, usable folders.
    const std::string folder = FreshFolder(std::string("bad_") + std::to_string(std::hash<std::string>{}(c.name)));
    // For the folder case, in.csv is made a directory instead of a file.
    const bool folderInput = std::string(c.name) == "input is a folder";
    if (folderInput)
        ::mkdir((folder + "/in.csv").c_str(), 0755);
    else
        WriteFile(folder + "/in.csv", c.input);
    // An earlier output is put in place first, to show whether a run leaves it alone or replaces
    // it.
    WriteFile(folder + "/out.csv", "earlier output\n");
    std::vector<std::string> args = {"batch", "in.csv", "-o", "out.csv"};
    args.insert(args.end(), c.given.begin(), c.given.end());
    const ToolResult r = RunTool(args, folder);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitStatus, c.status) << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    const std::string output = ReadFile(folder + "/out.csv");
    if (c.status == 2) {
        EXPECT_EQ(output, "earlier output\n");
    } else {
        EXPECT_TRUE(contains(output, c.errorColumn)) << output.substr(0, 300);
        // One output record per input record, each as wide as the header
        // with the seven properties and the error column.
        const auto in = recordsOf(c.input);
        const auto out = recordsOf(output);
        ASSERT_EQ(out.size(), in.size()) << output.substr(0, 300);
        for (const auto& record : out)
            EXPECT_EQ(record.size(), in.front().size() + 8) << output.substr(0, 300);
    }
    // No temporary or other file is left beside the two.
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"in.csv", "out.csv"}));
}

// gtest parameter names may hold only letters, digits and underscores, so every other character of
// the case name becomes _.
INSTANTIATE_TEST_SUITE_P(Cases, BatchBadInput, testing::ValuesIn(kBadInputs), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(OutputFiles, UnwritablePlacesAreRefusedBeforeAnythingIsWritten)
{
    // The test needs a run in which permission bits take effect; when none is possible, the reason
    // is given and the test is skipped.
    if (const std::string why = UnprivilegedRunUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    const std::string folder = FreshFolder("unwritable");
    WriteFile(folder + "/in.csv", "DB,RH\n25,50\n");
    // readonly.csv is then made read-only, and locked becomes a folder that cannot be written
    // into.
    WriteFile(folder + "/readonly.csv", "keep\n");
    ::chmod((folder + "/readonly.csv").c_str(), 0444);
    ::mkdir((folder + "/locked").c_str(), 0555);
    struct Case {
        std::string output;
        const char* message;
    };
    // The places are a read-only file, a folder without write permission, a folder that does not
    // exist, and a folder given as the output.
    const Case cases[] = {
        {"readonly.csv", "readonly.csv: cannot write the output file"},
        {"locked/out.csv", "cannot create the output file in locked"},
        {"missing/out.csv", "cannot create the output file in missing"},
        {"locked", "is a folder"},
    };
    // Both commands that write a file are checked against every place.
    const std::vector<std::vector<std::string>> commands = {
        {"batch", "in.csv", "--given", "DB,RH"},
        {"chart", "--mark", "DB=25,RH=50"},
    };
    for (const auto& command : commands)
        for (const Case& c : cases) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"-o", c.output});
            const ToolResult r = RunTool(args, folder, "", true);
            // Each is refused with status 2 and a message naming the place.
            EXPECT_EQ(r.exitStatus, 2) << command[0] << " " << c.output;
            EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        }
    // The read-only file keeps its content, the locked folder stays empty, and no new names
    // appear.
    EXPECT_EQ(ReadFile(folder + "/readonly.csv"), "keep\n");
    EXPECT_EQ(FolderNames(folder + "/locked"), std::vector<std::string>{});
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"in.csv", "locked", "readonly.csv"}));
    ::chmod((folder + "/locked").c_str(), 0755);
}

TEST(BatchOutput, MissingInputIsAFileError)
{
    const std::string folder = FreshFolder("missing_input");
    // A missing input is a file error, status 2, and no output file is made.
    const ToolResult r = RunTool({"batch", "nothere.csv", "--given", "DB,RH", "-o", "out.csv"}, folder);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_TRUE(contains(r.err, "nothere.csv: cannot open the input file")) << r.err;
    EXPECT_FALSE(FileExists(folder + "/out.csv"));
}

TEST(BatchOutput, ReadsStandardInputAndKeepsTheOutputFilesMode)
{
    const std::string folder = FreshFolder("stdin");
    WriteFile(folder + "/in.csv", "DB,RH\n25,50\n");
    WriteFile(folder + "/out.csv", "old\n");
    ::chmod((folder + "/out.csv").c_str(), 0640);
    // - reads the rows from standard input, fed here from in.csv. The output replaces out.csv but
    // must keep its mode 0640.
    const ToolResult r = RunTool({"batch", "-", "--given", "DB,RH", "-o", "out.csv"}, folder, folder + "/in.csv");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(linesOf(ReadFile(folder + "/out.csv")).size(), 2u);
    struct stat status {};
    ::stat((folder + "/out.csv").c_str(), &status);
    // Only the permission bits are compared.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(BatchOutput, AnInterruptedRunLeavesNoOutputFile)
{
    const std::string folder = FreshFolder("interrupted");
    // A million rows of about six bytes each, so the run lasts long enough to be stopped in the
    // middle.
    std::string input = "DB,RH\n";
    for (int i = 0; i < 1000000; ++i)
        input += "25,50\n";
    WriteFile(folder + "/in.csv", input);
    // StartTool returns the child's process id, which is used for kill and FinishTool.
    const int child = StartTool({"batch", "in.csv", "--given", "DB,RH", "-o", "out.csv"}, folder);
    // Stopped once its temporary output file has appeared and grown a little.
    bool seen = false;
    // Polls at most 500 times at 20 ms, ten seconds in all, for a name beginning out.csv., the
    // temporary output.
    for (int i = 0; i < 500 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (const std::string& name : FolderNames(folder))
            seen = seen || name.rfind("out.csv.", 0) == 0;
    }
    EXPECT_TRUE(seen);
    // A further 300 ms lets the temporary file grow before SIGTERM.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, SIGTERM);
    const ToolResult r = FinishTool(child, folder);
    // The run reports the signal as status 128 + SIGTERM, and only in.csv remains: no output and
    // no temporary file.
    EXPECT_EQ(r.exitStatus, 128 + SIGTERM);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"in.csv"});
}

TEST(BatchOutput, ProgressBarOnlyOnATerminalAndForALargeInput)
{
    const std::string folder = FreshFolder("progress");
    // Each row is 25,50, plus a 2000-byte note, 2007 bytes with the newline.
    const auto writeRows = [&](int rows) {
        std::string input = "DB,RH,note\n";
        const std::string note(2000, 'n');
        for (int i = 0; i < rows; ++i)
            input += "25,50," + note + "\n";
        WriteFile(folder + "/in.csv", input);
    };
    writeRows(2500); // 5 MB
    // On a terminal, the 5 MB input shows the bar. After the first chunk, 2091 of 2500 rows is 84
    // % of the bytes, and 84 % of the 30-wide bar is 25 marks.
    const ToolResult large = RunToolOnTerminal({"batch", "in.csv", "--given", "DB,RH", "-o", "out.csv"}, folder);
    EXPECT_EQ(large.exitStatus, 0);
    // The first chunk holds 4 MiB of rows: 2091 of them, 84 % of the bytes.
    EXPECT_TRUE(contains(large.err, "\r[#########################     ]  84%  2091 rows")) << large.err;
    // The bar's line is cleared at the end.
    EXPECT_EQ(large.err.substr(large.err.size() - 4), "\r\033[K");
    // The same input with standard error in a file, and a small input on a
    // terminal, show no bar.
    EXPECT_EQ(RunTool({"batch", "in.csv", "--given", "DB,RH", "-o", "out.csv"}, folder).err, "");
    // 100 rows come to about 200 KB, too small for a bar even on a terminal.
    writeRows(100);
    EXPECT_EQ(RunToolOnTerminal({"batch", "in.csv", "--given", "DB,RH", "-o", "out.csv"}, folder).err, "");
}

TEST(BatchMemory, PeakMemoryDoesNotGrowWithTheRows)
{
#ifdef HYGREL_SANITIZE_BUILD
    // Sanitizer builds hold freed memory back, so the peak would grow with the rows.
    GTEST_SKIP() << "the sanitizers keep freed memory in quarantine";
#endif
    const std::string folder = FreshFolder("memory");
    // Most rows fail in the engine at once; every tenth computes a state.
    const auto run = [&](int rows) {
        {
            // Gone before the child starts, which begins as a copy of this process.
            std::string input = "DB,RH,note\n";
            // Every tenth row (i % 10 == 0) has DB 25 and computes a state. The rest have DB 400,
            // which has no state, so the run ends with status 3.
            for (int i = 0; i < rows; ++i)
                input += (i % 10 == 0 ? "25" : "400") + std::string(",50,row ") + std::to_string(i) + "\n";
            WriteFile(folder + "/in.csv", input);
        }
        // All rows must still be written: the header plus one line for each row.
        const ToolResult r = RunTool({"batch", "in.csv", "--given", "DB,RH", "-o", "out.csv"}, folder);
        EXPECT_EQ(r.exitStatus, 3);
        EXPECT_EQ(linesOf(ReadFile(folder + "/out.csv")).size(), rows + 1u);
        return r.peakKiB;
    };
    // Peak memory is measured for 20000 rows and then for 200000, ten times as many.
    const long small = run(20000);
    const long large = run(200000);
    // Both figures go to the test report as properties.
    RecordProperty("peak_KiB_20000_rows", std::to_string(small));
    RecordProperty("peak_KiB_200000_rows", std::to_string(large));
    // Ten times the rows may add at most 4096 KiB, that is 4 MiB, to the peak.
    EXPECT_LT(large, small + 4096) << "20000 rows: " << small << " KiB, 200000 rows: " << large << " KiB";
}

} // namespace
