// grindle-render: renders an audio file through the plug-in bundle, loaded as a DAW loads it.

#include "RenderCommand.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

int main(int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));

    RenderOptions options;
    if (const auto error = parseRenderOptions(args, options); error.isNotEmpty())
        return reportFailure(error + " (" + renderUsage + ")");
    if (options.help)
    {
        std::cout << renderUsage << std::endl;
        return 0;
    }
    const int blockSize = options.blockSize;
    return renderFile(options, [blockSize] { return blockSize; });
}
