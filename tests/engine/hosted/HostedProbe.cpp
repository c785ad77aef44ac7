// grindle-render with randomly varying block sizes, as some hosts deliver them:
// grindle_hosted_probe SEED [grindle-render arguments]. Sizes run from 1 to the --block value.

#include "RenderCommand.h"

#include <juce_audio_processors/juce_audio_processors.h>

int main(int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    RenderOptions options;
    if (const auto error = parseRenderOptions(commandLineArguments(argc, argv, 2), options);
        argc < 2 || error.isNotEmpty())
        return reportFailure("usage: grindle_hosted_probe SEED [grindle-render arguments] " +
                             error);
    juce::Random random(juce::String(argv[1]).getLargeIntValue());
    const int largest = options.blockSize;
    return renderFile(options, [&random, largest] { return random.nextInt({1, largest + 1}); });
}
