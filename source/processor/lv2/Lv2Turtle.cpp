/*
 * Writes the Turtle text that describes the plug-in to LV2 hosts, as three documents: the
 * manifest, the plug-in with its ports, and the editor. Port indices come from Lv2Ports and ranges
 * from the parameter table, the same sources the running plug-in uses, so the description follows
 * them when they change. The manifest refers to dsp.ttl and ui.ttl, so the other two texts have to
 * be stored under those names beside it.
 */
#include "Lv2Turtle.h"

#include "Lv2Ports.h"

#include <ProductIdentity.h>

#include <cmath>
#include <cstdio>
#include <string_view>

namespace
{
// Both strings are built at load in the order they stand here, so the plug-in's URI must come
// before the editor's, which extends it.
const std::string pluginUri = ProductIdentity::lv2Uri;
const std::string uiUri = pluginUri + Lv2Uris::uiSuffix;

// Each document starts with this block and can be parsed alone. A fragment below that uses a new
// vocabulary needs its prefix added here, or its URI written out in full.
const char* prefixes = "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                       "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                       "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                       "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
                       "@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .\n"
                       "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
                       "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                       "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                       "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                       "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                       "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                       "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n\n";

// A Turtle decimal: always with a point, which makes it an xsd:decimal rather than an integer.
std::string decimal(float value)
{
    // Nine significant digits are enough to read back the same float. A value of 10 prints as "10"
    // and leaves as "10.0", while 0.5 stays as it is.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string result = text;
    if (result.find_first_of(".e") == std::string::npos)
        result += ".0";
    return result;
}

// A URI reference relative to the bundle: the library's name with its space escaped.
std::string relativeUri(const std::string& file)
{
    // "My Plug.so" becomes <My%20Plug.so>. Other characters pass through unchanged, so the name
    // must hold none that a URI reference forbids.
    std::string escaped;
    for (const char c : file)
        escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return "<" + escaped + ">";
}

std::string unitOf(std::string_view unit)
{
    // The match is exact, including the space before dB. Any other unit gives an empty string, and
    // the port then goes without a unit line.
    if (unit == " dB")
        return "units:db";
    if (unit == "%")
        return "units:pc";
    return {};
}

// The parameter's values as whole steps of the processor's snapping, for hosts' spin boxes.
long stepsOf(const ParameterSpec& spec)
{
    // The added one counts both ends: a range of 0 to 10 has 1000 intervals and so 1001 values.
    // Rounding absorbs the inexact division by 0.01f.
    return std::lround((spec.maximum - spec.minimum) / 0.01f) + 1;
}

std::string parameterPort(std::uint32_t index, const ParameterSpec& spec)
{
    // Every line ends in a semicolon, even the last, which Turtle allows before the closing
    // bracket, so optional lines can be added at the end.
    std::string port = "\t\ta lv2:InputPort , lv2:ControlPort ;\n";
    port += "\t\tlv2:index " + std::to_string(index) + " ;\n";
    port += "\t\tlv2:symbol \"" + std::string(spec.id) + "\" ;\n";
    port += "\t\tlv2:name \"" + std::string(spec.hostName) + "\" ;\n";
    port += "\t\tlv2:default " + decimal(spec.defaultValue) + " ;\n";
    port += "\t\tlv2:minimum " + decimal(spec.minimum) + " ;\n";
    port += "\t\tlv2:maximum " + decimal(spec.maximum) + " ;\n";
    port += "\t\tpprop:rangeSteps " + std::to_string(stepsOf(spec)) + " ;\n";
    if (const auto unit = unitOf(spec.unit); !unit.empty())
        port += "\t\tunits:unit " + unit + " ;\n";
    // The footswitch is continuous, as in every format, but only its two ends mean anything.
    if (std::string_view(spec.id) == ParameterIds::bypass)
        port += "\t\tlv2:scalePoint [ rdfs:label \"Engaged\" ; rdf:value 0.0 ] ,\n"
                "\t\t\t[ rdfs:label \"Bypassed\" ; rdf:value 1.0 ] ;\n";
    return port;
}

// The stereo pairs, which tell hosts that the two inputs and the two outputs are one bus each.
std::string groupOf(bool input)
{
    // The group's definition and the ports that belong to it both take the URI from here, which
    // keeps them the same.
    return "<" + pluginUri + (input ? ":input_group_1>" : ":output_group_1>");
}

std::string groups()
{
    std::string text;
    for (const bool input : {true, false})
        text += groupOf(input) + "\n\ta " + (input ? "pg:InputGroup" : "pg:OutputGroup") +
                " , pg:StereoGroup ;\n\tlv2:symbol \"" + (input ? "input" : "output") +
                "_group_1\" ;\n\tlv2:name \"" + (input ? "Input" : "Output") + "\" .\n\n";
    return text;
}

std::string ports()
{
    std::string text;
    // Empty text marks the first port, which opens the list; the later ones are joined to it by
    // commas.
    const auto add = [&text](const std::string& port)
    { text += (text.empty() ? "\tlv2:port [\n" : " , [\n") + port + "\t]"; };
    // An even index is the left channel and an odd one the right: 0 and 2 against 1 and 3. This
    // holds only while each pair starts at an even index.
    for (const auto& audio : Lv2Ports::audio)
        add(std::string("\t\ta ") + (audio.input ? "lv2:InputPort" : "lv2:OutputPort") +
            " , lv2:AudioPort ;\n\t\tlv2:index " + std::to_string(audio.index) +
            " ;\n\t\tlv2:symbol \"" + audio.symbol + "\" ;\n\t\tlv2:name \"" + audio.name +
            "\" ;\n\t\tpg:group " + groupOf(audio.input) + " ;\n\t\tlv2:designation " +
            (audio.index % 2 == 0 ? "pg:left" : "pg:right") + " ;\n");
    for (std::uint32_t i = 0; i < Lv2Ports::parameterCount; ++i)
        add(parameterPort(Lv2Ports::firstParameter + i, parameterTable[i]));
    // The plug-in's run treats a value below 0.5 as bypassed and an unconnected port as enabled,
    // which is why the connection can be optional.
    add("\t\ta lv2:InputPort , lv2:ControlPort ;\n\t\tlv2:index " +
        std::to_string(Lv2Ports::enabled) +
        " ;\n\t\tlv2:symbol \"enabled\" ;\n\t\tlv2:name \"Enabled\" ;\n"
        "\t\tlv2:designation lv2:enabled ;\n"
        "\t\tlv2:default 1 ;\n\t\tlv2:minimum 0 ;\n\t\tlv2:maximum 1 ;\n"
        "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n");
    // Counted in samples, and written by run in each block when the host has connected it.
    add("\t\ta lv2:OutputPort , lv2:ControlPort ;\n\t\tlv2:index " +
        std::to_string(Lv2Ports::latency) +
        " ;\n\t\tlv2:symbol \"latency\" ;\n\t\tlv2:name \"Latency\" ;\n"
        "\t\tlv2:designation lv2:latency ;\n"
        "\t\tlv2:portProperty lv2:reportsLatency , lv2:integer , lv2:connectionOptional , "
        "pprop:notOnGUI ;\n\t\tunits:unit units:frame ;\n");
    // The full stop ends the whole plug-in description, so this text has to come last in it.
    return text + " .\n";
}

// The release's version as LV2's minor and micro numbers: "1.2.3" gives 2 and 3.
std::string versionNumbers()
{
    // Parts that cannot be read stay 0: "1.2" gives minor 2 and micro 0. The major number is read
    // only to get past it.
    int major = 0, minor = 0, micro = 0;
    std::sscanf(ProductIdentity::version, "%d.%d.%d", &major, &minor, &micro);
    return "\tlv2:minorVersion " + std::to_string(minor) + " ;\n\tlv2:microVersion " +
           std::to_string(micro) + " ;\n";
}
} // namespace

