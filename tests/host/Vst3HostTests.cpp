#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

// Loads the built VST3 bundle through JUCE's own VST3 hosting, as a host application would.

namespace
{
const char* const parameterNames[] {
    "Volume", "Filter Tracking", "Cluster Preset", "Swarm Control Range", "Filter Frequency Floor",
    "Filter Resonance", "Filter/Swarm Frequency", "Filter Envelope", "Filter Drive", "Pitch Floor",
    "Attack", "Decay", "Sustain", "Release", "Pitch Range",
    "Osc1 On/Off", "Osc2 On/Off", "Osc3 On/Off", "Osc4 On/Off", "Osc5 On/Off", "Osc6 On/Off",
    "Osc7 On/Off", "Osc8 On/Off", "Filter Tracking On/Off", "Swarm/Filter Control", "Power On/Off",
    "Sin/Saw", "A Button", "B Button", "Pitch Ribbon", "Swarm Ribbon",
};

juce::String bundlePath()
{
    return juce::File (QUORVEL2_VST3_MODULE).getParentDirectory().getParentDirectory().getParentDirectory()
               .getFullPathName();
}

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

struct Vst3HostFixture : ::testing::Test
{
    static void SetUpTestSuite()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundlePath());
        types = new juce::OwnedArray<juce::PluginDescription>();
        types->swapWith (found);
    }

    static void TearDownTestSuite()
    {
        delete types;
        types = nullptr;
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        if (types->size() != 1)
            return {};

        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (*types->getFirst(), sampleRate, blockSize, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* p : instance.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    // Host parameter changes reach the plug-in with the next processed block.
    static void process (juce::AudioPluginInstance& instance, juce::MidiBuffer midi, float& peak, bool& finite)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (instance.getTotalNumInputChannels(),
                                                     instance.getTotalNumOutputChannels()), blockSize);
        buffer.clear();
        instance.processBlock (buffer, midi);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto x = buffer.getSample (c, i);
                finite = finite && std::isfinite (x);
                peak = std::max (peak, std::abs (x));
            }
    }

    static juce::OwnedArray<juce::PluginDescription>* types;
};

juce::OwnedArray<juce::PluginDescription>* Vst3HostFixture::types = nullptr;
} // namespace

TEST_F (Vst3HostFixture, BundleHoldsOneQuorvel2InstrumentByMarrowick)
{
    ASSERT_EQ (types->size(), 1) << bundlePath();
    const auto& description = *types->getFirst();

    EXPECT_EQ (description.name, juce::String ("Quorvel2"));
    EXPECT_EQ (description.manufacturerName, juce::String ("Marrowick"));
    EXPECT_EQ (description.version, juce::String ("1.0.1"));
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_TRUE (description.category.contains ("Synth"));
}

TEST_F (Vst3HostFixture, ShowsTheThirtyOneParametersByNameInOrder)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    juce::StringArray names;
    for (auto* p : instance->getParameters())
        names.add (p->getName (100));

    int previous = -1;
    for (const auto* name : parameterNames)
    {
        const auto index = names.indexOf (name);
        EXPECT_GT (index, previous) << name;
        previous = juce::jmax (previous, index);
    }

    EXPECT_TRUE (findParameter (*instance, "Volume")->getLabel().contains ("dB"));
    EXPECT_EQ (findParameter (*instance, "Swarm Control Range")->getCurrentValueAsText(), juce::String ("0.50"));
}

TEST_F (Vst3HostFixture, PlaysAMidiNoteToAudibleBoundedOutput)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    instance->enableAllBuses();
    instance->prepareToPlay (sampleRate, blockSize);

    // MIDI plays the voice only with the A button on (or through the B gate); set it explicitly.
    findParameter (*instance, "A Button")->setValueNotifyingHost (1.0f);
    findParameter (*instance, "Power On/Off")->setValueNotifyingHost (1.0f);

    float peak = 0.0f;
    bool finite = true;
    process (*instance, {}, peak, finite);
    EXPECT_EQ (peak, 0.0f);

    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    process (*instance, noteOn, peak, finite);

    for (int i = 0; i < 40; ++i)
        process (*instance, {}, peak, finite);

    EXPECT_TRUE (finite);
    EXPECT_GT (peak, 0.01f);
    EXPECT_LE (peak, 1.0f);

    instance->releaseResources();
}

