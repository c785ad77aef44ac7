#pragma once

#include <juce_graphics/juce_graphics.h>

// Editor geometry is written in design units; a pixel value is units times the editor's scale,
// truncated toward zero.
namespace DesignUnits
{
// The editor's size, which the pedal face fills, and the height of the top bar across it.
inline constexpr float editorWidth = 110.0f;
inline constexpr float editorHeight = 120.0f;
inline constexpr float topBarHeight = 11.0f;

inline int toPixels(float units, float scale)
{
    return (int)(units * scale);
}

// Half-unit positions are multiplied in double precision.
inline int toPixelsPrecise(double units, float scale)
{
    return (int)(units * (double)scale);
}

inline int fromBottom(int parentHeight, float units, float scale)
{
    return (int)((float)parentHeight - units * scale);
}

// A rectangle whose top edge is given as a distance from the parent's bottom edge.
inline juce::Rectangle<int> boundsFromBottom(int parentHeight, float x, float yFromBottom,
                                             float width, float height, float scale)
{
    return {toPixels(x, scale), fromBottom(parentHeight, yFromBottom, scale),
            toPixels(width, scale), toPixels(height, scale)};
}
} // namespace DesignUnits
