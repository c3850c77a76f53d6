/*
 * Keeps the chart's settings, the trail of marked states and an optional process, and builds the
 * chart from them anew each time it is painted, clicked or saved. Every setter stores its value
 * and calls redraw, which only invalidates the paint box. ChartPaint then builds the chart at the
 * box's current size through CurrentChart and paints it. The range fields are shown and parsed
 * with the decimal comma chosen in SetLanguage. A click on the plot is turned into a state with
 * those same settings and handed to OnChartClick.
 */
#include "ChartWindow.h"

#include "ChartBuilder.h"
#include "ChartPainter.h"
#include "ChartTexts.h"
#include "FieldText.h"
#include "SvgWriter.h"
#include "ui/Dialogs.h"

using namespace ui;
namespace chart = hygrel::chart;

// Handlers are published under their names before the layout loads, so the layout can bind its
// events to them. The component pointers are looked up only after it. showRanges then fills the
// fields with a point, since decimalComma_ starts false.
TChartForm::TChartForm(TComponent* Owner) : TForm(Owner)
{
    Publish("ChartPaint", &TChartForm::ChartPaint);
    Publish("ChartMouseDown", &TChartForm::ChartMouseDown);
    Publish("RangesClick", &TChartForm::RangesClick);
    Publish("SaveSvgClick", &TChartForm::SaveSvgClick);
    Publish("SavePngClick", &TChartForm::SavePngClick);
    Publish("ComfortClick", &TChartForm::ComfortClick);
    LoadLayout("ChartForm");
    L_DryBulbMin = Component<TLabel>("L_DryBulbMin");
    DryBulbMin = Component<TEdit>("DryBulbMin");
    L_DryBulbMax = Component<TLabel>("L_DryBulbMax");
    DryBulbMax = Component<TEdit>("DryBulbMax");
    L_HumidityMax = Component<TLabel>("L_HumidityMax");
    HumidityMax = Component<TEdit>("HumidityMax");
    B_Ranges = Component<TButton>("B_Ranges");
    B_SaveSvg = Component<TButton>("B_SaveSvg");
    B_SavePng = Component<TButton>("B_SavePng");
    B_Comfort = Component<TButton>("B_Comfort");
    ChartBox = Component<TPaintBox>("ChartBox");
    Problem = Component<TLabel>("Problem");
    showRanges();
}

// Only English rewrites the font and captions; any other language keeps the texts the layout
// loaded. The ranges are shown again because the decimal separator may just have changed.
void TChartForm::SetLanguage(chart::Language Language, bool DecimalComma)
{
    settings_.language = Language;
    decimalComma_ = DecimalComma;
    if (Language == chart::Language::English) {
        Font()->SetCharset(ANSI_CHARSET);
        Font()->SetName("Microsoft Sans Serif");
        Font()->SetSize(8);
        SetCaption("Psychrometric Chart");
        L_DryBulbMin->SetCaption("DB min[°C]:");
        L_DryBulbMax->SetCaption("DB max[°C]:");
        L_HumidityMax->SetCaption("X max[kg/kg']:");
        B_Ranges->SetCaption("Apply");
        B_SaveSvg->SetCaption("Save SVG");
        B_SavePng->SetCaption("Save PNG");
        B_Comfort->SetCaption("Comfort");
    }
    showRanges();
    redraw();
}

void TChartForm::SetAir(double PressureMmHg, chart::UnitSystem Units)
{
    settings_.pressureMmHg = PressureMmHg;
    settings_.units = Units;
    redraw();
}

void TChartForm::AddState(const chart::MoistAirState& State)
{
    // The trail's add reports whether it took the state; a refused state costs no repaint.
    if (trail_.add(State))
        redraw();
}

void TChartForm::ClearStates()
{
    // The process is dropped along with the marks, so no arrow stays over an emptied chart.
    trail_.clear();
    process_.reset();
    redraw();
}

void TChartForm::SetProcess(std::optional<chart::ProcessPicture> Process)
{
    process_ = std::move(Process);
    redraw();
}

void TChartForm::SetComfortZone(bool On)
{
    settings_.comfortZone = On;
    redraw();
}

void TChartForm::ComfortClick(TObject*) { SetComfortZone(!settings_.comfortZone); }

