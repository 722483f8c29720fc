#include "Quorvel2AudioProcessor.h"
#include "FiniteNumberText.h"
#include "ParameterState.h"
#include "UntrustedXmlReader.h"
#include "Quorvel2AudioProcessorEditor.h"

#include <cmath>
#include <optional>
#include <vector>

namespace
{
const juce::Identifier stateType { "Quorvel2" };
const juce::String snapshotTag { "PresetSnapshot" };
const juce::Identifier currentPresetNameKey { "currentPresetName" };
const juce::Identifier currentPresetFolderKey { "currentPresetFolder" };

// Switch and index values arrive as floats; the voice takes them as ints, truncated toward zero.
// A value that is not a number counts as 0 instead of being undefined.
int truncated (float value) noexcept
{
    if (std::isnan (value))
        return 0;

    return (int) juce::jlimit (-1.0e6f, 1.0e6f, value);
}

// The first "PresetSnapshot" child's values "p0", "p1", ... up to the first index that is missing.
// One pass over the attributes, so a hostile element with thousands of them costs no more than
// reading them once. A value that is not wholly one finite number ("0.5x", "nan") reads as 0.
juce::Array<float> readSnapshot (const juce::XmlElement& state)
{
    const juce::XmlElement* element = nullptr;

    for (auto* child : state.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (snapshotTag))
        {
            element = child;
            break;
        }
    }

    juce::Array<float> values;

    if (element == nullptr)
        return values;

    const auto numAttributes = element->getNumAttributes();
    std::vector<std::optional<juce::String>> byIndex ((size_t) numAttributes);

    for (int i = 0; i < numAttributes; ++i)
    {
        const auto name = element->getAttributeName (i);
        const auto digits = name.substring (1);

        // Only the canonical spelling counts ("p7", not "p07" or "p+7"), as a lookup by name would.
        if (name.startsWithChar ('p') && digits.isNotEmpty() && digits.containsOnly ("0123456789")
            && (digits.length() == 1 || ! digits.startsWithChar ('0')) && digits.length() < 10)
        {
            const auto index = digits.getIntValue();

            if (index < numAttributes)
                byIndex[(size_t) index] = element->getAttributeValue (i);
        }
    }

    for (const auto& text : byIndex)
    {
        if (! text.has_value())
            break;

        values.add (FiniteNumberText::readStoredFloat (*text).value_or (0.0f));
    }

    return values;
}

// Flags are on for every value but 0 (a value that is not a number included).
bool isOn (float value) noexcept
{
    return value != 0.0f;
}
} // namespace

//==================================================================================================
Quorvel2AudioProcessor::Quorvel2AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, stateType, createParameterLayout()),
      presetManager (apvts)
{
    const auto lookups = parameterSlots();

    for (size_t i = 0; i < lookups.size(); ++i)
    {
        const auto& [id, slot] = lookups[i];
        *slot = apvts.getRawParameterValue (id);
        jassert (*slot != nullptr);

        auto* parameter = apvts.getParameter (id);
        fallbackValues[i] = { *slot, parameter->convertFrom0to1 (parameter->getDefaultValue()) };
    }

    synth.addSound (new SynthSound());
    synth.addVoice (new SynthVoice());

    for (const auto& [id, slot] : lookups)
        apvts.addParameterListener (id, this);
}

Quorvel2AudioProcessor::~Quorvel2AudioProcessor()
{
    for (const auto& [id, slot] : parameterSlots())
        apvts.removeParameterListener (id, this);
}

