# Run with cmake -P after JUCE's LV2 helper has written the plug-in's Turtle, TTL naming its
# dsp.ttl: adds the plug-in's class, lv2:DistortionPlugin, beside the helper's plain lv2:Plugin.
file(READ "${TTL}" turtle)
set(plain "\ta lv2:Plugin ;\n")
string(FIND "${turtle}" "${plain}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${TTL} does not type the plug-in as JUCE 7's helper does")
endif()
string(REPLACE "${plain}" "\ta lv2:Plugin , lv2:DistortionPlugin ;\n" turtle "${turtle}")
file(WRITE "${TTL}" "${turtle}")
