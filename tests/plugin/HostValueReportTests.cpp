#include "EditorTestSupport.h"
#include "ProcessorTestSupport.h"
#include "UntrustedXmlReader.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace processor_test;

// A host that sets a value a parameter cannot hold (NaN, an infinity, a normalised value outside
// 0..1) must hear, from the message thread and as an edit, the value the parameter holds instead:
// otherwise its own view and automation lane keep what it set. Values a parameter can hold are
// never echoed back, or a host's own automation would be recorded again.
namespace
{
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<float>::infinity();

// What a host's wrapper hears from the processor, from any thread.
class HostSide : public juce::AudioProcessorListener
{
public:
    enum class Kind { value, gestureBegin, gestureEnd };

    struct Event
    {
        int index;
        Kind kind;
        float value;
        bool onMessageThread;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { add (index, Kind::value, value); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add (index, Kind::gestureBegin, 0.0f); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add (index, Kind::gestureEnd, 0.0f); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        events.clear();
    }

    std::vector<Event> heard() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return events;
    }

    // The last value reported for the parameter as an edit reports it: on the message thread,
    // inside a gesture that then ends.
    std::optional<float> reportedValue (int index) const
    {
        std::optional<float> reported, inGesture;
        bool gestureOpen = false;

        for (const auto& event : heard())
        {
            if (event.index != index || ! event.onMessageThread)
                continue;

            if (event.kind == Kind::gestureBegin)
            {
                gestureOpen = true;
                inGesture.reset();
            }
            else if (event.kind == Kind::value && gestureOpen)
            {
                inGesture = event.value;
            }
            else if (event.kind == Kind::gestureEnd)
            {
                gestureOpen = false;

                if (inGesture.has_value())
                    reported = inGesture;
            }
        }

        return reported;
    }

private:
    void add (int index, Kind kind, float value)
    {
        const auto onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        const std::lock_guard<std::mutex> lock (mutex);
        events.push_back ({ index, kind, value, onMessageThread });
    }

    mutable std::mutex mutex;
    std::vector<Event> events;
};

// As JUCE's VST3 wrapper hands a host's value to the parameter: stored, then the change message
// with the value as the host gave it.
void setAsHost (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.setValue (value);
    parameter.sendValueChangedMessageToListeners (value);
}

void moveAwayFromDefaults (Quorvel2AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue() >= 0.5f ? 0.0f : 1.0f);
}

bool everyParameterReported (const HostSide& host, const Quorvel2AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        if (! host.reportedValue (parameter->getParameterIndex()).has_value())
            return false;

    return true;
}

bool isSwitch (const juce::AudioProcessorParameter& parameter)
{
    return parameter.isBoolean();
}

// Every "value" of the PARAM children and every snapshot value of a written document.
std::vector<std::pair<juce::String, double>> storedSwitchValues (const juce::XmlElement& document,
                                                                 Quorvel2AudioProcessor& processor)
{
    std::vector<std::pair<juce::String, double>> values;

    for (auto* child : document.getChildIterator())
    {
        if (child->hasTagName ("PARAM"))
        {
            const auto id = child->getStringAttribute ("id");

            if (auto* parameter = processor.apvts.getParameter (id); parameter != nullptr && isSwitch (*parameter))
                values.emplace_back (id, child->getDoubleAttribute ("value"));
        }
        else if (child->hasTagName ("PresetSnapshot"))
        {
            for (auto* parameter : processor.getParameters())
                if (isSwitch (*parameter))
                {
                    const auto name = "p" + juce::String (parameter->getParameterIndex());
                    values.emplace_back ("snapshot " + name, child->getDoubleAttribute (name));
                }
        }
    }

    return values;
}
} // namespace

