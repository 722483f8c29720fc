#pragma once

#include <juce_events/juce_events.h>

#include "ScopedTemporaryHome.h"

#include <functional>

// What every fuzz target sets up once per process: a temporary HOME, so that the presets root (and
// anything else JUCE puts in the user's application-data folder) lies in a throw-away folder and
// the real user's library is never read or written, and JUCE's message manager, which the
// processor's parameter tree needs.
class FuzzEnvironment
{
public:
    // Called from LLVMFuzzerInitialize, before any processor asks JUCE for a folder. Runs warmUp
    // (one clean round through the target's own steps) so that whatever JUCE creates lazily exists
    // before the first input and is not taken for that input's leak. libFuzzer ends a run with
    // exit(), never returning to a scope that could tear JUCE down, so the teardown is an exit
    // handler: registered after the warm-up, it runs before the function-local statics that JUCE
    // made during the warm-up are destroyed (its DeletedAtShutdown list among them), and before
    // the leak check at exit, which then sees only what the product itself lost.
    static void setUp (const std::function<void()>& warmUp);

    // Runs whatever the last input left queued (timers, async updates of the processors it
    // destroyed), so that the queue does not grow from input to input.
    static void drainMessages();

private:
    FuzzEnvironment() = default;

    ScopedTemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    JUCE_DECLARE_NON_COPYABLE (FuzzEnvironment)
};
