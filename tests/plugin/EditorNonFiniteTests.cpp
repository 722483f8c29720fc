#include "EditorTestSupport.h"

#include <limits>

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
