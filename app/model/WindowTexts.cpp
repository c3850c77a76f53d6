/*
 * Gives the calculator's words in the chosen language. Field labels come from two tables indexed
 * by the field's enum value, and the enthalpy label and the pressure label take the unit system's
 * unit. Refusal codes of the state interface map to sentences, and a value refusal puts the
 * field's short name before its sentence.
 */
#include "WindowTexts.h"

#include <cstddef>

namespace hygrel {

namespace {

// Indexed by the Field enumerators in their order DB, RH, X, DP, H, WB, V, so a new field needs an
// entry here and in kEnglishLabels at the same place. The H entry is empty because FieldLabel
// answers H before it reaches the table.
const char* const kJapaneseLabels[] = {"・乾球温度 DB[℃]：", "・相対湿度 RH[%]：", "・絶対湿度 X[kg/kg']：",
                                       "( 露点温度 DP[℃]：", "",                  "・湿球温度 WB[℃]：",
                                       "・比容積 V[m3/kg]："};
const char* const kEnglishLabels[] = {" Dry Bulb Temperature[°C]:", " Relative Humidity[%]:",
                                      " Absolute Humidity[kg/kg']:", " (Dew Point Temperature[°C]:",
                                      "",                            " Wet Bulb Temperature[°C]:",
                                      " Specific Volume[m³/kg]:"};

// Same order as the label tables; ValueRefusalText takes the name that opens its refusals from
// here.
const char* const kShortNames[] = {"DB", "RH", "X", "DP", "H", "WB", "V"};

} // namespace

std::string FieldLabel(Field field, bool japanese, bool si)
{
    if (field == Field::H) {
        if (japanese)
            return si ? "・比ｴﾝﾀﾙﾋﾟ H[kJ/kg]：" : "・比ｴﾝﾀﾙﾋﾟ H[kcal/kg]：";
        return si ? " Specific Enthalpy[kJ/kg]:" : " Specific Enthalpy[kcal/kg]:";
    }
    // The enum value is the index, so Field::X, which is 2, gives the humidity label.
    return (japanese ? kJapaneseLabels : kEnglishLabels)[static_cast<std::size_t>(field)];
}

std::string MenuText(MenuItem item, bool japanese)
{
    switch (item) {
    case MenuItem::MKSUnits: return japanese ? "重力単位系(&MKS)" : "Use &MKS Units";
    case MenuItem::SIUnits: return japanese ? "国際単位系(&SI)" : "Use &SI Units";
    case MenuItem::StayOnTop: return japanese ? "常に表示(&T)" : "Stay on &Top";
    case MenuItem::Pressure: return japanese ? "気圧..." : "Pressure...";
    case MenuItem::Chart: return japanese ? "空気線図" : "Chart";
    case MenuItem::Process: return japanese ? "状態変化..." : "Process...";
    case MenuItem::About: return japanese ? "バージョン情報(&A)" : "Version &Infomation";
    }
    // Reached only for a value outside the enumerators; the caller then gets an empty text.
    return "";
}

std::string PressureDialogText(PressureText text, bool japanese, bool si)
{
    const std::string unit = si ? "[kPa]" : "[mmHg]";
    switch (text) {
    case PressureText::Caption: return japanese ? "気圧" : "Pressure";
    // The unit is joined into the label, so with si false the English text is " Total
    // Pressure[mmHg]:".
    case PressureText::Pressure: return japanese ? "全圧" + unit + "：" : " Total Pressure" + unit + ":";
    case PressureText::Altitude: return japanese ? "または標高[m]：" : " or Altitude[m]:";
    case PressureText::Standard: return japanese ? "標準気圧" : "Standard";
    case PressureText::Ok: return "OK";
    case PressureText::Cancel: return japanese ? "キャンセル" : "Cancel";
    }
    return "";
}

std::string ProcessDialogText(ProcessText text, bool japanese)
{
    switch (text) {
    case ProcessText::Caption: return japanese ? "状態変化" : "Process";
    case ProcessText::Inlet: return japanese ? "入口：" : " Inlet: ";
    case ProcessText::OutletDryBulb: return japanese ? "出口 乾球温度[℃]：" : " Outlet Dry Bulb[°C]:";
    case ProcessText::OutletRH: return japanese ? "出口 相対湿度[%]：" : " Outlet Relative Humidity[%]:";
    case ProcessText::Flow: return japanese ? "風量[m3/h, kg/h]：" : " Flow[m3/h or kg/h]:";
    case ProcessText::Calculate: return japanese ? "計算" : "Calculate";
    case ProcessText::Close: return japanese ? "閉じる" : "Close";
    case ProcessText::InletFirst: return japanese ? "先に入口の状態を計算してください" : "Calculate the inlet state first";
    }
    return "";
}

std::string StateRefusalText(int code, bool japanese)
{
    switch (code) {
    case VAPCORE_OK: return "";
    case VAPCORE_BAD_PAIR:
        return japanese ? "この二つの値の組では計算できません" : "These two values do not make a state together";
    case VAPCORE_BAD_VALUE: return japanese ? "値が数値ではありません" : "A value is not a number";
    case VAPCORE_BAD_PRESSURE:
        return japanese ? "全圧が300～1100mmHgの範囲外です" : "The total pressure is outside 300 to 1100 mmHg";
    case VAPCORE_OUT_OF_RANGE: return japanese ? "値が範囲外です" : "A value is outside its range";
    // Every code not listed, VAPCORE_NO_STATE among them, gives the sentence that no air has the
    // two values.
    default: return japanese ? "この二つの値の空気はありません" : "No air has these two values";
    }
}

std::string ValueRefusalText(Field field, int code, bool japanese)
{
    if (code == VAPCORE_OK)
        return "";
    const std::string name = kShortNames[static_cast<std::size_t>(field)];
    // Only an RH out of range gets its own sentence, naming the 0 to 100 % bound. Any other code
    // gives the state sentence after the name, so VAPCORE_BAD_VALUE in X gives "X: A value is not
    // a number".
    if (code == VAPCORE_OUT_OF_RANGE && field == Field::RH)
        return name + (japanese ? ": 0～100 % の外です" : ": outside 0 to 100 %");
    return name + ": " + StateRefusalText(code, japanese);
}

} // namespace hygrel
