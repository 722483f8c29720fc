#include "SynthVoice.h"

#include <cmath>

bool SynthVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<SynthSound*> (sound) != nullptr;
}

void SynthVoice::startNote (int midiNoteNumber, float, juce::SynthesiserSound*, int)
{
    // Monophonic and free-running: a new note keeps the oscillator phases, the filters and the
    // delay ring, and the envelope attacks from wherever it stands.
    released = false;
    note = (float) midiNoteNumber;
    envelope.adsr.noteOn();
}

void SynthVoice::stopNote (float, bool allowTailOff)
{
    if (bButton != 0 && ! forceStop)
        return;

    // The release tail keeps the pitch and swarm of the last rendered sample, even when the
    // synthesiser stops the same note twice.
    if (! released)
    {
        heldPitch = pitch;
        heldSwarm = swarm;
        released = true;
    }

    envelope.adsr.noteOff();

    if (! allowTailOff || ! envelope.adsr.isActive())
        clearCurrentNote();

    forceStop = false;
}

void SynthVoice::pitchWheelMoved (int) {}

void SynthVoice::controllerMoved (int, int) {}

//==============================================================================
void SynthVoice::prepare (double newSampleRate, int samplesPerBlock, int numOutputChannels)
{
    // Below 1 Hz (or for a value that is no rate at all) nothing of the instrument could sound
    // and the stages' arithmetic loses its footing; the voice stays silent until the next prepare.
    if (! (newSampleRate >= lowestSampleRate && std::isfinite (newSampleRate)))
    {
        sampleRate = 0.0;
        startAfreshAtNextPrepare = true;
        return;
    }

    // Hosts prepare again on a new block size, a reactivation or an offline render: the sounding
    // note, its envelope, the oscillators and the tone stages' history carry on, so the note plays
    // through. What the voice held under a rate it could not run at is not to be trusted, so then
    // everything starts afresh; otherwise only a stage whose state is no longer finite does (the
    // oscillators and tone stages see to their own in their prepare).
    if (startAfreshAtNextPrepare)
        startAfresh();
    else
        resetWhereNotFinite();

    startAfreshAtNextPrepare = false;

    const auto numChannels = juce::jmax (1, numOutputChannels);

    oscillatorBank.prepare (newSampleRate);
    envelope.adsr.setSampleRate (newSampleRate);

    const juce::dsp::ProcessSpec spec { newSampleRate,
                                        (juce::uint32) juce::jmax (0, samplesPerBlock),
                                        (juce::uint32) numChannels };
    ladder.prepare (spec);
    ladder.reset();
    ladder.setMode (juce::dsp::LadderFilterMode::LPF24);

    // Every filter frequency stays below Nyquist, also the ladder's cutoff, whose 20 Hz floor lies
    // above it at the lowest rates.
    nyquistLimitHz = 0.9f * ((float) newSampleRate / 2.0f);
    const auto limitToNyquist = [this] (float frequency) { return juce::jmin (nyquistLimitHz, frequency); };

    // Each filter is reset again after its coefficients arrive, so that the state for the new
    // filter order is allocated here rather than by the first sample on the audio thread.
    lowPass.prepare (spec);
    lowPass.reset();
    lowPass.coefficients = juce::dsp::IIR::Coefficients<float>::makeFirstOrderLowPass (newSampleRate, limitToNyquist (5000.0f));
    lowPass.reset();

    // JUCE's peak filter raises any centre below 2 Hz to 2 Hz, which at a rate of a few hertz lies
    // at or past Nyquist and makes the filter unstable. Its coefficients depend only on the ratio
    // of centre to rate, so such a centre is given as 2 Hz at a rate raised in proportion.
    const auto peakHz = limitToNyquist (70.0f);
    const auto lowestPeakHz = 2.0f;
    bassBoost.prepare (spec);
    bassBoost.reset();
    bassBoost.coefficients = peakHz >= lowestPeakHz
        ? juce::dsp::IIR::Coefficients<float>::makePeakFilter (newSampleRate, peakHz, 0.4f, 2.1f)
        : juce::dsp::IIR::Coefficients<float>::makePeakFilter (newSampleRate * lowestPeakHz / peakHz, lowestPeakHz, 0.4f, 2.1f);
    bassBoost.reset();

    sampleRate = newSampleRate;
    gainSmoothed.reset (sampleRate, gainRampSeconds);
    gainSmoothed.setTargetValue (juce::Decibels::decibelsToGain (volumeDb));

    outputStage.prepare (newSampleRate, 3.0f);

    delaySamples = juce::jmax (1, (int) ((float) newSampleRate * 0.003f));
    delayLine.assign ((size_t) delaySamples + 2, 0.0f);
    delayWritePos = 0;

    // Room for the host's usual block, so the first blocks need no allocation.
    voiceBuffer.setSize (numChannels, juce::jmax (0, samplesPerBlock), false, false, true);
}

