#include "RibbonGateSynthesiser.h"

juce::SynthesiserVoice* RibbonGateSynthesiser::soundingGateVoice() noexcept
{
    // juce::Synthesiser's clearVoices and removeVoice delete voices and cannot be overridden: a
    // remembered voice that is no longer in the list is gone and must not be touched.
    if (gateVoice != nullptr && (! voices.contains (gateVoice) || ! gateVoice->isVoiceActive()))
        gateVoice = nullptr;

    return gateVoice;
}

bool RibbonGateSynthesiser::shieldsGateVoiceFrom (int midiChannel) noexcept
{
    auto* voice = soundingGateVoice();
    return voice != nullptr && midiChannel > 0 && voice->isPlayingChannel (midiChannel);
}

template <typename HostHandler>
void RibbonGateSynthesiser::withGateVoiceShielded (HostHandler&& handler)
{
    // JUCE's pedal handlers only set flags on, or stop, voices whose key is up; holding the gate
    // voice's key down for the call and restoring its flags afterwards leaves it untouched.
    auto* voice = gateVoice;
    const auto keyDown = voice->isKeyDown();
    const auto sustainDown = voice->isSustainPedalDown();
    const auto sostenutoDown = voice->isSostenutoPedalDown();

    voice->setKeyDown (true);
    handler();
    voice->setKeyDown (keyDown);
    voice->setSustainPedalDown (sustainDown);
    voice->setSostenutoPedalDown (sostenutoDown);
}

void RibbonGateSynthesiser::startGateNote (float velocity)
{
    const juce::ScopedLock sl (lock);

    for (auto* sound : sounds)
    {
        if (! (sound->appliesToNote (gateNote) && sound->appliesToChannel (gateChannel)))
            continue;

        if (auto* previous = soundingGateVoice())
            stopVoice (previous, 1.0f, true);

        auto* voice = findFreeVoice (sound, gateChannel, gateNote, isNoteStealingEnabled());
        startVoice (voice, sound, gateChannel, gateNote, velocity);

        // startVoice copies the channel's host pedal state into the voice; the gate has no pedal.
        if (voice != nullptr)
            voice->setSustainPedalDown (false);

        gateVoice = voice;
    }
}

void RibbonGateSynthesiser::stopGateNote (float velocity, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    if (auto* voice = soundingGateVoice())
    {
        voice->setKeyDown (false);
        stopVoice (voice, velocity, allowTailOff);
    }
}

bool RibbonGateSynthesiser::isGateNoteSounding()
{
    const juce::ScopedLock sl (lock);
    return soundingGateVoice() != nullptr;
}

void RibbonGateSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);
    auto* gate = soundingGateVoice();

    // JUCE's noteOn, except that the "same key still ringing" stop skips the gate's voice.
    for (auto* sound : sounds)
    {
        if (! (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel)))
            continue;

        for (auto* voice : voices)
            if (voice != gate && voice->getCurrentlyPlayingNote() == midiNoteNumber
                && voice->isPlayingChannel (midiChannel))
                stopVoice (voice, 1.0f, true);

        auto* voice = findFreeVoice (sound, midiChannel, midiNoteNumber, isNoteStealingEnabled());

        // A host note that takes the gate's voice over ends the gate's claim on it.
        if (voice != nullptr && voice == gate)
            gate = gateVoice = nullptr;

        startVoice (voice, sound, midiChannel, midiNoteNumber, velocity);
    }
}

void RibbonGateSynthesiser::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    if (! shieldsGateVoiceFrom (midiChannel))
    {
        juce::Synthesiser::noteOff (midiChannel, midiNoteNumber, velocity, allowTailOff);
        return;
    }

    // JUCE's noteOff over every voice but the gate's.
    for (auto* voice : voices)
    {
        if (voice == gateVoice || voice->getCurrentlyPlayingNote() != midiNoteNumber
            || ! voice->isPlayingChannel (midiChannel))
            continue;

        if (auto sound = voice->getCurrentlyPlayingSound())
        {
            if (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel))
            {
                voice->setKeyDown (false);

                if (! (voice->isSustainPedalDown() || voice->isSostenutoPedalDown()))
                    stopVoice (voice, velocity, allowTailOff);
            }
        }
    }
}

void RibbonGateSynthesiser::allNotesOff (int midiChannel, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    // Channel 0 or less is the synthesiser's own "everything" (e.g. a sample-rate change),
    // which includes the gate's note.
    if (! shieldsGateVoiceFrom (midiChannel))
    {
        juce::Synthesiser::allNotesOff (midiChannel, allowTailOff);
        return;
    }

    for (auto* voice : voices)
        if (voice != gateVoice && voice->isPlayingChannel (midiChannel))
            voice->stopNote (1.0f, allowTailOff);

    juce::Synthesiser::allNotesOff (silentChannel, allowTailOff);
}

void RibbonGateSynthesiser::handleSustainPedal (int midiChannel, bool isDown)
{
    const juce::ScopedLock sl (lock);

    if (shieldsGateVoiceFrom (midiChannel))
        withGateVoiceShielded ([&] { juce::Synthesiser::handleSustainPedal (midiChannel, isDown); });
    else
        juce::Synthesiser::handleSustainPedal (midiChannel, isDown);
}

void RibbonGateSynthesiser::handleSostenutoPedal (int midiChannel, bool isDown)
{
    const juce::ScopedLock sl (lock);

    if (shieldsGateVoiceFrom (midiChannel))
        withGateVoiceShielded ([&] { juce::Synthesiser::handleSostenutoPedal (midiChannel, isDown); });
    else
        juce::Synthesiser::handleSostenutoPedal (midiChannel, isDown);
}

juce::SynthesiserVoice* RibbonGateSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay,
                                                                int midiChannel, int midiNoteNumber) const
{
    juce::SynthesiserVoice* onlyCandidate = nullptr;

    for (auto* voice : voices)
    {
        if (! voice->canPlaySound (soundToPlay))
            continue;

        if (onlyCandidate != nullptr)
            return juce::Synthesiser::findVoiceToSteal (soundToPlay, midiChannel, midiNoteNumber);

        onlyCandidate = voice;
    }

    return onlyCandidate;
}
