#pragma once

#include "Envelope.h"
#include "OscillatorBank.h"
#include "OutputStage.h"
#include "SynthSound.h"
#include "VoiceLadderFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

// The instrument's single monophonic voice: eight swarm oscillators through the ladder filter,
// a first-order low-pass, a low peak boost and the output stage, under the ADSR and the output
// volume, with the right channel a ~3 ms delayed copy of the left.
//
// The processor writes every parameter through the setters at the start of each block (audio
// thread) and drives notes through its juce::Synthesiser.
class SynthVoice : public juce::SynthesiserVoice
{
public:
    SynthVoice() = default;
    ~SynthVoice() override = default;

    //==============================================================================
    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newPitchWheelValue) override;
    void controllerMoved (int controllerNumber, int newControllerValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    //==============================================================================
    // Sample-rate set-up; may allocate. Sets rates and coefficients and clears the filters and the
    // delay ring; the sounding note, the envelope, the oscillators and the tone stages' history
    // carry on. A stage whose state is no longer finite starts afresh (an envelope that is not
    // ends its note), and so does everything after a prepare at an unusable rate (below 1 Hz or
    // not finite), which leaves the voice silent until the next prepare. samplesPerBlock only sizes the render buffer, so that a block
    // of the announced size needs no allocation on the audio thread.
    void prepare (double sampleRate, int samplesPerBlock, int numOutputChannels);

    void setADSR (float attack, float decay, float sustain, float release) noexcept;
    void setParams (float volumeDb, float pitchRange, float clusterPreset, float pitchFloor,
                    float filterSwarmFrequency, int sinSaw, float swarmControlRange, int power,
                    int swarmFilterControl, float swarmRibbon, float pitchRibbon) noexcept;
    void setFilterParams (float filterFloor, float resonance, float drive, float filterEnvelope,
                          bool filterTrackingOn, float filterTracking) noexcept;
    // The eight oscillator on/off flags, owned by the caller; they must stay valid and unchanged
    // while the voice renders.
    void setOscEnables (const bool* enables) noexcept;
    void setAB (int aButton, int bButton) noexcept;

    // Set just before calling stopNote (0.0f, true) to release a note that the B button holds.
    // stopNote clears it.
    bool forceStop = false;

private:
    friend struct SynthVoiceTestAccess;

    void startAfresh() noexcept;
    void resetWhereNotFinite() noexcept;
    void updatePitchAndSwarm (float env) noexcept;
    void updateCutoff (float env) noexcept;

    static constexpr int pitchRangeSemitones[6] { 12, 24, 36, 48, 60, 72 };
    static constexpr float clusterPresetAmounts[6] { 0.0f, 0.58f, 1.01f, 1.29f, 1.73f, 2.3f };

    bool released = false;
    float heldPitch = 0.0f;
    float heldSwarm = 0.0f;
    Envelope envelope;
    juce::AudioBuffer<float> voiceBuffer;
    OutputStage outputStage;
    float volumeDb = 0.0f;
    float pitchRange = 0.0f;
    float clusterPreset = 0.0f;
    float pitchFloor = 0.0f;
    float filterSwarmFrequency = 0.0f;
    float swarmControlRange = 0.0f;
    float filterFloor = 0.0f;
    float filterEnvelope = 0.0f;
    float swarmRibbon = 0.0f;
    float pitchRibbon = 0.0f;
    float filterTracking = 0.0f;
    float lastCutoffHz = -1.0f;
    int aButton = 0;
    int bButton = 0;
    int power = 0;
    int swarmFilterControl = 0;
    bool filterTrackingOn = false;
    float swarm = 0.0f;
    float pitch = 0.0f;
    static constexpr float cutoffSpanSemitones = 48.0f;
    // 0.9 of Nyquist, set by prepare: the ceiling of every filter frequency, the cutoff included.
    float nyquistLimitHz = 0.0f;
    OscillatorBank oscillatorBank;
    float note = 40.0f;
    int sinSaw = 0;
    const bool* oscEnables = nullptr;
    juce::SmoothedValue<float> gainSmoothed { 0.0f };
    double sampleRate = 0.0;
    static constexpr double lowestSampleRate = 1.0;
    // Set by a prepare at an unusable rate: the next prepare starts every stage afresh.
    bool startAfreshAtNextPrepare = false;
    // No ramp: a new volume applies from the first sample of the next block.
    static constexpr double gainRampSeconds = 0.0;
    VoiceLadderFilter ladder;
    juce::dsp::IIR::Filter<float> lowPass;
    juce::dsp::IIR::Filter<float> bassBoost;
    std::vector<float> delayLine;
    int delayWritePos = 0;
    int delaySamples = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthVoice)
};
