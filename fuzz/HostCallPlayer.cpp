/*
 * Turns one fuzz input into a run of host calls on one processor and checks what each call leaves
 * behind. play reads a call kind from the input, stores its label in currentCall for failure
 * messages, and runs the matching member, which takes its own arguments from the same
 * FuzzedDataProvider. prepareToPlay sets the prepared flag, block size and scratch buffer that
 * processBlock needs, and releaseResources clears the flag, so blocks render only between the two.
 * saveState keeps the block and the held values that restoreSavedState later compares against.
 */
#include "HostCallPlayer.h"
#include "FuzzChecks.h"
#include "SavedStateChecks.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
// Rates hosts and audio interfaces use, and a few far below audio rates; any other rate in the
// range comes from the input as a number.
constexpr double commonSampleRates[] { 1.0, 2.0, 4.0, 8.0, 100.0, 1000.0, 4000.0, 8000.0, 11025.0, 16000.0,
                                       22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0,
                                       192000.0, 352800.0, 384000.0, 705600.0, 768000.0 };

// Prints both the rounded value and its raw bit pattern, so a NaN payload, a negative zero or a
// subnormal that %g alone would blur can be told apart in a message; memcpy reads the bits without
// breaking aliasing rules.
juce::String describeFloat (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    char text[64];
    std::snprintf (text, sizeof text, "%.9g (0x%08x)", (double) value, (unsigned) bits);
    return text;
}

// Ranged parameters are named by their parameter id; any other kind falls back to its name, cut to
// 64 characters.
juce::String idOf (juce::AudioProcessorParameter& parameter)
{
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&parameter))
        return ranged->getParameterID();

    return parameter.getName (64);
}
} // namespace

HostCallPlayer::HostCallPlayer (Quorvel2AudioProcessor& processorToDrive, const std::uint8_t* data, std::size_t size,
                                bool traceCalls)
    : processor (processorToDrive), input (data, size), tracing (traceCalls)
{
}

void HostCallPlayer::play()
{
    // Ends after maxCalls calls or once the input is used up; a call that runs out of bytes midway
    // gets the provider's defaults (zero, the low end of a range), and the loop stops at the next
    // check.
    for (callNumber = 1; callNumber <= maxCalls && input.remaining_bytes() > 0; ++callNumber)
    {
        // Picks any Call value from 0 up to kMaxValue, taken from the end of the input.
        switch (input.ConsumeEnum<Call>())
        {
            case Call::setValue:              currentCall = "setValue";              setValue (false); break;
            case Call::setValueNotifyingHost: currentCall = "setValueNotifyingHost"; setValue (true); break;
            case Call::setValueFromText:      currentCall = "getValueForText";       setValueFromText(); break;
            case Call::processBlock:          currentCall = "processBlock";          processBlock(); break;
            case Call::prepareToPlay:         currentCall = "prepareToPlay";         prepareToPlay(); break;
            case Call::releaseResources:      currentCall = "releaseResources";      releaseResources(); break;
            case Call::reset:
                currentCall = "reset";
                trace ("reset");
                processor.reset();
                break;
            case Call::saveState:             currentCall = "getStateInformation";   saveState(); break;
            case Call::restoreSavedState:     currentCall = "setStateInformation";   restoreSavedState(); break;
            case Call::saveAndRestore:
                currentCall = "saving the state, restoring it and saving again";
                trace ("save, restore, save");
                fuzzcheck::saveAndRestoreKeepsValues (processor, currentCall);
                break;
            case Call::setGate:               currentCall = "setGate";               setGate(); break;
        }

        // Runs after every call kind, also after one that was skipped for lack of preparation or
        // of a saved state.
        fuzzcheck::parametersAreFinite (processor, currentCall);
    }
}

//==================================================================================================
void HostCallPlayer::setValue (bool notifyingHost)
{
    auto& parameter = pickParameter();
    // Any 32-bit pattern becomes the float, so NaN, infinities, subnormals and values outside 0 to
    // 1 all reach the parameter.
    const auto bits = input.ConsumeIntegral<std::uint32_t>();
    float value;
    std::memcpy (&value, &bits, sizeof value);

    trace (juce::String (notifyingHost ? "setValueNotifyingHost" : "setValue") + " \"" + idOf (parameter) + "\" "
           + describeFloat (value));

    // The plain call is how a wrapper that sets the value itself makes it (it then tells the
    // parameter's listeners, the parameter tree among them, just as setValueNotifyingHost does);
    // without that the tree never learns of the value and the call is no host's.
    if (notifyingHost)
    {
        parameter.setValueNotifyingHost (value);
    }
    else
    {
        parameter.setValue (value);
        parameter.sendValueChangedMessageToListeners (value);
    }

    // What a host shows next to the value it just set.
    parameter.getCurrentValueAsText();
}

