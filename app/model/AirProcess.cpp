/*
 * Prepares what the front ends show of an air process. It reads flow texts, formats the six
 * process figures with their units and labels, and words refusals in English or Japanese.
 * ComputeProcessEntry runs the process dialog in order: it reads the outlet fields and the flow,
 * builds the outlet and inlet states through vapcore_state, and calls vapcore_process. When water
 * is removed, it also tries vapcore_coil_adp. ProcessStateTexts formats an SI state through a
 * fresh CalculatorModel, so the texts match the calculator's fields.
 */
#include "AirProcess.h"

#include "FieldText.h"
#include "Numbers.h"

#include <array>
#include <cctype>
#include <cmath>

namespace hygrel {

namespace {

std::string trimmed(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Characters are cast to unsigned char before std::isspace, because a negative char value
    // would be undefined behaviour.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Where the unit of a flow text starts: at its first letter.
std::size_t unitStart(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])) && text[i] != 'e' && text[i] != 'E')
            return i;
    return text.size();
}

// Japanese labels, in the order of Figure.
constexpr std::array<const char*, 6> kJapaneseLabels = {
    "乾き空気量", "全熱", "顕熱", "潜熱", "顕熱比", "水分量",
};
// The English labels are in Figure order, because FigureLabel indexes both label arrays by the
// enum value.
constexpr std::array<const char*, 6> kEnglishLabels = {
    "dry air", "total heat", "sensible heat", "latent heat", "SHR", "water",
};

// Japanese words of each reason, in the order of the library's reasons.
constexpr std::array<const char*, VAPCORE_REASON_COUNT> kJapaneseReasons = {
    "",
    "状態または結果がありません",
    "全圧: 300～1100 mmHg の外です",
    "入口: その状態はありません",
    "出口: その状態はありません",
    "第2の空気: その状態はありません",
    "入口: 飽和を超えています",
    "出口: 飽和を超えています",
    "第2の空気: 飽和を超えています",
    "風量: 0 より大きい数ではありません",
    "第2の風量: 0 より大きい数ではありません",
    "風量の単位: m3/h でも kg/h でもありません",
    "顕熱比: 全熱が 0 なので比はありません",
    "乾球温度: 数でないか、入口の絶対湿度で状態がありません",
    "乾球温度: 入口の露点より低い (露点以下の冷却はコイルです)",
    "混合空気: 飽和を超えています",
    "装置露点: その乾球温度で飽和状態がありません",
    "バイパスファクタ: 0～1 の外です",
    "コイル出口: 飽和を超えています",
    "出口: 入口と同じで、コイルの線がありません",
    "入口: 飽和しており、コイルの線がありません",
    "コイルの線: 出口の先で飽和線と交わりません",
    "加湿器: 気化式でも蒸気式でもありません",
    "目標: 相対湿度でも絶対湿度でもありません",
    "目標: 数でないか、状態がありません",
    "目標: 入口の湿度より低い (加湿器は水を加えます)",
    "目標: 飽和を超えています",
};

// Indexed by Figure: "0.00" for dry air and "0.000" for the rest. In MKS, the heats use
// kKcalDecimals instead, so kcal/h shows no decimals.
constexpr const char* kDecimals[] = {"0.00", "0.000", "0.000", "0.000", "0.000", "0.000"};
constexpr const char* kKcalDecimals = "0";

std::string valueText(const VapcoreProcessFigures& figures, Figure figure, bool si)
{
    const double value = FigureValue(figures, figure, si);
    // A NaN figure, such as a sensible heat ratio the library could not form, is shown as "-".
    if (std::isnan(value))
        return "-";
    const bool heat = figure == Figure::Total || figure == Figure::Sensible || figure == Figure::Latent;
    return FormatFloat(heat && !si ? kKcalDecimals : kDecimals[static_cast<int>(figure)], value);
}

constexpr Figure kFigures[] = {Figure::DryAir, Figure::Total, Figure::Sensible,
                               Figure::Latent, Figure::Ratio, Figure::Water};

} // namespace

