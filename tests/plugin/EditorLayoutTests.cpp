/*
 * Checks the editor's fixed geometry and its wiring to the processor: panel size and timer, each
 * control's exact bounds, which control wins where two overlap, tooltips and slider styles, and
 * that each of the 31 parameters is moved by exactly one control. Controls are found by tooltip,
 * by component name or by type, and each test starts from the fresh editor and processor that
 * EditorFixture supplies. The parameter test drives every slider and switch in turn and compares
 * snapshots of all parameter values taken before and after.
 */
#include "EditorTestSupport.h"

#include <map>
#include <set>

using namespace editortest;

namespace
{
// Each tooltip is also the parameter's ID; every knob named here must be a rotary vertical-drag
// slider with no text box.
const juce::StringArray knobParameterIds { "Volume", "Filter Tracking", "Cluster Preset", "Swarm Control Range",
                                           "Filter Frequency Floor", "Filter Resonance", "Filter/Swarm Frequency",
                                           "Filter Envelope", "Filter Drive", "Pitch Floor", "Attack", "Decay",
                                           "Sustain", "Release", "Pitch Range" };

// Switch parameters, each expected as a ToggleButton whose tooltip is the parameter ID.
const juce::StringArray switchParameterIds { "Filter Tracking On/Off", "Swarm/Filter Control", "Power On/Off",
                                             "Sin/Saw", "A Button", "B Button" };

using EditorLayout = EditorFixture;
} // namespace

TEST_F (EditorLayout, IsAFixedPanelOf900By690WithKeyboardFocus)
{
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 690);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_TRUE (editor->getWantsKeyboardFocus());
    // The cast selects the editor's Timer base; 20 ms means about 50 ticks a second.
    EXPECT_TRUE (static_cast<juce::Timer&> (*editor).isTimerRunning());
    EXPECT_EQ (static_cast<juce::Timer&> (*editor).getTimerInterval(), 20);
}

TEST_F (EditorLayout, ProcessorCreatesThisEditor)
{
    std::unique_ptr<juce::AudioProcessorEditor> created (processor->createEditor());
    EXPECT_NE (dynamic_cast<Quorvel2AudioProcessorEditor*> (created.get()), nullptr);
}

