#pragma once

// Small rules of the hardware record shared by its reader, writer and correction.

#include "klogging.h"
#include "sthwconfig.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstring>

namespace Ky::HwRules {

inline bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Frames per second of an F_Frame class.
inline int FrameRate(int fFrame)
{
    return fFrame == 2 ? 60 : fFrame == 3 ? 120 : 30;
}

// RefreshRate / R_Acc / frameRate - 1 without the overflow a hostile pair could cause.
inline int RefreshCount(int refreshRate, int rAcc, int frameRate)
{
    return int(int64_t(refreshRate) / rAcc / frameRate - 1);
}

// Trims or pads the plan to 4..24 slots; new slots are unchecked and at midnight.
inline void PadPlan(ST_ModeSwitchPlan& plan)
{
    if (plan.Count < 0)
        plan.Count = 0;
    if (plan.Count > ST_ModeSwitchPlan::MaxSlots)
        plan.Count = ST_ModeSwitchPlan::MaxSlots;
    while (plan.Count < ST_ModeSwitchPlan::MinSlots)
        plan.Slots[plan.Count++] = CustomMode{false, 0, 0};
}

// "[file::function::line]" in front of the text: the form of the controller diagnostics that
// other tools look for. They go to the controller category like every other diagnostic.
#define KY_CONTROLLER_TRACE(format, ...)                                                           \
    qCWarning(lcController).noquote().nospace()                                                    \
        << Ky::HwRules::Where(__FILE__, __func__, __LINE__)                                        \
        << QString::asprintf(format, __VA_ARGS__)

inline QString Where(const char* file, const char* function, int line)
{
    const char* slash = std::strrchr(file, '/');
    return QStringLiteral("[%1::%2::%3]")
        .arg(QLatin1String(slash ? slash + 1 : file), QLatin1String(function))
        .arg(line);
}

// Seconds from the local time of day to the UTC time of day, both read at the same instant.
int LocalToUtcOffset();

} // namespace Ky::HwRules