bool ReadFlow(std::string_view text, bool decimalComma, Flow& flow, std::string& problem, bool japanese)
{
    const std::string whole = trimmed(text);
    const std::size_t start = unitStart(whole);
    const std::string number = trimmed(std::string_view(whole).substr(0, start));
    // The unit is compared in lower case, so "KG/H" is accepted, but error messages quote it as
    // typed.
    const std::string unit = lowerCase(whole.substr(start));
    // A flow with no unit is taken as m3/h.
    int code = VAPCORE_FLOW_M3H;
    if (unit == "kg/h")
        code = VAPCORE_FLOW_KGH;
    else if (!unit.empty() && unit != "m3/h") {
        problem = japanese ? "風量: 単位 '" + whole.substr(start) + "' は m3/h でも kg/h でもありません"
                           : "flow: unknown unit '" + whole.substr(start) + "' (m3/h or kg/h)";
        return false;
    }
    double value = 0.0;
    if (!ReadFieldNumber(number, decimalComma, value)) {
        problem = japanese ? "風量: '" + whole + "' は数値ではありません" : "flow: '" + whole + "' is not a number";
        return false;
    }
    // Writing !(value > 0.0) also rejects NaN, and std::isfinite rejects infinity. `flow` is
    // assigned only after every check passes.
    if (!(value > 0.0) || !std::isfinite(value)) {
        problem = japanese ? "風量: " + whole + " は 0 より大きくありません" : "flow: " + whole + " is not above 0";
        return false;
    }
    flow = Flow{value, code};
    return true;
}

double FigureValue(const VapcoreProcessFigures& figures, Figure figure, bool si)
{
    // Heats arrive in kW and are converted to kcal/h only for MKS; the other figures are returned
    // as they are.
    const auto heat = [si](double kW) { return si ? kW : vapcore_kcalh_from_kw(kW); };
    switch (figure) {
    case Figure::DryAir:
        return figures.dryAirKgh;
    case Figure::Total:
        return heat(figures.totalKW);
    case Figure::Sensible:
        return heat(figures.sensibleKW);
    case Figure::Latent:
        return heat(figures.latentKW);
    case Figure::Ratio:
        return figures.shr;
    case Figure::Water:
        return figures.waterKgh;
    }
    // This line is reached only for a value outside the enumerators, and it returns NaN, which
    // valueText shows as "-".
    return std::nan("");
}

std::string FigureLabel(Figure figure, bool japanese)
{
    return (japanese ? kJapaneseLabels : kEnglishLabels)[static_cast<std::size_t>(figure)];
}

std::string FigureUnit(Figure figure, bool si)
{
    switch (figure) {
    case Figure::DryAir:
    case Figure::Water:
        return "kg/h";
    case Figure::Ratio:
        return "";
    default:
        return si ? "kW" : "kcal/h";
    }
}

std::vector<FigureLine> ProcessFigureLines(const VapcoreProcessFigures& figures, bool si, bool japanese)
{
    std::vector<FigureLine> lines;
    for (Figure figure : kFigures)
        lines.push_back({FigureLabel(figure, japanese), valueText(figures, figure, si), FigureUnit(figure, si)});
    return lines;
}

std::string ProcessFiguresText(const VapcoreProcessFigures& figures, bool si, bool japanese)
{
    std::string text;
    for (const FigureLine& line : ProcessFigureLines(figures, si, japanese))
        text += FigureLineText(line) + "\n";
    return text;
}

std::string FigureLineText(const FigureLine& line)
{
    return line.label + "  " + line.value + (line.unit.empty() ? "" : " " + line.unit);
}

std::string RefusalText(int reason, bool japanese)
{
    // The Japanese table is used only for a reason inside its range. Any other reason, and every
    // English request, gets the library's own text.
    if (japanese && reason >= 0 && reason < VAPCORE_REASON_COUNT)
        return kJapaneseReasons[static_cast<std::size_t>(reason)];
    return vapcore_process_reason(reason);
}

namespace {

ProcessAnswer refusedEntry(std::string problem)
{
    ProcessAnswer answer;
    answer.problem = std::move(problem);
    return answer;
}

// An outlet field as a value its property accepts; the problem when not.
bool readOutletField(const std::string& text, int property, const ProcessEntry& entry, double& value,
                     std::string& problem)
{
    const bool dryBulb = property == VAPCORE_DB;
    const std::string name = entry.japanese ? (dryBulb ? "出口の乾球温度" : "出口の相対湿度")
                                            : (dryBulb ? "outlet DB" : "outlet RH");
    // An unreadable number and a value that vapcore_check_value rejects each give their own
    // message naming the field.
    if (!ReadFieldNumber(text, entry.decimalComma, value)) {
        problem = name + (entry.japanese ? ": 数値を入力してください" : ": type a number");
        return false;
    }
    if (vapcore_check_value(property, value) != VAPCORE_OK) {
        problem = name + (entry.japanese ? ": 0～100 % の外です" : ": outside 0 to 100 %");
        return false;
    }
    return true;
}

} // namespace