TEST_F (EditorLayout, ControlsStandAtTheirFixedBounds)
{
    // Keyed by tooltip, the one string these controls share with their parameters; knobs are 70
    // square, the central frequency knob 105, switches 55, 35 or 28.
    const std::map<juce::String, juce::Rectangle<int>> expectedByTooltip {
        { "Volume", { 50, 85, 70, 70 } },
        { "Filter Tracking", { 790, 85, 70, 70 } },
        { "Filter/Swarm Frequency", { 397, 215, 105, 105 } },
        { "Filter Frequency Floor", { 157, 232, 70, 70 } },
        { "Filter Resonance", { 277, 232, 70, 70 } },
        { "Filter Envelope", { 552, 232, 70, 70 } },
        { "Filter Drive", { 672, 232, 70, 70 } },
        { "Cluster Preset", { 305, 145, 70, 70 } },
        { "Swarm Control Range", { 525, 145, 70, 70 } },
        { "Pitch Floor", { 50, 335, 70, 70 } },
        { "Pitch Range", { 790, 335, 70, 70 } },
        { "Attack", { 235, 335, 70, 70 } },
        { "Decay", { 355, 335, 70, 70 } },
        { "Sustain", { 475, 335, 70, 70 } },
        { "Release", { 595, 335, 70, 70 } },
        { "Audio Signal Interrupt", { 141, 106, 28, 28 } },
        { "Swarm/Filter Control", { 415, 135, 55, 55 } },
        { "Filter Tracking On/Off", { 731, 96, 55, 55 } },
        { "Power On/Off", { 790, 230, 55, 55 } },
        { "Sin/Saw", { 50, 567, 55, 55 } },
        { "A Button", { 790, 579, 35, 35 } },
        { "B Button", { 835, 579, 35, 35 } },
    };

    for (const auto& [tooltip, bounds] : expectedByTooltip)
    {
        auto* control = childWithTooltip (*editor, tooltip);
        ASSERT_NE (control, nullptr) << tooltip;
        // ASSERT ends the test at the first missing control rather than dereferencing null.
        EXPECT_EQ (control->getBounds(), bounds) << tooltip;
    }

    // Neighbouring oscillator switches are 55 or 56 pixels apart: the eighths of the gap truncate.
    const int oscX[] = { 227, 282, 338, 393, 449, 505, 560, 616 };

    // The gaps run 55, 56, 55, 56, 56, 55, 56, so the eight left edges span 389 pixels from 227 to
    // 616.
    for (int i = 0; i < 8; ++i)
    {
        auto* button = childWithTooltip<juce::ToggleButton> (*editor, "Osc " + juce::String (i + 1));
        ASSERT_NE (button, nullptr) << i;
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (oscX[i], 85, 35, 35)) << i;
        EXPECT_EQ (button->getButtonText(), juce::String (i + 1));
    }

    // Preset-bar buttons are found by component name; all sit at y 15 and are 32 high.
    const std::map<juce::String, juce::Rectangle<int>> expectedByName {
        { "MENU", { 130, 15, 75, 32 } }, { "<", { 238, 15, 28, 32 } },  { ">", { 700, 15, 28, 32 } },
        { "SAV", { 734, 15, 40, 32 } },  { "DEL", { 780, 15, 34, 32 } }, { "OVR", { 820, 15, 34, 32 } },
        { "RST", { 860, 15, 34, 32 } },
    };

    for (const auto& [name, bounds] : expectedByName)
    {
        auto* button = childNamed<juce::TextButton> (*editor, name);
        ASSERT_NE (button, nullptr) << name;
        EXPECT_EQ (button->getBounds(), bounds) << name;
    }

    auto boxes = childrenOfType<PresetComboBox> (*editor);
    ASSERT_EQ (boxes.size(), 1u);
    // The box fills 272 to 694, between "<" ending at 266 and ">" starting at 700, 6 pixels from
    // each.
    EXPECT_EQ (boxes[0]->getBounds(), juce::Rectangle<int> (272, 15, 422, 32));

    // The pitch ribbon keeps the swarm ribbon's aspect ratio, truncated to whole pixels.
    ASSERT_NE (ribbon (*editor, true), nullptr);
    // Worked: 810 by 105 over 661 gives 128.67, truncated to 128.
    EXPECT_EQ (ribbon (*editor, true)->getBounds(), juce::Rectangle<int> (50, 440, 810, 128));
    EXPECT_EQ (ribbon (*editor, false)->getBounds(), juce::Rectangle<int> (128, 552, 661, 105));

    auto panels = childrenOfType<AboutPanel> (*editor);
    ASSERT_EQ (panels.size(), 1u);
    // Full-size so that, once shown, it covers every control; each editor builds it hidden.
    EXPECT_EQ (panels[0]->getBounds(), editor->getLocalBounds());
    EXPECT_FALSE (panels[0]->isVisible());
}

TEST_F (EditorLayout, LaterControlsLieAboveTheirOverlappedNeighbours)
{
    auto* pitch = ribbon (*editor, true);
    auto* swarm = ribbon (*editor, false);
    auto* sinSaw = childWithTooltip (*editor, "Sin/Saw");
    ASSERT_TRUE (pitch != nullptr && swarm != nullptr && sinSaw != nullptr);
    editor->setVisible (true); // as the plug-in's window shows it; hit-testing skips hidden components

    // The swarm ribbon covers the pitch ribbon's lowest rows; the pitch ribbon covers the top
    // row of the sine/saw switch.
    EXPECT_EQ (editor->getComponentAt (400, 560), swarm);
    // The pitch ribbon spans rows 440 to 567 and the swarm ribbon starts at 552, so row 551 is the
    // last pitch-only row while row 560 lies in both and goes to the swarm ribbon.
    EXPECT_EQ (editor->getComponentAt (400, 551), pitch);
    EXPECT_EQ (editor->getComponentAt (60, 567), pitch);
    // The switch starts at row 567, the pitch ribbon's last row, so only row 567 is shared and row
    // 568 belongs to the switch alone.
    EXPECT_EQ (editor->getComponentAt (60, 568), sinSaw);

    // The About panel is the topmost control, under the tooltip window only.
    auto& children = editor->getChildren();
    ASSERT_GE (children.size(), 2);
    // The tooltip window must be the last child, with the About panel directly beneath it.
    EXPECT_NE (dynamic_cast<juce::TooltipWindow*> (children.getLast()), nullptr);
    EXPECT_NE (dynamic_cast<AboutPanel*> (children[children.size() - 2]), nullptr);
}

