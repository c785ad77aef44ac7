/*
 * Runs the asynchronous update check against a local HTTP server and watches when, where and
 * whether its callback arrives. Each test sets the server's behaviour before starting a check,
 * then pumps the message loop itself, since results are delivered through it.
 */
#include "update/AsyncUpdateCheck.h"
#include "LoopbackHttpServer.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
class AsyncUpdateCheckTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    LoopbackHttpServer server;
    // Empty until the callback has run, which keeps "nothing delivered" apart from a delivered
    // failure value.
    std::optional<int> delivered;
    bool deliveredOnMessageThread = false;

    // The callback writes to the fixture, so the returned check must not outlive it; the tests
    // keep it in a local variable.
    std::unique_ptr<AsyncUpdateCheck> startCheck(const juce::String& root, int timeoutMs = 2000)
    {
        return std::make_unique<AsyncUpdateCheck>(
            UpdateSettings{root, testAccessKey, timeoutMs},
            [this](int latest)
            {
                delivered = latest;
                deliveredOnMessageThread =
                    juce::MessageManager::getInstance()->isThisTheMessageThread();
            });
    }
};
} // namespace

TEST_F(AsyncUpdateCheckTest, ReturnsAtOnceAndDeliversOnTheMessageThread)
{
    server.setReply(200, R"({"last_version": 2})");
    server.holdReplies(true);
    const auto check = startCheck(server.getRoot());
    // The server has not answered yet, so nothing waited for it.
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    // Gives a premature callback the chance to arrive while the reply is still held.
    dispatchMessagesFor(50);
    EXPECT_FALSE(delivered.has_value());

    server.holdReplies(false);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return delivered.has_value(); }, 5000));
    EXPECT_EQ(*delivered, 2);
    EXPECT_TRUE(deliveredOnMessageThread);
}

TEST_F(AsyncUpdateCheckTest, DeliversAFailedCheckToo)
{
    server.setSilent();
    // The check gives up after 1 s, well inside the 5 s allowed for its result.
    const auto check = startCheck(server.getRoot(), 1000);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return delivered.has_value(); }, 5000));
    EXPECT_EQ(*delivered, failedUpdateCheck);
}

TEST_F(AsyncUpdateCheckTest, DestroyedInFlightCancelsAndNeverDelivers)
{
    server.setSilent();
    auto check = startCheck(server.getRoot(), 30000);
    // Makes sure the request is really under way, so that destruction interrupts a waiting check.
    ASSERT_TRUE(server.waitForRequests(1, 5000));

    const auto start = juce::Time::getMillisecondCounter();
    check.reset();
    // Far within the 30 s time-out: closing does not wait for the network.
    EXPECT_LT((int)(juce::Time::getMillisecondCounter() - start), 5000);
    dispatchMessagesFor(200);
    EXPECT_FALSE(delivered.has_value());
}

TEST_F(AsyncUpdateCheckTest, DestroyedWithItsResultQueuedNeverDelivers)
{
    server.setReply(200, R"({"last_version": 2})");
    auto check = startCheck(server.getRoot());
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    // The reply is read and its result queued, but no message is dispatched before destruction.
    juce::Thread::sleep(300);
    check.reset();
    dispatchMessagesFor(200);
    EXPECT_FALSE(delivered.has_value());
}

TEST_F(AsyncUpdateCheckTest, CheckOffSendsNothingAndNeverDelivers)
{
    // Uses the server's real port, so a request sent despite the user name in the address would be
    // counted below.
    const auto refused =
        startCheck("http://user@127.0.0.1:" + juce::String(server.getRoot().getTrailingIntValue()));
    const auto off = startCheck("");
    dispatchMessagesFor(300);
    EXPECT_FALSE(delivered.has_value());
    // Counts connections, not requests, so even one opened without sending anything fails the
    // test.
    EXPECT_EQ(server.getConnectionCount(), 0u);
}