void SynthVoice::startAfresh() noexcept
{
    clearCurrentNote();
    envelope.adsr.reset();
    released = false;
    heldPitch = 0.0f;
    heldSwarm = 0.0f;
    pitch = 0.0f;
    swarm = 0.0f;
    oscillatorBank.reset();
    outputStage.reset();
}

void SynthVoice::resetWhereNotFinite() noexcept
{
    // An envelope without a level cannot carry its note on: both end.
    if (! envelope.nextLevelIsFinite())
    {
        envelope.adsr.reset();
        clearCurrentNote();
    }

    for (auto* value : { &heldPitch, &heldSwarm, &pitch, &swarm })
        if (! std::isfinite (*value))
            *value = 0.0f;
}

void SynthVoice::setADSR (float attack, float decay, float sustain, float release) noexcept
{
    envelope.setParameters (attack, decay, sustain, release);
}

void SynthVoice::setParams (float newVolumeDb, float newPitchRange, float newClusterPreset,
                            float newPitchFloor, float newFilterSwarmFrequency, int newSinSaw,
                            float newSwarmControlRange, int newPower, int newSwarmFilterControl,
                            float newSwarmRibbon, float newPitchRibbon) noexcept
{
    volumeDb = newVolumeDb;
    pitchRange = newPitchRange;
    clusterPreset = newClusterPreset;
    pitchFloor = newPitchFloor;
    filterSwarmFrequency = newFilterSwarmFrequency;
    sinSaw = newSinSaw;
    swarmControlRange = newSwarmControlRange;
    power = newPower;
    swarmFilterControl = newSwarmFilterControl;
    swarmRibbon = newSwarmRibbon;
    pitchRibbon = newPitchRibbon;
}

void SynthVoice::setFilterParams (float newFilterFloor, float resonance, float drive,
                                  float newFilterEnvelope, bool newFilterTrackingOn,
                                  float newFilterTracking) noexcept
{
    filterFloor = newFilterFloor;
    filterEnvelope = newFilterEnvelope;
    filterTrackingOn = newFilterTrackingOn;
    filterTracking = newFilterTracking;

    // The ladder smooths resonance itself and ignores a repeated target.
    ladder.setResonance (resonance);
    ladder.setDrive (drive);
}

void SynthVoice::setOscEnables (const bool* enables) noexcept
{
    oscEnables = enables;
}

void SynthVoice::setAB (int newAButton, int newBButton) noexcept
{
    aButton = newAButton;
    bButton = newBButton;
}

