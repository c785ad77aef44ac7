# Run after JUCE's helper has written an LV2 bundle's dsp.ttl: gives every parameter its ID as its
# lv2:symbol. Hosts name a parameter by its symbol ("p0=1" on jalv's command line); without one
# they make a name from the end of its URI, such as "the_grindle_p0".
# Usage: cmake -DTTL=<bundle>/dsp.ttl -P Lv2ParameterSymbols.cmake
file(READ "${TTL}" text)
string(REGEX MATCHALL "\nplug:[A-Za-z0-9_]+\n\ta lv2:Parameter " parameters "${text}")
if(NOT parameters)
    message(FATAL_ERROR "no parameters in ${TTL}")
endif()
set(symbols "")
foreach(parameter IN LISTS parameters)
    string(REGEX REPLACE "^\nplug:([A-Za-z0-9_]+)\n.*$" "\\1" id "${parameter}")
    string(APPEND symbols "plug:${id} lv2:symbol \"${id}\" .\n")
endforeach()
file(APPEND "${TTL}" "\n${symbols}")
