#pragma once

#include "OscillatorTestAccess.h"
#include "SynthVoice.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

// Reads (and, where a test must set up an odd state, writes) the voice's inner state.
struct SynthVoiceTestAccess
{
    static float pitch (const SynthVoice& v) { return v.pitch; }
    static float swarm (const SynthVoice& v) { return v.swarm; }
    static void setPitchAndSwarm (SynthVoice& v, float p, float s) { v.pitch = p; v.swarm = s; }
    static bool released (const SynthVoice& v) { return v.released; }
    static float heldPitch (const SynthVoice& v) { return v.heldPitch; }
    static float heldSwarm (const SynthVoice& v) { return v.heldSwarm; }
    static float note (const SynthVoice& v) { return v.note; }
    static float lastCutoffHz (const SynthVoice& v) { return v.lastCutoffHz; }
    static int delaySamples (const SynthVoice& v) { return v.delaySamples; }
    static const std::vector<float>& delayLine (const SynthVoice& v) { return v.delayLine; }
    static OscillatorBank& bank (SynthVoice& v) { return v.oscillatorBank; }
    static VoiceLadderFilter& ladder (SynthVoice& v) { return v.ladder; }
    static juce::ADSR& adsr (SynthVoice& v) { return v.envelope.adsr; }
    static const OutputStage& outputStage (const SynthVoice& v) { return v.outputStage; }
    static OutputStage& outputStage (SynthVoice& v) { return v.outputStage; }
    static const juce::dsp::IIR::Filter<float>& lowPass (const SynthVoice& v) { return v.lowPass; }
    static const juce::dsp::IIR::Filter<float>& bassBoost (const SynthVoice& v) { return v.bassBoost; }

    // A value of the voice that a prepare keeps while it is finite, and the group of values that
    // starts afresh together when one of them is not.
    struct KeptValue
    {
        std::string group, name;
        float* value;
    };

    // Every such value but the drift counters (ints, restarted with their drift): the phases,
    // DC blockers, drift and tone stages of the oscillators, the voice's tone stage, and the held
    // and current pitch and swarm.
    static std::vector<KeptValue> keptValues (SynthVoice& v)
    {
        using O = OscillatorTestAccess;
        std::vector<KeptValue> values;
        const auto addStage = [&values] (const std::string& group, OutputStage& stage)
        {
            values.push_back ({ group, group + " prevScaled", &stage.prevScaled });
            values.push_back ({ group, group + " prevOut", &stage.prevOut });
            values.push_back ({ group, group + " prevShaped", &stage.prevShaped });
            values.push_back ({ group, group + " prevHighPass", &stage.prevHighPass });
        };

        for (int i = 0; i < OscillatorBank::numOscillators; ++i)
        {
            auto& o = v.oscillatorBank.getOscillator (i);
            const auto prefix = "oscillator " + std::to_string (i) + " ";
            values.push_back ({ prefix + "sine", prefix + "sine phase", &O::sinePhase (o) });
            values.push_back ({ prefix + "saw phase", prefix + "saw phase", &O::sawPhase (o) });
            values.push_back ({ prefix + "saw DC blocker", prefix + "saw prevRaw", &O::sawPrevRaw (o) });
            values.push_back ({ prefix + "saw DC blocker", prefix + "saw dcOut", &O::sawDcOut (o) });
            values.push_back ({ prefix + "drift", prefix + "drift", &O::drift (o) });
            addStage (prefix + "tone stage", O::stage (o));
        }

        addStage ("tone stage", v.outputStage);
        values.push_back ({ "held pitch", "held pitch", &v.heldPitch });
        values.push_back ({ "held swarm", "held swarm", &v.heldSwarm });
        values.push_back ({ "pitch", "pitch", &v.pitch });
        values.push_back ({ "swarm", "swarm", &v.swarm });

        return values;
    }

