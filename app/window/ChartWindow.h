// The chart window: the psychrometric chart of the calculator's air drawn
// in a paint box, the states the calculator computed marked on it, fields
// for its ranges, and saving it as SVG or PNG. A click on the plot hands
// the state under the pointer to the calculator.
#pragma once

#include "ChartGeometry.h"
#include "ChartPrimitives.h"
#include "ChartProcess.h"
#include "ChartSettings.h"
#include "ChartStates.h"
#include "ui/Forms.h"
#include "ui/Graphics.h"

#include <functional>
#include <optional>

class TChartForm : public ui::TForm {
public:
    ui::TLabel* L_DryBulbMin;
    ui::TEdit* DryBulbMin;
    ui::TLabel* L_DryBulbMax;
    ui::TEdit* DryBulbMax;
    ui::TLabel* L_HumidityMax;
    ui::TEdit* HumidityMax;
    ui::TButton* B_Ranges;
    ui::TButton* B_SaveSvg;
    ui::TButton* B_SavePng;
    ui::TButton* B_Comfort;
    ui::TPaintBox* ChartBox;
    ui::TLabel* Problem;

    explicit TChartForm(ui::TComponent* Owner);

    // The window's language and decimal comma, set once after construction.
    void SetLanguage(hygrel::chart::Language Language, bool DecimalComma);
    // The air the chart shows: total pressure [mmHg] and unit system.
    void SetAir(double PressureMmHg, hygrel::chart::UnitSystem Units);
    // Marks a computed state; the last few stay as a trail.
    void AddState(const hygrel::chart::MoistAirState& State);
    void ClearStates();
    // Draws a process over the chart (an arrow and its figures), or none.
    void SetProcess(std::optional<hygrel::chart::ProcessPicture> Process);
    const std::optional<hygrel::chart::ProcessPicture>& Process() const { return process_; }
    // The comfort zone shaded or not; the button switches it.
    void SetComfortZone(bool On);
    bool ComfortZone() const { return settings_.comfortZone; }
    const hygrel::chart::StateTrail& Trail() const { return trail_; }

    // The chart's settings with the paint box's size, and its drawing.
    hygrel::chart::ChartSettings Settings() const;
    hygrel::chart::Chart CurrentChart() const;

    // Saves the chart as drawn now; false with the reason in Error.
    bool SaveSvg(const ui::String& Path, ui::String& Error) const;
    bool SavePng(const ui::String& Path, ui::String& Error) const;

    // A left click on the plot: the dry bulb and absolute humidity there.
    std::function<void(const hygrel::chart::ClickedState&)> OnChartClick;

    void ChartPaint(ui::TObject* Sender);
    void ChartMouseDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void RangesClick(ui::TObject* Sender);
    void SaveSvgClick(ui::TObject* Sender);
    void SavePngClick(ui::TObject* Sender);
    void ComfortClick(ui::TObject* Sender);

private:
    void showRanges();
    void redraw();
    void saveWithPrompt(bool Png);
    bool japanese() const { return settings_.language == hygrel::chart::Language::Japanese; }
    hygrel::chart::ChartSettings settings_;
    hygrel::chart::StateTrail trail_;
    std::optional<hygrel::chart::ProcessPicture> process_;
    bool decimalComma_ = false;
};
