#pragma once

#include "RenderOptions.h"

#include <functional>

// Prints "grindle-render: message" as one line to the error stream; returns the exit code 1.
int reportFailure(const juce::String& message);

// Renders options.input through the plug-in into options.output, the plug-in's latency removed,
// in blocks whose lengths nextBlockSize() chooses (at most options.blockSize). Returns the exit
// code; every refusal is reported through fail.
int renderFile(const RenderOptions& options, const std::function<int()>& nextBlockSize);
