// The calculator behind the web page: one calculator model, the chart and
// the dialogs, driven by the texts of the page's seven fields and the keys
// pressed in them. The page moves texts and keys; every rule is here or
// below, in the model the window uses.
#pragma once

#include "AirProcess.h"
#include "CalculatorModel.h"
#include "ChartPrimitives.h"
#include "ChartProcess.h"
#include "ChartSettings.h"
#include "ChartStates.h"

#include <optional>
#include <string>

namespace hygrel::web {

// What the page does with a key going down in a field.
enum class KeyAction {
    Pass,       // the key goes on to the field as the browser handles it
    Focus,      // the key ends here; the focus moves to `focus`, its text selected
    Copy,       // the key ends here; the field's whole text goes to the clipboard
    ClearFirst, // every field shows `texts` (empty), then the key goes on
    Show,       // the key ends here; every field shows `texts`, the focus moves to `focus`
};

// A key as the page tells them apart: the field rules' keys, and Tab.
enum class PageKey { Enter, Up, Down, Left, Right, Shift, Control, Copy, Editing, Tab, ShiftTab };

struct KeyAnswer {
    KeyAction action = KeyAction::Pass;
    FieldTexts texts;
    Field focus = Field::DB;
    // Why the key gave no state, in the page's language; "" when nothing
    // was refused.
    std::string message;
};

class WebCalculator {
public:
    WebCalculator();

    // Language and unit system, as the window's start-up and menu set them.
    // SetUnits returns the H field's new text when it holds a number.
    void SetLanguage(bool japanese);
    std::optional<std::string> SetUnits(bool si, const FieldTexts& texts);
    bool Japanese() const { return japanese_; }
    bool SI() const { return model_.SIUnits; }

    // A field's text changed (typed, pasted or cut): the input scan.
    void Changed(const FieldTexts& texts);
    // A key going down in `field` while the fields hold `texts`.
    KeyAnswer KeyDown(Field field, PageKey key, const FieldTexts& texts);
    // The field after (or before) `field` in tab order, round the end.
    static Field NextField(Field field, bool forward);

    // Total pressure [mmHg], and the pressure dialog's OK: the pressure
    // (or altitude) typed, read as the window reads it. On success the
    // fields clear (`cleared`) and the chart's marks go; otherwise `problem`
    // says why and nothing changes.
    double TotalPressure() const { return model_.TotalPressure(); }
    bool ApplyPressureEntry(const std::string& pressureText, const std::string& altitudeText, std::string& problem);
    // The standard pressure, as the dialog's button gives it.
    void ApplyStandardPressure();
    // The line stating the air's pressure, as the window's top line.
    std::string PressureLine() const;
    // The pressure dialog's field text for the pressure in use.
    std::string PressureFieldText() const;

    // The process dialog: opens from the shown state (false, with the
    // reason in `problem`, without one), and computes the process to an
    // outlet typed, drawing it on the chart.
    bool OpenProcess(const FieldTexts& texts, std::string& inletLine, std::string& problem) const;
    ProcessAnswer ComputeProcess(const std::string& outletDryBulb, const std::string& outletRH,
                                 const std::string& flow);
    // The outlet texts (dry bulb, RH) of a chart point [pixels].
    bool OutletAt(double x, double y, std::string& dryBulbText, std::string& rhText) const;

    // The chart at a size [pixels], with the computed states and the process.
    chart::Chart Chart(double width, double height);
    // Whether the newest state of the chart is the one the fields show.
    bool HasShownState() const { return shownState_.has_value(); }
    // A click on the chart at a pixel of the last chart drawn: the window's
    // click (DB and X typed into empty fields, then Enter). False outside
    // the plot.
    bool ClickChart(double x, double y, KeyAnswer& answer);

private:
    KeyAnswer enter(Field field, const FieldTexts& texts);
    KeyAnswer calculate(Field field);
    KeyAnswer cleared(Field focus);
    std::string refusedValueText(const FieldTexts& texts) const;
    chart::ChartSettings settings() const;

    CalculatorModel model_;
    bool japanese_ = false;
    std::optional<VapcoreState> shownState_;
    chart::StateTrail trail_;
    std::optional<chart::ProcessPicture> process_;
    double chartWidth_ = 640.0;
    double chartHeight_ = 480.0;
};

} // namespace hygrel::web
