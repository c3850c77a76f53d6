// The tool's command line: what it accepts, and a message for each command
// line it refuses.
#include "Options.h"
#include "Progress.h"
#include "vapcore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vapcore_cli;

// The list begins with the command word, with no program name in front of it, and goes to
// ParseCommandLine as it stands; a refused line throws UsageError, as the refused cases below
// expect.
CommandLine parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(Options, StateTakesTwoValuesUnitsPressureAndFormat)
{
    // Options are taken as two arguments (--units MKS, --format json) or as one with an equals
    // sign (--pressure=760mmHg), and they may follow the given values.
    const CommandLine line = parse({"state", "db=25", "RH=50", "--units", "MKS", "--pressure=760mmHg", "--format", "json"});
    ASSERT_EQ(line.command, Command::State);
    // Given values keep their command-line order, so given[0] is DB and given[1] is RH.
    ASSERT_EQ(line.state.given.size(), 2u);
    EXPECT_EQ(line.state.given[0].property->code, VAPCORE_DB);
    EXPECT_EQ(line.state.given[0].value, 25.0);
    EXPECT_EQ(line.state.given[1].property->code, VAPCORE_RH);
    // MKS clears the si flag, and a pressure written in mmHg reads back as exactly 760.
    EXPECT_FALSE(line.state.air.si);
    EXPECT_EQ(line.state.air.pressureMmHg, 760.0);
    EXPECT_EQ(line.state.format, Format::Json);
}

TEST(Options, PropertyNamesAndTheirOtherNames)
{
    // Names match without regard to case (DB and rh, H and en), and several properties have two
    // names: X or AH, H or EN, and V or SV each give the same code.
    const std::vector<std::pair<std::string, int>> names = {
        {"DB", VAPCORE_DB}, {"rh", VAPCORE_RH}, {"X", VAPCORE_AH}, {"AH", VAPCORE_AH}, {"DP", VAPCORE_DP},
        {"H", VAPCORE_EN},  {"en", VAPCORE_EN}, {"WB", VAPCORE_WB}, {"V", VAPCORE_SV}, {"SV", VAPCORE_SV}};
    for (const auto& [name, code] : names)
        EXPECT_EQ(PropertyNamed(name).code, code) << name;
}

TEST(Options, PressuresInEveryUnitAndFromAltitude)
{
    // 101.325 kPa must land on exactly 760 mmHg under EXPECT_EQ. The hPa form allows a space
    // before the unit and is checked against the library's own conversion, since 1013.25 hPa is
    // 101.325 kPa.
    EXPECT_EQ(PressureFromText("101.325kPa").pressureMmHg, 760.0);
    EXPECT_EQ(PressureFromText("1013.25 hPa").pressureMmHg, vapcore_mmhg_from_kpa(101.325));
    EXPECT_EQ(PressureFromText("760mmHg").pressureMmHg, 760.0);
    // A pressure written in kPa keeps its kPa figure as written: 40 kPa reads back as 40.0.
    EXPECT_EQ(PressureFromText("40kPa").pressureKPa, 40.0);
    EXPECT_EQ(PressureFromText("825mmHg").pressureMmHg, 825.0);
    // The library's range, 300 to 1100 mmHg, in every unit.
    EXPECT_EQ(PressureFromText("300mmHg").pressureMmHg, 300.0);
    EXPECT_EQ(PressureFromText("1100mmHg").pressureMmHg, 1100.0);
    // These are the limits in kPa. 1100 mmHg is about 146.653 kPa, so 146.65 kPa (and 1466.5 hPa,
    // ten times it) is inside, and the refused cases show 146.66 kPa outside. 300 mmHg is about
    // 39.9967 kPa, so 39.997 is inside and 39.99 is refused.
    EXPECT_EQ(PressureFromText("146.65kPa").pressureKPa, 146.65);
    EXPECT_EQ(PressureFromText("1466.5hPa").pressureKPa, 146.65);
    EXPECT_EQ(PressureFromText("39.997kPa").pressureKPa, 39.997);
    // Sea level is the standard atmosphere exactly.
    EXPECT_EQ(PressureFromAltitude("0m").pressureMmHg, 760.0);
    // An altitude with no unit is read as metres, and 2km is refused below. Sea level gives
    // exactly 760 mmHg, and 1600 m comes out near 83.5 kPa.
    const AirOptions high = PressureFromAltitude("1600");
    EXPECT_NEAR(high.pressureKPa, 83.5, 0.1);
    // The mmHg field of an altitude is the library's conversion of its kPa field, so the two
    // agree.
    EXPECT_EQ(high.pressureMmHg, vapcore_mmhg_from_kpa(high.pressureKPa));
}

