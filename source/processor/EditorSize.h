#pragma once

#include <cmath>

// The editor's size in percent of its design size. The artwork is drawn at 8 pixels per design
// unit and shown at 3 at the design size, so up to 267 % it is never enlarged.
namespace EditorSize
{
inline constexpr float design = 100.0f;
inline constexpr float smallest = 100.0f;
inline constexpr float largest = 250.0f;

// Whatever a saved state or a host hands over, a size the editor can take.
inline float clamped(double percent)
{
    if (!std::isfinite(percent))
        return design;
    return (float)std::fmin(std::fmax(percent, (double)smallest), (double)largest);
}
} // namespace EditorSize