namespace Lv2Turtle
{
std::string manifest(const std::string& binary)
{
    // The plug-in and its editor name the same binary, so one library has to serve both.
    return std::string(prefixes) + "<" + pluginUri + ">\n\ta lv2:Plugin ;\n\tlv2:binary " +
           relativeUri(binary) + " ;\n\trdfs:seeAlso <dsp.ttl> .\n\n<" + uiUri +
           ">\n\ta ui:X11UI ;\n\tlv2:binary " + relativeUri(binary) +
           " ;\n\trdfs:seeAlso <ui.ttl> .\n";
}

std::string plugin()
{
    // The groups are subjects of their own and must be finished before the plug-in's description
    // opens.
    return std::string(prefixes) + groups() + "<" + pluginUri + ">\n" +
           "\ta lv2:Plugin , lv2:DistortionPlugin , doap:Project ;\n" + "\tpg:mainInput " +
           groupOf(true) + " ;\n\tpg:mainOutput " + groupOf(false) + " ;\n" + "\tdoap:name \"" +
           ProductIdentity::name + "\" ;\n" + versionNumbers() +
           "\tdoap:maintainer [\n\t\ta foaf:Person ;\n\t\tfoaf:name \"" + ProductIdentity::company +
           "\" ;\n\t\tfoaf:homepage <" + ProductIdentity::website +
           "> ;\n\t\tfoaf:mbox <mailto:" + ProductIdentity::email + "> ;\n\t] ;\n" +
           "\tlv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options ;\n" +
           "\tlv2:extensionData state:interface ;\n" + "\tui:ui <" + uiUri + "> ;\n" + ports();
}

std::string ui()
{
    // Instance access is required because the editor reaches the running plug-in through its
    // handle.
    return std::string(prefixes) + "<" + uiUri + ">\n" +
           "\tlv2:requiredFeature ui:idleInterface , ui:parent ,\n"
           "\t\t<http://lv2plug.in/ns/ext/instance-access> ;\n"
           "\tlv2:optionalFeature ui:resize , urid:map , opts:options ;\n"
           "\tlv2:extensionData ui:idleInterface , ui:resize ;\n"
           "\topts:supportedOption ui:scaleFactor .\n";
}
} // namespace Lv2Turtle
