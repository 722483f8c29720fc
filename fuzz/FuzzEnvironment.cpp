/*
 * Keeps one process-wide FuzzEnvironment, created by the first setUp. Later calls return at once,
 * so the warm-up runs once. Pending messages are dispatched after it and again at exit, before the
 * environment is destroyed.
 */
#include "FuzzEnvironment.h"

#include <cstdlib>
#include <memory>

namespace juce
{
// JUCE's own per-platform message dispatch (juce_events); the targets run no message loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
std::unique_ptr<FuzzEnvironment>& instance()
{
    static std::unique_ptr<FuzzEnvironment> environment;
    return environment;
}
} // namespace

void FuzzEnvironment::setUp (const std::function<void()>& warmUp)
{
    if (instance() != nullptr)
        return;

    instance().reset (new FuzzEnvironment());
    warmUp();
    drainMessages();

    std::atexit ([]
    {
        drainMessages();
        instance().reset();
    });
}

void FuzzEnvironment::drainMessages()
{
    // The 10000 cap stops a message that keeps reposting itself from looping forever.
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}