std::array<std::pair<const char*, std::atomic<float>**>, 31> Quorvel2AudioProcessor::parameterSlots() noexcept
{
    return { {
        { ParamID::volume,               &volumeParam },
        { ParamID::pitchRange,           &pitchRangeParam },
        { ParamID::clusterPreset,        &clusterPresetParam },
        { ParamID::pitchFloor,           &pitchFloorParam },
        { ParamID::filterSwarmFrequency, &filterSwarmFrequencyParam },
        { ParamID::attack,               &attackParam },
        { ParamID::decay,                &decayParam },
        { ParamID::sustain,              &sustainParam },
        { ParamID::release,              &releaseParam },
        { ParamID::filterFrequencyFloor, &filterFrequencyFloorParam },
        { ParamID::filterEnvelope,       &filterEnvelopeParam },
        { ParamID::filterResonance,      &filterResonanceParam },
        { ParamID::filterDrive,          &filterDriveParam },
        { ParamID::filterTracking,       &filterTrackingParam },
        { ParamID::filterTrackingOn,     &filterTrackingOnParam },
        { ParamID::swarmControlRange,    &swarmControlRangeParam },
        { ParamID::sinSaw,               &sinSawParam },
        { ParamID::swarmFilterControl,   &swarmFilterControlParam },
        { ParamID::power,                &powerParam },
        { ParamID::oscOn[0],             &oscOnParams[0] },
        { ParamID::oscOn[1],             &oscOnParams[1] },
        { ParamID::oscOn[2],             &oscOnParams[2] },
        { ParamID::oscOn[3],             &oscOnParams[3] },
        { ParamID::oscOn[4],             &oscOnParams[4] },
        { ParamID::oscOn[5],             &oscOnParams[5] },
        { ParamID::oscOn[6],             &oscOnParams[6] },
        { ParamID::oscOn[7],             &oscOnParams[7] },
        { ParamID::aButton,              &aButtonParam },
        { ParamID::bButton,              &bButtonParam },
        { ParamID::swarmRibbon,          &swarmRibbonParam },
        { ParamID::pitchRibbon,          &pitchRibbonParam },
    } };
}

//==================================================================================================
const juce::String Quorvel2AudioProcessor::getName() const { return "Quorvel2"; }
void Quorvel2AudioProcessor::releaseResources()
{
    // No blocks come until the next prepare: a ribbon tap from now on is not played later.
    blocksRunning = false;
}

double Quorvel2AudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool Quorvel2AudioProcessor::acceptsMidi() const { return true; }
bool Quorvel2AudioProcessor::producesMidi() const { return false; }
bool Quorvel2AudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* Quorvel2AudioProcessor::createEditor()
{
    return new Quorvel2AudioProcessorEditor (*this);
}

bool Quorvel2AudioProcessor::hasEditor() const { return true; }
int Quorvel2AudioProcessor::getNumPrograms() { return 1; }
int Quorvel2AudioProcessor::getCurrentProgram() { return 0; }
void Quorvel2AudioProcessor::setCurrentProgram (int) {}
const juce::String Quorvel2AudioProcessor::getProgramName (int) { return "Default"; }
void Quorvel2AudioProcessor::changeProgramName (int, const juce::String&) {}

bool Quorvel2AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

void Quorvel2AudioProcessor::parameterChanged (const juce::String&, float) {}

//==================================================================================================
void Quorvel2AudioProcessor::undo()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (getStateLock());

    // The parameter tree records control edits on its own timer; flushing them first makes the
    // undo act on the edit just made, not on the one before it.
    apvts.copyState();
    undoManager.undo();
}

void Quorvel2AudioProcessor::redo()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (getStateLock());
    apvts.copyState();
    undoManager.redo();
}

void Quorvel2AudioProcessor::clearUndoHistory()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (getStateLock());
    undoManager.clearUndoHistory();
}

void Quorvel2AudioProcessor::beginUndoTransaction()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock sl (getStateLock());
    undoManager.beginNewTransaction();
}

//==================================================================================================
void Quorvel2AudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    blocksRunning = false;

    // A few block lengths without a block means audio has stopped; never less than a tenth of a
    // second, so a host's scheduling jitter does not count.
    const auto blockMs = sampleRate > 0.0 && std::isfinite (sampleRate)
                             ? juce::jlimit (0.0, 60000.0, 1000.0 * juce::jmax (0, samplesPerBlock) / sampleRate)
                             : 0.0;
    blocksStoppedAfterMs = (juce::uint32) juce::jmax (100.0, 4.0 * blockMs);

    // The ribbon gate may start a note from the message thread at any time; it must not land in
    // the middle of the voice's preparation.
    const juce::ScopedLock sl (synth.getLock());

    // JUCE's synthesiser ends every note that its voice does not hold when the rate changes. The
    // ribbon, though, is still down: its note is asked for again and starts with the next block.
    const bool gateNoteWasSounding = synth.isGateNoteSounding();

    synth.setCurrentPlaybackSampleRate (sampleRate);
    synthVoice = nullptr;

    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        if (auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i)))
        {
            voice->prepare (sampleRate, samplesPerBlock, getTotalNumOutputChannels());
            synthVoice = voice;
        }
    }

    if (gateNoteWasSounding && ! synth.isGateNoteSounding() && (gateRequests.load() & gateHeldBit) != 0)
        gateRequests.fetch_or (gatePressBit);

    // Room for several thousand kept events, so even a dense block of controller data does not make
    // the B-mode filter grow it on the audio thread.
    filteredMidi.ensureSize (32768);
}

