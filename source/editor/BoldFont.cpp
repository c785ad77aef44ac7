#include "BoldFont.h"

#include <juce_events/juce_events.h>

#include <BinaryData.h>

namespace
{
// Released when JUCE shuts down rather than among the statics, so that the typeface's glyphs are
// gone before JUCE's leak detector counts them.
class BoldFontHolder : public juce::DeletedAtShutdown
{
public:
    ~BoldFontHolder() override { clearSingletonInstance(); }

    const juce::Font font{juce::Typeface::createSystemTypefaceFor(
        BinaryData::EurostileBold_ttf, (size_t)BinaryData::EurostileBold_ttfSize)};

    JUCE_DECLARE_SINGLETON(BoldFontHolder, false)
};

JUCE_IMPLEMENT_SINGLETON(BoldFontHolder)
} // namespace

const juce::Font& getBoldFont()
{
    return BoldFontHolder::getInstance()->font;
}
