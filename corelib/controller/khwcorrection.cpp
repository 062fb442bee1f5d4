// The legal ranges of the hardware record and what replaces an illegal value.

#include "khwrules.h"
#include "kscantiming.h"
#include "sthwconfig.h"

#include <initializer_list>

using namespace Ky::HwRules;

namespace {

// Applies one rule after another and notes every value it replaces.
class Corrector
{
public:
    // out may be null; the rules then still correct the fields but note nothing.
    explicit Corrector(QList<Ky::KHwCorrection>* out) : m_out(out) {}

    // field becomes value; noted when that changes it.
    void Set(const char* name, int& field, int value)
    {
        // An unchanged value is never noted, so forcing a field that already holds its value
        // (ScreenSwitch already 1) adds no correction.
        if (field == value)
            return;
        Note(QString::fromLatin1(name), field, value);
        field = value;
    }
    void Note(const QString& name, qint64 read, qint64 used)
    {
        if (m_out)
            m_out->append(Ky::KHwCorrection{name, read, used});
    }
    void Range(const char* name, int& field, int low, int high, int replacement)
    {
        if (!InRange(field, low, high))
            Set(name, field, replacement);
    }
    // A value outside the list becomes replacement; each caller here picks a replacement from its
    // own list (ModuleType 1, OM 1, R_Acc 2).
    void OneOf(const char* name, int& field, std::initializer_list<int> legal, int replacement)
    {
        for (int v : legal) {
            if (field == v)
                return;
        }
        Set(name, field, replacement);
    }
    // 0/1 fields.
    void Flag(const char* name, int& field, int replacement)
    {
        // A flag read as 7 becomes replacement, which differs by field: 0 for DataPolarity, 1 for
        // DecodingMode.
        Range(name, field, 0, 1, replacement);
    }

private:
    QList<Ky::KHwCorrection>* m_out;
};

} // namespace

namespace Ky {

QString KHwCorrection::text() const
{
    return QStringLiteral("%1: read %2, used %3").arg(field).arg(read).arg(used);
}

} // namespace Ky

