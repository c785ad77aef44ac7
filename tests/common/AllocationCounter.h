#pragma once

// Linking this file's source replaces the program's operator new and delete, every form, with
// ones that count the allocations of each thread, so that a test can show that a stretch of code
// allocates nothing. Needs neither JUCE nor Eigen. Under a sanitizer AllocationCounterHooks.cpp
// counts instead, malloc's allocations too.
class AllocationCounter
{
public:
    AllocationCounter();

    // The allocations the constructing thread has made since then.
    long count() const;

private:
    long start;
};
