// The process commands run as a user runs them: the figures of each command
// as the library gives them (full doubles with --format csv), the tables,
// the rows of a CSV file, and every kind of bad input with its message,
// exit status and no output file.
#include "ToolOutput.h"
#include "ToolRun.h"
#include "vapcore_processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Builds an SI state from dry bulb and RH at the given pressure in mmHg, as the expected input of
// each process. EXPECT is used instead of ASSERT because gtest's ASSERT macros return and so need
// a void function.
VapcoreState air(double db, double rh, double mmHg = 760.0)
{
    VapcoreState state{};
    EXPECT_EQ(vapcore_state(VAPCORE_DB, db, VAPCORE_RH, rh, VAPCORE_SI, mmHg, &state), VAPCORE_OK);
    return state;
}

// Gives the six process figures in the column order of the process command's CSV header, each as
// full(...) text, so the tool's output can be compared as exact strings.
std::vector<std::string> figureTexts(const VapcoreProcessFigures& f)
{
    return {full(f.dryAirKgh), full(f.totalKW), full(f.sensibleKW), full(f.latentKW), full(f.shr), full(f.waterKgh)};
}

// Gives the seven state values in the tool's column order: DB, RH, X, DP, H, WB, V.
std::vector<std::string> stateTexts(const VapcoreState& s)
{
    return {full(s.DB), full(s.RH), full(s.AH), full(s.DP), full(s.EN), full(s.WB), full(s.SV)};
}

