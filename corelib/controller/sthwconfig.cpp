// The hardware record itself: comparison, factory defaults and the time-of-day helpers.

#include "sthwconfig.h"

#include "khwfields.h"
#include "khwrules.h"
#include "kscantiming.h"

#include <QDateTime>

#include <cstring>

namespace Ky::HwRules {

// Seconds from the local time of day to the UTC time of day, both read at the same instant
// (whole seconds, as the clock text "hh:mm:ss" gives them).
int LocalToUtcOffset()
{
    // Both clock times come from one QDateTime, so they describe the same instant. In UTC+8, local
    // 12:00:00 against UTC 04:00:00 gives -28800, while local 02:00:00 against 18:00:00 gives
    // 57600.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime local = QTime::fromString(now.time().toString(QStringLiteral("hh:mm:ss")),
                                          QStringLiteral("hh:mm:ss"));
    const QTime utc = QTime::fromString(now.toUTC().time().toString(QStringLiteral("hh:mm:ss")),
                                        QStringLiteral("hh:mm:ss"));
    // QTime::secsTo does not wrap, but QTime::addSecs wraps around midnight, so either offset
    // moves a time to the same clock position.
    return local.secsTo(utc);
}

// a * b and a + b for the written cell counts, saturated instead of overflowing on a record

} // namespace Ky::HwRules

// Only the first Count slots, capped at MaxSlots, are compared; slots past Count are ignored even
// when they differ.
bool ST_ModeSwitchPlan::operator==(const ST_ModeSwitchPlan& o) const
{
    if (AutoMode != o.AutoMode || Count != o.Count)
        return false;
    for (int i = 0; i < Count && i < MaxSlots; ++i) {
        if (Slots[i] != o.Slots[i])
            return false;
    }
    return true;
}

bool ST_HwConfig::operator==(const ST_HwConfig& o) const
{
#define KY_SAME(field) (field == o.field)
// Compares the raw bytes of a whole array member, since sizeof here is the size of the array
// itself.
#define KY_SAME_ARRAY(field) (std::memcmp(field, o.field, sizeof(field)) == 0)
#define KY_FIELD(name) &&KY_SAME(name)
    // Each name the field list passes to KY_FIELD adds && (name == o.name) after the leading true,
    // giving one chained comparison.
    const bool basic = true KY_HW_BASIC_FIELDS(KY_FIELD);
#undef KY_FIELD
    if (!basic)
        return false;
    if (!(KY_SAME(RefreshCountValue) && KY_SAME(ReservedFlag) && KY_SAME_ARRAY(ReservedWords) &&
          KY_SAME(LookUpTabLen) && KY_SAME_ARRAY(LookUpTab) && KY_SAME_ARRAY(GamaTab) &&
          KY_SAME_ARRAY(ScanTab) && KY_SAME(UseCustomGamaTab) && KY_SAME_ARRAY(CustomGamaTab) &&
          KY_SAME(CardCount) && KY_SAME(SendCardMode) && KY_SAME(NetCardCtrlMode) &&
          KY_SAME(ReservedWord) && KY_SAME(AsyncPriorityMode) && KY_SAME(ModeSwitchPlan) &&
          KY_SAME(RgbCtrlWidth) && KY_SAME(RgbCtrlHeight) && KY_SAME(NetcardCtrlRect[0]) &&
          KY_SAME(NetcardCtrlRect[1]) && KY_SAME(BrightnessSetMode) && KY_SAME(Brightness[0]) &&
          KY_SAME(Brightness[1]) && KY_SAME(AutoAdjust) && KY_SAME(LuminanceEfficiency) &&
          KY_SAME(MaxOE) && KY_SAME(MinOE) && KY_SAME(ReadbackState) && KY_SAME(ReadbackValue) &&
          KY_SAME(MaxCardWidth) && KY_SAME(MaxCardHeight) && KY_SAME_ARRAY(FpgaVersion) &&
          KY_SAME(DrawLineState) && KY_SAME(RecvCardFwState) && KY_SAME(RecvCardFwValue) &&
          KY_SAME(RecvCardFwResult)))
        return false;
    // Cards are compared only up to CardCount, capped at MaxCards, and CardFlag is checked beside
    // the struct's own inequality.
    for (int i = 0; i < CardCount && i < MaxCards; ++i) {
        if (CardInfo[i] != o.CardInfo[i] || CardInfo[i].CardFlag != o.CardInfo[i].CardFlag)
            return false;
    }
    return true;
#undef KY_SAME
#undef KY_SAME_ARRAY
}

