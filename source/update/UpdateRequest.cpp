#include "UpdateRequest.h"

#include "MachineIdentifier.h"
#include "StrictUtf8.h"

#include <ProductIdentity.h>

#include <algorithm>
#include <limits>

namespace
{
// The plug-in's product number on the update server.
constexpr int pluginId = 3;

bool isInIntRange(double value)
{
    return value > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
           value < static_cast<double>(std::numeric_limits<int>::max()) + 1.0;
}

// The root followed by the query, its values URL-encoded.
juce::String makeUpdateRequestAddress(const juce::String& serverRoot, const juce::String& accessKey,
                                      const juce::String& machineId)
{
    return serverRoot + "/?layout=blank&controller=vmod&action=check_for_update&plugin_id=" +
           juce::String(pluginId) + "&key=" + juce::URL::addEscapeChars(accessKey, true) +
           "&machine_id=" + juce::URL::addEscapeChars(machineId, true);
}

// A version reply is a few dozen bytes; a body beyond this is no reply of ours.
constexpr int maxReplyBytes = 64 * 1024;
// The reply is one flat object; the framework's parser recurses once per level, so a deeply
// nested body would overflow the checking thread's stack.
constexpr int maxReplyNesting = 8;

// Whether the framework's JSON parser may be given this text: nested no deeper than
// maxReplyNesting. It reads the decoded characters, as the parser does. Brackets inside strings,
// quoted with " or ' as the parser allows, do not count; wherever this scan and the parser could
// disagree about a quote, the parser stops with an error first.
bool isShallowEnough(const juce::String& text)
{
    int depth = 0;
    juce::juce_wchar quote = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (quote != 0)
        {
            if (c == '\\' && !p.isEmpty())
                ++p;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if ((c == '[' || c == '{') && ++depth > maxReplyNesting)
            return false;
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return true;
}

// A version number sent as text: a decimal number, whose fraction is dropped as a number's is,
// within the range of int; anything else is no version at all (the framework's reading would make
// "abc" a 0 and wrap a long number round).
int versionFromText(const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto sign = trimmed.startsWithChar('-') || trimmed.startsWithChar('+') ? 1 : 0;
    const auto digits = trimmed.substring(sign).upToFirstOccurrenceOf(".", false, false);
    const auto fraction = trimmed.substring(sign + digits.length() + 1);
    if (digits.isEmpty() || !digits.containsOnly("0123456789") ||
        !fraction.containsOnly("0123456789") || (fraction.isEmpty() && trimmed.endsWithChar('.')))
        return failedUpdateCheck;
    const auto value = trimmed.getDoubleValue();
    return isInIntRange(value) ? static_cast<int>(value) : failedUpdateCheck;
}

// The "last_version" of a reply body, or failedUpdateCheck when the body does not hold one.
int readLatestVersion(const juce::MemoryBlock& body)
{
    // JSON is UTF-8, and a NUL would end the text early.
    const auto* bytes = static_cast<const char*>(body.getData());
    if (std::find(bytes, bytes + body.getSize(), '\0') != bytes + body.getSize() ||
        !isStrictUtf8(bytes, body.getSize()))
        return failedUpdateCheck;
    const auto text = body.toString();
    if (!isShallowEnough(text))
        return failedUpdateCheck;
    const auto reply = juce::JSON::parse(text);
    const auto* object = reply.getDynamicObject();
    if (object == nullptr || !object->hasProperty("last_version"))
        return failedUpdateCheck;

    const auto& version = object->getProperty("last_version");
    if (version.isString())
        return versionFromText(version.toString());
    if ((version.isInt() || version.isInt64() || version.isDouble()) &&
        isInIntRange(static_cast<double>(version)))
        return static_cast<int>(static_cast<double>(version));
    return failedUpdateCheck;
}
} // namespace

bool announcesNewVersion(int latestVersion)
{
    return latestVersion != failedUpdateCheck && latestVersion != ProductIdentity::releaseNumber;
}

UpdateRequest::UpdateRequest(UpdateSettings settingsToUse) : settings(std::move(settingsToUse)) {}

int UpdateRequest::run()
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)settings.timeoutMs;
    const auto root = getAcceptedServerRoot(settings.serverRoot);
    if (root.isEmpty())
        return failedUpdateCheck;

    const juce::URL url(makeUpdateRequestAddress(root, settings.accessKey, getMachineIdentifier()));
    juce::WebInputStream* webStream = nullptr;
    {
        const std::scoped_lock lock(streamLock);
        if (cancelled)
            return failedUpdateCheck;
        stream = std::make_unique<juce::WebInputStream>(url, false);
        // A redirect could lead to plain http, which the framework cannot forbid; a time-out of
        // zero would mean none at all.
        stream->withNumRedirectsToFollow(0).withConnectionTimeout(
            juce::jmax(1, settings.timeoutMs));
        webStream = stream.get();
    }

    const auto latestVersion = readReply(*webStream, deadline);

    const std::scoped_lock lock(streamLock);
    stream.reset();
    return latestVersion;
}

int UpdateRequest::readReply(juce::WebInputStream& webStream, juce::uint32 deadline)
{
    if (!webStream.connect(nullptr) || webStream.isError())
        return failedUpdateCheck;
    const auto status = webStream.getStatusCode();
    if (status < 200 || status > 299)
        return failedUpdateCheck;

    if (webStream.getTotalLength() > maxReplyBytes)
        return failedUpdateCheck;

    juce::MemoryBlock body;
    // Small reads: each waits until it is filled, and the deadline is checked between them.
    char buffer[256];
    while (!webStream.isExhausted())
    {
        // A server that trickles its reply must not hold the check beyond its time-out.
        if ((juce::int32)(juce::Time::getMillisecondCounter() - deadline) > 0)
            return failedUpdateCheck;
        const auto bytesRead = webStream.read(buffer, (int)sizeof(buffer));
        if (bytesRead <= 0)
            break;
        if (body.getSize() + (size_t)bytesRead > (size_t)maxReplyBytes)
            return failedUpdateCheck;
        body.append(buffer, (size_t)bytesRead);
    }
    if (webStream.isError())
        return failedUpdateCheck;
    return readLatestVersion(body);
}

void UpdateRequest::cancel()
{
    const std::scoped_lock lock(streamLock);
    cancelled = true;
    if (stream != nullptr)
        stream->cancel();
}

int checkForUpdate(const UpdateSettings& settings)
{
    return UpdateRequest(settings).run();
}
