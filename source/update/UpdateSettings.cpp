#include "UpdateSettings.h"

#include <optional>

// Set by the build; development builds leave the server empty and so never send anything.
#ifndef GRINDLE_UPDATE_SERVER
#define GRINDLE_UPDATE_SERVER ""
#endif
#ifndef GRINDLE_UPDATE_KEY
#define GRINDLE_UPDATE_KEY ""
#endif

namespace
{
struct Address
{
    juce::String scheme, host;
};

// The scheme and host of a root such as "https://host:port/path", or nothing when the text has
// parts that the request could not be appended to.
std::optional<Address> splitRoot(const juce::String& root)
{
    if (root.containsAnyOf("?#@ \t\r\n") || !root.contains("://"))
        return std::nullopt;

    const auto scheme = root.upToFirstOccurrenceOf("://", false, false);
    const auto authority =
        root.fromFirstOccurrenceOf("://", false, false).upToFirstOccurrenceOf("/", false, false);
    const auto host = authority.startsWithChar('[')
                          ? authority.upToFirstOccurrenceOf("]", true, false)
                          : authority.upToFirstOccurrenceOf(":", false, false);
    if (host.isEmpty())
        return std::nullopt;
    return Address{scheme, host};
}

bool isLoopback(const juce::String& host)
{
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}
} // namespace

UpdateSettings getProductUpdateSettings()
{
    return {GRINDLE_UPDATE_SERVER, GRINDLE_UPDATE_KEY};
}

juce::String getAcceptedServerRoot(const juce::String& serverRoot)
{
    const auto root = serverRoot.trimCharactersAtEnd("/");
    const auto address = splitRoot(root);
    if (!address)
        return {};

    // The request carries the access key and the machine identifier: never in the clear beyond
    // this machine.
    if (address->scheme == "https" || (address->scheme == "http" && isLoopback(address->host)))
        return root;
    return {};
}

juce::String getSiteName(const juce::String& serverRoot)
{
    const auto address = splitRoot(getAcceptedServerRoot(serverRoot));
    return address ? address->host : juce::String();
}
