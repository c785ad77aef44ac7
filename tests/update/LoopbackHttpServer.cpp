#include "LoopbackHttpServer.h"

#include <limits>

namespace
{
// Reads the request head and whatever follows it at once, so that a body would be seen.
juce::String readRequest(juce::StreamingSocket& connection)
{
    juce::MemoryBlock received;
    char buffer[4096];
    auto waitMs = 2000;
    for (;;)
    {
        if (connection.waitUntilReady(true, waitMs) <= 0)
            break;
        const auto bytes = connection.read(buffer, (int)sizeof(buffer), false);
        if (bytes <= 0)
            break;
        received.append(buffer, (size_t)bytes);
        if (received.toString().contains("\r\n\r\n"))
            waitMs = 100;
    }
    return received.toString();
}

juce::String reasonFor(int status)
{
    return status == 200 ? "OK" : status == 302 ? "Found" : status == 404 ? "Not Found" : "Status";
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    listener.createListener(0, "127.0.0.1");
    thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        const std::scoped_lock guard(lock);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
    listener.close();
}

juce::String LoopbackHttpServer::getRoot() const
{
    return "http://127.0.0.1:" + juce::String(listener.getBoundPort());
}

void LoopbackHttpServer::setReply(int status, const juce::String& body,
                                  const juce::String& extraHeaders)
{
    const std::scoped_lock guard(lock);
    silent = false;
    replyStatus = status;
    replyBody = body;
    replyHeaders = extraHeaders;
}

void LoopbackHttpServer::setSilent()
{
    const std::scoped_lock guard(lock);
    silent = true;
}

void LoopbackHttpServer::holdReplies(bool shouldHold)
{
    {
        const std::scoped_lock guard(lock);
        held = shouldHold;
    }
    changed.notify_all();
}

bool LoopbackHttpServer::waitForRequests(size_t count, int timeoutMs) const
{
    std::unique_lock guard(lock);
    return changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                            [&] { return requests.size() >= count; });
}

bool LoopbackHttpServer::waitForClosedConnections(size_t count, int timeoutMs) const
{
    std::unique_lock guard(lock);
    return changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                            [&] { return closedCount >= count; });
}

std::vector<juce::String> LoopbackHttpServer::getRequests() const
{
    const std::scoped_lock guard(lock);
    return requests;
}

size_t LoopbackHttpServer::getConnectionCount() const
{
    const std::scoped_lock guard(lock);
    return connectionCount;
}

juce::String LoopbackHttpServer::getRefusingRoot()
{
    juce::StreamingSocket closed;
    closed.createListener(0, "127.0.0.1");
    const auto port = closed.getBoundPort();
    closed.close();
    return "http://127.0.0.1:" + juce::String(port);
}

void LoopbackHttpServer::serve()
{
    while (!isStopping())
    {
        if (listener.waitUntilReady(true, 20) <= 0)
            continue;
        std::unique_ptr<juce::StreamingSocket> connection(listener.waitForNextConnection());
        if (connection != nullptr)
            answer(std::move(connection));
    }
}

void LoopbackHttpServer::answer(std::unique_ptr<juce::StreamingSocket> connection)
{
    {
        const std::scoped_lock guard(lock);
        ++connectionCount;
    }
    const auto request = readRequest(*connection);

    std::unique_lock guard(lock);
    if (request.isNotEmpty())
        requests.push_back(request);
    changed.notify_all();
    if (silent)
    {
        guard.unlock();
        awaitClientClosing(*connection, std::numeric_limits<int>::max());
        return;
    }
    changed.wait(guard, [this] { return !held || stopping; });

    const auto body = replyBody.toStdString();
    const auto reply =
        "HTTP/1.1 " + juce::String(replyStatus) + " " + reasonFor(replyStatus) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + juce::String((int)body.size()) +
        "\r\nConnection: close\r\n" + replyHeaders + "\r\n" + body;
    guard.unlock();
    connection->write(reply.toRawUTF8(), (int)reply.getNumBytesAsUTF8());
    awaitClientClosing(*connection, 5000);
}

void LoopbackHttpServer::awaitClientClosing(juce::StreamingSocket& connection, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (!isStopping() && (int)(juce::Time::getMillisecondCounter() - start) < timeoutMs)
    {
        if (connection.waitUntilReady(true, 20) <= 0)
            continue;
        char byte;
        if (connection.read(&byte, 1, false) > 0)
            continue;
        const std::scoped_lock guard(lock);
        ++closedCount;
        changed.notify_all();
        return;
    }
}

bool LoopbackHttpServer::isStopping() const
{
    const std::scoped_lock guard(lock);
    return stopping;
}
