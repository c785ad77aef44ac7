#include "update/UpdateRequest.h"
#include "LoopbackHttpServer.h"
#include "update/MachineIdentifier.h"

#include <ProductIdentity.h>
#include <gtest/gtest.h>

namespace
{
struct ReceivedRequest
{
    juce::String requestLine;
    juce::StringArray headerNames;
    juce::String afterHead;
};

ReceivedRequest splitRequest(const juce::String& raw)
{
    ReceivedRequest request;
    const auto head = raw.upToFirstOccurrenceOf("\r\n\r\n", false, false);
    request.afterHead = raw.fromFirstOccurrenceOf("\r\n\r\n", false, false);
    auto lines = juce::StringArray::fromTokens(head, "\r\n", "");
    lines.removeEmptyStrings();
    request.requestLine = lines[0];
    for (int i = 1; i < lines.size(); ++i)
        request.headerNames.add(lines[i].upToFirstOccurrenceOf(":", false, false).toLowerCase());
    return request;
}
} // namespace

TEST(UpdateRequestTest, SendsOnePlainGetWithTheQueryInItsOrder)
{
    const juce::String query =
        "?layout=blank&controller=vmod&action=check_for_update&plugin_id=3&key=";
    const auto machineId = getMachineIdentifier();
    struct Case
    {
        juce::String rootPath, key, target;
    };
    const Case cases[] = {
        {"", testAccessKey, "/" + query + testAccessKey + "&machine_id=" + machineId},
        {"/", testAccessKey, "/" + query + testAccessKey + "&machine_id=" + machineId},
        {"/shop", testAccessKey, "/shop/" + query + testAccessKey + "&machine_id=" + machineId},
        // Every value is URL-encoded, so no key can change the query.
        {"", juce::String::fromUTF8("a b&c=d+e/\xc3\xa9"),
         "/" + query + "a%20b%26c%3Dd%2Be%2F%C3%A9&machine_id=" + machineId},
    };
    for (const auto& c : cases)
    {
        LoopbackHttpServer server;
        EXPECT_EQ(checkForUpdate({server.getRoot() + c.rootPath, c.key, 2000}), 1) << c.target;
        ASSERT_EQ(server.getRequests().size(), 1u) << c.target;

        const auto request = splitRequest(server.getRequests()[0]);
        EXPECT_EQ(request.requestLine, "GET " + c.target + " HTTP/1.1");
        // Only what the HTTP client always sends: no extra headers and nothing of a body.
        for (const auto& name : request.headerNames)
            EXPECT_TRUE(name == "host" || name == "user-agent" || name == "accept") << name;
        EXPECT_TRUE(request.afterHead.isEmpty()) << request.afterHead;
    }
}

TEST(UpdateRequestTest, ReadsLastVersionFromTheReply)
{
    struct Case
    {
        const char* body;
        int latest;
    };
    const Case cases[] = {
        {R"({"last_version": 1})", 1},
        {R"({"last_version": 2})", 2},
        {R"({"last_version": "1"})", 1},
        {R"({"last_version": "12"})", 12},
        {R"({"last_version": " 2.7 "})", 2},
        // Text that is no number in the range of int is no version, not a 0 or a wrapped number.
        {R"({"last_version": "abc"})", failedUpdateCheck},
        {R"({"last_version": ""})", failedUpdateCheck},
        {R"({"last_version": "2abc"})", failedUpdateCheck},
        {R"({"last_version": "99999999999"})", failedUpdateCheck},
        {R"({"last_version": "1e3"})", failedUpdateCheck},
        {R"({"last_version": 1.9})", 1},
        {R"({"last_version": -2.9})", -2},
        {R"({"last_version": 0})", 0},
        {R"({"name": "The Grindle", "last_version": 3, "notes": [1, 2]})", 3},
        // Two-, three- and four-byte characters at the edges of what the checks allow.
        {"{\"n\": \"\xc2\x80 \xed\x9f\xbf \xee\x80\x80 \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf\", "
         "\"last_version\": 4}",
         4},
        {R"({"version": 2})", failedUpdateCheck},
        {R"({"last_version": null})", failedUpdateCheck},
        {R"({"last_version": true})", failedUpdateCheck},
        {R"({"last_version": 1e20})", failedUpdateCheck},
        {R"([{"last_version": 2}])", failedUpdateCheck},
        {"2", failedUpdateCheck},
        {"<html><body>It works!</body></html>", failedUpdateCheck},
        {"", failedUpdateCheck},
    };
    LoopbackHttpServer server;
    for (const auto& c : cases)
    {
        server.setReply(200, c.body);
        EXPECT_EQ(checkForUpdate({server.getRoot(), testAccessKey, 2000}), c.latest) << c.body;
    }
    EXPECT_EQ(server.getRequests().size(), std::size(cases));
}

