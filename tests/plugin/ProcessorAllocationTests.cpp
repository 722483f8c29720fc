#include <gtest/gtest.h>
#include "AllocationCounter.h"
#include "ProcessorTestSupport.h"

#include <utility>
#include <vector>

using namespace processor_test;

namespace
{
// One block of the audio callback with the given MIDI, counting the heap allocations it makes.
std::size_t allocationsOfBlock (Quorvel2AudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                                juce::MidiBuffer& midi)
{
    ScopedAllocationCounter counter;
    processor.processBlock (buffer, midi);
    return counter.getCount();
}
} // namespace

// A mono synth steals its one voice for every new note played over a sounding one; that path,
// the B-mode MIDI filter and the interrupt all run on the audio thread and must not allocate.
TEST (ProcessorAllocation, AudioCallbackAllocatesNothingOnceRunning)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, "Power On/Off", 1.0f);
    setParameter (processor, "A Button", 1.0f);
    setParameter (processor, "Osc1 On/Off", 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    processor.processBlock (buffer, midi); // the first block may settle lazily made state

    struct Block { const char* what; std::function<void (juce::MidiBuffer&)> prepare; };
    const Block blocks[] = {
        { "first note", [] (auto& m) { m.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 10); } },
        { "held note", [] (auto&) {} },
        { "note over a sounding note (voice stolen)", [] (auto& m) { m.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 100), 100); } },
        { "same note again", [] (auto& m) { m.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 100), 0); } },
        { "note off", [] (auto& m) { m.addEvent (juce::MidiMessage::noteOff (1, 55), 200); } },
        { "release tail", [] (auto&) {} },
    };

    for (const auto& block : blocks)
    {
        midi.clear();
        block.prepare (midi);
        EXPECT_EQ (allocationsOfBlock (processor, buffer, midi), 0u) << block.what;
    }

    // B mode: the callback filters note-ons out of the host's buffer.
    setParameter (processor, "A Button", 0.0f);
    setParameter (processor, "B Button", 1.0f);
    for (int i = 0; i < 4; ++i)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 5);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 6);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 7);
        EXPECT_EQ (allocationsOfBlock (processor, buffer, midi), 0u) << "B-mode block " << i;
    }

    // The interrupt forces the release from the audio thread.
    processor.interruptRequested.store (true);
    midi.clear();
    EXPECT_EQ (allocationsOfBlock (processor, buffer, midi), 0u) << "interrupt";
    EXPECT_FALSE (processor.interruptRequested.load());
}

// Hosts hand over MIDI buffers of any capacity, often just large enough for their events. The B-mode
// filter must neither grow the host's buffer nor end up keeping a small one for the next block.
TEST (ProcessorAllocation, BModeFilterAllocatesNothingWhateverTheHostBuffersCapacity)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, "Power On/Off", 1.0f);
    setParameter (processor, "Osc1 On/Off", 1.0f);
    setParameter (processor, "A Button", 0.0f);
    setParameter (processor, "B Button", 1.0f);
    ASSERT_FALSE (processor.gateOn.load());

    juce::AudioBuffer<float> buffer (2, 512);
    {
        juce::MidiBuffer none;
        processor.processBlock (buffer, none); // the first block may settle lazily made state
    }

    // Each block's buffer is built before counting and holds no more room than its events need.
    auto hostBuffer = [] (int numEvents)
    {
        juce::MidiBuffer midi;
        for (int i = 0; i < numEvents; ++i)
        {
            const auto position = i * 2;
            switch (i % 3)
            {
                case 0:  midi.addEvent (juce::MidiMessage::noteOn (1, 40 + i % 40, (juce::uint8) 90), position); break;
                case 1:  midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, i % 128), position); break;
                default: midi.addEvent (juce::MidiMessage::noteOff (1, 40 + i % 40), position); break;
            }
        }
        return midi;
    };

    auto keptEvents = [] (const juce::MidiBuffer& midi)
    {
        std::vector<std::pair<int, juce::String>> events;
        for (const auto metadata : midi)
            if (! metadata.getMessage().isNoteOn())
                events.emplace_back (metadata.samplePosition, juce::String::toHexString (metadata.data, metadata.numBytes));
        return events;
    };

    const int eventsPerBlock[] = { 2, 1, 240, 240, 3, 240 };

    for (const auto numEvents : eventsPerBlock)
    {
        auto midi = hostBuffer (numEvents);
        const auto expected = keptEvents (midi);

        EXPECT_EQ (allocationsOfBlock (processor, buffer, midi), 0u) << numEvents << " events";

        std::vector<std::pair<int, juce::String>> reached;
        for (const auto metadata : midi)
            reached.emplace_back (metadata.samplePosition, juce::String::toHexString (metadata.data, metadata.numBytes));
        EXPECT_EQ (reached, expected) << numEvents << " events";
    }
}