    static std::vector<float> valuesOf (const std::vector<KeptValue>& kept)
    {
        std::vector<float> values;
        for (const auto& k : kept)
            values.push_back (*k.value);
        return values;
    }

    // JUCE's ADSR does not show its level; a NaN sustain taken straight on note-on puts NaN there.
    // The envelope's parameters stay NaN until the next setADSR.
    static void makeEnvelopeNonFinite (SynthVoice& v)
    {
        v.envelope.adsr.setParameters ({ 0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f });
        v.envelope.adsr.noteOn();
    }

    // The envelope value the next rendered sample will use, without advancing the voice.
    static float peekEnvelope (const SynthVoice& v)
    {
        auto copy = v.envelope.adsr;
        return copy.getNextSample();
    }
};

// One voice in a juce::Synthesiser, driven the way the processor drives it: parameters through
// the setters, notes through the synthesiser, blocks through its renderNextBlock.
struct VoiceRig
{
    explicit VoiceRig (double sampleRate = 48000.0, int numChannels = 2, int blockSize = 512)
        : rate (sampleRate), channels (numChannels)
    {
        synth.addSound (new SynthSound());
        voice = new SynthVoice();
        synth.addVoice (voice);
        synth.setCurrentPlaybackSampleRate (sampleRate);
        voice->prepare (sampleRate, blockSize, numChannels);

        // Repeatable drift, so two rigs given the same inputs render the same samples.
        for (int i = 0; i < OscillatorBank::numOscillators; ++i)
            SynthVoiceTestAccess::bank (*voice).getOscillator (i).setDriftSeed (1000 + i);

        enables.fill (true);
        voice->setOscEnables (enables.data());
        voice->setAB (aButton, bButton);
        applyParams();
    }

    void applyParams()
    {
        voice->setADSR (attack, decay, sustain, release);
        voice->setParams (volumeDb, pitchRange, clusterPreset, pitchFloor, filterSwarmFrequency, sinSaw,
                          swarmControlRange, power, swarmFilterControl, swarmRibbon, pitchRibbon);
        voice->setFilterParams (filterFloor, resonance, drive, filterEnvelope, filterTrackingOn, filterTracking);
        voice->setAB (aButton, bButton);
    }

    void noteOn (int note) { synth.noteOn (1, note, 1.0f); }
    void noteOff (int note, bool allowTailOff = true) { synth.noteOff (1, note, 1.0f, allowTailOff); }

    // Renders numSamples into a fresh buffer; the samples are appended to left/right.
    const juce::AudioBuffer<float>& render (int numSamples)
    {
        buffer.setSize (channels, numSamples, false, true, false);
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, numSamples);
        midi.clear();

        for (int i = 0; i < numSamples; ++i)
        {
            left.push_back (buffer.getSample (0, i));
            right.push_back (buffer.getSample (channels > 1 ? 1 : 0, i));
        }
        return buffer;
    }

    float pitch() const { return SynthVoiceTestAccess::pitch (*voice); }
    float swarm() const { return SynthVoiceTestAccess::swarm (*voice); }

    double rate;
    int channels;
    juce::Synthesiser synth;
    SynthVoice* voice = nullptr;
    std::array<bool, 8> enables {};
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::vector<float> left, right;

    // A playable default: eight saws, the knob driving the swarm, the ribbon the cutoff.
    float attack = 0.005f, decay = 0.1f, sustain = 0.8f, release = 0.2f;
    float volumeDb = 0.0f, pitchRange = 0.0f, clusterPreset = 0.0f, pitchFloor = 0.0f;
    float filterSwarmFrequency = 0.3f, swarmControlRange = 1.0f, swarmRibbon = 0.5f, pitchRibbon = 0.0f;
    int sinSaw = 1, power = 1, swarmFilterControl = 0, aButton = 1, bButton = 0;
    float filterFloor = 60.0f, resonance = 0.3f, drive = 1.0f, filterEnvelope = 0.0f, filterTracking = 0.0f;
    bool filterTrackingOn = false;
};
