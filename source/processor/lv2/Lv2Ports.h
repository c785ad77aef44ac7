#pragma once

#include "processor/ParameterTable.h"

#include <cstdint>
#include <iterator>

// The LV2 plug-in's ports, by index. Hosts save sessions by symbol and some by index, so the order
// never changes: the audio ports as JUCE's client had them, then the seven parameters in the
// parameter table's order, the host's bypass and the latency report.
namespace Lv2Ports
{
inline constexpr std::uint32_t audioIn1 = 0;
inline constexpr std::uint32_t audioIn2 = 1;
inline constexpr std::uint32_t audioOut1 = 2;
inline constexpr std::uint32_t audioOut2 = 3;
inline constexpr std::uint32_t firstParameter = 4;
inline constexpr std::uint32_t parameterCount = std::size(parameterTable);
inline constexpr std::uint32_t enabled = firstParameter + parameterCount;
inline constexpr std::uint32_t latency = enabled + 1;
inline constexpr std::uint32_t count = latency + 1;

// The audio ports' symbols and names, as the first release had them.
struct AudioPort
{
    std::uint32_t index;
    const char* symbol;
    const char* name;
    bool input;
};
inline constexpr AudioPort audio[] = {
    {audioIn1, "audio_in_1", "Audio In 1", true},
    {audioIn2, "audio_in_2", "Audio In 2", true},
    {audioOut1, "audio_out_1", "Audio Out 1", false},
    {audioOut2, "audio_out_2", "Audio Out 2", false},
};

inline constexpr bool isParameter(std::uint32_t index)
{
    return index >= firstParameter && index < firstParameter + parameterCount;
}
} // namespace Lv2Ports

// The URIs the plug-in is known by besides its own, which the top CMakeLists.txt sets.
namespace Lv2Uris
{
// The state block's key, as JUCE's LV2 client named it: sessions saved by earlier releases hold it.
inline constexpr const char* stateSuffix = ":StateString";
// Beside the block in a state saved since the parameters are ports: the host's port values saved
// with it hold the same values, and a port the host restores is taken as the host's word.
inline constexpr const char* portValuesSuffix = ":PortValues";
inline constexpr const char* uiSuffix = ":UI";
} // namespace Lv2Uris
