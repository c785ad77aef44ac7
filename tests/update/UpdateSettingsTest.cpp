#include "update/UpdateSettings.h"

#include <gtest/gtest.h>

TEST(UpdateSettingsTest, OnlyHttpsOrLoopbackHttpIsAsked)
{
    struct Case
    {
        const char* root;
        const char* accepted;
        const char* siteName;
    };
    const Case cases[] = {
        {"", "", ""},
        {"https://www.velmora.example", "https://www.velmora.example", "www.velmora.example"},
        {"https://www.velmora.example/", "https://www.velmora.example", "www.velmora.example"},
        {"https://velmora.example:8443/shop", "https://velmora.example:8443/shop",
         "velmora.example"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", "127.0.0.1"},
        {"http://localhost/", "http://localhost", "localhost"},
        {"http://[::1]:8080", "http://[::1]:8080", "[::1]"},
        // Plain http anywhere else would carry the key and the machine identifier in the clear.
        {"http://www.velmora.example", "", ""},
        {"http://127.0.0.1.velmora.example", "", ""},
        {"http://127.0.0.1@velmora.example", "", ""},
        {"ftp://127.0.0.1", "", ""},
        {"www.velmora.example", "", ""},
        {"https://", "", ""},
        // The query is appended to the root, which therefore holds none of its own.
        {"https://www.velmora.example/?a=b", "", ""},
        {"https://www.velmora.example/#top", "", ""},
        {"https://www.velmora.example /", "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(getAcceptedServerRoot(c.root), juce::String(c.accepted)) << c.root;
        EXPECT_EQ(getSiteName(c.root), juce::String(c.siteName)) << c.root;
    }
}