void Quorvel2AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    lastBlockStartMs = juce::Time::getMillisecondCounter();
    blocksRunning = true;

    const auto numSamples = buffer.getNumSamples();

    for (auto channel = getTotalNumInputChannels();
         channel < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++channel)
        buffer.clear (channel, 0, numSamples);

    // Lives for this call only; the voice reads it while this call renders.
    bool oscEnables[OscillatorBank::numOscillators];
    for (int i = 0; i < OscillatorBank::numOscillators; ++i)
        oscEnables[i] = isOn (finiteValue (oscOnParams[i]));

    if (synthVoice != nullptr)
    {
        // Only this thread and prepareToPlay take the synthesiser's lock (the ribbon gate hands its
        // notes over through gateRequests), so it is never contended here.
        const juce::ScopedLock sl (synth.getLock());
        handOverParameters (oscEnables);

        if (interruptRequested.load())
        {
            synthVoice->forceStop = true;
            synthVoice->stopNote (0.0f, true);
            interruptRequested.exchange (false);
        }
    }

    applyGateRequests();
    gateMidi (midiMessages);

    synth.renderNextBlock (buffer, midiMessages, 0, numSamples);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
            samples[i] = softClip (samples[i]);
    }
}

float Quorvel2AudioProcessor::finiteValue (const std::atomic<float>* value) const noexcept
{
    const auto v = value->load();

    if (std::isfinite (v))
        return v;

    // Rare (a host set NaN or infinity), so a search over the slots costs nothing in the normal case.
    for (const auto& [slot, fallback] : fallbackValues)
        if (slot == value)
            return fallback;

    return 0.0f;
}

void Quorvel2AudioProcessor::handOverParameters (const bool* oscEnables) noexcept
{
    // Values that are not finite never reach the voice: a NaN pitch or swarm would leave the
    // oscillator phases at NaN for good, a NaN filter setting would pin the output at full scale.
    const auto read = [this] (const std::atomic<float>* value) noexcept { return finiteValue (value); };

    synthVoice->setADSR (read (attackParam), read (decayParam), read (sustainParam), read (releaseParam));

    synthVoice->setParams (read (volumeParam),
                           read (pitchRangeParam),
                           read (clusterPresetParam),
                           read (pitchFloorParam),
                           read (filterSwarmFrequencyParam),
                           truncated (read (sinSawParam)),
                           read (swarmControlRangeParam),
                           truncated (read (powerParam)),
                           truncated (read (swarmFilterControlParam)),
                           read (swarmRibbonParam),
                           read (pitchRibbonParam));

    synthVoice->setFilterParams (read (filterFrequencyFloorParam),
                                 read (filterResonanceParam),
                                 read (filterDriveParam),
                                 read (filterEnvelopeParam),
                                 isOn (read (filterTrackingOnParam)),
                                 read (filterTrackingParam));

    synthVoice->setOscEnables (oscEnables);
    synthVoice->setAB (truncated (read (aButtonParam)), truncated (read (bButtonParam)));
}

bool Quorvel2AudioProcessor::isAButtonOn() const noexcept
{
    return truncated (finiteValue (aButtonParam)) == 1;
}

void Quorvel2AudioProcessor::gateMidi (juce::MidiBuffer& midiMessages) noexcept
{
    const auto a = truncated (finiteValue (aButtonParam));
    const auto b = truncated (finiteValue (bButtonParam));

    if (a != 0)
        return;

    if (b == 0)
    {
        midiMessages.clear();
        return;
    }

    if (b != 1 || gateOn.load())
        return;

    // B mode with the ribbon up: only new notes are held back; note-offs (also as note-ons of
    // velocity 0), controllers and everything else go through at their own positions.
    filteredMidi.clear();

    for (const auto metadata : midiMessages)
    {
        const auto* bytes = metadata.data;
        const bool soundingNoteOn = metadata.numBytes >= 3 && (bytes[0] & 0xf0) == 0x90 && bytes[2] != 0;

        if (! soundingNoteOn)
            filteredMidi.addEvent (bytes, metadata.numBytes, metadata.samplePosition);
    }

    // Copied back rather than swapped: a swap would hand the host's storage, however small, to
    // filteredMidi, and the next block's filtering could then grow it here. The host's buffer
    // already held every kept event, so refilling it needs no more room than it has.
    midiMessages.clear();

    for (const auto metadata : filteredMidi)
        midiMessages.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
}