TEST(UpdateRequestTest, OnlyAnotherRealVersionIsNews)
{
    // The server numbers releases by their major version: 1.0.0 is its 1.
    const auto release = ProductIdentity::releaseNumber;
    EXPECT_EQ(release, juce::String(ProductIdentity::version).getIntValue());
    EXPECT_FALSE(announcesNewVersion(release));
    EXPECT_TRUE(announcesNewVersion(release + 1));
    EXPECT_TRUE(announcesNewVersion(release - 1));
    EXPECT_FALSE(announcesNewVersion(failedUpdateCheck));
}

TEST(UpdateRequestTest, FailsWithoutAUsableReply)
{
    LoopbackHttpServer server;
    server.setReply(404, R"({"last_version": 2})");
    EXPECT_EQ(checkForUpdate({server.getRoot(), testAccessKey, 2000}), failedUpdateCheck);
    // A redirect is not followed: it could lead the key and machine identifier to plain http.
    server.setReply(302, R"({"last_version": 2})", "Location: " + server.getRoot() + "/moved\r\n");
    EXPECT_EQ(checkForUpdate({server.getRoot(), testAccessKey, 2000}), failedUpdateCheck);
    EXPECT_EQ(server.getRequests().size(), 2u);

    EXPECT_EQ(checkForUpdate({LoopbackHttpServer::getRefusingRoot(), testAccessKey, 2000}),
              failedUpdateCheck);
}

TEST(UpdateRequestTest, GivesUpOnASilentServerWithinItsTimeOut)
{
    LoopbackHttpServer server;
    server.setSilent();
    const auto timeoutMs = 1000;
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_EQ(checkForUpdate({server.getRoot(), testAccessKey, timeoutMs}), failedUpdateCheck);
    const auto elapsed = (int)(juce::Time::getMillisecondCounter() - start);
    EXPECT_EQ(server.getRequests().size(), 1u);
    // The HTTP client counts its time-out in whole seconds; allow it one more.
    EXPECT_LT(elapsed, timeoutMs + 2000);
}

TEST(UpdateRequestTest, SendsNothingWhenTheCheckIsOff)
{
    LoopbackHttpServer server;
    const auto port = juce::String(server.getRoot().getTrailingIntValue());
    // Each of these would reach the server if it were asked.
    const juce::String refusedRoots[] = {
        "",
        "ftp://127.0.0.1:" + port,
        "http://user@127.0.0.1:" + port,
        "http://127.0.0.1:" + port + "/?layout=other",
    };
    for (const auto& root : refusedRoots)
        EXPECT_EQ(checkForUpdate({root, testAccessKey, 1000}), failedUpdateCheck) << root;

    // The server takes connections in order: once this one is in, none came before it.
    EXPECT_EQ(checkForUpdate({server.getRoot(), testAccessKey, 2000}), 1);
    EXPECT_EQ(server.getConnectionCount(), 1u);
}

TEST(UpdateRequestTest, CancelMakesARunningRequestGiveUpAtOnce)
{
    LoopbackHttpServer server;
    server.setSilent();
    UpdateRequest request({server.getRoot(), testAccessKey, 30000});
    auto latest = 0;
    std::thread runner([&] { latest = request.run(); });
    ASSERT_TRUE(server.waitForRequests(1, 5000));

    const auto start = juce::Time::getMillisecondCounter();
    request.cancel();
    runner.join();
    EXPECT_EQ(latest, failedUpdateCheck);
    // Far within the 30 s time-out: the cancel, not the time-out, ended it.
    EXPECT_LT((int)(juce::Time::getMillisecondCounter() - start), 5000);
}

namespace
{
template <size_t size> juce::MemoryBlock bytes(const char (&text)[size])
{
    return {text, size - 1};
}

juce::MemoryBlock repeated(const char* text, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << text;
    return out.getMemoryBlock();
}

// {"last_version": 2} after as many spaces as make the body this long.
juce::MemoryBlock paddedReply(int size)
{
    auto body = repeated(" ", size - 19);
    body.append(R"({"last_version": 2})", 19);
    return body;
}

// {"last_version": 2} one byte at a time, without a declared length.
void trickle(LoopbackHttpServer& server, int pauseMs)
{
    server.setStreamedReply(
        -1,
        [](int index)
        {
            const juce::String reply = R"({"last_version": 2})";
            return index < reply.length() ? juce::MemoryBlock(reply.toRawUTF8() + index, 1)
                                          : juce::MemoryBlock();
        },
        pauseMs);
}

// The check on a thread with the 1 MB stack that Windows gives a thread by default.
int checkOnSmallStack(const UpdateSettings& settings)
{
    struct Checker : juce::Thread
    {
        explicit Checker(const UpdateSettings& s)
            : juce::Thread("update check", 1 << 20), settings(s)
        {
        }
        void run() override { result = checkForUpdate(settings); }
        const UpdateSettings settings;
        std::atomic<int> result{0};
    } checker(settings);
    checker.startThread();
    checker.waitForThreadToExit(-1);
    return checker.result;
}
} // namespace

