// The main window: seven fields for the properties of moist air, the unit
// labels, the pressure line, the footer notice and the popup menu.
#pragma once

#include "CalculatorModel.h"
#include "ChartGeometry.h"
#include "ui/Forms.h"
#include "ui/Registry.h"

#include <array>
#include <memory>
#include <optional>

class TChartForm;
class TPressureBox;
class TProcessBox;

using ui::String;
using ui::TCloseAction;
using ui::TComponent;
using ui::TEdit;
using ui::TLabel;
using ui::TMenuItem;
using ui::TMessage;
using ui::TMouseButton;
using ui::TObject;
using ui::TPopupMenu;
using ui::TShiftState;
using ui::WORD;

// The per-user settings key of the window.
inline constexpr const char* kSettingsKey = "Software\\Tessmark\\Hygrel";
// The maker's notice in the footer and the About box.
inline constexpr const char* kMakerNotice = "Copyright (C) 2026 Tessmark";

// The window's state and its rules that are not about widgets (the values,
// the pair code, the units, the display formats, what the keys of the
// fields do) are the calculator model's; the handlers hand it the texts of
// the fields and the keys, and write what it gives back without reading it.
class TForm1 : public ui::TForm {
    hygrel::CalculatorModel model_;

public:
    // Components, from the form layout.
    TLabel* L_DB;
    TLabel* L_RH;
    TLabel* L_X;
    TLabel* L_DP;
    TLabel* Label8;
    TLabel* L_H;
    TLabel* L_WB;
    TLabel* L_V;
    TLabel* TopL;
    TLabel* NoticeFront;
    TLabel* NoticeBack;
    TEdit* DB;
    TEdit* RH;
    TEdit* X;
    TEdit* DP;
    TEdit* H;
    TEdit* WB;
    TEdit* V;
    TPopupMenu* PopupMenu1;
    TMenuItem* T_MKS;
    TMenuItem* T_SI;
    TMenuItem* StayTop;
    TMenuItem* Pressure;
    TMenuItem* Chart;
    TMenuItem* Process;
    TMenuItem* About;

    // Texts of the pressure line and the enthalpy label per unit system.
    String TopTextSI;
    String TopTextMKS;
    String HLabelSI;
    String HLabelMKS;
    String LangCode; // "JPN" or "ENG"

    // Views of the calculator's state for inspecting the window from
    // outside (tests); the window's own code goes through the model.
    double& ValDB = model_.ValDB;
    const bool& CalcReady = model_.CalcReady;
    const int& PairCode = model_.PairCode;
    const bool& SIUnits = model_.SIUnits;
    const hygrel::CalculatorModel& Model() const { return model_; }
    // Total pressure of the air, mmHg.
    double TotalPressure() const { return model_.TotalPressure(); }

    explicit TForm1(TComponent* Owner);
    ~TForm1() override;

    // Start-up, close and the window's own handlers.
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void OFFClick(TObject* Sender);
    void StayTopClick(TObject* Sender);
    void AboutClick(TObject* Sender);
    void PressureClick(TObject* Sender);
    void ChartClick(TObject* Sender);
    // The process dialog from the current state; without one, the main
    // window says so in its top line's place and opens nothing.
    void ProcessClick(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void L_DBMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void DBMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Dispatch(TMessage& Message) override;
    void DragWindow(TMessage& Message);

    // Language and units.
    void SetLanguageTexts();
    void T_SIClick(TObject* Sender);
    void T_MKSClick(TObject* Sender);

    // Input entry.
    void DBChange(TObject* Sender);
    void DBKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void DBKeyPress(TObject* Sender, char16_t& Key);

    // Calculation and display.
    int CalcPair(int Code);
    void CALClick();
    void ACClick();

    // Air at another total pressure [mmHg]: the engine is built anew, the
    // top line states it, the fields and the chart's marks are cleared.
    // False, changing nothing, for a pressure the window does not accept.
    bool ApplyPressure(double PressureMmHg);
    // The pressure dialog and the chart window, once opened (else null).
    TPressureBox* PressureBox() const { return pressureBox_.get(); }
    TChartForm* ChartForm() const { return chartForm_.get(); }
    TProcessBox* ProcessBox() const { return processBox_.get(); }
    // A click on the chart: the dry bulb and humidity typed into DB and X
    // of an empty window, then Enter's calculation.
    void ChartStateClicked(const hygrel::chart::ClickedState& State);

private:
    void bindComponents();
    void placeWindowFromSettings(ui::TRegistry& Registry, int& UnitValue);
    void centreWindow();
    hygrel::FieldTexts fieldTexts() const;
    TEdit* fieldEdit(hygrel::Field Field) const;
    std::optional<hygrel::Field> fieldOf(const TObject* Sender) const;
    // Writes texts the model gave without the input scan reading them back.
    void showText(hygrel::Field Field, const String& Text);
    void showTexts(const hygrel::FieldTexts& Texts);
    void switchUnits(bool SI);
    void setTopmost(bool On);
    void readPressureAndChartPlace(ui::TRegistry& Registry);
    void writePressureAndChartPlace(ui::TRegistry& Registry);
    void showPressureLine();
    void placeChartWindow();
    void createChartWindow();
    bool chartShown_ = false;
    bool showingModelTexts_ = false;

    std::unique_ptr<TPressureBox> pressureBox_;
    std::unique_ptr<TChartForm> chartForm_;
    std::unique_ptr<TProcessBox> processBox_;
    // The state shown, as the engine computed it before rounding (the
    // chart's newest mark and the process dialog's inlet); none once cleared.
    std::optional<VapcoreState> shownState_;
    // The chart window's place and size from the settings: left, top,
    // width, height.
    std::optional<std::array<int, 4>> chartPlace_;
};

extern TForm1* Form1;