TEST(Options, BatchTakesItsFileOutputAndGivenColumns)
{
    // --given DB=temp ties DB to the column named temp, while a bare RH uses the column of the
    // same name. -o names the output file.
    const CommandLine line = parse({"batch", "in.csv", "-o", "out.csv", "--given", "DB=temp,RH", "--altitude", "500m"});
    ASSERT_EQ(line.command, Command::Batch);
    EXPECT_EQ(line.batch.input, "in.csv");
    // output is optional. It is read with value_or so that a missing value fails the comparison
    // instead of throwing.
    EXPECT_EQ(line.batch.output.value_or(""), "out.csv");
    ASSERT_EQ(line.batch.given.size(), 2u);
    EXPECT_EQ(line.batch.given[0].column, "temp");
    EXPECT_EQ(line.batch.given[0].property->code, VAPCORE_DB);
    EXPECT_EQ(line.batch.given[1].column, "RH");
    // An altitude of 500 m gives a pressure below the sea-level 101.325 kPa.
    EXPECT_LT(line.batch.air.pressureKPa, 101.325);
}

TEST(Options, HelpForTheToolAndEachCommand)
{
    EXPECT_EQ(parse({"--help"}).command, Command::Help);
    // The help topic is the command named before --help or -h, even with arguments such as x.csv
    // between them. help NAME gives the same topic.
    EXPECT_EQ(parse({"state", "--help"}).helpTopic, "state");
    EXPECT_EQ(parse({"batch", "x.csv", "-h"}).helpTopic, "batch");
    EXPECT_EQ(parse({"help", "batch"}).helpTopic, "batch");
}

// Each entry is one refused command line and a part of the message it must give. The message is
// matched as a substring, so the wording around it can change.
struct Refused {
    std::vector<std::string> args;
    const char* message; // a part of the message
};