TEST_F (Vst3HostFixture, StateRoundTripRestoresTheParameterValues)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    instance->enableAllBuses();
    instance->prepareToPlay (sampleRate, blockSize);

    const std::pair<const char*, float> changes[] {
        { "Volume", 0.25f }, { "Filter Drive", 0.75f }, { "B Button", 1.0f }, { "Cluster Preset", 0.6f },
        { "Osc3 On/Off", 0.0f },
    };

    for (const auto& [name, value] : changes)
        findParameter (*instance, name)->setValueNotifyingHost (value);

    float peak = 0.0f;
    bool finite = true;
    process (*instance, {}, peak, finite);

    std::vector<float> saved;
    for (const auto* name : parameterNames)
        saved.push_back (findParameter (*instance, name)->getValue());

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    // Move every parameter to the far end of its range, as a host's automation would.
    for (size_t i = 0; i < std::size (parameterNames); ++i)
        findParameter (*instance, parameterNames[i])->setValueNotifyingHost (saved[i] >= 0.5f ? 0.0f : 1.0f);
    process (*instance, {}, peak, finite);
    ASSERT_NE (findParameter (*instance, "Volume")->getValue(), saved[0]);

    instance->setStateInformation (state.getData(), (int) state.getSize());
    process (*instance, {}, peak, finite);

    // The plug-in reports its new values with a restart request that JUCE's host handles on the
    // message thread, which is this one.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    for (size_t i = 0; i < std::size (parameterNames); ++i)
        EXPECT_NEAR (findParameter (*instance, parameterNames[i])->getValue(), saved[i], 1.0e-6f) << parameterNames[i];

    instance->releaseResources();
}

namespace
{
// Runs the host's message loop in short steps until the condition holds or a second has passed.
// The plug-in reports from its own message thread; the host hands what it hears on to the
// plug-in's controller from this loop's timer. So the loop runs a little longer, or that echo
// of one step would land in the next.
template <typename Condition>
bool runMessageLoopUntil (Condition&& condition)
{
    for (int elapsed = 0; elapsed < 1000 && ! condition(); elapsed += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    return condition();
}
} // namespace

// A host that sets a value the plug-in cannot hold must read back the value the plug-in holds
// instead, or its own parameter view and automation lane keep showing "nan" (or -3).
TEST_F (Vst3HostFixture, TheHostReadsTheValueInUseAfterAValueThePluginCouldNotHold)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    instance->enableAllBuses();
    instance->prepareToPlay (sampleRate, blockSize);

    float peak = 0.0f;
    bool finite = true;

    std::vector<juce::AudioProcessorParameter*> parameters;

    for (const auto* name : parameterNames)
    {
        parameters.push_back (findParameter (*instance, name));
        ASSERT_NE (parameters.back(), nullptr) << name;
    }

    const auto hostReadsOnlyNumbers = [&]
    {
        for (auto* parameter : parameters)
            if (! std::isfinite (parameter->getValue()))
                return false;

        return true;
    };

    // Every kind: floats, the cluster preset's integer, the switches. Each is moved away from its
    // default first, so that "the default" and "where it was" differ.
    for (auto* parameter : parameters)
        parameter->setValue (parameter->getDefaultValue() >= 0.5f ? 0.0f : 1.0f);

    process (*instance, {}, peak, finite);
    runMessageLoopUntil ([] { return false; });

    for (auto* parameter : parameters)
        parameter->setValue (std::numeric_limits<float>::quiet_NaN());

    process (*instance, {}, peak, finite);
    EXPECT_TRUE (runMessageLoopUntil (hostReadsOnlyNumbers));

    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_NEAR (parameters[i]->getValue(), parameters[i]->getDefaultValue(), 1.0e-6f) << parameterNames[i];

    // A switch told a normalised value outside 0..1 holds (and reports) the nearer end; within
    // 0..1 it keeps what it was told, as JUCE's switches do.
    const std::pair<float, float> switchValues[] { { -3.0f, 0.0f }, { 1.9e31f, 1.0f }, { 0.747f, 0.747f } };

    for (const auto* name : { "Osc5 On/Off", "B Button" })
    {
        auto* parameter = findParameter (*instance, name);

        for (const auto& [told, held] : switchValues)
        {
            SCOPED_TRACE (juce::String (name) + " told " + juce::String (told));
            parameter->setValue (told);
            process (*instance, {}, peak, finite);

            EXPECT_TRUE (runMessageLoopUntil ([parameter, held = held] { return parameter->getValue() == held; }));
            EXPECT_EQ (parameter->getValue(), held);
        }
    }

    EXPECT_TRUE (finite);
    instance->releaseResources();
}
