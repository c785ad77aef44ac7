#pragma once

#include <array>

// The controls on every editor screenshot: each knob turned away from its default.
struct ScreenshotSetting
{
    const char* id;
    float plainValue;
};

inline constexpr std::array<ScreenshotSetting, 6> screenshotSettings{{
    {"p0", 0.72f},
    {"p1", 0.35f},
    {"p2", 0.8f},
    {"pregain", 6.0f},
    {"postgain", -12.0f},
    {"drywet", 80.0f},
}};
