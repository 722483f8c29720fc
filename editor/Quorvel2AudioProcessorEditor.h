#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "Quorvel2AudioProcessor.h"
#include "AboutPanel.h"
#include "EditorDialogs.h"
#include "FiniteButtonAttachment.h"
#include "FiniteSliderAttachment.h"
#include "LookButton.h"
#include "LookButtonW.h"
#include "LookKnob.h"
#include "LookPreset.h"
#include "LookSwitch.h"
#include "PresetComboBox.h"
#include "RibbonSlider.h"

// The plug-in's window: one fixed 900 x 690 panel holding every control of the instrument.
// Every control is attached to its parameter through the processor's parameter tree, so each
// edit goes through the tree's undo manager; the preset bar drives the processor's preset manager
// directly on the message thread.
class Quorvel2AudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Timer
{
public:
    explicit Quorvel2AudioProcessorEditor (Quorvel2AudioProcessor&);
    ~Quorvel2AudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    static constexpr int editorWidth = 900;
    static constexpr int editorHeight = 690;
    static constexpr int timerIntervalMs = 20;
    static constexpr int tooltipDelayMs = 500;

    // The preset bar's actions, the dialogs' answers and the main menu's choices, as the controls
    // and dialogs call them (message thread).
    void refreshPresetBox();
    void selectPreviousPreset();
    void selectNextPreset();
    void loadSelectedPreset();
    void showSavePresetDialog();
    void saveDialogFinished (int result, const juce::String& typedName);
    void replaceDialogFinished (int result, const juce::String& name);
    void showDeletePresetDialog();
    void deleteDialogFinished (int result);
    void overwriteCurrentPreset();
    void resetToDefaults();

    void requestInterrupt();
    void onPitchRibbonTouch (bool touched);
    void showMainMenu();
    void handleMenuResult (int result);

private:
    using SliderAttachment = FiniteSliderAttachment;
    using ButtonAttachment = FiniteButtonAttachment;

    void timerCallback() override;
    bool currentPresetChangedSinceShown() const;

    // Saves through the preset manager; a refused name or a failed write changes nothing and is
    // told in a message instead. True when the preset was saved.
    bool savePresetOrSayWhyNot (const juce::String& name, const juce::String& folder);

    // A preset of that name in "User", listed or only on disk; saving under it asks first.
    bool isPresetInUser (const juce::String& name) const;
    void showReplacePresetDialog (const juce::String& name);
    void showPresetNotSavedMessage (const juce::String& name, const juce::String& reason);

    void setupControls();

    // A control's attachment to its parameter; each edit opens its undo step through the processor.
    template <typename Attachment, typename Control>
    std::unique_ptr<Attachment> attach (const juce::String& parameterId, Control& control);
    void setupKnob (juce::Slider& slider, int slot, const juce::String& parameterId, float minimum, float maximum);

    // Renders the static panel once per resize.
    void renderBackground();

    // Look-and-feels first: every control that uses one is destroyed before it.
    LookKnob lookKnob;
    LookSwitch lookSwitch;
    LookButton lookButton;
    LookButtonW lookButtonW;
    LookPreset lookPreset;

    juce::Image backgroundImage;
    juce::Image renderedBackground;
    juce::Image overlayImage;

    juce::Slider volumeKnob;
    juce::Slider filterTrackingKnob;
    juce::Slider clusterPresetKnob;
    juce::Slider swarmRangeKnob;
    juce::Slider filterFloorKnob;
    juce::Slider resonanceKnob;
    juce::Slider filterSwarmKnob;
    juce::Slider filterEnvelopeKnob;
    juce::Slider driveKnob;
    juce::Slider pitchFloorKnob;
    juce::Slider attackKnob;
    juce::Slider decayKnob;
    juce::Slider sustainKnob;
    juce::Slider releaseKnob;
    juce::Slider pitchRangeKnob;

    RibbonSlider swarmRibbonSlider;
    RibbonSlider pitchRibbonSlider;

    // Slots 0-14: the knobs in declaration order; 15: pitch ribbon; 16: swarm ribbon.
    std::array<std::unique_ptr<SliderAttachment>, 17> sliderAttachments;

    juce::TextButton interruptButton { "I" };
    std::array<juce::ToggleButton, 8> oscButtons;
    juce::ToggleButton trackingButton { "T" };
    juce::ToggleButton swarmFilterButton { "X" };
    juce::ToggleButton powerButton { "Power" };
    juce::ToggleButton sinSawButton { "Sin/Saw" };
    juce::ToggleButton aButtonToggle { "A" };
    juce::ToggleButton bButtonToggle { "B" };

    // Slots 0-5: tracking, swarm/filter, power, sin/saw, A, B.
    std::array<std::unique_ptr<ButtonAttachment>, 6> toggleAttachments;
    std::array<std::unique_ptr<ButtonAttachment>, 8> oscAttachments;

    juce::TextButton prevButton { "<" };
    juce::TextButton nextButton { ">" };
    juce::TextButton saveButton { "SAV" };
    juce::TextButton deleteButton { "DEL" };
    juce::TextButton overwriteButton { "OVR" };
    juce::TextButton resetButton { "RST" };
    juce::TextButton menuButton { "MENU" };

    PresetComboBox presetBox;
    std::unique_ptr<AboutPanel> aboutPanel;

    // The save and delete dialogs and the not-saved message; closed by the destructor.
    EditorDialogs dialogs;

    // Main menus shown and not yet answered. While one is open the destructor dismisses it before
    // the look-and-feel that draws it goes.
    int openMainMenus = 0;

    Quorvel2AudioProcessor& audioProcessor;
    bool presetModified = false;

    // The current preset as the box last took it from the preset manager; a difference means the
    // host restored a state naming another preset (the editor's own actions refresh the box).
    int shownPresetIndex = -1;
    juce::String shownPresetName;

    juce::TooltipWindow tooltipWindow { this, tooltipDelayMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Quorvel2AudioProcessorEditor)
};
