/*
 * One background thread takes connections in order, reads and records each request that holds
 * data, and writes the reply set by the test. The test thread and the server thread share the
 * reply settings, the recorded requests and the counters under one mutex, and a condition variable
 * wakes the waiters on either side when one of these changes. A reply is copied under the lock but
 * sent outside it, so a test can query the server during a slow send. A second client is not
 * answered until the first connection is finished.
 */
#include "LoopbackHttpServer.h"

#include <csignal>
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
        // A client keeps its connection open while it waits for the reply, so the end of a request
        // shows only as silence. After the blank line that ends the head, 100 ms without data
        // counts as that end.
        if (received.toString().contains("\r\n\r\n"))
            waitMs = 100;
    }
    return received.toString();
}

juce::String reasonFor(int status)
{
    return status == 200 ? "OK" : status == 302 ? "Found" : status == 404 ? "Not Found" : "Status";
}

// False once the client has hung up.
bool sendAll(juce::StreamingSocket& connection, const void* data, size_t size)
{
    // A write may take fewer bytes than offered, so the loop resumes at sent. The cap of 1 MiB
    // keeps the size within int, and a body of 2.5 MiB needs at least three writes.
    for (size_t sent = 0; sent < size;)
    {
        const auto written = connection.write(static_cast<const char*>(data) + sent,
                                              (int)juce::jmin(size - sent, (size_t)(1 << 20)));
        if (written <= 0)
            return false;
        sent += (size_t)written;
    }
    return true;
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
#if !JUCE_WINDOWS
    // A client that hangs up in the middle of a long reply must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Port 0 lets the system pick a free port. The listener must be bound before the thread
    // starts, because serve() waits on it at once.
    listener.createListener(0, "127.0.0.1");
    thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        // Set under the lock, so that a thread about to wait cannot miss the notification. The
        // listener is closed after the join because serve() uses it until then.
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
    // A new reply ends silence and streaming but leaves held alone, so it can be set while replies
    // are held.
    silent = false;
    replyStatus = status;
    replyBody = juce::MemoryBlock(body.toRawUTF8(), body.getNumBytesAsUTF8());
    replyHeaders = extraHeaders;
    nextReplyPiece = nullptr;
}

void LoopbackHttpServer::setReply(const juce::MemoryBlock& body)
{
    // Called before locking, because the other overload takes the same mutex, which is not
    // recursive.
    setReply(200, {});
    const std::scoped_lock guard(lock);
    replyBody = body;
}

void LoopbackHttpServer::setStreamedReply(juce::int64 declaredLength,
                                          std::function<juce::MemoryBlock(int)> nextPiece,
                                          int pauseMs)
{
    setReply(200, {});
    const std::scoped_lock guard(lock);
    declaredReplyLength = declaredLength;
    nextReplyPiece = std::move(nextPiece);
    replyPauseMs = pauseMs;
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
    // The count is a total since construction, so requests that came before the call satisfy it at
    // once.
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
    // The port has to be read while the socket is still bound. Closing then frees it.
    const auto port = closed.getBoundPort();
    closed.close();
    return "http://127.0.0.1:" + juce::String(port);
}

void LoopbackHttpServer::serve()
{
    while (!isStopping())
    {
        // Accepting a connection would block, so the loop waits at most 20 ms at a time and then
        // looks at stopping again.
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
        // awaitClientClosing() takes the lock itself and would deadlock if it were still held
        // here.
        guard.unlock();
        awaitClientClosing(*connection, std::numeric_limits<int>::max());
        return;
    }
    // The wait releases the lock, and the settings are read after it, so a reply set while
    // requests are held is the one sent. Stopping also ends the wait, or the destructor's join
    // would hang.
    changed.wait(guard, [this] { return !held || stopping; });

    const auto body = replyBody;
    const auto nextPiece = nextReplyPiece;
    // A streamed reply may declare a length that its pieces do not match. A negative one leaves
    // the header out.
    const auto length = nextPiece ? declaredReplyLength : (juce::int64)body.getSize();
    const auto pauseMs = replyPauseMs;
    auto head = "HTTP/1.1 " + juce::String(replyStatus) + " " + reasonFor(replyStatus) +
                "\r\nContent-Type: application/json\r\n";
    if (length >= 0)
        head << "Content-Length: " << length << "\r\n";
    head << "Connection: close\r\n" << replyHeaders << "\r\n";
    guard.unlock();

    if (!sendAll(*connection, head.toRawUTF8(), head.getNumBytesAsUTF8()))
        return;
    if (!nextPiece)
    {
        // Waiting for the client to close is what raises closedCount. Streamed replies skip this
        // and are not counted, as closing the connection at once is what can mark the end of their
        // body.
        if (sendAll(*connection, body.getData(), body.getSize()))
            awaitClientClosing(*connection, 5000);
        return;
    }
    for (int index = 0; !isStopping(); ++index)
    {
        const auto piece = nextPiece(index);
        if (piece.isEmpty() || !sendAll(*connection, piece.getData(), piece.getSize()))
            return;
        if (pauseMs > 0)
            juce::Thread::sleep(pauseMs);
    }
}

void LoopbackHttpServer::awaitClientClosing(juce::StreamingSocket& connection, int timeoutMs)
{
    // The unsigned difference stays right when the counter wraps: from 0xfffffff0 to 0x10 gives 32
    // ms.
    const auto start = juce::Time::getMillisecondCounter();
    while (!isStopping() && (int)(juce::Time::getMillisecondCounter() - start) < timeoutMs)
    {
        if (connection.waitUntilReady(true, 20) <= 0)
            continue;
        char byte;
        // A socket that is ready but yields no byte has been closed or has failed. Bytes that do
        // arrive are discarded.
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
