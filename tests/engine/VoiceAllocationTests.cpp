/*
 * Checks that the synth voice never touches the heap once it is prepared. A first test shows that
 * ScopedAllocationCounter sees a raw malloc and a make_unique. A CountingVoice then wraps each
 * note and render callback in its own counter and adds the counts to a running total. Two tests
 * drive the voice through a juce::Synthesiser: one over a scripted series of blocks with every
 * setter the processor calls, the other through a rig with a single held note, where the whole
 * renderNextBlock is counted.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "VoiceTestSupport.h"

namespace
{
// Counts what the voice itself allocates in its note callbacks and its render call.
struct CountingVoice : SynthVoice
{
    void startNote (int midiNote, float velocity, juce::SynthesiserSound* sound, int wheel) override
    {
        ScopedAllocationCounter counter;
        SynthVoice::startNote (midiNote, velocity, sound, wheel);
        // Adds to the count rather than replacing it, so a single allocation anywhere in any
        // earlier callback keeps the total above zero for the rest of the test.
        allocations += counter.getCount();
    }

    void stopNote (float velocity, bool allowTailOff) override
    {
        ScopedAllocationCounter counter;
        SynthVoice::stopNote (velocity, allowTailOff);
        allocations += counter.getCount();
    }

    void renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override
    {
        ScopedAllocationCounter counter;
        SynthVoice::renderNextBlock (buffer, startSample, numSamples);
        allocations += counter.getCount();
        // Counts calls, not blocks: the synthesiser can split one block at its MIDI events and
        // call this once for each piece.
        ++renderCalls;
    }
    using SynthVoice::renderNextBlock;

    std::size_t allocations = 0;
    int renderCalls = 0;
};

// make_unique's result is stored here so its address leaves the scope.
volatile void* sink = nullptr;
} // namespace

TEST (VoiceAllocation, CounterSeesHeapAllocations)
{
    {
        // Called through a pointer, so the compiler cannot drop the unused block.
        void* (*volatile allocate) (std::size_t) = std::malloc;
        ScopedAllocationCounter counter;
        void* block = allocate (64);
        // Exactly one: the counter must see this call and nothing else in its scope.
        EXPECT_EQ (counter.getCount(), 1u);
        std::free (block);
    }
    {
        ScopedAllocationCounter counter;
        auto object = std::make_unique<int> (3);
        sink = object.get();
        EXPECT_EQ (counter.getCount(), 1u);
    }
}

TEST (VoiceAllocation, VoiceAllocatesNothingFromTheFirstBlockOn)
{
    juce::Synthesiser synth;
    synth.addSound (new SynthSound());
    // After addVoice the synthesiser owns the voice; the raw pointer is kept only to reach the
    // test hooks and counts.
    auto* voice = new CountingVoice();
    synth.addVoice (voice);
    synth.setCurrentPlaybackSampleRate (48000.0);
    voice->prepare (48000.0, 512, 2);

    std::array<bool, 8> enables;
    enables.fill (true);
    voice->setOscEnables (enables.data());

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    // A note number of -1 means no event of that kind in the block. The note-off lands at size /
    // 2, so 256 for a 512 block and 0 for the single-sample block.
    struct Block { int size; int noteOn; int noteOff; float swarmRibbon; int bButton; bool forceRelease; };
    const Block blocks[] = {
        { 512, 48, -1, 0.5f, 0, false },   // first block after prepare, the note starts inside it
        { 512, -1, -1, 0.6f, 0, false },   // the cutoff moves
        { 100, 55, -1, 0.6f, 1, false },   // a new note while one sounds
        { 1, -1, 55, 0.7f, 1, false },     // held by the B button
        { 300, -1, -1, 0.7f, 1, true },    // forced release
        { 512, 60, 60, 0.2f, 0, false },   // note on and off within one block
        { 512, -1, -1, 0.2f, 0, false },
    };

    for (const auto& b : blocks)
    {
        midi.clear();
        if (b.noteOn >= 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, b.noteOn, 1.0f), 0);
        if (b.noteOff >= 0)
            midi.addEvent (juce::MidiMessage::noteOff (1, b.noteOff), b.size / 2);
        buffer.clear();

        // The processor's per-block hand-over, then the render.
        {
            // This scope counts only the setters and the forced stop, not the synthesiser's render
            // below.
            ScopedAllocationCounter counter;
            voice->setADSR (0.01f, 0.1f, 0.8f, 0.2f);
            voice->setParams (0.0f, 1.0f, 0.0f, 0.0f, 0.4f, 1, 1.0f, 1, 0, b.swarmRibbon, 0.3f);
            voice->setFilterParams (60.0f, 0.3f, 2.0f, 0.2f, true, 0.5f);
            voice->setOscEnables (enables.data());
            voice->setAB (1, b.bButton);
            if (b.forceRelease)
            {
                voice->forceStop = true;
                voice->stopNote (0.0f, true);
            }
            EXPECT_EQ (counter.getCount(), 0u) << "setters, block of " << b.size;
        }

        synth.renderNextBlock (buffer, midi, 0, b.size);
        // The total runs across all blocks, so this checks every block up to and including this
        // one.
        EXPECT_EQ (voice->allocations, 0u) << "block of " << b.size;
    }

    EXPECT_GE (voice->renderCalls, 7);
    // The last block follows a note-on and note-off within one block. With a 0.2 s release at 48
    // kHz, the tail runs about 9600 samples, so these 512 samples still carry sound.
    EXPECT_GT (buffer.getMagnitude (0, 512), 0.0f);
}

TEST (VoiceAllocation, SynthesiserPathWithoutNoteStealingAllocatesNothing)
{
    VoiceRig rig (48000.0, 2, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    for (int block = 0; block < 6; ++block)
    {
        midi.clear();
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, 1.0f), 10);
        if (block == 4)
            midi.addEvent (juce::MidiMessage::noteOff (1, 48), 300);

        // Here the synthesiser's own dispatch is counted too. The note-on at sample 10 of block 0
        // and the note-off at 300 of block 4 use the rig's one voice, so no note is stolen.
        ScopedAllocationCounter counter;
        rig.synth.renderNextBlock (buffer, midi, 0, 512);
        EXPECT_EQ (counter.getCount(), 0u) << "block " << block;
    }
}
