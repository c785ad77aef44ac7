/*
 * Opens the real plug-in editor against a loopback HTTP server and checks when the update notice
 * appears, hides or stays away. Each opening sends one request, and its outcome reaches the
 * overlay only while messages are dispatched, so the tests set the server's reply first, open the
 * editor, then pump the message loop before looking. The fixture's processor and server outlive
 * the editors, so request and connection counts add up within a test.
 */
#include "LoopbackHttpServer.h"
#include "MessageLoop.h"
#include "editor/TheGrindleAudioProcessorEditor.h"
#include "processor/TheGrindleAudioProcessor.h"
#include "update/UpdateOverlay.h"

#include <ProductIdentity.h>
#include <gtest/gtest.h>

namespace
{
// A reply whose "last_version" is the JSON text given.
juce::String replyNaming(const juce::String& lastVersion)
{
    // The text goes in unquoted, so the caller picks the JSON type: 2 gives a number, "2" with its
    // quotes a string.
    return R"({"last_version": )" + lastVersion + "}";
}

const auto thisRelease = juce::String(ProductIdentity::releaseNumber);
const auto newerRelease = replyNaming(juce::String(ProductIdentity::releaseNumber + 1));

class UpdateNoticeTest : public ::testing::Test
{
protected:
    // Declared first so that JUCE is up before the processor is built and goes down after it is
    // destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    LoopbackHttpServer server;

    std::unique_ptr<TheGrindleAudioProcessorEditor> openEditor(int timeoutMs = 2000)
    {
        return std::make_unique<TheGrindleAudioProcessorEditor>(
            processor, processor.parameters,
            UpdateSettings{server.getRoot(), testAccessKey, timeoutMs});
    }

    // Finds the overlay by its position among the editor's children, so a change in the order they
    // are added breaks this lookup.
    static UpdateOverlay& overlayOf(TheGrindleAudioProcessorEditor& editor)
    {
        auto* overlay = dynamic_cast<UpdateOverlay*>(editor.getChildComponent(2));
        EXPECT_NE(overlay, nullptr);
        return *overlay;
    }

    // Lets the check of the connection just closed deliver whatever it is going to.
    void settle(size_t closedConnections)
    {
        // The count is a total since the server started, not the number closed since the last
        // call.
        ASSERT_TRUE(server.waitForClosedConnections(closedConnections, 10000));
        dispatchMessagesFor(200);
    }
};
} // namespace

TEST_F(UpdateNoticeTest, StripLiesAboveThePedalAndTheBarAtTheBottom)
{
    const auto editor = openEditor();
    // Only the drive stage's switch on the face and the knob readout lie above it.
    ASSERT_EQ(editor->getNumChildComponents(), 5);
    auto& overlay = overlayOf(*editor);
    EXPECT_EQ(editor->getIndexOfChildComponent(&overlay), 2);
    EXPECT_EQ(overlay.getBounds(), juce::Rectangle<int>(0, 330, 330, 30));
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(UpdateNoticeTest, ShowsOnlyWhenTheServerNamesAnotherVersion)
{
    struct Case
    {
        int status;
        juce::String body;
        bool shown;
    };
    // With release 1, the replies 1, "1" and 1.9 all read as 1 and stay quiet, while 2 and 0 both
    // show: a lower number is news too. The 404 carries a newer release, so only its status can
    // keep the notice away.
    const Case cases[] = {
        {200, replyNaming(thisRelease), false},
        {200, newerRelease, true},
        {200, replyNaming("\"" + thisRelease + "\""), false},
        {200, replyNaming(thisRelease + ".9"), false},
        {200, replyNaming(juce::String(ProductIdentity::releaseNumber - 1)), true},
        {200, R"({"version": 2})", false},
        {200, "<html></html>", false},
        {404, newerRelease, false},
    };
    size_t openings = 0;
    for (const auto& c : cases)
    {
        server.setReply(c.status, c.body);
        const auto editor = openEditor();
        settle(++openings);
        EXPECT_EQ(overlayOf(*editor).isVisible(), c.shown) << c.status << " " << c.body;
        EXPECT_EQ(editor->isTimerRunning(TheGrindleAudioProcessorEditor::updateNoticeTimerId),
                  c.shown)
            << c.body;
    }
    // One request per case shows that the quiet cases did ask and were not just skipped.
    EXPECT_EQ(server.getRequests().size(), std::size(cases));
}

TEST_F(UpdateNoticeTest, NoticeShowsForTenSecondsThenHidesForGood)
{
    server.setReply(200, newerRelease);
    const auto editor = openEditor();
    auto& overlay = overlayOf(*editor);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return overlay.isVisible(); }, 5000));
    EXPECT_EQ(editor->getTimerInterval(TheGrindleAudioProcessorEditor::updateNoticeTimerId), 10000);

    // Calls the timer's callback directly instead of waiting out the ten seconds.
    editor->timerCallback(TheGrindleAudioProcessorEditor::updateNoticeTimerId);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(editor->isTimerRunning(TheGrindleAudioProcessorEditor::updateNoticeTimerId));
    dispatchMessagesFor(200);
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(UpdateNoticeTest, EachOpeningAsksAgainAndCanShowAgain)
{
    server.setReply(200, newerRelease);
    // Both openings share one processor, so nothing kept there from the first may silence the
    // second.
    for (size_t opening = 1; opening <= 2; ++opening)
    {
        const auto editor = openEditor();
        EXPECT_TRUE(dispatchMessagesUntil([&] { return overlayOf(*editor).isVisible(); }, 5000))
            << opening;
        EXPECT_EQ(server.getRequests().size(), opening);
    }
}

TEST_F(UpdateNoticeTest, OpensWithoutWaitingForTheServer)
{
    server.setReply(200, newerRelease);
    server.holdReplies(true);
    // Had the editor waited for the reply, it could not have been built while the server holds it.
    const auto editor = openEditor(10000);
    // The request has arrived but its reply is held, so the overlay must still be hidden.
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    EXPECT_FALSE(overlayOf(*editor).isVisible());

    server.holdReplies(false);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return overlayOf(*editor).isVisible(); }, 5000));
}

TEST_F(UpdateNoticeTest, NoNoticeWhenTheServerCannotBeAsked)
{
    // A server that never answers: the check gives up after its time-out.
    server.setSilent();
    const auto silent = openEditor(1000);
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    settle(1);
    EXPECT_FALSE(overlayOf(*silent).isVisible());

    // Built by hand because openEditor points at the fixture's server.
    const auto refused = std::make_unique<TheGrindleAudioProcessorEditor>(
        processor, processor.parameters,
        UpdateSettings{LoopbackHttpServer::getRefusingRoot(), testAccessKey, 1000});
    // The fixture's server sees no connection from this editor, so there is no close to wait for,
    // only a fixed time.
    dispatchMessagesFor(500);
    EXPECT_FALSE(overlayOf(*refused).isVisible());
}

TEST_F(UpdateNoticeTest, ClosingWhileTheRequestIsInFlight)
{
    server.setSilent();
    auto editor = openEditor(30000);
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    // The clock starts once the request has arrived, so only the closing is measured.
    const auto start = juce::Time::getMillisecondCounter();
    editor.reset();
    // Far within the request's 30 s time-out: closing cancels the request.
    EXPECT_LT((int)(juce::Time::getMillisecondCounter() - start), 5000);
    EXPECT_TRUE(server.waitForClosedConnections(1, 5000));
    // Gives anything still queued for the destroyed editor a chance to run within the test.
    dispatchMessagesFor(200);
}