// Sets the factory values field by field; fields not named here keep whatever the record held
// before.
void InitHwConfig(ST_HwConfig& c)
{
    c.ModuleType = 1;
    c.ScreenSwitch = 1;
    c.CellWidth = 16;
    c.CellHight = 32;
    c.DataPolarity = 0;
    c.OEPolarity = 0;
    c.DecodingMode = 1;
    c.SignalColor = 57;
    c.ScanMode = 16;
    c.Frequency = 2;
    c.DutyCycle = 0;
    c.PriorityMode = 1;
    c.GrayLevel = 8;
    c.LuminanceLevel = 1;
    c.DSignalExtended = 0;
    c.RGB20 = 0;
    c.OM = 1;
    c.Phase = 1;
    c.BV = 25;
    c.RedCorrection = c.GreenCorrection = c.BlueCorrection = 255;
    c.GamaValue = 38;
    c.CellScanRow = 2;
    c.NoSignalProcess = 0;
    c.CellNullNum = 0;
    c.CellDataNum = 32;
    c.CellScanNum = 32;
    c.SmartSettingStatus = 0;
    c.SignalOutput = 15;
    c.RgbGroup1 = 1;
    c.SmartSettingTracing = 1;
    c.LookUpTabSetting = 1;
    c.ScanCheck = 1;
    c.ColourTemperature = 0;
    c.F_Frame = 1;
    c.R_Acc = 2;
    c.RefreshRate = 960;
    c.CardMaxCtrlWidth = 264;
    c.CardMaxCtrlHeight = 640;
    c.S_Fn = 48;
    c.B_fn = 16;
    c.OE_T = 16;
    c.Max_Data_Num = 28;
    c.Max_OE_Clk_Num = 2647;
    c.ReservedFlag = 0;
    c.Afterglow = 0;
    c.VirtualType = 1;
    c.PwmChipType = 1;
    c.PwmFrequency = 1;
    c.PwmRedCurrent = c.PwmGreenCurrent = c.PwmBlueCurrent = 1;
    c.LookUpTabLen = 0;
    c.UseCustomGamaTab = 0;
    c.CardCount = 1;
    c.SendCardMode = 0;
    c.NetCardCtrlMode = 0;
    c.ReservedWord = 0;
    c.AsyncPriorityMode = 0;
    c.ModeSwitchPlan.AutoMode = true;
    // The plan starts with the minimum slot count, each slot disabled with zero values.
    c.ModeSwitchPlan.Count = ST_ModeSwitchPlan::MinSlots;
    for (int i = 0; i < ST_ModeSwitchPlan::MinSlots; ++i)
        c.ModeSwitchPlan.Slots[i] = CustomMode{false, 0, 0};
    c.RgbCtrlWidth = 800;
    c.RgbCtrlHeight = 600;
    c.NetcardCtrlRect[0] = c.NetcardCtrlRect[1] = ST_Rect{0, 0, 800, 600};
    c.BrightnessSetMode = 0;
    c.Brightness[0] = c.Brightness[1] = 100;
    c.AutoAdjust = 1;

    // The gamma table is built from GamaValue 38 and GrayLevel 8, so it must come after those
    // assignments.
    GeneratorGamaTab(c.GamaTab, float(c.GamaValue), c.GrayLevel);
    // Derived from RefreshRate 960, R_Acc 2 and the frame rate that F_Frame selects, so it must be
    // computed last.
    c.RefreshCountValue =
        Ky::HwRules::RefreshCount(c.RefreshRate, c.R_Acc, Ky::HwRules::FrameRate(c.F_Frame));
}

namespace Ky {

QTime Local2UTC(const QTime& time)
{
    // The offset is read at call time, so it reflects the zone rules in force now rather than on
    // any particular date.
    return time.addSecs(HwRules::LocalToUtcOffset());
}

QTime UTC2Local(const QTime& time)
{
    return time.addSecs(-HwRules::LocalToUtcOffset());
}

} // namespace Ky