// Walks the fields in declaration order: a fallback that depends on other fields uses their
// corrected values.
void CorrectionHwConfig(ST_HwConfig& c, QList<Ky::KHwCorrection>* corrections)
{
    // When corrections is null the record is corrected in place all the same, only without a list
    // of what changed.
    Corrector fix(corrections);
// #field turns the field into its name, so KY_RANGE(CellWidth, ...) notes the change under
// "CellWidth", the name the record uses.
#define KY_RANGE(field, low, high, replacement) fix.Range(#field, c.field, low, high, replacement)
#define KY_FLAG(field, replacement) fix.Flag(#field, c.field, replacement)
    fix.OneOf("ModuleType", c.ModuleType, {0, 1, 2}, 1);
    // ScreenSwitch, F_Frame, UseCustomGamaTab and ReservedWord are forced to fixed values whatever
    // was read; a UseCustomGamaTab stored by the reader always ends as 0.
    fix.Set("ScreenSwitch", c.ScreenSwitch, 1);
    KY_RANGE(CellWidth, 1, 64, 16);
    KY_RANGE(CellHight, 1, 32, 32);
    KY_FLAG(DataPolarity, 0);
    KY_FLAG(OEPolarity, 0);
    KY_FLAG(DecodingMode, 1);
    KY_RANGE(ScanMode, 1, 32, 16);
    KY_RANGE(Frequency, 0, 15, 2);
    KY_FLAG(DutyCycle, 0);
    KY_RANGE(PriorityMode, 0, 2, 1);
    KY_RANGE(GrayLevel, 7, 15, 8);
    KY_RANGE(LuminanceLevel, 0, 2, 1);
    KY_FLAG(DSignalExtended, 0);
    KY_FLAG(RGB20, 0);
    fix.OneOf("OM", c.OM, {1, 2, 4}, 1);
    KY_RANGE(Phase, 0, 3, 1);
    KY_RANGE(BV, 5, 2000, 25);
    KY_RANGE(RedCorrection, 1, 255, 255);
    KY_RANGE(GreenCorrection, 1, 255, 255);
    KY_RANGE(BlueCorrection, 1, 255, 255);
    // Only a replaced gamma value rebuilds GamaTab, from 38 and the GrayLevel already corrected
    // above; a GamaValue in range leaves the table as it was read.
    if (!InRange(c.GamaValue, 10, 70)) {
        fix.Set("GamaValue", c.GamaValue, 38);
        GeneratorGamaTab(c.GamaTab, float(c.GamaValue), c.GrayLevel);
    }
    KY_RANGE(CellScanRow, 1, 32, 2);
    KY_FLAG(NoSignalProcess, 0);
    KY_RANGE(CellNullNum, 0, 255, 0);
    // The fallbacks use fields corrected above. With CellWidth 16 and CellScanRow 2, a bad
    // CellDataNum becomes 32. A bad CellScanNum then becomes that 32 plus CellNullNum.
    KY_RANGE(CellDataNum, 0, 65535, c.CellWidth * c.CellScanRow);
    KY_RANGE(CellScanNum, 0, 65535, c.CellDataNum + c.CellNullNum);
    KY_FLAG(SmartSettingStatus, 0);
    KY_RANGE(SignalOutput, 0, 15, 15);
    KY_FLAG(RgbGroup1, 1);
    KY_FLAG(SmartSettingTracing, 1);
    KY_RANGE(LookUpTabSetting, 0, 65535, 1);
    KY_FLAG(ScanCheck, 1);
    KY_RANGE(ColourTemperature, 0, 255, 0);
    fix.Set("F_Frame", c.F_Frame, 1);
    // R_Acc is corrected before the refresh rate, so RefreshCount below always gets a listed
    // multiplier.
    fix.OneOf("R_Acc", c.R_Acc, {2, 4, 8, 16}, 2);
    // A rate is kept only when it is a positive multiple of 120, such as 960 or 1920. Rates such
    // as 0 or 1000 become 960, and the count is recomputed for 960 with the corrected R_Acc.
    if (c.RefreshRate <= 0 || c.RefreshRate % 120 != 0) {
        fix.Set("RefreshRate", c.RefreshRate, 960);
        fix.Set("RefreshCountValue", c.RefreshCountValue, RefreshCount(960, c.R_Acc, 30));
    }
    // The count, whether read or just recomputed, is then range-checked; its fallback uses the
    // rate as it stands now.
    KY_RANGE(RefreshCountValue, 0, 65535, RefreshCount(c.RefreshRate, c.R_Acc, 30));
    KY_RANGE(CardMaxCtrlWidth, 0, 4096, 264);
    KY_RANGE(CardMaxCtrlHeight, 0, 4096, 640);
    KY_RANGE(S_Fn, 12, 192, 48);
    KY_RANGE(B_fn, 4, 128, 16);
    KY_RANGE(OE_T, 8, 2048, 16);
    KY_RANGE(Max_Data_Num, 8, 65535, 28);
    KY_RANGE(Max_OE_Clk_Num, 1, 13107000, 2647);
    KY_FLAG(ReservedFlag, 0);
    // Afterglow keeps 1 and anything else becomes 0; a 0 that was read is not noted, because Set
    // skips unchanged values.
    if (c.Afterglow != 1)
        fix.Set("Afterglow", c.Afterglow, 0);
    KY_RANGE(VirtualType, 0, 3, 1);
    KY_RANGE(PwmChipType, 0, 31, 1);
    KY_RANGE(PwmFrequency, 0, 15, 1);
    KY_RANGE(PwmRedCurrent, 0, 63, 63);
    KY_RANGE(PwmGreenCurrent, 0, 63, 63);
    KY_RANGE(PwmBlueCurrent, 0, 63, 63);
    fix.Set("UseCustomGamaTab", c.UseCustomGamaTab, 0);
    KY_RANGE(CardCount, 0, ST_HwConfig::MaxCards, 0);
    KY_FLAG(SendCardMode, 0);
    KY_RANGE(NetCardCtrlMode, 0, 3, 0);
    fix.Set("ReservedWord", c.ReservedWord, 0);
    if (c.AsyncPriorityMode != 1)
        fix.Set("AsyncPriorityMode", c.AsyncPriorityMode, 0);

    ST_ModeSwitchPlan& plan = c.ModeSwitchPlan;
    // The slot count is taken before PadPlan so that a change it makes is noted as the count read
    // against the count used.
    const int slots = plan.Count;
    PadPlan(plan);
    if (slots != plan.Count)
        fix.Note(QStringLiteral("ModeSwitchPlan slots"), slots, plan.Count);
    // Slot times that are no time of day would be written as garbage.
    for (int i = 0; i < plan.Count; ++i) {
        for (const bool start : {true, false}) {
            int& time = start ? plan.Slots[i].Start : plan.Slots[i].End;
            // Each Start and End outside 0..86399 seconds resets to midnight and is noted
            // separately, for example "CustomMode[2].End".
            if (InRange(time, 0, 86399))
                continue;
            fix.Note(QStringLiteral("CustomMode[%1].%2")
                         .arg(i)
                         .arg(start ? QStringLiteral("Start") : QStringLiteral("End")),
                     time, 0);
            time = 0;
        }
    }
    KY_RANGE(BrightnessSetMode, 0, 2, 0);
    fix.Range("Brightness[0]", c.Brightness[0], 0, 100, 100);
    fix.Range("Brightness[1]", c.Brightness[1], 0, 100, 100);
    KY_FLAG(AutoAdjust, 1);

    // This rule comes last so it sees the corrected ScanMode and DecodingMode. DSignalExtended is
    // cleared for scan modes above 8, or for scan mode 4 together with decoding mode 0.
    if (c.ScanMode > 8 || (c.ScanMode == 4 && c.DecodingMode == 0))
        fix.Set("DSignalExtended", c.DSignalExtended, 0);
#undef KY_RANGE
#undef KY_FLAG
}
