// The total pressure of the window's air (the dialog, the top line, the
// setting) and the chart window beside the calculator.
#include "Main.h"

#include "ChartWindow.h"
#include "Pressure.h"
#include "PressureBox.h"
#include "ProcessBox.h"
#include "WindowTexts.h"

#include <algorithm>
#include <cstdint>

using namespace ui;

namespace {

hygrel::chart::UnitSystem ChartUnits(bool si) { return si ? hygrel::chart::UnitSystem::SI : hygrel::chart::UnitSystem::MKS; }

} // namespace

// A missing or damaged pressure means the standard pressure; a chart place
// is taken only when all four of its values read.
void TForm1::readPressureAndChartPlace(TRegistry& Registry)
{
    std::optional<std::int64_t> pascals;
    try {
        pascals = Registry.ReadInteger("Pressure");
    } catch (...) {
    }
    model_.SetTotalPressure(hygrel::PressureOfStoredPascals(pascals));
    showPressureLine();
    try {
        const int left = Registry.ReadInteger("ChartLeft");
        const int top = Registry.ReadInteger("ChartTop");
        const int width = Registry.ReadInteger("ChartWidth");
        const int height = Registry.ReadInteger("ChartHeight");
        chartPlace_ = std::array<int, 4>{left, top, width, height};
    } catch (...) {
    }
}

// The chart's place is written only once the chart has been shown in this
// run; otherwise the stored place stays as it was.
void TForm1::writePressureAndChartPlace(TRegistry& Registry)
{
    Registry.WriteInteger("Pressure", static_cast<int>(hygrel::PascalsOfPressure(TotalPressure())));
    if (!chartShown_ || !chartForm_)
        return;
    Registry.WriteInteger("ChartLeft", chartForm_->Left());
    Registry.WriteInteger("ChartTop", chartForm_->Top());
    Registry.WriteInteger("ChartWidth", chartForm_->Width());
    Registry.WriteInteger("ChartHeight", chartForm_->Height());
}

void TForm1::showPressureLine()
{
    const bool japanese = LangCode == "JPN";
    TopTextSI = hygrel::PressureLineText(TotalPressure(), japanese, true, model_.DecimalComma);
    TopTextMKS = hygrel::PressureLineText(TotalPressure(), japanese, false, model_.DecimalComma);
    TopL->SetCaption(model_.SIUnits ? TopTextSI : TopTextMKS);
}

bool TForm1::ApplyPressure(double PressureMmHg)
{
    if (!hygrel::PressureAccepted(PressureMmHg))
        return false;
    if (PressureMmHg == TotalPressure())
        return true;
    if (!model_.SetTotalPressure(PressureMmHg))
        return false;
    showPressureLine();
    ACClick();
    if (chartForm_) {
        chartForm_->ClearStates();
        chartForm_->SetAir(TotalPressure(), ChartUnits(model_.SIUnits));
    }
    return true;
}

void TForm1::PressureClick(TObject*)
{
    if (!pressureBox_)
        pressureBox_ = std::make_unique<TPressureBox>(this);
    pressureBox_->Prepare(TotalPressure(), LangCode == "JPN", model_.SIUnits, model_.DecimalComma);
    if (pressureBox_->ShowModal() == mrOk)
        ApplyPressure(pressureBox_->Chosen());
}

void TForm1::createChartWindow()
{
    chartForm_ = std::make_unique<TChartForm>(this);
    chartForm_->SetLanguage(LangCode == "JPN" ? hygrel::chart::Language::Japanese : hygrel::chart::Language::English,
                            model_.DecimalComma);
    chartForm_->SetAir(TotalPressure(), ChartUnits(model_.SIUnits));
    chartForm_->OnChartClick = [this](const hygrel::chart::ClickedState& State) { ChartStateClicked(State); };
}

// The stored place and size, or to the right of the calculator at its top;
// kept on the screen either way.
void TForm1::placeChartWindow()
{
    std::int64_t left = std::int64_t{Left()} + Width();
    std::int64_t top = Top();
    if (chartPlace_) {
        const auto [storedLeft, storedTop, width, height] = *chartPlace_;
        if (width > 0 && height > 0) {
            chartForm_->SetWidth(std::min(width, std::max(1, Screen->Width())));
            chartForm_->SetHeight(std::min(height, std::max(1, Screen->Height())));
        }
        left = storedLeft;
        top = storedTop;
    }
    left = std::min<std::int64_t>(left, std::int64_t{Screen->Width()} - chartForm_->Width());
    top = std::min<std::int64_t>(top, std::int64_t{Screen->Height()} - chartForm_->Height());
    chartForm_->SetLeft(static_cast<int>(std::max<std::int64_t>(0, left)));
    chartForm_->SetTop(static_cast<int>(std::max<std::int64_t>(0, top)));
}

// The window is placed once shown, when its frame is known.
void TForm1::ChartClick(TObject*)
{
    chartForm_->Show();
    if (!chartShown_)
        placeChartWindow();
    chartShown_ = true;
}

namespace {

// The process picture of a process answer: an arrow from inlet to outlet,
// with the figures as the dialog shows them.
hygrel::chart::ProcessPicture ProcessPictureOf(const hygrel::ProcessAnswer& Answer)
{
    const auto onChart = [](const VapcoreState& s) {
        return hygrel::chart::MoistAirState{s.DB, s.RH, s.AH, vapcore_kcal_from_kj(s.EN), s.SV, s.WB, s.DP};
    };
    hygrel::chart::ProcessPicture picture;
    picture.from = onChart(Answer.inlet);
    picture.to = onChart(Answer.outlet);
    if (Answer.coil) {
        picture.shape = hygrel::chart::ProcessShape::Coil;
        picture.adp = onChart(Answer.adp);
    }
    for (const hygrel::FigureLine& line : Answer.lines)
        picture.figures.push_back(hygrel::FigureLineText(line));
    return picture;
}

} // namespace

// The current state is the inlet: a complete result must be shown.
void TForm1::ProcessClick(TObject*)
{
    const bool japanese = LangCode == "JPN";
    if (!shownState_ || !hygrel::IsFilled(fieldTexts())) {
        TopL->SetCaption(hygrel::ProcessDialogText(hygrel::ProcessText::InletFirst, japanese));
        return;
    }
    const VapcoreState inlet = *shownState_;
    if (!processBox_) {
        processBox_ = std::make_unique<TProcessBox>(this);
        processBox_->OnProcess = [this](const hygrel::ProcessAnswer& Answer) {
            if (!chartForm_)
                return;
            chartForm_->SetProcess(ProcessPictureOf(Answer));
            ChartClick(nullptr);
        };
    }
    processBox_->Prepare(inlet, TotalPressure(), japanese, model_.SIUnits, model_.DecimalComma);
    processBox_->Show();
}

// While the process dialog is open, a click on the chart gives its outlet.
void TForm1::ChartStateClicked(const hygrel::chart::ClickedState& State)
{
    if (processBox_ && processBox_->Visible()) {
        processBox_->SetOutletAt(State.dryBulb, State.humidity);
        return;
    }
    ACClick();
    DB->SetText(model_.PointToComma(State.dryBulbText));
    X->SetText(model_.PointToComma(State.humidityText));
    if (model_.RuleOfEnterIn(hygrel::Field::X) == hygrel::EnterRule::Calculate)
        CALClick();
}
