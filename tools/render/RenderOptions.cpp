/*
 * Turns command-line arguments into a RenderOptions, or into a sentence saying why they are
 * refused; an empty string means success. parseRenderOptions goes through the arguments once, left
 * to right, writing into options as it goes and stopping at the first error, so a refusal can
 * leave options half filled. Whether a setting's ID exists and its value is in range is left to
 * setHostedParameter, once the plug-in is loaded.
 */
#include "RenderOptions.h"

#include <cmath>
#include <cstdlib>

const char* const renderUsage =
    "usage: grindle-render [--set ID=VALUE]... [--stage base|four-times] [--oversample] "
    "[--block N] [--bits 16|24|32] [--plugin PATH] INPUT OUTPUT";

namespace
{
bool parseNumber(const juce::String& text, double& number)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;
    char* end = nullptr;
    number = std::strtod(trimmed.toRawUTF8(), &end);
    // strtod stops at the first character it cannot use, so "6dB" leaves end on the d and is
    // refused. It also accepts "inf" and "nan", which the finite test turns away.
    return *end == '\0' && std::isfinite(number);
}

bool parseWhole(const juce::String& text, int& whole)
{
    double number = 0.0;
    // The size limit must come before the cast, since converting a double outside int's range is
    // undefined. Spelling does not matter: 512.0 and 5.12e2 both give 512.
    if (!parseNumber(text, number) || number != std::floor(number) || std::abs(number) > 1.0e9)
        return false;
    whole = static_cast<int>(number);
    return true;
}

// Asking for both stages at once is refused rather than settled by the order of the options.
juce::String chooseStage(RenderOptions::Stage stage, RenderOptions& options)
{
    // Repeating the same choice passes, as in --oversample with --stage four-times.
    if (options.stage != RenderOptions::Stage::asNew && options.stage != stage)
        return "the options ask for two different drive stages";
    options.stage = stage;
    return {};
}

juce::String parseSetting(const juce::String& text, RenderOptions& options)
{
    // The first = splits the text: p0=1=2 gives the ID p0 and the value "1=2", which parseNumber
    // refuses.
    const auto id = text.upToFirstOccurrenceOf("=", false, false).trim();
    double value = 0.0;
    if (!text.contains("=") || id.isEmpty())
        return "--set needs ID=VALUE, got '" + text + "'";
    if (!parseNumber(text.fromFirstOccurrenceOf("=", false, false), value))
        return "the value of '" + id + "' is not a number: '" + text + "'";
    options.settings.push_back({id, static_cast<float>(value)});
    return {};
}
} // namespace

juce::StringArray commandLineArguments(int argc, char* argv[], int first)
{
    juce::StringArray args;
    for (int i = first; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    return args;
}

juce::String parseRenderOptions(const juce::StringArray& args, RenderOptions& options)
{
    juce::StringArray files;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (arg == "--help" || arg == "-h")
        {
            // Returns before the file count is checked and the paths are set, so callers must test
            // help before using input or output.
            options.help = true;
            return {};
        }
        if (!arg.startsWith("-") || arg == "-")
        {
            files.add(arg);
            continue;
        }
        if (arg == "--oversample")
        {
            if (const auto error = chooseStage(RenderOptions::Stage::fourTimes, options);
                error.isNotEmpty())
                return error;
            continue;
        }
        if (arg != "--set" && arg != "--block" && arg != "--bits" && arg != "--plugin" &&
            arg != "--stage")
            return "unknown option '" + arg + "'";
        if (i + 1 == args.size())
            return arg + " needs a value";

        // Taken whatever it looks like, so a value may begin with a dash; stepping i keeps it from
        // being read again as an argument.
        const auto& value = args[++i];
        juce::String error;
        if (arg == "--set")
            error = parseSetting(value, options);
        else if (arg == "--block")
        {
            if (!parseWhole(value, options.blockSize) || options.blockSize < 1 ||
                options.blockSize > 65536)
                error = "--block needs a whole number from 1 to 65536, got '" + value + "'";
        }
        else if (arg == "--bits")
        {
            // An explicit 0 is refused, which keeps 0 free to mean that no size was asked for.
            if (!parseWhole(value, options.bits) ||
                (options.bits != 16 && options.bits != 24 && options.bits != 32))
                error = "--bits needs 16, 24 or 32, got '" + value + "'";
        }
        else if (arg == "--stage")
        {
            if (value == "base")
                error = chooseStage(RenderOptions::Stage::base, options);
            else if (value == "four-times")
                error = chooseStage(RenderOptions::Stage::fourTimes, options);
            else
                error = "--stage needs base or four-times, got '" + value + "'";
        }
        else
            options.plugin = juce::File::getCurrentWorkingDirectory().getChildFile(value);
        if (error.isNotEmpty())
            return error;
    }

    if (files.size() != 2)
        return "expected an INPUT and an OUTPUT file, got " + juce::String(files.size()) +
               " file arguments";
    // getChildFile keeps an absolute path as it is.
    options.input = juce::File::getCurrentWorkingDirectory().getChildFile(files[0]);
    options.output = juce::File::getCurrentWorkingDirectory().getChildFile(files[1]);
    return {};
}