void HostCallPlayer::setValueFromText()
{
    auto& parameter = pickParameter();
    const auto text = consumeText();
    const auto value = parameter.getValueForText (text);

    // The range test below is written as a negation so that a NaN, for which both comparisons are
    // false, also counts as out of range.
    trace ("getValueForText \"" + idOf (parameter) + "\" \"" + text + "\" -> " + describeFloat (value)
           + ", setValueNotifyingHost");

    // The host takes this as a normalised value and hands it straight back.
    if (! (value >= 0.0f && value <= 1.0f))
        fuzzcheck::fail (currentCall, "the text \"" + text + "\" gives \"" + idOf (parameter) + "\" the normalised value "
                                          + describeFloat (value));

    parameter.setValueNotifyingHost (value);
    parameter.getCurrentValueAsText();
}

void HostCallPlayer::processBlock()
{
    // Without a prepareToPlay there is no sample rate or scratch buffer to render into.
    if (! prepared)
    {
        trace ("processBlock skipped: not prepared");
        return;
    }

    // Any length up to the block size last prepared, zero included, so empty blocks are played
    // too.
    const auto numSamples = input.ConsumeIntegralInRange (0, preparedBlockSize);
    const auto hostLeftGarbage = input.ConsumeBool();
    const auto numEvents = input.ConsumeIntegralInRange (0, 8);

    // The sum is tested before it is counted, so one block that would cross the cap is skipped
    // while a shorter later one may still run: with 60000 rendered, 8192 samples (68192 > 65536)
    // are skipped but 5000 (65000) run.
    if (renderedSamples + numSamples > maxRenderedSamples)
    {
        trace ("processBlock skipped: this input has rendered enough");
        return;
    }

    renderedSamples += numSamples;
    trace ("processBlock " + juce::String (numSamples) + " samples x " + juce::String (buffer.getNumChannels())
           + (hostLeftGarbage ? ", buffer full of NaN" : ", buffer cleared") + ", " + juce::String (numEvents) + " MIDI events");

    // The MIDI buffer is reused from block to block, so the last block's events are cleared first.
    midi.clear();

    for (int i = 0; i < numEvents; ++i)
        addMidiEvent (numSamples);

    // A host hands the instrument whatever its buffer last held; the instrument must write every
    // sample of it.
    if (hostLeftGarbage)
    {
        // Fills the whole scratch buffer, wider than this block when numSamples is below the
        // prepared size.
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), std::numeric_limits<float>::quiet_NaN(),
                                               buffer.getNumSamples());
    }
    else
    {
        buffer.clear();
    }

    // A view on the first numSamples samples of the scratch buffer's own memory, so the processor
    // gets exactly the chosen length while the buffer keeps its prepared size.
    juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples);
    processor.processBlock (block, midi);
    // Only the view is checked, so samples past numSamples play no part.
    checkOutput (block);
}

void HostCallPlayer::addMidiEvent (int numSamples)
{
    const auto kind = input.ConsumeEnum<MidiEvent>();
    const auto channel = input.ConsumeIntegralInRange (1, 16);
    // An empty block has no sample positions, so its events go at 0 without taking a byte.
    const auto position = numSamples > 0 ? input.ConsumeIntegralInRange (0, numSamples - 1) : 0;
    juce::MidiMessage message;

    switch (kind)
    {
        case MidiEvent::noteOn:
        {
            const auto note = input.ConsumeIntegralInRange (0, 127);
            message = juce::MidiMessage::noteOn (channel, note, (juce::uint8) input.ConsumeIntegralInRange (0, 127));
            break;
        }
        case MidiEvent::noteOff:
        {
            const auto note = input.ConsumeIntegralInRange (0, 127);
            message = juce::MidiMessage::noteOff (channel, note, (juce::uint8) input.ConsumeIntegralInRange (0, 127));
            break;
        }
        case MidiEvent::controller:
        {
            const auto number = input.ConsumeIntegralInRange (0, 127);
            message = juce::MidiMessage::controllerEvent (channel, number, input.ConsumeIntegralInRange (0, 127));
            break;
        }
        case MidiEvent::sustainPedal:
            // Controller 64 is the sustain pedal; only fully down (127) or fully up (0) are sent.
            message = juce::MidiMessage::controllerEvent (channel, 64, input.ConsumeBool() ? 127 : 0);
            break;
        case MidiEvent::allNotesOff:
            message = juce::MidiMessage::allNotesOff (channel);
            break;
        case MidiEvent::pitchWheel:
            // The 14-bit pitch-wheel range, 8192 being the centre.
            message = juce::MidiMessage::pitchWheel (channel, input.ConsumeIntegralInRange (0, 16383));
            break;
        case MidiEvent::rawBytes:
        {
            // One to three bytes of any value go in unparsed, so invalid or cut-off messages reach
            // the processor; the array starts zeroed so no unread byte is ever undefined.
            std::uint8_t bytes[3] {};
            const auto length = input.ConsumeIntegralInRange (1, 3);

            for (int i = 0; i < length; ++i)
                bytes[i] = input.ConsumeIntegral<std::uint8_t>();

            trace ("  at " + juce::String (position) + ": raw " + juce::String::toHexString (bytes, length));
            midi.addEvent (bytes, length, position);
            // Returns here since there is no MidiMessage to describe or add.
            return;
        }
    }

    trace ("  at " + juce::String (position) + ": " + message.getDescription());
    midi.addEvent (message, position);
}

