/*
 * Carries control-port values from the host to the parameters in two halves. In each block the
 * audio side compares every connected port with the value last seen, sets the parameters whose
 * port moved and flags those whose held value altered. A later call off the audio thread turns the
 * flags into listener messages, with atomics as the link between the two.
 */
#include "Lv2ControlPorts.h"

#include "processor/FlexyParameter.h"
#include "processor/ParameterLayout.h"

#include <cmath>
#include <limits>

Lv2ControlPorts::Lv2ControlPorts(juce::AudioProcessorValueTreeState& state)
{
    for (std::uint32_t i = 0; i < Lv2Ports::parameterCount; ++i)
    {
        parameters[i] = findFlexyParameter(state, parameterTable[i].id);
        jassert(parameters[i] != nullptr);
    }
    // NaN equals no number, so the first number read from each port counts as a change.
    for (auto& value : seen)
        value.store(std::numeric_limits<float>::quiet_NaN());
}

void Lv2ControlPorts::connect(std::uint32_t port, const float* data)
{
    if (Lv2Ports::isParameter(port))
        ports[port - Lv2Ports::firstParameter] = data;
}

void Lv2ControlPorts::readFromHost()
{
    const bool keep = keepPending.exchange(false);
    for (std::uint32_t i = 0; i < Lv2Ports::parameterCount; ++i)
    {
        if (ports[i] == nullptr)
            continue;
        const float value = *ports[i];
        const float before = seen[i].load();
        // Equal values, and a host that keeps sending NaN, change nothing.
        if (value == before || (std::isnan(value) && std::isnan(before)))
            continue;
        // Stored before the skip below, so a value that is kept out does not count as new in the
        // next block.
        seen[i].store(value);
        auto& parameter = *parameters[i];
        if (keep || std::isnan(value))
            continue;
        const float held = parameter.value.load();
        parameter.setValue(parameter.range.convertTo0to1(value));
        if (parameter.value.load() != held)
            changed[i].store(true);
    }
}

void Lv2ControlPorts::announceHostChanges()
{
    for (std::uint32_t i = 0; i < Lv2Ports::parameterCount; ++i)
        if (changed[i].exchange(false))
            parameters[i]->sendValueChangedMessageToListeners(parameters[i]->getValue());
}
