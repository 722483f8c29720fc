#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// Tells the host the value a parameter holds after the host set one the parameter could not take
// as it was (NaN, an infinity, a normalised value outside 0..1).
//
// The parameter replaces such a value with one it can hold (FiniteParameter, or JUCE's own range
// mapping), but the VST3 wrapper does not report a change back to the host while it is handing
// the host's value to the parameter; the host keeps showing "nan" in its own parameter view and
// automation lane until something else moves the parameter. So the value the parameter's
// listeners are told is watched: one outside 0..1 (NaN included) raises that parameter's flag. That may happen on the
// audio thread (a host's automation arrives in process()), so it does nothing else: no
// allocation, no lock of its own, no message.
//
// On the message thread a timer looks at the flags and reports the value in use the way an edit
// in the editor reaches the host: a gesture around the change message, which the wrapper turns
// into the host's performEdit. Without a message loop (headless use) the flags only stay raised.
class HostValueAnnouncer : private juce::AudioProcessorParameter::Listener,
                           private juce::Timer
{
public:
    // Watches every parameter the processor has now; the processor must outlive this object.
    explicit HostValueAnnouncer (juce::AudioProcessor& processor);
    ~HostValueAnnouncer() override;

private:
    struct Watched
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        std::atomic<bool> pending { false };

        // While the editor holds a gesture open on this parameter, the report becomes part of it:
        // a gesture of its own inside that one would end the host's touch before the player's.
        std::atomic<bool> inGesture { false };
    };

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void timerCallback() override;

    Watched* find (int parameterIndex) const noexcept;

    std::unique_ptr<Watched[]> watched;
    int numWatched = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostValueAnnouncer)
};