// Returns the last count fields of a record. Rows read with --input keep their input columns
// first, so the figures and the error field come at the end; count must not exceed the record's
// size.
std::vector<std::string> tail(const std::vector<std::string>& fields, std::size_t count)
{
    return std::vector<std::string>(fields.end() - static_cast<long>(count), fields.end());
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test runs the tool in a folder of its own (the tests may run at once).
ToolResult run(const std::vector<std::string>& args)
{
    // The folder is named after the current test, so tests running at once do not share output
    // files.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return RunTool(args, FreshFolder("process_" + test));
}

TEST(ProcessCommand, GivesTheLibrarysFiguresInEveryCommand)
{
    // Each block below first computes the expected result with the library directly, then runs the
    // tool on the same inputs with --format csv. The record must be the library's doubles as
    // full(...) text, so the tool adds no rounding of its own.
    const VapcoreState in = air(30, 60);
    const VapcoreState out = air(14, 95);
    VapcoreProcessFigures f{};
    ASSERT_EQ(vapcore_process(&in, &out, 3000, VAPCORE_FLOW_M3H, 760, &f, nullptr), VAPCORE_OK);
    // 3000m3/h is a volume flow, matching VAPCORE_FLOW_M3H in the library call above.
    ToolResult r = run({"process", "--from", "DB=30,RH=60", "--to", "DB=14,RH=95", "--flow", "3000m3/h", "--format",
                        "csv"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    auto records = recordsOf(r.out);
    // The output is one header record and one record of figures.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"dry air [kg/h]", "total heat [kW]", "sensible heat [kW]",
                                                    "latent heat [kW]", "SHR", "water [kg/h]"}));
    EXPECT_EQ(records[1], figureTexts(f));

    VapcoreState mixed{};
    double dryAir = 0;
    // The library call gets 1000 and 3000 as volume flows. The tool gets --flow 1000 with no unit
    // and must still agree, so a bare number is taken as m3/h.
    ASSERT_EQ(vapcore_mix(&in, 1000, &out, 3000, 760, &mixed, &dryAir, nullptr), VAPCORE_OK);
    r = run({"mix", "--from", "DB=30,RH=60", "--flow", "1000", "--with", "DB=14,RH=95", "--with-flow", "3000m3/h",
             "--format=csv"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    records = recordsOf(r.out);
    std::vector<std::string> expected = stateTexts(mixed);
    // The mix record is the seven mixed state values followed by the dry air flow.
    expected.push_back(full(dryAir));
    EXPECT_EQ(records.at(1), expected);
    EXPECT_EQ(records[0][0], "mixed DB [degC]");

    VapcoreState coilOut{}, adp{};
    // With --adp and --bf, the tool gives the coil's outlet state and then the ADP state, fourteen
    // fields in all.
    ASSERT_EQ(vapcore_coil(&in, 11, 0.15, 760, &coilOut, &adp, nullptr), VAPCORE_OK);
    r = run({"coil", "--from", "DB=30,RH=60", "--adp", "11", "--bf", "0.15", "--format", "csv"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    expected = stateTexts(coilOut);
    for (const std::string& t : stateTexts(adp))
        expected.push_back(t);
    EXPECT_EQ(recordsOf(r.out).at(1), expected);

    double bf = 0;
    // With --to instead, the coil works back from inlet and outlet to the ADP state and the bypass
    // factor, eight fields in all.
    ASSERT_EQ(vapcore_coil_adp(&in, &out, 760, &adp, &bf, nullptr), VAPCORE_OK);
    r = run({"coil", "--from", "DB=30,RH=60", "--to", "DB=14,RH=95", "--format", "csv"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    expected = stateTexts(adp);
    expected.push_back(full(bf));
    EXPECT_EQ(recordsOf(r.out).at(1), expected);

    const VapcoreState dry = air(22, 30);
    VapcoreState humid{};
    // The humidify record is the state after steam up to RH 50, followed by the six figures of the
    // process from the dry state to the humid one at 1000 kg/h.
    ASSERT_EQ(vapcore_humidify(&dry, VAPCORE_STEAM, VAPCORE_RH, 50, 760, &humid, nullptr), VAPCORE_OK);
    ASSERT_EQ(vapcore_process(&dry, &humid, 1000, VAPCORE_FLOW_KGH, 760, &f, nullptr), VAPCORE_OK);
    r = run({"humidify", "--from", "DB=22,RH=30", "--rh", "50", "--steam", "--flow", "1000kg/h", "--format", "csv"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    expected = stateTexts(humid);
    for (const std::string& t : figureTexts(f))
        expected.push_back(t);
    EXPECT_EQ(recordsOf(r.out).at(1), expected);

    VapcoreState heated{};
    // The inlet is also computed at 600 mmHg, so the record matches only if --pressure reaches
    // both the inlet state and the heating.
    const VapcoreState cool = air(20, 50, 600);
    ASSERT_EQ(vapcore_heat(&cool, 35, 600, &heated, nullptr), VAPCORE_OK);
    r = run({"heat", "--from", "DB=20,RH=50", "--db", "35", "--pressure", "600mmHg", "--format", "csv"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(recordsOf(r.out).at(1), stateTexts(heated));
}

TEST(ProcessCommand, TableShowsFiguresWithUnitsInSIAndMKS)
{
    // The table rounds each figure to its own precision, gives its unit, and ends with the
    // pressure in both kPa and mmHg.
    ToolResult r = run({"process", "--from", "DB=30,RH=60", "--to", "DB=14,RH=95", "--flow", "3000m3/h"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "dry air         3405.46 kg/h\n"
                     "total heat      -31.387 kW\n"
                     "sensible heat   -15.657 kW\n"
                     "latent heat     -15.730 kW\n"
                     "SHR             0.499\n"
                     "water           -22.405 kg/h\n"
                     "at 101.325 kPa (760.0 mmHg)\n");
    // In MKS, heat flows are in kcal/h, about 860 kcal/h per kW, so -31.387 kW shows as -26988
    // kcal/h.
    r = run({"process", "--from", "DB=30,RH=60", "--to", "DB=14,RH=95", "--flow", "3000", "--units", "MKS"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "total heat      -26988 kcal/h\n")) << r.out;
    // Heating to the inlet's own dry bulb gives a total heat of 0, so there is no ratio; SHR shows
    // as - with a note.
    r = run({"heat", "--from", "DB=20,RH=50", "--db", "20", "--flow", "100"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "SHR             -\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "(sensible heat ratio: none, the total heat is 0)")) << r.out;
}

TEST(ProcessCommand, BadInputNamesTheValueExitsNonZeroAndWritesNothing)
{
    // Status 2 marks a value or command line the tool refuses itself. Status 3 marks a process the
    // library refuses: no meeting with saturation, a target below the dew point, or a result
    // beyond saturation. The whole of standard error is compared.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"process", "--from", "DB=30,RH=60", "--to", "DB=14,RH=95", "--flow", "0"}, 2,
         "vapcore: --flow: 0 is not above 0\n"},
        {{"process", "--from", "DB=30,RH=60", "--to", "DB=14,RH=95", "--flow", "3000l/s"}, 2,
         "vapcore: --flow: unknown unit 'l/s' (m3/h or kg/h)\n"},
        {{"process", "--from", "DB=30,RH=160", "--to", "DB=14,RH=95", "--flow", "1"}, 2,
         "vapcore: --from DB=30,RH=160: RH 160 is outside 0 to 100 %\n"},
        {{"process", "--from", "DB=30", "--to", "DB=14,RH=95", "--flow", "1"}, 2,
         "vapcore: --from DB=30: give two values, for example DB=30,RH=60\n"},
        {{"process", "--from", "DB=30,RH=60", "--flow", "1"}, 2,
         "vapcore: process: give --to (vapcore help process)\n"},
        {{"coil", "--from", "DB=30,RH=60", "--adp", "11", "--bf", "1.5"}, 2,
         "vapcore: coil: bypass factor: outside 0 to 1\n"},
        {{"coil", "--from", "DB=30,RH=60", "--adp", "11"}, 2,
         "vapcore: coil: give --adp and --bf (the outlet), or --to (the ADP and bypass factor)\n"},
        {{"coil", "--from", "DB=20,RH=50", "--to", "DB=35,RH=20"}, 3,
         "vapcore: coil: coil line: does not meet saturation beyond the outlet\n"},
        {{"heat", "--from", "DB=20,RH=50", "--db", "5"}, 3,
         "vapcore: heat: dry bulb: below the inlet's dew point (cooling below it is a coil)\n"},
        {{"heat", "--from", "DB=20,RH=50", "--db", "warm"}, 2,
         "vapcore: --db: 'warm' is not a number\n"},
        {{"humidify", "--from", "DB=22,RH=30", "--rh", "20"}, 3,
         "vapcore: humidify: target: below the inlet's humidity (a humidifier adds water)\n"},
        {{"humidify", "--from", "DB=22,RH=30", "--x", "0.05", "--steam"}, 3,
         "vapcore: humidify: target: beyond saturation\n"},
        {{"humidify", "--from", "DB=22,RH=30"}, 2, "vapcore: humidify: give one target, --rh or --x\n"},
        {{"mix", "--from", "DB=30,RH=60", "--flow", "1", "--with", "DB=0,RH=100", "--with-flow", "2kg/h"}, 2,
         "vapcore: mix: give both flows as volumes, in m3/h\n"},
        {{"mix", "--from", "DB=0,RH=100", "--flow", "1", "--with", "DB=40,RH=100", "--with-flow", "1"}, 3,
         "vapcore: mix: mixed air: beyond saturation\n"},
        {{"heat", "--from", "DB=20,RH=50", "--db", "30", "--steam"}, 2,
         "vapcore: heat: --steam belongs to humidify\n"},
        {{"heat", "--from", "DB=@a,RH=50", "--db", "30"}, 2,
         "vapcore: '@a' names a column: give the rows with --input FILE.csv\n"},
    };
    // Each case gets a folder of its own and asks for -o out.txt. After a refusal, standard output
    // must be empty and the folder must hold no file at all.
    for (const Case& c : cases) {
        const std::string folder = FreshFolder("process_bad");
        std::vector<std::string> args = c.args;
        // -o is added to every case so that each one would write a file if it were not refused.
        args.push_back("-o");
        args.push_back("out.txt");
        const ToolResult r = RunTool(args, folder);
        EXPECT_EQ(r.exitStatus, c.status) << c.args[0] << " " << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{}) << c.message;
    }
}

TEST(ProcessCommand, RunsOverTheRowsOfACsvFile)
{
    const std::string folder = FreshFolder("process_rows");
    // Rows a and c succeed; b has a negative flow and d has a dry bulb that is not a number. Row c
    // gives its flow with a kg/h unit inside the field. Rows are counted with the header as row 1,
    // so b is row 3.
    WriteFile(folder + "/in.csv", "name,t1,rh1,t2,rh2,flow\n"
                                  "a,30,60,14,95,3000\n"
                                  "b,30,60,14,95,-1\n"
                                  "c,25,50,10,95,500kg/h\n"
                                  "d,abc,50,10,95,1\n");
    ToolResult r = RunTool({"process", "--input", "in.csv", "--from", "DB=@t1,RH=@rh1", "--to", "DB=@t2,RH=@rh2",
                            "--flow", "@flow", "-o", "out.csv"},
                           folder);
    // Status 3 with a count of failed rows: some rows failed, but the file is still written.
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_TRUE(contains(r.err, "row 3: --flow: -1 is not above 0")) << r.err;
    EXPECT_TRUE(contains(r.err, "2 of 4 rows failed")) << r.err;
    const auto records = recordsOf(ReadFile(folder + "/out.csv"));
    // The output holds the header and all four data rows, failed ones included, and the header
    // ends with the error column.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].back(), "error");
    VapcoreProcessFigures f{};
    const VapcoreState a1 = air(30, 60), a2 = air(14, 95), c1 = air(25, 50), c2 = air(10, 95);
    ASSERT_EQ(vapcore_process(&a1, &a2, 3000, VAPCORE_FLOW_M3H, 760, &f, nullptr), VAPCORE_OK);
    std::vector<std::string> expected = figureTexts(f);
    // A successful row ends with an empty error field after its six figures.
    expected.push_back("");
    EXPECT_EQ(tail(records[1], 7), expected);
    ASSERT_EQ(vapcore_process(&c1, &c2, 500, VAPCORE_FLOW_KGH, 760, &f, nullptr), VAPCORE_OK);
    expected = figureTexts(f);
    expected.push_back("");
    EXPECT_EQ(tail(records[3], 7), expected);
    // A failed row leaves its figure fields empty and gives the message without its row number.
    EXPECT_EQ(tail(records[2], 7), (std::vector<std::string>{"", "", "", "", "", "", "--flow: -1 is not above 0"}));
    // A bad value read through a column is reported with the option text as written, @ references
    // included.
    EXPECT_EQ(records[4].back(), "--from DB=@t1,RH=@rh1: DB: 'abc' is not a number");

    // A reference to no column: nothing is written.
    r = RunTool({"process", "--input", "in.csv", "--from", "DB=@t1,RH=@nope", "--to", "DB=@t2,RH=@rh2", "--flow",
                 "@flow", "-o", "none.csv"},
                folder);
    // A reference to a column the header lacks is caught before any row is read: status 2 and no
    // output file.
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.err, "vapcore: no column named 'nope' in the header\n");
    EXPECT_FALSE(FileExists(folder + "/none.csv"));
}

TEST(ProcessCommand, RowsWithSemicolonsUseTheDecimalComma)
{
    const std::string folder = FreshFolder("process_comma");
    // A semicolon-separated file uses the decimal comma: 0,15 is read as 0.15, and the output uses
    // the comma too.
    WriteFile(folder + "/in.csv", "t;rh;bf\n30;60;0,15\n");
    const ToolResult r =
        RunTool({"coil", "--input", "in.csv", "--from", "DB=@t,RH=@rh", "--adp", "11", "--bf", "@bf"}, folder);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    VapcoreState out{}, adp{};
    const VapcoreState in = air(30, 60);
    ASSERT_EQ(vapcore_coil(&in, 11, 0.15, 760, &out, &adp, nullptr), VAPCORE_OK);
    const auto records = recordsOf(r.out);
    ASSERT_EQ(records.size(), 2u);
    std::string db = full(out.DB);
    // The expected text swaps the decimal point of full(...) for a comma.
    db[db.find('.')] = ',';
    // The input has three columns, so field 3 is the first result, the outlet's dry bulb.
    EXPECT_EQ(records[1][3], db);
}

TEST(ProcessCommand, DrawsTheProcessOnTheChart)
{
    const std::string folder = FreshFolder("process_chart");
    // --flow 3000 adds heat figures to the coil's output. The same total heat appears in the chart
    // and, in the table's layout, in the -o file.
    ToolResult r = RunTool({"coil", "--from", "DB=30,RH=60", "--adp", "11", "--bf", "0.15", "--flow", "3000",
                            "--chart", "coil.svg", "--comfort-zone", "--language", "en", "-o", "figures.txt"},
                           folder);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string svg = ReadFile(folder + "/coil.svg");
    // These are the class names of the drawn parts: the process arrow, the line to the ADP, and
    // the comfort zone asked for with --comfort-zone.
    for (const char* part : {"class=\"process-arrow\"", "class=\"process-adp-line\"", "<polygon class=\"comfort-zone\"",
                             "total heat  -31.783 kW"})
        EXPECT_TRUE(contains(svg, part)) << part;
    EXPECT_TRUE(contains(ReadFile(folder + "/figures.txt"), "total heat      -31.783 kW"));

    // A mix is drawn with its mixing line. Without --comfort-zone, no zone is drawn.
    r = RunTool({"mix", "--from", "DB=30,RH=60", "--flow", "1000", "--with", "DB=5,RH=80", "--with-flow", "3000",
                 "--chart", "mix.svg", "--language", "ja"},
                folder);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string mix = ReadFile(folder + "/mix.svg");
    EXPECT_TRUE(contains(mix, "class=\"process-mix-line\""));
    EXPECT_FALSE(contains(mix, "comfort-zone"));

    // A refused process writes no chart either.
    r = RunTool({"heat", "--from", "DB=20,RH=50", "--db", "5", "--chart", "heat.svg"}, folder);
    // Heating below the dew point is refused with status 3, and the chart file is not created.
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_FALSE(FileExists(folder + "/heat.svg"));
    // The chart command on its own also draws the comfort zone when asked.
    r = RunTool({"chart", "-o", "zone.svg", "--comfort-zone"}, folder);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(contains(ReadFile(folder + "/zone.svg"), "<polygon class=\"comfort-zone\""));
}

TEST(ProcessCommand, HelpDescribesEveryProcessCommand)
{
    // Each process command has help on standard output with exit status 0, naming the command and
    // giving the same 2676 kJ/kg figure.
    for (const char* command : {"process", "mix", "heat", "coil", "humidify"}) {
        const ToolResult r = run({command, "--help"});
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_TRUE(contains(r.out, std::string("vapcore ") + command)) << command;
        EXPECT_TRUE(contains(r.out, "2676 kJ/kg")) << command;
    }
    // The tool's general help lists humidify with its description.
    const ToolResult r = run({"--help"});
    EXPECT_TRUE(contains(r.out, "humidify a spray or steam humidifier"));
}

} // namespace
