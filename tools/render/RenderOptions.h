#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One --set ID=VALUE of the command line; the value is checked against the parameter later.
struct ParameterSetting
{
    juce::String id;
    float value = 0.0f;
};

struct RenderOptions
{
    std::vector<ParameterSetting> settings;
    int blockSize = 512;
    // 0 keeps the input's sample size where the output format can write it.
    int bits = 0;
    juce::File plugin;
    juce::File input;
    juce::File output;
    // The drive stage, set through the plug-in's saved state; as a new instance starts unless
    // asked for.
    enum class Stage
    {
        asNew,
        base,
        fourTimes,
    };
    Stage stage = Stage::asNew;
    bool help = false;
};

// Reads the arguments that follow the program name. Returns the reason for refusing them, or an
// empty string.
juce::String parseRenderOptions(const juce::StringArray& args, RenderOptions& options);

// The program's arguments from argv[first] on.
juce::StringArray commandLineArguments(int argc, char* argv[], int first);

extern const char* const renderUsage;
