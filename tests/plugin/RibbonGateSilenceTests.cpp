#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"

#include <chrono>
#include <thread>

using namespace processor_test;

// The pitch ribbon's note when the host prepares again, and when no audio runs at all: a ribbon
// held down keeps sounding (or starts) once blocks come, while a tap made with no block running
// leaves nothing behind to be played later.
namespace
{
struct RibbonFixture : ::testing::Test
{
    void prepare (bool bHolds, double rate = 44100.0)
    {
        processor.prepareToPlay (rate, 512);
        setParameter (processor, "A Button", 0.0f);
        setParameter (processor, "B Button", bHolds ? 1.0f : 0.0f);
        setParameter (processor, "Attack", 0.0f);
        setParameter (processor, "Decay", 0.0f);
        setParameter (processor, "Sustain", 1.0f);
        setParameter (processor, "Release", 0.01f);
    }

    // The peak of the last of several blocks, once a release tail would have ended.
    float settledPeak (int blocks = 20, int blockSize = 512)
    {
        renderSilence (processor, blocks - 1, blockSize);
        return renderSilence (processor, 1, blockSize).peak;
    }

    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
};
} // namespace

TEST_F (RibbonFixture, ARibbonHeldWhileTheHostPreparesAgainSoundsAfterIt)
{
    struct Case { const char* name; bool bHolds; double newRate; int newBlockSize; };
    const Case cases[] {
        { "same rate, other block size", false, 44100.0, 256 },
        { "other rate", false, 48000.0, 512 },
        { "same rate, B on", true, 44100.0, 128 },
        { "other rate, B on", true, 96000.0, 1024 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prepare (c.bHolds);
        processor.setGate (true);
        ASSERT_GT (settledPeak(), 0.05f);

        processor.releaseResources();
        processor.prepareToPlay (c.newRate, c.newBlockSize);
        EXPECT_TRUE (processor.gateOn.load());
        EXPECT_GT (settledPeak (40, c.newBlockSize), 0.05f);

        processor.setGate (false);
        setParameter (processor, "B Button", 0.0f);
        processor.interruptRequested = true;
        EXPECT_EQ (settledPeak (40, c.newBlockSize), 0.0f);
    }
}

TEST_F (RibbonFixture, ATapWhileNoBlocksRunLeavesNothingToPlayLater)
{
    // Never rendered since the prepare (a Standalone app without an audio device), after the host
    // released its resources, and after the host simply stopped calling.
    enum class Silence { sincePrepare, released, hostStopped };

    for (bool bHolds : { false, true })
    {
        for (auto silence : { Silence::sincePrepare, Silence::released, Silence::hostStopped })
        {
            SCOPED_TRACE (testing::Message() << "B " << bHolds << ", silence " << (int) silence);
            prepare (bHolds);

            if (silence != Silence::sincePrepare)
                renderSilence (processor, 4);

            if (silence == Silence::released)
                processor.releaseResources();
            else if (silence == Silence::hostStopped)
                std::this_thread::sleep_for (std::chrono::milliseconds (250));

            processor.setGate (true);
            processor.setGate (false);

            if (silence == Silence::released)
                processor.prepareToPlay (44100.0, 512);

            EXPECT_EQ (renderSilence (processor, 40).peak, 0.0f);
            EXPECT_FALSE (processor.getSynthesiser().isGateNoteSounding());
        }
    }
}

TEST_F (RibbonFixture, APressStillHeldWhenBlocksResumeStartsItsNote)
{
    for (bool bHolds : { false, true })
    {
        SCOPED_TRACE (bHolds ? "B on" : "B off");
        prepare (bHolds);
        processor.setGate (true);
        EXPECT_GT (settledPeak(), 0.05f);

        // Let go once audio runs: the note ends, unless B holds it.
        processor.setGate (false);
        EXPECT_EQ (settledPeak() > 0.05f, bHolds);

        setParameter (processor, "B Button", 0.0f);
        processor.interruptRequested = true;
        EXPECT_EQ (settledPeak(), 0.0f);
    }
}

TEST_F (RibbonFixture, ATapWhileBlocksRunStillSounds)
{
    // Faster than a block (a touchpad's tap): the next block plays it and its release tail.
    prepare (false);
    renderSilence (processor, 2);
    processor.setGate (true);
    processor.setGate (false);
    EXPECT_GT (renderSilence (processor, 1).peak, 0.0f);
    EXPECT_EQ (settledPeak(), 0.0f);
}
