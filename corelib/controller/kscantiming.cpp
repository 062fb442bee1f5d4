/*
 * Derives the timing fields of a hardware record from its user settings: the scan parameters and
 * scan-table row come from KScanWords, and the output-enable budget and the card's control limits
 * follow from them. Each step writes fields that later steps read, so running one step on its own
 * uses whatever the earlier fields still hold. Products of fields are taken in 64 or 128 bits and
 * narrowed with saturation. Out-of-range selections give 0, -1 or an unchanged field rather than
 * failing.
 */
#include "kscantiming.h"

#include "klogging.h"
#include "kscanwords.h"
#include "sthwconfig.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Both tables are indexed by the Frequency field, 0..15, and the same index picks a clock and its
// period. GetFrequency reads the first table and CalcMinTClk reads the second.
constexpr float kClockMHz[16] = {31.25f, 25.0f, 20.8f, 17.86f,  15.625f, 13.9f, 12.5f, 11.36f,
                                 10.4f,  9.6f,  8.3f,  7.8125f, 6.25f,   5.0f,  4.03f, 3.125f};
constexpr int kClockPeriodNs[16] = {32, 40,  48,  56,  64,  72,  80,  88,
                                    96, 104, 120, 128, 160, 200, 248, 320};

// Products of record fields are taken in 64 bits so that values read from a document cannot
// overflow; results are narrowed back into the 32-bit fields.
int Narrow(int64_t value)
{
    // Saturates instead of wrapping. For example, 2^32 becomes INT_MAX.
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace

// Gives the same mapping as HwRules::FrameRate: 2 gives 60, 3 gives 120, and any other value gives
// 30.
int GetF_Frame(ST_HwConfig& config)
{
    switch (config.F_Frame) {
    case 2:
        return 60;
    case 3:
        return 120;
    default:
        return 30;
    }
}

float GetFrequency(ST_HwConfig& config)
{
    // -1 marks a Frequency outside the tables; callers treat a non-positive result as "no clock".
    if (config.Frequency < 0 || config.Frequency > 15)
        return -1.0f;
    return kClockMHz[config.Frequency];
}

int CalcMinTClk(ST_HwConfig& config)
{
    if (config.Frequency < 0 || config.Frequency > 15)
        return -1;
    return kClockPeriodNs[config.Frequency];
}

void GetScanPara(ST_HwConfig& config)
{
    const auto* e =
        Ky::KScanWords::Parameters(config.PriorityMode, config.GrayLevel, config.LuminanceLevel);
    // An unsupported combination sets all three fields to 1, so the later divisions by OE_T and
    // the products with S_Fn and B_fn stay defined.
    if (!e) {
        config.S_Fn = config.B_fn = config.OE_T = 1;
        qCDebug(lcController) << "GetScanPara::PriorityMode" << config.PriorityMode << "GrayLevel"
                              << config.GrayLevel << "LuminanceLevel" << config.LuminanceLevel;
        return;
    }
    config.S_Fn = e->S_Fn;
    config.B_fn = e->B_fn;
    config.OE_T = e->OE_T;
}

void GetScanTab(ST_HwConfig& config)
{
    const int g = config.GrayLevel - 7;
    const int l = config.LuminanceLevel;
    // Grey levels 7..15 and luminance levels 0..2 are accepted; anything else leaves ScanTab
    // unchanged.
    if (g < 0 || g > 8 || l < 0 || l > 2 || config.R_Acc < 1 || config.R_Acc > 16) {
        qCDebug(lcController) << "GetScanTab::R_Acc" << config.R_Acc << "GrayLevel"
                              << config.GrayLevel << "LuminanceLevel" << l;
        return;
    }
    // R_Acc 4, 8 and 16 get their own class; 2 and every other value from 1 to 16 share class 0.
    int raccClass = 0;
    switch (config.R_Acc) {
    case 4:
        raccClass = 1;
        break;
    case 8:
        raccClass = 2;
        break;
    case 16:
        raccClass = 3;
        break;
    default:
        break;
    }
    // Uses the same index layout as the KScanWords tables. For example, GrayLevel 10,
    // LuminanceLevel 1 and R_Acc 8 give 2 + 4*(1 + 3*3) = 42.
    const uint16_t* row = Ky::KScanWords::Row(config.PriorityMode, raccClass + 4 * (l + 3 * g));
    if (!row)
        return;
    // Each word is stored high byte first.
    for (int i = 0; i < Ky::KScanWords::RowWords; ++i) {
        config.ScanTab[2 * i] = uint8_t(row[i] >> 8);
        config.ScanTab[2 * i + 1] = uint8_t(row[i]);
    }
}

// MaxOE = (1e9 - f*1e5 - (t*BV + 40)*RefreshRate*ScanMode) / ((RefreshRate/R_Acc)*S_Fn*ScanMode +
// f) - (2t + 64). With f 60, t 32, BV 1, RefreshRate 3840, ScanMode 16, R_Acc 8 and S_Fn 21, this
// gives 989576320 / 161340 = 6133, minus 128 = 6005.
void CalcMaxOE(ST_HwConfig& config)
{
    const int64_t t = CalcMinTClk(config);
    const int64_t f = GetF_Frame(config);
    // Without a clock period or a refresh multiplication there is no OE budget.
    if (t <= 0 || config.R_Acc == 0) {
        config.MaxOE = 0;
        return;
    }
    // 128-bit so that any field values read from a document stay exact.
    using Wide = __int128;
    const Wide n = Wide(1000000000) - Wide(f) * 100000 -
                   (Wide(t) * config.BV + 40) * config.RefreshRate * config.ScanMode;
    if (n < 0) {
        config.MaxOE = 0;
        return;
    }
    // RefreshRate / R_Acc is an integer division taken before the multiplication, so a remainder
    // is dropped. For example, 100 / 8 = 12.
    const Wide d =
        Wide(config.RefreshRate / int64_t(config.R_Acc)) * config.S_Fn * config.ScanMode + f;
    if (d <= 0) {
        config.MaxOE = 0;
        return;
    }
    const int64_t maxOE = int64_t(n / d) - (2 * t + 64);
    config.MaxOE = maxOE < 0 ? 0 : Narrow(maxOE);
}

void CalcOEMaxClkNum(ST_HwConfig& config)
{
    // Truncates. For example, MaxOE 6005 gives 750.
    config.Max_OE_Clk_Num = config.MaxOE / 8;
}

void CalcMinOE(ST_HwConfig& config)
{
    // Divides before multiplying, so the result is a multiple of 8. For example, 750 / OE_T 64 =
    // 11, times 8 = 88.
    config.MinOE = config.OE_T == 0 ? 0 : Narrow(int64_t(config.Max_OE_Clk_Num) / config.OE_T * 8);
}

void CalcMaxDataNum(ST_HwConfig& config)
{
    const int t = CalcMinTClk(config);
    if (t <= 0) {
        config.Max_Data_Num = 0;
        return;
    }
    // For example, 750*8 / t 32 - 1 = 186.
    const int64_t n = int64_t(config.Max_OE_Clk_Num) * 8 / t - 1;
    config.Max_Data_Num = n < 0 ? 0 : Narrow(n);
}

void CalcCardMaxCtrlWidth(ST_HwConfig& config)
{
    // A zero CellScanRow is written back as 1 because it is a divisor below. The cell counts are
    // recomputed the same way the writer does it.
    if (config.CellScanRow == 0)
        config.CellScanRow = 1;
    config.CellDataNum = Narrow(int64_t(config.CellWidth) * config.CellScanRow);
    config.CellScanNum = Narrow(int64_t(config.CellDataNum) + config.CellNullNum);
    if (config.CellScanNum == 0)
        config.CellScanNum = 1;
    // With Max_Data_Num 186, CellWidth 32, CellScanRow 8, CellNullNum 4 (CellScanNum 260) and OM
    // 1: 47616 / 260 = 183, then 183 / 8 = 22.
    int64_t width = int64_t(config.Max_Data_Num) * config.CellWidth * config.CellScanRow;
    width = width / config.CellScanNum * config.OM / config.CellScanRow;
    if (config.DSignalExtended)
        width /= 2;
    config.CardMaxCtrlWidth = Narrow(width);
}

void CalcCardMaxCtrlHeight(ST_HwConfig& config)
{
    // For example, RGB20 with DSignalExtended and OM 3 gives 40 / 3 = 13 groups, times CellHight
    // 16 = 208. An OM of 0 gives 0.
    int groups = config.RGB20 ? 20 : 16;
    if (config.DSignalExtended)
        groups *= 2;
    config.CardMaxCtrlHeight =
        config.OM == 0 ? 0 : Narrow(int64_t(groups / config.OM) * config.CellHight);
}

void CalcLuminanceEfficiency(ST_HwConfig& config)
{
    // Computes (2*B_fn*Clk - Clk/OE_T) * (RefreshRate*ScanMode/R_Acc) / 1250000 + 3, and raises a
    // negative result to 0.
    if (config.OE_T == 0 || config.R_Acc == 0) {
        config.LuminanceEfficiency = 0.0f;
        return;
    }
    const int64_t a = 2 * int64_t(config.B_fn) * config.Max_OE_Clk_Num;
    const double b = double(config.Max_OE_Clk_Num) / double(config.OE_T);
    const float x = float(double(a) - b);
    const float y =
        float(double(config.RefreshRate) * double(config.ScanMode) / double(config.R_Acc));
    const float e = float(double(x) * double(y) / 1250000.0 + 3.0);
    config.LuminanceEfficiency = e < 0.0f ? 0.0f : e;
}

// Requires gamaValue 20..70 (gamma 1..6; NaN also fails the negated test) and grayLevel 0..30.
// Writes 256 big-endian words, so table must hold 512 bytes. It returns -1 and leaves table
// untouched on any rejection.
int GeneratorGamaTab(unsigned char* table, float gamaValue, int grayLevel)
{
    const float gamma = float((double(gamaValue) - 10.0) * 0.1);
    if (!table || !(gamma <= 6.0f && gamma >= 1.0f))
        return -1;
    // Beyond 31 bits the values no longer mean anything and would not convert safely.
    if (grayLevel < 0 || grayLevel > 30)
        return -1;

    // 2^(grayLevel + 1) by repeated squaring.
    float top = 1.0f;
    float base = 2.0f;
    // For example, grayLevel 11 gives an exponent of 12, so top is 4096.
    for (unsigned int e = unsigned(grayLevel + 1); e; e >>= 1) {
        if (e & 1u)
            top *= base;
        base *= base;
    }

    for (int i = 0; i < 256; ++i) {
        uint16_t v;
        // Entry 0 is dark and entry 255 is the full scale top - 1. Entries up to 127 scale x^gamma
        // by top - 1 and higher entries scale it by top.
        if (i == 0) {
            v = 0;
        } else if (i == 255) {
            v = uint16_t(int64_t(top - 1.0f));
        } else {
            const float x = float(double(i) / 255.0);
            const float p = float(std::pow(double(x), double(gamma)));
            const float scaled = i <= 127 ? p * (top - 1.0f) : p * top;
            v = uint16_t(int64_t(scaled));
        }
        table[2 * i] = uint8_t(v >> 8);
        table[2 * i + 1] = uint8_t(v);
    }
    return 0;
}

namespace Ky {

void DeriveHwConfig(ST_HwConfig& config)
{
    // GetScanPara comes first because CalcMaxOE, CalcMinOE and CalcLuminanceEfficiency read the
    // S_Fn, OE_T and B_fn it sets. CalcMaxOE and CalcOEMaxClkNum must come before everything that
    // uses Max_OE_Clk_Num.
    GetScanPara(config);
    GetScanTab(config);
    CalcMaxOE(config);
    CalcOEMaxClkNum(config);
    CalcMinOE(config);
    CalcMaxDataNum(config);
    CalcCardMaxCtrlWidth(config);
    CalcCardMaxCtrlHeight(config);
    CalcLuminanceEfficiency(config);
}

} // namespace Ky
