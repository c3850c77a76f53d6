// Handing the given pair to the engine and showing the whole state, each
// field in its own format; clearing the window.
#include "FieldText.h"
#include "Main.h"

#include "ui/SysUtils.h"

using namespace ui;

int TForm1::CalcPair(int Code)
{
    double& db = ValDB;
    double& rh = ValRH;
    double& x = ValX;
    double& h = ValH;
    double& v = ValV;
    double& wb = ValWB;
    double& dp = ValDP;
    switch (Code) {
    case 1: return Engine.C_DBRH(db, rh, x, h, v, wb, dp);
    case 2: return Engine.C_DBAH(db, rh, x, h, v, wb, dp);
    case 3: return Engine.C_DBEN(db, rh, x, h, v, wb, dp);
    case 4: return Engine.C_DBWB(db, rh, x, h, v, wb, dp);
    case 5: return Engine.C_DBSV(db, rh, x, h, v, wb, dp);
    case 12: return Engine.C_RHAH(db, rh, x, h, v, wb, dp);
    case 13: return Engine.C_RHEN(db, rh, x, h, v, wb, dp);
    case 14: return Engine.C_RHWB(db, rh, x, h, v, wb, dp);
    case 15: return Engine.C_RHSV(db, rh, x, h, v, wb, dp);
    case 23: return Engine.C_AHEN(db, rh, x, h, v, wb, dp);
    case 24: return Engine.C_AHWB(db, rh, x, h, v, wb, dp);
    case 25: return Engine.C_AHSV(db, rh, x, h, v, wb, dp);
    case 34: return Engine.C_ENWB(db, rh, x, h, v, wb, dp);
    case 35: return Engine.C_ENSV(db, rh, x, h, v, wb, dp);
    case 45: return Engine.C_WBSV(db, rh, x, h, v, wb, dp);
    default: return -1;
    }
}

String TForm1::humidityText(double Value) const { return hygrel::FormatHumidity(Value, FmtX, FmtXExp); }

String TForm1::enthalpyText() const { return hygrel::FormatEnthalpy(ValH, SIUnits, FmtH, FmtHExp); }

// Each write re-runs the input scan before the next, so the values end up
// as the shown, rounded texts read back. The fields are written from a copy
// of the computed state: a scan also re-reads a field not written yet that
// holds a number without counting (an RH out of range, a dew point without
// a humidity), which would put that stale text back into its value, and
// into X for the dew point, before the field is shown.
void TForm1::CALClick()
{
    if (CalcPair(PairCode) < 0) {
        ACClick();
        return;
    }
    const double db = ValDB, rh = ValRH, x = ValX, h = ValH, wb = ValWB, v = ValV, dp = ValDP;
    DB->SetText(PointToComma(FormatFloat(FmtDB, db)));
    RH->SetText(PointToComma(FormatFloat(FmtRH, rh)));
    X->SetText(PointToComma(humidityText(x)));
    H->SetText(PointToComma(hygrel::FormatEnthalpy(h, SIUnits, FmtH, FmtHExp)));
    WB->SetText(PointToComma(FormatFloat(FmtWB, wb)));
    V->SetText(PointToComma(hygrel::FormatVolume(v, FmtV, FmtVExp)));
    DP->SetText(PointToComma(FormatFloat(FmtDP, dp)));
    // DP is not re-read once X counts: keep the computed dew point.
    ValDP = dp;
}

void TForm1::ACClick()
{
    DB->SetText("");
    RH->SetText("");
    X->SetText("");
    H->SetText("");
    WB->SetText("");
    V->SetText("");
    DP->SetText("");
    ValDP = 0.0;
    ValWB = 0.0;
    ValV = 0.0;
    ValH = 0.0;
    ValX = 0.0;
    ValRH = 0.0;
    ValDB = 0.0;
    DB->SetFocus();
}

String TForm1::PointToComma(const String& Text) const { return hygrel::PointToComma(Text, DecimalComma); }