chart::ChartSettings TChartForm::Settings() const
{
    // The stored settings carry no size. Each call takes the paint box's size at that moment, so
    // the chart follows the box when it is resized.
    chart::ChartSettings settings = settings_;
    settings.layout.width = ChartBox->Width();
    settings.layout.height = ChartBox->Height();
    return settings;
}

chart::Chart TChartForm::CurrentChart() const
{
    // Built anew on every call and never cached, so the paint, the click lookup and both savers
    // use the same settings and marks.
    return process_ ? chart::buildChart(Settings(), trail_, *process_) : chart::buildChart(Settings(), trail_);
}

void TChartForm::redraw() { ChartBox->Invalidate(); }

// The range fields show the ranges in use, as the fields of the calculator
// show numbers.
void TChartForm::showRanges()
{
    const chart::ChartRanges& r = settings_.ranges;
    DryBulbMin->SetText(hygrel::PointToComma(chart::fixedText(r.dryBulbMin, 1), decimalComma_));
    DryBulbMax->SetText(hygrel::PointToComma(chart::fixedText(r.dryBulbMax, 1), decimalComma_));
    HumidityMax->SetText(hygrel::PointToComma(chart::fixedText(r.humidityMax, 3), decimalComma_));
}

void TChartForm::ChartPaint(TObject*)
{
    // A box without a canvas paints nothing.
    if (TCanvas* canvas = ChartBox->Canvas())
        hygrel::PaintChart(*canvas, CurrentChart());
}

void TChartForm::ChartMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // Only a left click with a listener set is handled. A point that stateAtPixel cannot map gives
    // no state, and nothing is passed on.
    if (Button != mbLeft || !OnChartClick)
        return;
    if (const auto state = chart::stateAtPixel(Settings(), {static_cast<double>(X), static_cast<double>(Y)}))
        OnChartClick(*state);
}

// Ranges that leave nothing to draw are refused with the reason; the chart
// keeps the ranges it had.
void TChartForm::RangesClick(TObject*)
{
    // The typed ranges are read into a copy of the settings, so a refused text leaves settings_
    // untouched.
    chart::ChartSettings settings = Settings();
    const chart::SettingsCheck check =
        chart::readChartRanges(DryBulbMin->Text(), DryBulbMax->Text(), HumidityMax->Text(), decimalComma_, settings);
    if (!check.ok()) {
        Problem->SetCaption(check.message);
        return;
    }
    // Only the ranges are taken from the copy, not the size it also holds. The fields are then
    // rewritten from the accepted values.
    settings_.ranges = settings.ranges;
    Problem->SetCaption("");
    showRanges();
    redraw();
}

bool TChartForm::SaveSvg(const String& Path, String& Error) const
{
    return chart::saveSvg(CurrentChart(), Path, Error);
}

bool TChartForm::SavePng(const String& Path, String& Error) const
{
    const chart::Chart drawn = CurrentChart();
    // The bitmap takes the chart's own size, truncated to whole pixels, and goes through the same
    // painter as the window.
    TBitmap bitmap(static_cast<int>(drawn.width), static_cast<int>(drawn.height));
    hygrel::PaintChart(*bitmap.Canvas(), drawn);
    return bitmap.SaveToPngFile(Path, Error);
}

void TChartForm::saveWithPrompt(bool Png)
{
    String path = Png ? "chart.png" : "chart.svg";
    const String filter = Png ? "PNG|*.png" : "SVG|*.svg";
    const String title = japanese() ? "空気線図の保存" : "Save Chart";
    // A cancelled prompt returns early and leaves the Problem label as it was. Otherwise the label
    // reports the saved path or the reason, in the window's language.
    if (!PromptForFileName(path, filter, Png ? "png" : "svg", title, true))
        return;
    String error;
    const bool saved = Png ? SavePng(path, error) : SaveSvg(path, error);
    if (saved)
        Problem->SetCaption((japanese() ? "保存しました: " : "Saved: ") + path);
    else
        Problem->SetCaption((japanese() ? "保存できません: " : "Cannot save: ") + error);
}

void TChartForm::SaveSvgClick(TObject*) { saveWithPrompt(false); }
void TChartForm::SavePngClick(TObject*) { saveWithPrompt(true); }
