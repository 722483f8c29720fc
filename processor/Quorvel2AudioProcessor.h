#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "HostValueAnnouncer.h"
#include "OscillatorBank.h"
#include "ParameterLayout.h"
#include "PresetManager.h"
#include "RibbonGateSynthesiser.h"
#include "SynthVoice.h"

#include <array>
#include <atomic>
#include <utility>

// The object the host talks to: buses and identity, the 31 parameters with their undo history,
// the preset library, and the synthesiser that plays the single swarm voice from host MIDI and
// from the editor's pitch ribbon.
class Quorvel2AudioProcessor : public juce::AudioProcessor,
                               public juce::AudioProcessorValueTreeState::Listener
{
public:
    Quorvel2AudioProcessor();
    ~Quorvel2AudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The pitch ribbon's gate (message thread): pressed plays the voice without MIDI unless the
    // A button is on; the state always follows, and it opens the MIDI gate in B mode. Returns at
    // once: the note starts or stops at the start of the next audio block, as host MIDI would.
    void setGate (bool on);

    //==============================================================================================
    // The parameter tree's state and its undo history.
    //
    // Two locks guard them, and the rule is this:
    // - JUCE's tree writes parameter values into its children from its own timer on the message
    //   thread, under the tree's own lock only, and records them through the undo manager there.
    //   So nothing may write the tree outside that lock on a thread other than the message thread:
    //   off the message thread the tree is changed only through copyState and replaceState, which
    //   take it (a restore builds a complete new state first, and writes nothing afterwards).
    // - A host may save or restore on its own thread while the editor undoes, redoes or clears the
    //   history on the message thread. Copying the state records undo steps, replacing it clears
    //   the history, and juce::UndoManager has no lock of its own. So every use of the undo manager
    //   outside the tree goes through the functions below, which hold the same lock as the
    //   host-state functions and the preset actions (the preset manager's), and they run on the
    //   message thread only, where the tree's timer cannot interrupt them.
    const juce::CriticalSection& getStateLock() const noexcept { return presetManager.getLock(); }

    // Message thread only.
    void undo();
    void redo();
    void clearUndoHistory();
    void beginUndoTransaction();

    // "A Button" as the voice, the MIDI gate, the ribbon gate and the editor all read it.
    bool isAButtonOn() const noexcept;

    // The output soft clipper: identity up to 0.8 in magnitude, then a tanh knee towards 1.0.
    static float softClip (float sample) noexcept;

    // For tests and diagnostics: the synthesiser that renders the voice.
    RibbonGateSynthesiser& getSynthesiser() noexcept { return synth; }
    SynthVoice* getPreparedVoice() const noexcept { return synthVoice; }

    //==============================================================================================
    // Shared with the editor.
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;

    std::atomic<float>* volumeParam = nullptr;
    std::atomic<float>* pitchRangeParam = nullptr;
    std::atomic<float>* clusterPresetParam = nullptr;
    std::atomic<float>* pitchFloorParam = nullptr;
    std::atomic<float>* filterSwarmFrequencyParam = nullptr;
    std::atomic<float>* swarmControlRangeParam = nullptr;
    std::atomic<float>* sinSawParam = nullptr;
    std::atomic<float>* swarmFilterControlParam = nullptr;
    std::atomic<float>* powerParam = nullptr;
    std::atomic<float>* aButtonParam = nullptr;
    std::atomic<float>* bButtonParam = nullptr;
    std::atomic<float>* oscOnParams[OscillatorBank::numOscillators] {};
    std::atomic<float>* attackParam = nullptr;
    std::atomic<float>* decayParam = nullptr;
    std::atomic<float>* sustainParam = nullptr;
    std::atomic<float>* releaseParam = nullptr;
    std::atomic<float>* filterFrequencyFloorParam = nullptr;
    std::atomic<float>* filterEnvelopeParam = nullptr;
    std::atomic<float>* filterResonanceParam = nullptr;
    std::atomic<float>* filterDriveParam = nullptr;
    std::atomic<float>* filterTrackingParam = nullptr;
    std::atomic<float>* filterTrackingOnParam = nullptr;

    // Raised by the editor's interrupt button; the next block forces the voice into its release.
    std::atomic<bool> interruptRequested { false };

    std::atomic<float>* swarmRibbonParam = nullptr;
    std::atomic<float>* pitchRibbonParam = nullptr;

    std::atomic<bool> gateOn { false };

    PresetManager presetManager;

private:
    // Every parameter pointer with its ID, in the order of look-up and listener registration.
    std::array<std::pair<const char*, std::atomic<float>**>, 31> parameterSlots() noexcept;

    void handOverParameters (const bool* oscEnables) noexcept;

    // The value behind one of the parameter pointers above, or that parameter's default when the
    // value is not finite.
    float finiteValue (const std::atomic<float>* value) const noexcept;

    void gateMidi (juce::MidiBuffer& midiMessages) noexcept;

    RibbonGateSynthesiser synth;
    SynthVoice* synthVoice = nullptr;

    // Each parameter pointer with the parameter's default, for finiteValue.
    std::array<std::pair<const std::atomic<float>*, float>, 31> fallbackValues {};

    // The ribbon gate's requests to the audio thread, in one word so that they change in one step:
    // gateHeldBit is set while a press's note should sound, gatePressBit while a press waits for the
    // audio thread to start its note. setGate sets and clears them; the audio thread takes the
    // press (clearing gatePressBit) at the start of a block, and prepareToPlay may ask again for a
    // note the preparation ended.
    static constexpr juce::uint32 gateHeldBit = 1u, gatePressBit = 2u;
    std::atomic<juce::uint32> gateRequests { 0 };
    bool gateNotePlaying = false; // audio thread (and prepareToPlay) only

    // Whether blocks are being rendered: a block started within the last few block lengths. A
    // press and release that both come while none runs (no audio device, a host that stopped
    // processing) are forgotten rather than played when audio resumes.
    std::atomic<bool> blocksRunning { false };
    std::atomic<juce::uint32> lastBlockStartMs { 0 };
    std::atomic<juce::uint32> blocksStoppedAfterMs { 100 };

    bool areBlocksRunning() const noexcept;
    void applyGateRequests() noexcept;

    // Reused by the B-mode MIDI filter so the audio thread does not allocate per block.
    juce::MidiBuffer filteredMidi;

    // After the parameters (it watches them) and gone before they are.
    HostValueAnnouncer hostValueAnnouncer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Quorvel2AudioProcessor)
};
