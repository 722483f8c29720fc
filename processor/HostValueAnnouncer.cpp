#include "HostValueAnnouncer.h"

namespace
{
// Often enough that a host shows a number again before a player looks twice, rare enough to cost
// nothing while no flag is raised.
constexpr int checksPerSecond = 20;
} // namespace

HostValueAnnouncer::HostValueAnnouncer (juce::AudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();
    numWatched = parameters.size();
    watched.reset (new Watched[(size_t) numWatched]);

    // A listener is told the parameter's index in this list.
    for (int i = 0; i < numWatched; ++i)
    {
        auto* parameter = parameters.getUnchecked (i);
        jassert (parameter->getParameterIndex() == i);
        watched[(size_t) i].parameter = parameter;
        parameter->addListener (this);
    }

    startTimerHz (checksPerSecond);
}

HostValueAnnouncer::~HostValueAnnouncer()
{
    stopTimer();

    for (int i = 0; i < numWatched; ++i)
        watched[(size_t) i].parameter->removeListener (this);
}

HostValueAnnouncer::Watched* HostValueAnnouncer::find (int parameterIndex) const noexcept
{
    return juce::isPositiveAndBelow (parameterIndex, numWatched) ? &watched[(size_t) parameterIndex] : nullptr;
}

void HostValueAnnouncer::parameterValueChanged (int parameterIndex, float newValue)
{
    // Any thread, the audio thread included. A value within 0..1 is one the parameter holds (at
    // most moved to its step; a switch keeps 0.747 as JUCE does), so the host's view is right
    // already, and echoing it would make a host record its own automation again.
    if (newValue >= 0.0f && newValue <= 1.0f)
        return;

    if (auto* entry = find (parameterIndex))
        entry->pending.store (true);
}

void HostValueAnnouncer::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (auto* entry = find (parameterIndex))
        entry->inGesture.store (gestureIsStarting);
}

void HostValueAnnouncer::timerCallback()
{
    for (int i = 0; i < numWatched; ++i)
    {
        auto& entry = watched[(size_t) i];

        if (! entry.pending.load() || ! entry.pending.exchange (false))
            continue;

        auto& parameter = *entry.parameter;
        const auto value = parameter.getValue();

        // The audio thread may be storing a host's value this very moment, before the parameter
        // replaces it: never reported; the next check looks again.
        if (! (value >= 0.0f && value <= 1.0f))
        {
            entry.pending.store (true);
            continue;
        }

        // Only the change message, not setValueNotifyingHost: writing the value back could undo
        // a newer one the host's automation set since it was read. The parameter's listeners (the
        // wrapper, which passes it to the host, the parameter tree, the editor) all take it as
        // the value in use.
        const bool ownGesture = ! entry.inGesture.load();

        if (ownGesture)
            parameter.beginChangeGesture();

        parameter.sendValueChangedMessageToListeners (value);

        if (ownGesture)
            parameter.endChangeGesture();
    }
}
