#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"

using namespace processor_test;

TEST (ProcessorReprepare, AHeldNoteSoundsOnWhenTheHostPreparesAgain)
{
    // Hosts release and prepare again on a buffer-size change, a reactivation or an offline
    // render, the Standalone app on every device restart. A note held by its key, or by
    // "B Button", sounds on through that at the same rate; the B button's note also through a new
    // rate. JUCE's synthesiser ends every note on a rate change, and only the B button holds its
    // note through that stop: a note held by its key alone ends there.
    struct Case { const char* name; bool bButton; double rate; int blockSize; bool soundsOn; };
    const Case cases[] = {
        { "key, same rate, other block size", false, 48000.0, 256, true },
        { "B Button, same rate, other block size", true, 48000.0, 256, true },
        { "B Button, 44.1 kHz after 48 kHz", true, 44100.0, 512, true },
        { "key, 44.1 kHz after 48 kHz", false, 44100.0, 512, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScopedTemporaryHome home;
        Quorvel2AudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        setParameter (processor, "B Button", c.bButton ? 1.0f : 0.0f);

        processMidi (processor, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100));
        if (c.bButton)
            processMidi (processor, juce::MidiMessage::noteOff (1, 57)); // the B button alone holds it
        renderSilence (processor, 40);
        const auto before = renderSilence (processor, 20);
        ASSERT_GT (before.peak, 0.3f);

        processor.releaseResources();
        processor.prepareToPlay (c.rate, c.blockSize);
        const auto after = renderSilence (processor, 20 * 512 / c.blockSize, c.blockSize);

        EXPECT_TRUE (after.finite);
        if (c.soundsOn)
            EXPECT_GT (after.peak, 0.7f * before.peak);
        else
            EXPECT_EQ (after.peak, 0.0f);
    }
}
