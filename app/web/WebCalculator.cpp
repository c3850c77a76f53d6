/*
 * Turns the page's keys and field texts into answers, with a CalculatorModel keeping the field
 * rules and the values typed. KeyDown maps a page key to the model's key rule, and only Enter goes
 * on to enter, which either calculates or shows the dew point and humidity pair. A successful
 * calculation sets shownState_ and appends the state to trail_. Clearing resets shownState_ but
 * keeps trail_, and a changed pressure also empties trail_. Chart stores the size that settings()
 * uses, so OutletAt and ClickChart read pixels of the chart drawn last.
 */
#include "WebCalculator.h"

#include "ChartBuilder.h"
#include "ChartGeometry.h"
#include "Pressure.h"
#include "WindowTexts.h"
#include "vapcore.h"

#include <algorithm>

namespace hygrel::web {

namespace {

// Used by NextField and by refusedValueText, so the refusal reported is the first one found in
// this order.
constexpr Field kTabOrder[] = {Field::DB, Field::RH, Field::X, Field::DP, Field::H, Field::WB, Field::V};

// The state interface's property of each field.
int PropertyOf(Field field)
{
    switch (field) {
    case Field::DB: return VAPCORE_DB;
    case Field::RH: return VAPCORE_RH;
    case Field::X: return VAPCORE_AH;
    case Field::DP: return VAPCORE_DP;
    case Field::H: return VAPCORE_EN;
    case Field::WB: return VAPCORE_WB;
    case Field::V: return VAPCORE_SV;
    }
    // Reached only for a value outside the seven enumerators.
    return VAPCORE_DB;
}

FieldKey FieldKeyOf(PageKey key)
{
    switch (key) {
    case PageKey::Enter: return FieldKey::Enter;
    case PageKey::Up: return FieldKey::Up;
    case PageKey::Down: return FieldKey::Down;
    case PageKey::Left: return FieldKey::Left;
    case PageKey::Right: return FieldKey::Right;
    case PageKey::Shift: return FieldKey::Shift;
    case PageKey::Control: return FieldKey::Control;
    case PageKey::Copy: return FieldKey::Copy;
    // Editing, Tab and ShiftTab land here, but KeyDown handles both Tab keys before calling this.
    default: return FieldKey::Editing;
    }
}

// The chart's states: enthalpy in kcal/kg, as the engine gives it.
chart::MoistAirState OnChart(const VapcoreState& s) { return {s.DB, s.RH, s.AH, s.EN, s.SV, s.WB, s.DP}; }
// A process's states are SI (enthalpy in kJ/kg).
chart::MoistAirState OnChartFromSI(const VapcoreState& s)
{
    // Converts the kJ/kg enthalpy to kcal/kg so a process's points share the unit that OnChart
    // gives the trail.
    return {s.DB, s.RH, s.AH, vapcore_kcal_from_kj(s.EN), s.SV, s.WB, s.DP};
}

} // namespace

WebCalculator::WebCalculator()
{
    // Starts with display formats set, no values and SI units; SetUnits can switch the units
    // later.
    model_.SetDisplayFormats();
    model_.ClearValues();
    model_.SIUnits = true;
}

Field WebCalculator::NextField(Field field, bool forward)
{
    // Finds the field's index in kTabOrder; every Field enumerator is in the table, so the search
    // succeeds.
    const auto at = std::find(std::begin(kTabOrder), std::end(kTabOrder), field) - std::begin(kTabOrder);
    const long n = static_cast<long>(std::size(kTabOrder));
    // The double modulo keeps a negative step in range: going back from DB (0), (-1 % 7 + 7) % 7 =
    // 6, which is V; going forward from V, 7 % 7 = 0, which is DB.
    return kTabOrder[static_cast<std::size_t>(((forward ? at + 1 : at - 1) % n + n) % n)];
}

void WebCalculator::SetLanguage(bool japanese) { japanese_ = japanese; }

std::optional<std::string> WebCalculator::SetUnits(bool si, const FieldTexts& texts)
{
    return model_.SwitchUnits(si, texts);
}

void WebCalculator::Changed(const FieldTexts& texts) { model_.Scan(texts); }

KeyAnswer WebCalculator::cleared(Field focus)
{
    KeyAnswer answer;
    // The model clears its values and returns the empty texts; resetting shownState_ makes
    // HasShownState false, but trail_ keeps its marks.
    answer.texts = model_.Clear();
    answer.focus = focus;
    shownState_.reset();
    return answer;
}

KeyAnswer WebCalculator::KeyDown(Field field, PageKey key, const FieldTexts& texts)
{
    // Tab keys are answered before the rule lookup because FieldKeyOf has no Tab entry.
    if (key == PageKey::Tab || key == PageKey::ShiftTab)
        return {KeyAction::Focus, texts, NextField(field, key == PageKey::Tab), ""};
    KeyAnswer answer{KeyAction::Pass, texts, field, ""};
    // Ignore and Edit keep the Pass answer; ClearThenEdit empties the fields and the shown state,
    // keeps the focus, and ClearFirst tells the page to show the empty texts and then pass the key
    // on.
    switch (RuleOfKeyDown(FieldKeyOf(key), texts)) {
    case KeyDownRule::Ignore:
    case KeyDownRule::Edit: break;
    case KeyDownRule::FocusPrevious: return {KeyAction::Focus, texts, NextField(field, false), ""};
    case KeyDownRule::FocusNext: return {KeyAction::Focus, texts, NextField(field, true), ""};
    case KeyDownRule::CopyText: return {KeyAction::Copy, texts, field, ""};
    case KeyDownRule::ClearThenEdit:
        answer = cleared(field);
        answer.action = KeyAction::ClearFirst;
        break;
    }
    // Only Enter reaches enter, and it gets answer.texts, which are empty after a ClearThenEdit.
    if (key != PageKey::Enter)
        return answer;
    return enter(field, answer.texts);
}

// Enter calculates, or shows the dew point of X or the humidity of DP; the
// focus then moves to the field after the one it is in (DB once a refused
// calculation has cleared the fields).
KeyAnswer WebCalculator::enter(Field field, const FieldTexts& texts)
{
    const EnterRule rule = model_.RuleOfEnterIn(field);
    if (rule == EnterRule::Calculate)
        return calculate(field);
    // The texts stay and the focus moves on; only DP or X may be filled in below.
    KeyAnswer answer{KeyAction::Show, texts, NextField(field, true), ""};
    if (rule == EnterRule::ShowDewPoint) {
        if (const auto text = model_.DewPointOfHumidityText(texts))
            answer.texts.DP = *text;
    } else if (rule == EnterRule::ShowHumidity) {
        if (const auto text = model_.HumidityOfDewPointText(texts))
            answer.texts.X = *text;
    }
    // Enter still reports the first refused value, so in the test DB 25 with RH 150 gives "RH:
    // outside 0 to 100 %" and leaves the texts as typed.
    answer.message = refusedValueText(texts);
    return answer;
}

KeyAnswer WebCalculator::calculate(Field field)
{
    const Calculation result = model_.Calculate();
    // A refused pair clears everything, and the focus goes to NextField(DB), which is RH.
    if (!result.ok()) {
        KeyAnswer answer = cleared(Field::DB);
        answer.action = KeyAction::Show;
        answer.focus = NextField(Field::DB, true);
        answer.message = StateRefusalText(result.code, japanese_);
        return answer;
    }
    // The engine's state is kept for the process dialog and is added to the chart's trail with its
    // enthalpy in kcal/kg.
    shownState_ = result.state;
    trail_.add(OnChart(result.state));
    return {KeyAction::Show, result.texts, NextField(field, true), ""};
}

// The first typed value the state interface refuses, said in the page's
// language; "" when every number typed counts.
std::string WebCalculator::refusedValueText(const FieldTexts& texts) const
{
    for (const Field field : kTabOrder) {
        double value = 0.0;
        // Fields without a readable number are skipped, so an empty field never causes a refusal.
        if (!model_.ReadNumber(texts.of(field), value))
            continue;
        const int code = vapcore_check_value(PropertyOf(field), value);
        if (code != VAPCORE_OK)
            return ValueRefusalText(field, code, japanese_);
    }
    return "";
}

bool WebCalculator::ApplyPressureEntry(const std::string& pressureText, const std::string& altitudeText,
                                       std::string& problem)
{
    const PressureEntry entry{pressureText, altitudeText, model_.SIUnits, model_.DecimalComma};
    double mmHg = 0.0;
    const PressureProblem refused = ReadPressureEntry(entry, mmHg);
    if (refused != PressureProblem::None) {
        problem = PressureProblemText(refused, japanese_, model_.SIUnits);
        return false;
    }
    // The fields and the trail clear only when the pressure differs and the model accepts it. Once
    // the entry reads, this returns true whether or not anything changed.
    if (mmHg != model_.TotalPressure() && model_.SetTotalPressure(mmHg)) {
        cleared(Field::DB);
        trail_.clear();
    }
    return true;
}

void WebCalculator::ApplyStandardPressure()
{
    if (kStandardPressureMmHg != model_.TotalPressure() && model_.SetTotalPressure(kStandardPressureMmHg)) {
        cleared(Field::DB);
        trail_.clear();
    }
}

std::string WebCalculator::PressureLine() const
{
    return PressureLineText(model_.TotalPressure(), japanese_, model_.SIUnits, model_.DecimalComma);
}

std::string WebCalculator::PressureFieldText() const
{
    return hygrel::PressureFieldText(model_.TotalPressure(), model_.SIUnits, model_.DecimalComma);
}

bool WebCalculator::OpenProcess(const FieldTexts& texts, std::string& inletLine, std::string& problem) const
{
    // Needs both a calculated state and every field filled.
    if (!shownState_ || !IsFilled(texts)) {
        problem = ProcessDialogText(ProcessText::InletFirst, japanese_);
        return false;
    }
    inletLine = ProcessDialogText(ProcessText::Inlet, japanese_) +
                StateSummary(*shownState_, model_.TotalPressure(), model_.DecimalComma);
    return true;
}

ProcessAnswer WebCalculator::ComputeProcess(const std::string& outletDryBulb, const std::string& outletRH,
                                            const std::string& flow)
{
    if (!shownState_) {
        ProcessAnswer refused;
        refused.problem = ProcessDialogText(ProcessText::InletFirst, japanese_);
        return refused;
    }
    ProcessEntry entry;
    entry.outletDryBulb = outletDryBulb;
    entry.outletRH = outletRH;
    entry.flow = flow;
    entry.pressureMmHg = model_.TotalPressure();
    entry.si = model_.SIUnits;
    entry.japanese = japanese_;
    entry.decimalComma = model_.DecimalComma;
    // The inlet is the state stored at the last calculation, not a reading of the current texts.
    const ProcessAnswer answer = ComputeProcessEntry(*shownState_, entry);
    if (!answer.ok)
        return answer;
    // On success the states are converted to kcal/kg for the chart, a coil also draws its ADP, and
    // process_ is replaced so the next Chart shows it.
    chart::ProcessPicture picture;
    picture.from = OnChartFromSI(answer.inlet);
    picture.to = OnChartFromSI(answer.outlet);
    if (answer.coil) {
        picture.shape = chart::ProcessShape::Coil;
        picture.adp = OnChartFromSI(answer.adp);
    }
    for (const FigureLine& line : answer.lines)
        picture.figures.push_back(FigureLineText(line));
    process_ = picture;
    return answer;
}

chart::ChartSettings WebCalculator::settings() const
{
    chart::ChartSettings s;
    s.pressureMmHg = model_.TotalPressure();
    s.units = model_.SIUnits ? chart::UnitSystem::SI : chart::UnitSystem::MKS;
    s.language = japanese_ ? chart::Language::Japanese : chart::Language::English;
    // This is the size of the last Chart call, 640 by 480 until one is made, so pixel lookups
    // match the chart drawn last.
    s.layout.width = chartWidth_;
    s.layout.height = chartHeight_;
    return s;
}

bool WebCalculator::OutletAt(double x, double y, std::string& dryBulbText, std::string& rhText) const
{
    // An empty state means the pixel is outside the plot, and then the texts are left alone.
    const auto state = chart::stateAtPixel(settings(), {x, y});
    return state && OutletTextsAt(state->dryBulb, state->humidity, model_.TotalPressure(), model_.DecimalComma,
                                  dryBulbText, rhText);
}

chart::Chart WebCalculator::Chart(double width, double height)
{
    // The size is stored before building, so later clicks are read against this chart.
    chartWidth_ = width;
    chartHeight_ = height;
    return process_ ? chart::buildChart(settings(), trail_, *process_) : chart::buildChart(settings(), trail_);
}

// As the window: the fields clear, the dry bulb and humidity of the point
// are typed into DB and X, and Enter's calculation runs when they count.
bool WebCalculator::ClickChart(double x, double y, KeyAnswer& answer)
{
    const auto state = chart::stateAtPixel(settings(), {x, y});
    if (!state)
        return false;
    // Clears first, then types the point's texts, changing the decimal point to a comma when the
    // model uses one.
    answer = cleared(Field::DB);
    answer.action = KeyAction::Show;
    answer.texts.DB = model_.PointToComma(state->dryBulbText);
    answer.texts.X = model_.PointToComma(state->humidityText);
    // The scan is needed so that RuleOfEnterIn sees the typed DB and X.
    model_.Scan(answer.texts);
    // Calculates only if the model would on Enter in X; otherwise the answer shows the typed texts
    // with the focus on DB.
    if (model_.RuleOfEnterIn(Field::X) == EnterRule::Calculate) {
        answer = calculate(Field::DB);
        // Overrides calculate's focus (the field after DB) so the focus stays on DB after a click.
        answer.focus = Field::DB;
    }
    return true;
}

} // namespace hygrel::web
