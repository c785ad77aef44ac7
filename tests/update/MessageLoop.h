#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// The framework's own step of its message loop; its public loops are compiled out in plug-ins.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

// Runs the message loop until done() holds or the time is up; returns done().
inline bool dispatchMessagesUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(2);
    }
    return true;
}

// Runs the message loop for a while, to give a message that should not come the chance to.
inline void dispatchMessagesFor(int milliseconds)
{
    dispatchMessagesUntil([] { return false; }, milliseconds);
}
