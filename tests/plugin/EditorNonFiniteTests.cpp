#include "EditorTestSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>

using namespace editortest;

// A host that sets NaN while the editor is open: the controls stay where they were and keep
// finite values, the message thread comes to rest, and drawing converts nothing undefined.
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

TEST_F (EditorNonFinite, HostNaNLeavesEveryControlWhereItWas)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Control
    {
        juce::String id;
        juce::Slider* slider = nullptr;
        juce::Button* button = nullptr;
    };

    std::vector<Control> controls;

    for (auto* knob : childrenOfType<juce::Slider> (*editor))
        if (knob->getTooltip().isNotEmpty() && dynamic_cast<RibbonSlider*> (knob) == nullptr)
            controls.push_back ({ knob->getTooltip(), knob, nullptr });

    controls.push_back ({ "Pitch Ribbon", ribbon (*editor, true), nullptr });
    controls.push_back ({ "Swarm Ribbon", ribbon (*editor, false), nullptr });

    for (auto* toggle : childrenOfType<juce::ToggleButton> (*editor))
        if (toggle->getTooltip().isNotEmpty())
            controls.push_back ({ toggle->getTooltip(), nullptr, toggle });

    ASSERT_EQ (controls.size(), 31u);

    // About four seconds when the message thread comes to rest after each value.
    const Watchdog watchdog (std::chrono::seconds (60), "the message thread did not come to rest after a host's NaN");

    for (const auto& control : controls)
    {
        auto* parameter = processor->apvts.getParameter (control.id);

        // The oscillator switches' tooltips are "Osc 1" ... "Osc 8".
        if (parameter == nullptr && control.id.startsWith ("Osc "))
            parameter = processor->apvts.getParameter ("Osc" + control.id.fromFirstOccurrenceOf (" ", false, false) + " On/Off");

        ASSERT_NE (parameter, nullptr) << control.id;
        SCOPED_TRACE (control.id);

        // Away from the default first, so "where it was" and "the default" differ.
        parameter->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.0f : 1.0f);
        pumpMessages (20);

        const auto before = control.slider != nullptr ? control.slider->getValue()
                                                      : (double) control.button->getToggleState();
        ChangeCounter counter;

        if (control.slider != nullptr)
            control.slider->addListener (&counter);
        else
            control.button->addListener (&counter);

        parameter->setValueNotifyingHost (nan);
        pumpMessages (100);

        if (control.slider != nullptr)
        {
            control.slider->removeListener (&counter);
            EXPECT_TRUE (std::isfinite (control.slider->getValue()));

            // JUCE itself turns the integer parameter's NaN into its lowest value before anyone
            // can look at it; every other control stays put.
            if (control.id != "Cluster Preset")
            {
                EXPECT_EQ (control.slider->getValue(), before);
            }
        }
        else
        {
            control.button->removeListener (&counter);
            EXPECT_EQ ((double) control.button->getToggleState(), before);
        }

        EXPECT_LE (counter.changes, 2);
        EXPECT_TRUE (std::isfinite (parameter->getValue()));

        // Drawn with whatever the controls now hold.
        EXPECT_TRUE (snapshotOf (*editor).isValid());
    }
}