ProcessAnswer ComputeProcessEntry(const VapcoreState& inlet, const ProcessEntry& entry)
{
    double db = 0.0, rh = 0.0;
    std::string problem;
    // The outlet DB is checked before the outlet RH, so only the first failure is reported.
    if (!readOutletField(entry.outletDryBulb, VAPCORE_DB, entry, db, problem) ||
        !readOutletField(entry.outletRH, VAPCORE_RH, entry, rh, problem))
        return refusedEntry(problem);
    Flow flow;
    if (!ReadFlow(entry.flow, entry.decimalComma, flow, problem, entry.japanese))
        return refusedEntry(problem);
    ProcessAnswer answer;
    // The outlet is built from the typed DB and RH in SI units at the entry's pressure.
    if (vapcore_state(VAPCORE_DB, db, VAPCORE_RH, rh, VAPCORE_SI, entry.pressureMmHg, &answer.outlet) != VAPCORE_OK)
        return refusedEntry(RefusalText(VAPCORE_REASON_OUTLET, entry.japanese));
    // Only the inlet's DB and AH are used: the rest of the inlet state is recomputed at the
    // entry's pressure, so both states share one pressure.
    if (vapcore_state(VAPCORE_DB, inlet.DB, VAPCORE_AH, inlet.AH, VAPCORE_SI, entry.pressureMmHg, &answer.inlet) !=
        VAPCORE_OK)
        return refusedEntry(RefusalText(VAPCORE_REASON_INLET, entry.japanese));
    int reason = VAPCORE_REASON_NONE;
    if (vapcore_process(&answer.inlet, &answer.outlet, flow.value, flow.unit, entry.pressureMmHg, &answer.figures,
                        &reason) != VAPCORE_OK)
        return refusedEntry(RefusalText(reason, entry.japanese));
    answer.ok = true;
    answer.lines = ProcessFigureLines(answer.figures, entry.si, entry.japanese);
    for (FigureLine& line : answer.lines)
        line.value = PointToComma(line.value, entry.decimalComma);
    // The coil is tried only when the outlet holds less water than the inlet. If vapcore_coil_adp
    // fails, the answer stays ok with the six figure lines only.
    if (answer.outlet.AH < answer.inlet.AH &&
        vapcore_coil_adp(&answer.inlet, &answer.outlet, entry.pressureMmHg, &answer.adp, &answer.bypassFactor,
                         nullptr) == VAPCORE_OK) {
        answer.coil = true;
        const auto shown = [&](const std::string& text) { return PointToComma(text, entry.decimalComma); };
        // The ADP and BF lines are appended after the six figures, in that order.
        answer.lines.push_back({entry.japanese ? "装置露点" : "ADP", shown(FormatFloat("0.00", answer.adp.DB)), "°C"});
        answer.lines.push_back({entry.japanese ? "バイパスファクタ" : "BF", shown(FormatFloat("0.000", answer.bypassFactor)), ""});
    }
    return answer;
}

bool OutletTextsAt(double dryBulb, double humidity, double pressureMmHg, bool decimalComma, std::string& dryBulbText,
                   std::string& rhText)
{
    VapcoreState state{};
    // The point is given by DB and AH. An SI state is required because ProcessStateTexts expects
    // enthalpy in kJ/kg.
    if (vapcore_state(VAPCORE_DB, dryBulb, VAPCORE_AH, humidity, VAPCORE_SI, pressureMmHg, &state) != VAPCORE_OK)
        return false;
    const FieldTexts texts = ProcessStateTexts(state, true, decimalComma);
    dryBulbText = texts.DB;
    rhText = texts.RH;
    return true;
}

std::string StateSummary(const VapcoreState& given, double pressureMmHg, bool decimalComma)
{
    VapcoreState state{};
    // A DB and AH pair that gives no state yields an empty summary and no partial text.
    if (vapcore_state(VAPCORE_DB, given.DB, VAPCORE_AH, given.AH, VAPCORE_SI, pressureMmHg, &state) != VAPCORE_OK)
        return "";
    const FieldTexts texts = ProcessStateTexts(state, true, decimalComma);
    return "DB " + texts.DB + " °C  RH " + texts.RH + " %";
}

FieldTexts ProcessStateTexts(const VapcoreState& siState, bool si, bool decimalComma)
{
    CalculatorModel model;
    model.SIUnits = si;
    model.DecimalComma = decimalComma;
    model.ValDB = siState.DB;
    model.ValRH = siState.RH;
    model.ValX = siState.AH;
    // The model holds enthalpy in kcal/kg, so the SI state's kJ/kg value is converted first.
    // ShownTexts then shows it in the unit set by SIUnits.
    model.ValH = vapcore_kcal_from_kj(siState.EN);
    model.ValV = siState.SV;
    model.ValWB = siState.WB;
    model.ValDP = siState.DP;
    return model.ShownTexts();
}

} // namespace hygrel
