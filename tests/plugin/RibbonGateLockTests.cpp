#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace processor_test;

// The ribbon gate runs on the message thread; the audio thread must never wait for it, and it
// must never wait for the audio thread. With the synthesiser's lock held elsewhere (as rendering
// holds it), a press and a release return at once, and the next block plays and ends the note.
TEST (RibbonGateLock, PressAndReleaseNeverWaitForTheSynthesisersLock)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, "A Button", 0.0f);
    setParameter (processor, "B Button", 0.0f);
    setParameter (processor, "Attack", 0.0f);
    setParameter (processor, "Release", 0.01f);

    // Audio runs, so the tap below is played by the next block rather than forgotten.
    renderSilence (processor, 1);

    std::atomic<bool> lockHeld { false }, letGo { false }, gateReturned { false };

    std::thread renderer ([&]
    {
        const juce::ScopedLock sl (processor.getSynthesiser().getLock());
        lockHeld = true;

        while (! letGo.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });

    while (! lockHeld.load())
        std::this_thread::yield();

    // On its own thread, so that a gate that waits shows up as a failure instead of a hang.
    std::thread ribbon ([&]
    {
        processor.setGate (true);
        processor.setGate (false);
        gateReturned = true;
    });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (2);

    while (! gateReturned.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    const bool returnedWhileLocked = gateReturned.load();
    letGo = true;
    renderer.join();
    ribbon.join();

    EXPECT_TRUE (returnedWhileLocked);
    EXPECT_TRUE (processor.getSynthesiser().isGateNoteSounding() == false);

    // The tap reaches the voice with the next block: it sounds, then releases and falls silent.
    const auto next = renderSilence (processor, 1);
    EXPECT_TRUE (next.finite);
    EXPECT_GT (next.peak, 0.0f);
    renderSilence (processor, 20);
    EXPECT_FALSE (processor.getSynthesiser().isGateNoteSounding());
    EXPECT_EQ (renderSilence (processor, 2).peak, 0.0f);
}