TEST_F (EditorLayout, TooltipsNameTheParameterOrTheAction)
{
    for (const auto& id : knobParameterIds)
    {
        auto* knob = childWithTooltip<juce::Slider> (*editor, id);
        ASSERT_NE (knob, nullptr) << id;
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag) << id;
        EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox) << id;
    }

    for (const auto& id : switchParameterIds)
        EXPECT_NE (childWithTooltip<juce::ToggleButton> (*editor, id), nullptr) << id;

    EXPECT_NE (childWithTooltip<juce::TextButton> (*editor, "Audio Signal Interrupt"), nullptr);
    EXPECT_EQ (ribbon (*editor, true)->getTooltip(), juce::String());
    EXPECT_EQ (ribbon (*editor, false)->getTooltip(), juce::String());

    for (auto* name : { "MENU", "<", ">", "SAV", "DEL", "OVR", "RST" })
        EXPECT_EQ (childNamed<juce::TextButton> (*editor, name)->getTooltip(), juce::String()) << name;

    // "Pitch Range" and "Cluster Preset" take the parameters' whole steps.
    EXPECT_EQ (childWithTooltip<juce::Slider> (*editor, "Pitch Range")->getInterval(), 1.0);
    EXPECT_EQ (childWithTooltip<juce::Slider> (*editor, "Cluster Preset")->getInterval(), 1.0);
}

TEST_F (EditorLayout, EveryParameterHasExactlyOneControl)
{
    const auto& parameters = processor->getParameters();
    // The count every later check rests on: 31 distinct parameters, each to be reached once.
    ASSERT_EQ (parameters.size(), 31);

    const auto snapshotValues = [&]
    {
        std::vector<float> values;
        for (auto* p : parameters)
            values.push_back (p->getValue());
        return values;
    };

    std::map<int, int> controlsPerParameter;
    int controlsMovingNoParameter = 0;

    for (auto* child : editor->getChildren())
    {
        auto* slider = dynamic_cast<juce::Slider*> (child);
        auto* button = dynamic_cast<juce::Button*> (child);

        if (slider == nullptr && button == nullptr)
            continue;

        const auto before = snapshotValues();

        if (slider != nullptr)
        {
            // Moves toward the minimum unless already there, so any slider with a non-empty range
            // changes value whatever it starts at.
            const auto target = slider->getValue() > slider->getMinimum() ? slider->getMinimum() : slider->getMaximum();
            slider->setValue (target, juce::sendNotificationSync);
        }
        else if (dynamic_cast<juce::ToggleButton*> (button) != nullptr)
        {
            button->setToggleState (! button->getToggleState(), juce::sendNotificationSync);
        }
        else if (button->getName() == "I")
        {
            button->onClick(); // the other text buttons are preset actions that load presets
        }
        else
        {
            // Preset buttons are skipped before the snapshot, so they count neither as a
            // parameter's control nor as a control that moves none.
            continue;
        }

        const auto after = snapshotValues();
        std::vector<int> changed;

        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i])
                changed.push_back ((int) i);

        if (changed.empty())
            ++controlsMovingNoParameter;

        // Catches one control moving two parameters; a parameter moved by two controls shows up
        // instead as a count of 2 below.
        EXPECT_LE (changed.size(), 1u) << child->getName() << " moved several parameters";

        for (auto index : changed)
            ++controlsPerParameter[index];
    }

    // 31 distinct indices means no parameter is left without a control.
    EXPECT_EQ (controlsPerParameter.size(), 31u);

    for (const auto& [index, count] : controlsPerParameter)
        EXPECT_EQ (count, 1) << parameters[index]->getName (64);

    // The interrupt button is the single counted control with no parameter; its click leaves the
    // request flag set, checked next.
    EXPECT_EQ (controlsMovingNoParameter, 1) << "only the interrupt button has no parameter";
    EXPECT_TRUE (processor->interruptRequested.load());
}

TEST_F (EditorLayout, ControlsShowTheParametersOfAReopenedWindow)
{
    // Normalised 1.0 is the top of each range, shown by Filter Drive as 10 and by B Button as on.
    setNormalisedParameter (*processor, "Filter Drive", 1.0f);
    setNormalisedParameter (*processor, "B Button", 1.0f);
    editor.reset();

    // The first editor is gone before this one is built, so its controls must read the current
    // parameter values at construction.
    editor = std::make_unique<Quorvel2AudioProcessorEditor> (*processor);
    EXPECT_FLOAT_EQ ((float) childWithTooltip<juce::Slider> (*editor, "Filter Drive")->getValue(), 10.0f);
    EXPECT_TRUE (childWithTooltip<juce::ToggleButton> (*editor, "B Button")->getToggleState());
}
