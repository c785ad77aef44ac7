#pragma once

#include "UpdateSettings.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

// The result of a check that got no usable reply.
inline constexpr int failedUpdateCheck = -1;

// True when the version a check reported is a real answer that differs from this plug-in's.
bool announcesNewVersion(int latestVersion);

// One update request. run() blocks until the reply is read or the request fails; cancel() may
// be called from any other thread to make it give up at once.
class UpdateRequest
{
public:
    explicit UpdateRequest(UpdateSettings settings);

    int run();
    void cancel();

private:
    int readReply(juce::WebInputStream& stream, juce::uint32 deadline);

    const UpdateSettings settings;
    std::mutex streamLock;
    std::unique_ptr<juce::WebInputStream> stream;
    bool cancelled = false;

    JUCE_DECLARE_NON_COPYABLE(UpdateRequest)
};

// Asks the server for the latest version and waits for the answer; failedUpdateCheck when the
// check is off or gets no usable reply.
int checkForUpdate(const UpdateSettings& settings);
