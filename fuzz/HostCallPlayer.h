#pragma once

#include "Quorvel2AudioProcessor.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads one fuzz input as the calls a host (and the editor's ribbon) makes on one processor, makes
// them, and checks after each that every parameter is finite; after every block, that every
// output sample is finite and within -1 to 1; after every save, that the saved values are finite
// numbers; after every restore, that the parameters are back where they were when that state was
// saved.
//
// The byte layout is FuzzedDataProvider's: choices and numbers are taken from the end of the input,
// texts from the start. fuzz/corpus/make_host_calls.py writes seeds in the same layout.
//
// Nothing renders before the first prepareToPlay or after releaseResources (no host does; JUCE
// asserts on a block without a sample rate). Each input is limited in calls and in rendered
// samples so that one input stays well below libFuzzer's time limit, also at 768 kHz.
class HostCallPlayer
{
public:
    static constexpr int maxCalls = 256;
    static constexpr int maxRenderedSamples = 1 << 16;
    static constexpr int maxBlockSize = 8192;
    static constexpr double minSampleRate = 1.0;
    static constexpr double maxSampleRate = 768000.0;

    HostCallPlayer (Quorvel2AudioProcessor& processorToDrive, const std::uint8_t* data, std::size_t size, bool traceCalls);

    void play();

private:
    enum class Call
    {
        setValue,
        setValueNotifyingHost,
        setValueFromText,
        processBlock,
        prepareToPlay,
        releaseResources,
        reset,
        saveState,
        restoreSavedState,
        saveAndRestore,
        setGate,
        kMaxValue = setGate
    };

    enum class MidiEvent
    {
        noteOn,
        noteOff,
        controller,
        sustainPedal,
        allNotesOff,
        pitchWheel,
        rawBytes,
        kMaxValue = rawBytes
    };

    void setValue (bool notifyingHost);
    void setValueFromText();
    void processBlock();
    void prepareToPlay();
    void releaseResources();
    void saveState();
    void restoreSavedState();
    void setGate();

    void addMidiEvent (int numSamples);
    void checkOutput (const juce::AudioBuffer<float>& block);

    juce::AudioProcessorParameter& pickParameter();
    juce::String consumeText();
    void trace (const juce::String& line) const;

    Quorvel2AudioProcessor& processor;
    FuzzedDataProvider input;
    const bool tracing;

    int callNumber = 0;
    const char* currentCall = "";

    bool prepared = false;
    int preparedBlockSize = 0;
    int renderedSamples = 0;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;

    juce::MemoryBlock savedState;
    std::vector<float> valuesWhenSaved;
};