//==============================================================================
void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    // With power off a sounding note stands still, envelope included, and resumes later.
    if (! isVoiceActive() || power == 0)
        return;

    // The voice is stereo at most: output channels beyond the second are left as they are.
    const auto numChannels = juce::jmin (2, outputBuffer.getNumChannels());

    // Nothing to render into, or not prepared for a usable rate.
    if (numChannels <= 0 || delayLine.empty() || ! (sampleRate > 0.0))
        return;

    voiceBuffer.setSize (numChannels, numSamples, false, false, true);

    auto* left = voiceBuffer.getWritePointer (0);
    auto* right = numChannels > 1 ? voiceBuffer.getWritePointer (1) : left;

    gainSmoothed.setTargetValue (juce::Decibels::decibelsToGain (volumeDb));

    const auto ringSize = (int) delayLine.size();

    if (oscEnables == nullptr)
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const float env = envelope.adsr.getNextSample();

        updatePitchAndSwarm (env);
        const float x = oscillatorBank.process (pitch, swarm, sinSaw, oscEnables);
        updateCutoff (env);

        ladder.updateSmoothers();
        float y = ladder.processSample (x, 0);
        y = lowPass.processSample (y);
        y = bassBoost.processSample (y);
        y = outputStage.processSample (y);

        const float s = (gainSmoothed.getNextValue() * y) * env;
        left[i] = s;

        // Written before it is read, so the right channel lags by exactly delaySamples.
        if (right != left)
        {
            delayLine[(size_t) delayWritePos] = s;
            auto readPos = delayWritePos - delaySamples;
            if (readPos < 0)
                readPos += ringSize;
            right[i] = delayLine[(size_t) readPos];

            if (++delayWritePos >= ringSize)
                delayWritePos = 0;
        }
    }

    for (int ch = 0; ch < numChannels; ++ch)
        outputBuffer.addFrom (ch, startSample, voiceBuffer, ch, 0, numSamples);

    if (! envelope.adsr.isActive())
        clearCurrentNote();
}

void SynthVoice::updatePitchAndSwarm (float env) noexcept
{
    if (released)
    {
        pitch = heldPitch;
        swarm = heldSwarm;
        return;
    }

    const float base = aButton == 1 ? note : note + pitchFloor;

    // Truncated toward zero and kept within the table; negative values and NaN give 0.
    int k = 0;
    if (pitchRange >= 1.0f)
        k = pitchRange >= 5.0f ? 5 : (int) pitchRange;

    pitch = (float) pitchRangeSemitones[k] * pitchRibbon + base;

    float c;
    if (swarmFilterControl != 0)
    {
        c = swarmRibbon;
    }
    else
    {
        const float trk = filterTrackingOn ? ((note - 60.0f) * filterTracking) / 60.0f : 0.0f;
        const float t = (env * filterEnvelope + filterSwarmFrequency) + trk;
        c = juce::jlimit (0.0f, 1.0f, t);
    }

    int cp = 0;
    if (clusterPreset >= 1.0f)
        cp = clusterPreset >= 5.0f ? 5 : (int) clusterPreset;

    swarm = cp <= 0 ? swarmControlRange * c
                    : swarmControlRange * clusterPresetAmounts[cp];
}

void SynthVoice::updateCutoff (float env) noexcept
{
    const float span = cutoffSpanSemitones;
    float b;

    if (swarmFilterControl != 0)
    {
        const float trk = filterTrackingOn ? (note - 60.0f) * filterTracking : 0.0f;
        b = ((span * filterSwarmFrequency + filterFloor) + (env * filterEnvelope) * span) + trk;
    }
    else
    {
        b = span * swarmRibbon + filterFloor;
    }

    b = juce::jlimit (0.0f, 127.0f, b);

    float hz = std::exp ((b - 69.0f) * 0.057762265f) * 440.0f;
    if (hz < 20.0f)
        hz = 20.0f;
    if (hz > nyquistLimitHz)
        hz = nyquistLimitHz;

    // The ladder's cutoff update costs an exponential and restarts its smoother, so it is only
    // sent when the value changes (NaN compares unequal and is sent).
    if (hz != lastCutoffHz)
    {
        ladder.setCutoffFrequencyHz (hz);
        lastCutoffHz = hz;
    }
}
