#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The access key the tests send, shaped like the real one: 25 lower-case letters and digits.
inline const juce::String testAccessKey = "v3lm0ragr1ndl3upd4t3k3y25";

// An HTTP server on 127.0.0.1 for the update tests. It records every raw request it receives
// and answers each with the reply set last, or holds the connection open without a word.
class LoopbackHttpServer
{
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();

    // "http://127.0.0.1:port"
    juce::String getRoot() const;

    // extraHeaders: further header lines, each ending in "\r\n".
    void setReply(int status, const juce::String& body, const juce::String& extraHeaders = {});
    // Any bytes as the body of a 200 reply.
    void setReply(const juce::MemoryBlock& body);
    // A 200 reply whose body is sent piece by piece, nextPiece(0), nextPiece(1), ... until it
    // gives an empty block or the client hangs up, with pauseMs between pieces. Without a
    // declared length (-1) the body ends when the server closes the connection.
    void setStreamedReply(juce::int64 declaredLength,
                          std::function<juce::MemoryBlock(int index)> nextPiece, int pauseMs);
    // Connections stay open and unanswered until the client gives up or the server stops.
    void setSilent();
    // While held, requests are recorded but not yet answered.
    void holdReplies(bool shouldHold);

    // Waits for at least this many connections to have sent their request.
    bool waitForRequests(size_t count, int timeoutMs) const;
    std::vector<juce::String> getRequests() const;
    // Connections accepted, whether or not they sent a request.
    size_t getConnectionCount() const;
    // Waits until the client has closed this many connections: once it has read the whole
    // reply, or given up waiting for one.
    bool waitForClosedConnections(size_t count, int timeoutMs) const;

    // A root on which nothing listens, so connecting is refused.
    static juce::String getRefusingRoot();

private:
    void serve();
    void answer(std::unique_ptr<juce::StreamingSocket> connection);
    void awaitClientClosing(juce::StreamingSocket& connection, int timeoutMs);
    bool isStopping() const;

    juce::StreamingSocket listener;
    std::thread thread;
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    bool stopping = false, silent = false, held = false;
    int replyStatus = 200;
    juce::MemoryBlock replyBody{"{\"last_version\": 1}", 19};
    juce::String replyHeaders;
    std::function<juce::MemoryBlock(int)> nextReplyPiece;
    juce::int64 declaredReplyLength = -1;
    int replyPauseMs = 0;
    std::vector<juce::String> requests;
    size_t connectionCount = 0, closedCount = 0;
};
