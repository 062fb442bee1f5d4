#pragma once

// Small rules of the hardware record shared by its reader, writer and correction.

#include "sthwconfig.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdio>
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

// "[file::function::line]" and the text, the form of the diagnostics on standard output.
#define KY_CONTROLLER_TRACE(format, ...)                                                           \
    do {                                                                                           \
        const char* slash_ = std::strrchr(__FILE__, '/');                                          \
        std::printf("[%s::%s::%d]" format "\n", slash_ ? slash_ + 1 : __FILE__, __func__,          \
                    __LINE__, __VA_ARGS__);                                                        \
        std::fflush(stdout);                                                                       \
    } while (false)

// Seconds from the local time of day to the UTC time of day, both read at the same instant.
int LocalToUtcOffset();

} // namespace Ky::HwRules
