#include "BoldFont.h"

#include <BinaryData.h>

const juce::Font& getBoldFont()
{
    static const juce::Font font(juce::Typeface::createSystemTypefaceFor(
        BinaryData::EurostileBold_ttf, (size_t)BinaryData::EurostileBold_ttfSize));
    return font;
}