TEST(Options, RefusedCommandLinesSayWhy)
{
    // The pressure cases sit just past each limit in each unit: 39.99 kPa, 146.66 kPa, 1466.6 hPa,
    // 299.99 mmHg and 1100.01 mmHg. The altitude cases refuse heights too high for the range and a
    // height written in km.
    const Refused cases[] = {
        {{}, "name a command"},
        {{"chart2"}, "unknown command 'chart2'"},
        {{"state"}, "exactly two values"},
        {{"state", "DB=25"}, "exactly two values"},
        {{"state", "DB=25", "RH=50", "WB=20"}, "exactly two values"},
        {{"state", "DB=25", "QQ=50"}, "unknown property 'QQ'"},
        {{"state", "DB=25", "RH"}, "'RH' is not NAME=VALUE"},
        {{"state", "DB=abc", "RH=50"}, "DB: 'abc' is not a number"},
        {{"state", "DB=nan", "RH=50"}, "not a finite number"},
        {{"state", "DB=1e999", "RH=50"}, "beyond the range of a double"},
        {{"state", "DB=25", "DB=26"}, "DB is given twice"},
        {{"state", "X=0.01", "DP=10"}, "X and DP both give the humidity"},
        {{"state", "H=50", "WB=20"}, "H and WB together do not fix a state"},
        {{"state", "DB=25", "RH=50", "--units", "cgs"}, "--units: 'cgs'"},
        {{"state", "DB=25", "RH=50", "--format", "xml"}, "--format: 'xml'"},
        {{"state", "DB=25", "RH=50", "--pressure", "101.325"}, "has no unit"},
        {{"state", "DB=25", "RH=50", "--pressure", "1atm"}, "unknown unit 'atm'"},
        {{"state", "DB=25", "RH=50", "--pressure", "39.99kPa"}, "outside the accepted 300 to 1100 mmHg (40.0 to 146.65 kPa)"},
        {{"state", "DB=25", "RH=50", "--pressure", "146.66kPa"}, "outside the accepted 300 to 1100 mmHg"},
        {{"state", "DB=25", "RH=50", "--pressure", "1466.6hPa"}, "outside the accepted 300 to 1100 mmHg"},
        {{"state", "DB=25", "RH=50", "--pressure", "299.99mmHg"}, "outside the accepted 300 to 1100 mmHg"},
        {{"state", "DB=25", "RH=50", "--pressure", "1100.01mmHg"}, "outside the accepted 300 to 1100 mmHg"},
        {{"state", "DB=25", "RH=50", "--pressure", "nan kPa"}, "not a finite number"},
        {{"state", "DB=25", "RH=50", "--altitude", "9000m"}, "outside the accepted"},
        {{"state", "DB=25", "RH=50", "--altitude", "1e6m"}, "outside the accepted"},
        {{"state", "DB=25", "RH=50", "--altitude", "2km"}, "in metres"},
        {{"state", "DB=25", "RH=50", "--pressure", "90kPa", "--altitude", "1m"}, "give the total pressure once"},
        {{"state", "DB=25", "RH=50", "--pressure"}, "--pressure needs a value"},
        {{"state", "DB=25", "RH=50", "--colour"}, "unknown option '--colour'"},
        {{"batch", "--given", "DB,RH"}, "name the input file"},
        {{"batch", "in.csv"}, "name the two given columns"},
        {{"batch", "in.csv", "--given", "DB"}, "exactly two properties"},
        {{"batch", "in.csv", "--given", "DB,RH,WB"}, "exactly two properties"},
        {{"batch", "in.csv", "--given", "DB,ZZ"}, "unknown property 'ZZ'"},
        {{"batch", "in.csv", "--given", "DB,DB"}, "DB is given twice"},
        {{"batch", "in.csv", "--given", "H,WB"}, "H and WB"},
        {{"batch", "in.csv", "--given", "DB=,RH"}, "no column name"},
        {{"batch", "a.csv", "b.csv", "--given", "DB,RH"}, "one input file only"},
        {{"batch", "in.csv", "--given", "DB,RH", "-o", ""}, "output file name is empty"},
    };
    // Every case must throw UsageError. A parse that returns is recorded as a failure and the loop
    // goes on, so one run reports every case that got through.
    for (const Refused& c : cases) {
        // joined is used only in failure messages, with each argument followed by a space.
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        try {
            parse(c.args);
            ADD_FAILURE() << "accepted: " << joined;
        } catch (const UsageError& error) {
            // The thrown text must contain the expected part; on a mismatch, the arguments and the
            // whole message are printed.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << joined << "-> " << error.what();
        }
    }
}

TEST(Options, RelativeHumidityCountsFromZeroToHundred)
{
    // GivenValueProblem returns an empty string for an accepted value and a message otherwise. RH
    // accepts both ends, 0 and 100, and refuses 100.01 and -1.
    const Property& rh = PropertyNamed("RH");
    EXPECT_EQ(GivenValueProblem(rh, 0.0), "");
    EXPECT_EQ(GivenValueProblem(rh, 100.0), "");
    EXPECT_NE(GivenValueProblem(rh, 100.01), "");
    EXPECT_NE(GivenValueProblem(rh, -1.0), "");
    // A dry bulb of -300 passes this check, so no lower limit on DB is applied here. The tool
    // tests show the library itself refusing states such as DB=400.
    EXPECT_EQ(GivenValueProblem(PropertyNamed("DB"), -300.0), "");
}

TEST(Progress, BarShowsTheShareDoneAndTheRows)
{
    // ProgressLine takes the share done, the total, the rows so far and the bar width. For
    // example, 50 of 100 on a 10-wide bar gives 5 marks and 50%, with the percentage right-aligned
    // in three places.
    EXPECT_EQ(ProgressLine(0, 100, 0, 10), "[          ]   0%  0 rows");
    EXPECT_EQ(ProgressLine(50, 100, 1234, 10), "[#####     ]  50%  1234 rows");
    // A share done above the total is held at a full bar and 100%. A total of 0 gives an empty
    // bar, here 4 wide, and 0%.
    EXPECT_EQ(ProgressLine(200, 100, 9, 10), "[##########] 100%  9 rows");
    EXPECT_EQ(ProgressLine(5, 0, 9, 4), "[    ]   0%  9 rows");
}

} // namespace
