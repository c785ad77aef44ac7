#pragma once

#include "UpdateRequest.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <thread>

// Runs one update request off the message thread, so that a slow or silent server never holds
// up the host, and hands the result back on the message thread. Destroying the check cancels
// the request and waits for its thread; the result is then never delivered.
class AsyncUpdateCheck : private juce::AsyncUpdater
{
public:
    // With the check off nothing is sent and onResult is never called; otherwise onResult gets
    // the latest version or failedUpdateCheck.
    AsyncUpdateCheck(const UpdateSettings& settings, std::function<void(int)> onResult);
    ~AsyncUpdateCheck() override;

private:
    void handleAsyncUpdate() override;

    UpdateRequest request;
    std::function<void(int)> onResult;
    std::atomic<int> latestVersion{failedUpdateCheck};
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE(AsyncUpdateCheck)
};
