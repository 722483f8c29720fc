#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// juce::Synthesiser with a second, internal source of notes: the pitch ribbon's gate.
//
// The gate's note has to keep JUCE's per-channel tables in range, so it is started on a real MIDI
// channel (gateChannel); yet it must stay apart from host notes. This class therefore remembers
// which voice sounds the gate's note and shields that voice from host traffic on the same channel:
// a host note-off, all-notes-off or pedal never stops or holds it, a host note-on never stops it
// as "the same key" (it may still steal the voice, which then stops being the gate's), and the
// gate's own note-off never reaches a host note.
//
// All gate calls take the synthesiser's lock, like every other note method.
class RibbonGateSynthesiser : public juce::Synthesiser
{
public:
    static constexpr int gateChannel = 1;
    static constexpr int gateNote = 0;

    RibbonGateSynthesiser() = default;

    // Starts the gate's note. A gate note still sounding (e.g. in its release) is stopped first
    // with tail-off, like a repeated key.
    void startGateNote (float velocity);

    // Stops the gate's note while a voice still sounds it; does nothing otherwise.
    void stopGateNote (float velocity, bool allowTailOff);

    // True while a voice sounds the gate's note (also during its release).
    bool isGateNoteSounding();

    // The lock that guards every note method and the whole of rendering (recursive). Code that
    // changes a voice from outside those methods holds it too.
    const juce::CriticalSection& getLock() const noexcept { return lock; }

    //==============================================================================
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;
    void allNotesOff (int midiChannel, bool allowTailOff) override;
    void handleSustainPedal (int midiChannel, bool isDown) override;
    void handleSostenutoPedal (int midiChannel, bool isDown) override;

protected:
    // JUCE's stealing heuristic rebuilds a list of candidate voices on every call, which frees
    // and reallocates memory on the audio thread. When only one voice can play the sound (the
    // instrument is monophonic) that heuristic always ends on that voice anyway, so it is
    // returned straight away; with more candidates JUCE's own choice is kept.
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay,
                                              int midiChannel, int midiNoteNumber) const override;

private:
    // A channel that no voice ever plays: JUCE's all-notes-off on it stops nothing but still
    // resets the synthesiser's own pedal state.
    static constexpr int silentChannel = 17;

    juce::SynthesiserVoice* soundingGateVoice() noexcept;
    bool shieldsGateVoiceFrom (int midiChannel) noexcept;

    template <typename HostHandler>
    void withGateVoiceShielded (HostHandler&& handler);

    juce::SynthesiserVoice* gateVoice = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RibbonGateSynthesiser)
};