TEST (HostHearsTheValueInUse, EveryKindReportsTheValueItHoldsAfterAValueItCouldNotTake)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    HostSide host;
    processor.addListener (&host);

    ASSERT_EQ (processor.getParameters().size(), 31);

    for (const auto told : { notANumber, infinity, -infinity, -3.0f, 1.9e31f })
    {
        SCOPED_TRACE ("told " + juce::String (told));

        moveAwayFromDefaults (processor);
        host.clear();

        for (auto* parameter : processor.getParameters())
            setAsHost (*parameter, told);

        renderSilence (processor, 1);
        EXPECT_TRUE (editortest::pumpUntil ([&] { return everyParameterReported (host, processor); }, 1000));

        for (auto* parameter : processor.getParameters())
        {
            const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ASSERT_NE (ranged, nullptr);
            SCOPED_TRACE (ranged->getParameterID());

            const auto held = parameter->getValue();
            EXPECT_TRUE (held >= 0.0f && held <= 1.0f) << held;
            EXPECT_EQ (host.reportedValue (parameter->getParameterIndex()), std::optional<float> (held));

            if (std::isnan (told))
            {
                EXPECT_EQ (held, parameter->getDefaultValue());
            }
        }
    }

    // Values a parameter holds as they come are the host's own: nothing is echoed back.
    host.clear();

    for (auto* parameter : processor.getParameters())
        setAsHost (*parameter, isSwitch (*parameter) ? 0.747f : 0.123f);

    renderSilence (processor, 1);
    editortest::pumpMessages (200);

    for (const auto& event : host.heard())
        EXPECT_EQ (event.kind, HostSide::Kind::value) << "a gesture on parameter " << event.index;

    EXPECT_EQ (host.heard().size(), 31u);
    processor.removeListener (&host);

    // A processor gone before the message loop ran leaves nothing behind that could still report.
    {
        Quorvel2AudioProcessor shortLived;

        for (auto* parameter : shortLived.getParameters())
            setAsHost (*parameter, notANumber);
    }

    editortest::pumpMessages (200);
}

// JUCE's switch stores any normalised value as it comes; outside 0..1 it now holds the nearer end,
// whichever way it was set, so the preset snapshot and every written document hold 0..1 too.
// Within 0..1 it keeps JUCE's behaviour.
TEST (HostHearsTheValueInUse, ASwitchHoldsTheNearerEndOfAValueOutsideZeroToOne)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;

    const std::pair<float, float> cases[] { { -3.0f, 0.0f }, { 1.9e31f, 1.0f }, { 0.747f, 0.747f } };

    for (const bool notifying : { false, true })
    {
        for (const auto& [told, held] : cases)
        {
            SCOPED_TRACE ("told " + juce::String (told) + (notifying ? ", notifying" : ", plain setValue"));

            for (auto* parameter : processor.getParameters())
            {
                if (! isSwitch (*parameter))
                    continue;

                if (notifying)
                    parameter->setValueNotifyingHost (told);
                else
                    parameter->setValue (told);

                EXPECT_EQ (parameter->getValue(), held) << parameter->getName (100);
            }

            processor.presetManager.takeSnapshot();
            const auto snapshot = processor.presetManager.getSnapshot();

            for (auto* parameter : processor.getParameters())
            {
                if (isSwitch (*parameter))
                {
                    EXPECT_EQ (snapshot[parameter->getParameterIndex()], held) << parameter->getName (100);
                }
            }

            // The snapshot is written into the state block and into a saved preset.
            ASSERT_TRUE (processor.presetManager.savePreset ("Switches", "User"));
            const auto block = stateOf (processor);
            const auto state = UntrustedXmlReader::parseStateBlock (block.getData(), (int) block.getSize());
            const auto preset = UntrustedXmlReader::parseFile (PresetManager::getPresetFolder ("User")
                                                                   .getChildFile ("Switches.qvrl"));
            ASSERT_NE (state, nullptr);
            ASSERT_NE (preset, nullptr);

            for (const auto* document : { state.get(), preset.get() })
            {
                const auto values = storedSwitchValues (*document, processor);
                EXPECT_FALSE (values.empty());

                for (const auto& [name, value] : values)
                    EXPECT_TRUE (value >= 0.0 && value <= 1.0) << name << " = " << value;
            }
        }
    }
}

// The VST3 wrapper hands a host's automation to the parameters on the audio thread, inside
// process(). The report must still come from the message thread, and nothing on the audio thread
// may start a gesture.
TEST (HostValueThreading, AValueSetOnTheAudioThreadIsReportedFromTheMessageThread)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    moveAwayFromDefaults (processor);

    HostSide host;
    processor.addListener (&host);

    const auto& parameters = processor.getParameters();
    std::atomic<bool> audioDone { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);

        for (int block = 0; block < 4 * parameters.size(); ++block)
        {
            auto* parameter = parameters[block % parameters.size()];
            setAsHost (*parameter, block % 2 == 0 ? notANumber : -infinity);

            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }

        audioDone = true;
    });

    editortest::pumpUntil ([&] { return audioDone.load(); }, 10000);
    audio.join();

    EXPECT_TRUE (editortest::pumpUntil ([&] { return everyParameterReported (host, processor); }, 1000));
    processor.removeListener (&host);

    for (auto* parameter : parameters)
        EXPECT_EQ (host.reportedValue (parameter->getParameterIndex()), std::optional<float> (parameter->getValue()))
            << parameter->getName (100);

    for (const auto& event : host.heard())
    {
        if (event.kind != HostSide::Kind::value)
        {
            EXPECT_TRUE (event.onMessageThread) << "a gesture on parameter " << event.index;
        }
    }
}
