#include "EditorTestSupport.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

using namespace editortest;

// A host that sets NaN or an infinity while the editor is open: every control shows the value its
// parameter holds instead (never the value it was told), the message thread comes to rest, and
// drawing converts nothing undefined.
namespace
{
using EditorNonFinite = EditorFixture;

// Counts the change notifications a control sends after the host's value; a slider handed NaN
// never finds it equal to its own value and would notify for ever.
struct ChangeCounter : juce::Slider::Listener, juce::Button::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override { ++changes; }
    int changes = 0;
};

struct Control
{
    juce::String id;
    juce::Slider* slider = nullptr;
    juce::Button* button = nullptr;
    juce::RangedAudioParameter* parameter = nullptr;

    // What the control shows, and what it should show for the value its parameter holds.
    double shown() const { return slider != nullptr ? slider->getValue() : (double) button->getToggleState(); }

    double held() const
    {
        const auto value = parameter->getValue();
        return slider != nullptr ? (double) parameter->convertFrom0to1 (value) : (double) (value >= 0.5f);
    }

    bool showsHeldValue() const
    {
        const auto& range = parameter->getNormalisableRange();
        return std::abs (shown() - held()) <= 1.0e-6 * (double) (range.end - range.start);
    }
};

// The 31 controls with their parameters: knobs, the two ribbons, the switches.
std::vector<Control> controlsOf (Quorvel2AudioProcessorEditor& editor, Quorvel2AudioProcessor& processor)
{
    std::vector<Control> controls;

    for (auto* knob : childrenOfType<juce::Slider> (editor))
        if (knob->getTooltip().isNotEmpty() && dynamic_cast<RibbonSlider*> (knob) == nullptr)
            controls.push_back ({ knob->getTooltip(), knob, nullptr });

    controls.push_back ({ "Pitch Ribbon", ribbon (editor, true), nullptr });
    controls.push_back ({ "Swarm Ribbon", ribbon (editor, false), nullptr });

    for (auto* toggle : childrenOfType<juce::ToggleButton> (editor))
        if (toggle->getTooltip().isNotEmpty())
            controls.push_back ({ toggle->getTooltip(), nullptr, toggle });

    for (auto& control : controls)
    {
        control.parameter = processor.apvts.getParameter (control.id);

        // The oscillator switches' tooltips are "Osc 1" ... "Osc 8".
        if (control.parameter == nullptr && control.id.startsWith ("Osc "))
            control.parameter = processor.apvts.getParameter ("Osc" + control.id.fromFirstOccurrenceOf (" ", false, false) + " On/Off");
    }

    return controls;
}

float awayFromDefault (const juce::RangedAudioParameter& parameter)
{
    return parameter.getDefaultValue() > 0.5f ? 0.0f : 1.0f;
}

// JUCE's VST3 wrapper passes a host's value on only when it differs from the parameter's.
void setAsVst3Host (juce::RangedAudioParameter& parameter, float value)
{
    if (parameter.getValue() != value)
        parameter.setValueNotifyingHost (value);
}
// A frozen message thread cannot fail a test by itself: JUCE's dispatch then never returns. This
// ends the test binary with a message when the guarded scope takes longer than it may.
class Watchdog
{
public:
    Watchdog (std::chrono::seconds limit, const char* what)
        : thread ([this, limit, what]
          {
              std::unique_lock<std::mutex> lock (mutex);

              if (! finished.wait_for (lock, limit, [this] { return done; }))
              {
                  std::fprintf (stderr, "FAILED: %s\n", what);
                  std::fflush (stderr);
                  std::abort();
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        finished.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread thread;
};
} // namespace

TEST_F (EditorNonFinite, AfterAHostsNaNEveryControlShowsTheValueInUse)
{
    const auto controls = controlsOf (*editor, *processor);
    ASSERT_EQ (controls.size(), 31u);

    // About four seconds when the message thread comes to rest after each value.
    const Watchdog watchdog (std::chrono::seconds (60), "the message thread did not come to rest after a host's NaN");

    for (const auto& control : controls)
    {
        ASSERT_NE (control.parameter, nullptr) << control.id;
        SCOPED_TRACE (control.id);
        auto& parameter = *control.parameter;

        // Away from the default first, so "where it was" and "the value in use" differ.
        parameter.setValueNotifyingHost (awayFromDefault (parameter));
        pumpMessages (20);
        ASSERT_TRUE (control.showsHeldValue());

        ChangeCounter counter;

        if (control.slider != nullptr)
            control.slider->addListener (&counter);
        else
            control.button->addListener (&counter);

        // A host's value set on the message thread reaches the control at once.
        setAsVst3Host (parameter, std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ (parameter.getValue(), parameter.getDefaultValue());
        EXPECT_TRUE (control.showsHeldValue()) << "shows " << control.shown() << ", holds " << control.held();

        pumpMessages (100);

        if (control.slider != nullptr)
            control.slider->removeListener (&counter);
        else
            control.button->removeListener (&counter);

        EXPECT_TRUE (std::isfinite (control.shown()));
        EXPECT_TRUE (control.showsHeldValue()) << "shows " << control.shown() << ", holds " << control.held();
        EXPECT_LE (counter.changes, 2);

        // The host's next value is the default the parameter already holds: nothing is announced,
        // and the control must show it still.
        setAsVst3Host (parameter, parameter.getDefaultValue());
        pumpMessages (20);
        EXPECT_TRUE (control.showsHeldValue()) << "shows " << control.shown() << ", holds " << control.held();

        // Drawn with whatever the controls now hold.
        EXPECT_TRUE (snapshotOf (*editor).isValid());
    }
}

// JUCE maps an infinity into a switch's 0..1 for its listeners, while the parameter falls back to
// its default: the switch must show the default, not the mapped infinity.
TEST_F (EditorNonFinite, ASwitchToldAnInfinityShowsTheValueInUse)
{
    const auto infinity = std::numeric_limits<float>::infinity();
    int switches = 0;

    for (const auto& control : controlsOf (*editor, *processor))
    {
        if (control.button == nullptr)
            continue;

        ++switches;
        ASSERT_NE (control.parameter, nullptr) << control.id;
        auto& parameter = *control.parameter;

        for (const auto told : { infinity, -infinity })
        {
            SCOPED_TRACE (control.id + " told " + juce::String (told));

            parameter.setValueNotifyingHost (awayFromDefault (parameter));
            pumpMessages (20);

            setAsVst3Host (parameter, told);
            EXPECT_TRUE (control.showsHeldValue()) << "shows " << control.shown() << ", holds " << control.held();

            pumpMessages (60);
            EXPECT_TRUE (control.showsHeldValue()) << "shows " << control.shown() << ", holds " << control.held();
        }
    }

    EXPECT_EQ (switches, 14);
}