void HostCallPlayer::checkOutput (const juce::AudioBuffer<float>& block)
{
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto sample = block.getSample (channel, i);

            // NaN fails the isfinite test, so a sample the processor left as the NaN the buffer
            // was filled with is caught; exactly ±1 passes.
            if (! std::isfinite (sample) || std::abs (sample) > 1.0f)
                fuzzcheck::fail (currentCall, "call " + juce::String (callNumber) + ", channel " + juce::String (channel)
                                                  + ", sample " + juce::String (i) + " is " + juce::String (sample));
        }
    }
}

void HostCallPlayer::prepareToPlay()
{
    const auto numChannels = input.ConsumeBool() ? 2 : 1;
    // Half the time a listed rate, otherwise any real number from 1 Hz to 768 kHz.
    const auto sampleRate = input.ConsumeBool() ? input.PickValueInArray (commonSampleRates)
                                                : input.ConsumeFloatingPointInRange (minSampleRate, maxSampleRate);
    const auto blockSize = input.ConsumeIntegralInRange (1, maxBlockSize);

    trace ("prepareToPlay " + juce::String (sampleRate, 6) + " Hz, " + juce::String (blockSize) + " samples, "
           + juce::String (numChannels) + (numChannels == 1 ? " channel" : " channels"));

    // A host changes the buses only while the processor is inactive.
    if (prepared && numChannels != processor.getTotalNumOutputChannels())
        processor.releaseResources();

    // Only the main output changes, between mono and stereo; any other bus keeps its layout.
    auto layout = processor.getBusesLayout();
    layout.getMainOutputChannelSet() = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

    if (! processor.setBusesLayout (layout))
        fuzzcheck::fail (currentCall, "the processor refused " + juce::String (numChannels) + " output channels");

    // Stored before prepareToPlay so that getSampleRate and getBlockSize already return the new
    // values inside it.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // processBlock never asks for more samples than this size, since it draws numSamples up to
    // preparedBlockSize.
    buffer.setSize (numChannels, blockSize);
    prepared = true;
    preparedBlockSize = blockSize;
}

void HostCallPlayer::releaseResources()
{
    trace ("releaseResources");
    processor.releaseResources();
    prepared = false;
}

void HostCallPlayer::saveState()
{
    trace ("getStateInformation");
    // Starts from an empty block so that no bytes of an earlier save remain in it.
    savedState.reset();
    processor.getStateInformation (savedState);
    fuzzcheck::savedBlockIsSound (processor, savedState, currentCall);
    // A later save replaces both the block and these values, so a restore always compares against
    // the latest save.
    valuesWhenSaved = fuzzcheck::heldValues (processor);
}

void HostCallPlayer::restoreSavedState()
{
    // A restore needs a block to read; before the first saveState there is none.
    if (savedState.isEmpty())
    {
        trace ("setStateInformation skipped: nothing saved yet");
        return;
    }

    trace ("setStateInformation of the last saved state");
    processor.setStateInformation (savedState.getData(), (int) savedState.getSize());
    // Compared with the values held at that save, not at the previous call: every change made
    // since must be undone by the restore.
    fuzzcheck::parametersAreAsBefore (processor, valuesWhenSaved, "when that state was saved", currentCall);
}

void HostCallPlayer::setGate()
{
    const auto on = input.ConsumeBool();
    trace (on ? "setGate on" : "setGate off");
    processor.setGate (on);
}

//==================================================================================================
juce::AudioProcessorParameter& HostCallPlayer::pickParameter()
{
    // Any index from 0 to the last parameter, in the processor's order.
    const auto& parameters = processor.getParameters();
    return *parameters[input.ConsumeIntegralInRange (0, parameters.size() - 1)];
}

juce::String HostCallPlayer::consumeText()
{
    // At most 64 bytes, taken from the front of the input.
    const auto bytes = input.ConsumeRandomLengthString (64);

    // Hosts hand over what a person typed, as valid Unicode; other bytes are taken one character
    // each so that they still reach the parsers.
    if (juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
        return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());

    juce::String text;

    // Each byte is made unsigned first, so 0x80 to 0xFF become code points 128 to 255 rather than
    // negative values.
    for (const auto byte : bytes)
        text += juce::String::charToString ((juce::juce_wchar) (std::uint8_t) byte);

    return text;
}

void HostCallPlayer::trace (const juce::String& line) const
{
    // Each line carries the number of the call it belongs to, as play counts them.
    if (tracing)
        std::fprintf (stderr, "#%d %s\n", callNumber, line.toRawUTF8());
}
