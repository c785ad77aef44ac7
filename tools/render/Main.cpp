// grindle-render: renders an audio file through the plug-in bundle, loaded as a DAW loads it.

#include "RenderCommand.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

int main(int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    RenderOptions options;
    if (const auto error = parseRenderOptions(commandLineArguments(argc, argv, 1), options);
        error.isNotEmpty())
        return reportFailure(error + " (" + renderUsage + ")");
    if (options.help)
    {
        std::cout << renderUsage << std::endl;
        return 0;
    }
    const int blockSize = options.blockSize;
    return renderFile(options, [blockSize] { return blockSize; });
}