TEST(UpdateRequestTest, HostileRepliesFailWithinTheTimeOut)
{
    const auto timeoutMs = 1000;
    const auto megabytes100 = (juce::int64)100 << 20;
    const auto endlessPieces = [](int index)
    { return index < 1600 ? repeated(" ", 64 << 10) : juce::MemoryBlock(); };
    struct Case
    {
        const char* name;
        std::function<void(LoopbackHttpServer&)> serve;
    };
    const Case cases[] = {
        {"2 MB of [", [](auto& s) { s.setReply(repeated("[", 2 << 20)); }},
        {"100 000 nested objects",
         [](auto& s)
         {
             s.setStreamedReply(
                 -1,
                 [](int index)
                 {
                     return index == 0   ? repeated("{\"a\":", 100000)
                            : index == 1 ? repeated("}", 100000)
                                         : juce::MemoryBlock();
                 },
                 0);
         }},
        // Within the size limit, but deep enough to overflow a 1 MB stack in the parser.
        {"60 000 [", [](auto& s) { s.setReply(repeated("[", 60000)); }},
        {"30 000 [ as overlong UTF-8", [](auto& s) { s.setReply(repeated("\xc1\x9b", 30000)); }},
        {"100 MB declared", [&](auto& s) { s.setStreamedReply(megabytes100, endlessPieces, 0); }},
        {"100 MB undeclared", [&](auto& s) { s.setStreamedReply(-1, endlessPieces, 0); }},
        {"one byte a second", [](auto& s) { trickle(s, 1000); }},
        {"not UTF-8",
         [](auto& s) { s.setReply(bytes("{\"last_version\": 2, \"n\": \"\xff\xfe\"}")); }},
        {"an encoded surrogate",
         [](auto& s) { s.setReply(bytes("{\"last_version\": 2, \"n\": \"\xed\xa0\x80\"}")); }},
        {"an overlong quote",
         [](auto& s) { s.setReply(bytes("{\"last_version\": 2, \"n\": \"\xc0\xa2\"}")); }},
        {"beyond U+10FFFF",
         [](auto& s) { s.setReply(bytes("{\"last_version\": 2, \"n\": \"\xf4\x90\x80\x80\"}")); }},
        {"a NUL", [](auto& s) { s.setReply(bytes("{\"last_version\": 2}\0{")); }},
    };
    {
        // Served so, but briskly, the reply is read: the cases below fail for what they send.
        LoopbackHttpServer server;
        trickle(server, 10);
        EXPECT_EQ(checkOnSmallStack({server.getRoot(), testAccessKey, timeoutMs}), 2);
    }
    for (const auto& c : cases)
    {
        LoopbackHttpServer server;
        c.serve(server);
        const auto start = juce::Time::getMillisecondCounter();
        EXPECT_EQ(checkOnSmallStack({server.getRoot(), testAccessKey, timeoutMs}),
                  failedUpdateCheck)
            << c.name;
        // The HTTP client counts its time-out in whole seconds; allow it one more.
        EXPECT_LT((int)(juce::Time::getMillisecondCounter() - start), timeoutMs + 2000) << c.name;
    }
}

TEST(UpdateRequestTest, ReadsRepliesOfUpToEightLevelsAndUpTo64KiB)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock body;
        int latest;
    };
    const Case cases[] = {
        {"8 levels", bytes(R"({"last_version": 2, "notes": [[[{"a": [1, {"b": []}]}]]]})"), 2},
        {"9 levels", bytes(R"({"last_version": 2, "notes": [[[{"a": [1, {"b": [[]]}]}]]]})"),
         failedUpdateCheck},
        // Brackets in strings are text, whichever quote the parser accepts.
        {"brackets in strings",
         bytes(R"({"last_version": 2, "notes": "[[[[[[[[[[", "more": ['"{{{{{{{{{{{{']})"), 2},
        {"64 KiB", paddedReply(64 << 10), 2},
        {"64 KiB and a byte", paddedReply((64 << 10) + 1), failedUpdateCheck},
    };
    LoopbackHttpServer server;
    for (const auto& c : cases)
    {
        server.setReply(c.body);
        EXPECT_EQ(checkOnSmallStack({server.getRoot(), testAccessKey, 2000}), c.latest) << c.name;
    }
}