float Quorvel2AudioProcessor::softClip (float sample) noexcept
{
    const auto magnitude = std::abs (sample);

    if (! (magnitude > 0.8f))
        return sample;

    const auto knee = 0.8f + 0.2f * std::tanh ((magnitude - 0.8f) * 5.0f);
    return std::copysign (knee, sample);
}

void Quorvel2AudioProcessor::setGate (bool on)
{
    if (on == gateOn.load())
        return;

    // "A Button" as it stands at the press decides whether the press plays. A release ends the
    // note its press started even when "A Button" was switched on in between; otherwise that note
    // would sound until some other note or an interrupt stopped it.
    const bool startsNote = on && ! isAButtonOn();

    if (startsNote)
    {
        gateRequests.fetch_or (gateHeldBit | gatePressBit);
    }
    else if (! on)
    {
        // While blocks run, a tap shorter than a block still plays (its press and its release
        // are taken together by the next block). While none run, a press that no block has taken
        // yet is forgotten with its release: played when audio resumes, it would sound long after
        // the player let go, and with "B Button" on it would hold by itself.
        gateRequests.fetch_and (areBlocksRunning() ? ~gateHeldBit : 0u);
    }

    gateOn.exchange (on);
}

bool Quorvel2AudioProcessor::areBlocksRunning() const noexcept
{
    if (! blocksRunning.load())
        return false;

    // Unsigned difference: right across the counter's wrap.
    return juce::Time::getMillisecondCounter() - lastBlockStartMs.load() <= blocksStoppedAfterMs.load();
}

void Quorvel2AudioProcessor::applyGateRequests() noexcept
{
    // The waiting press is taken and cleared in one step, so a release that forgets it at the same
    // moment either comes before (nothing starts) or after (the note starts, then ends).
    const auto requests = gateRequests.fetch_and (gateHeldBit);
    const bool pressed = (requests & gatePressBit) != 0;
    const bool held = (requests & gateHeldBit) != 0;

    // A press and release that came within one block are played as one press and its release: a
    // tap still sounds (its release tail), and a new press restarts the note as a repeated key
    // would.
    if (pressed)
        synth.startGateNote (127.0f);

    // A release ends only a note that a press started.
    if (! held && (pressed || gateNotePlaying))
        synth.stopGateNote (127.0f, true);

    gateNotePlaying = held;
}

//==================================================================================================
void Quorvel2AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // One step against the editor's preset actions: the written parameters and the written preset
    // belong together.
    const juce::ScopedLock presetLock (presetManager.getLock());

    auto xml = apvts.copyState().createXml();
    const auto current = presetManager.getCurrentPreset();

    xml->setAttribute (currentPresetNameKey, current.name.isEmpty() ? juce::String (PresetManager::unsavedName)
                                                                     : current.name);
    xml->setAttribute (currentPresetFolderKey, current.folder);

    for (auto* child = xml->getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();

        if (child->getTagName().equalsIgnoreCase (snapshotTag))
            xml->removeChildElement (child, true);

        child = next;
    }

    if (! current.snapshot.isEmpty())
    {
        auto* snapshot = xml->createNewChildElement (snapshotTag);

        for (int i = 0; i < current.snapshot.size(); ++i)
            snapshot->setAttribute ("p" + juce::String (i), (double) current.snapshot[i]);
    }

    copyXmlToBinary (*xml, destData);
}

void Quorvel2AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = UntrustedXmlReader::parseStateBlock (data, sizeInBytes);

    // The tree's type is only ever "Quorvel2" in some letter case, so the fixed name gives the same
    // answer without touching apvts.state, which the message thread may be swapping out right now
    // (a preset load or reset) while the host restores on its own thread.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType.toString()))
        return;

    const auto name = xml->getStringAttribute (currentPresetNameKey);
    const auto folder = xml->getStringAttribute (currentPresetFolderKey);
    const auto snapshot = readSnapshot (*xml);

    const juce::ScopedLock presetLock (presetManager.getLock());
    replaceParameterState (apvts, juce::ValueTree::fromXml (*xml));

    // A block that names no preset leaves none current: keeping the one loaded at start-up would
    // show a preset the project never used and let an overwrite put the project's sound into it.
    if (name.isNotEmpty() && name != PresetManager::unsavedName)
        presetManager.restoreCurrentPreset (name, folder, snapshot);
    else
        presetManager.clearCurrentPreset();
}

//==================================================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Quorvel2AudioProcessor();
}
