#include "Quorvel2AudioProcessorEditor.h"

#include <BinaryData.h>

Quorvel2AudioProcessorEditor::Quorvel2AudioProcessorEditor (Quorvel2AudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p)
{
    setLookAndFeel (&lookKnob);

    // The cache is keyed on the embedded data's address, so a second editor (another instance,
    // or the window reopened) gets the decoded texture without decoding it again.
    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::BackGround_jpeg,
                                                       BinaryData::BackGround_jpegSize);

    setupControls();
    setWantsKeyboardFocus (true);
    startTimer (timerIntervalMs);

    // The first size change lays out the controls and renders the background.
    setSize (editorWidth, editorHeight);
}

Quorvel2AudioProcessorEditor::~Quorvel2AudioProcessorEditor()
{
    // Open menus and dialogs are desktop windows of their own: they would outlive the editor,
    // drawing with its look-and-feels and answering to it. Both go first, while everything they
    // refer to still exists. JUCE can only dismiss every open menu of the module at once (another
    // window's too), so it is done only while one of this editor's own is open.
    if (openMainMenus > 0 || presetBox.hasOpenPopup())
        juce::PopupMenu::dismissAllActiveMenus();

    dialogs.closeAll();

    if (aboutPanel != nullptr)
    {
        removeChildComponent (aboutPanel.get());
        aboutPanel.reset();
    }

    for (auto* button : { &prevButton, &nextButton, &saveButton, &deleteButton,
                          &overwriteButton, &resetButton, &menuButton })
        button->setLookAndFeel (nullptr);

    presetBox.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);

    // No tick may reach a partly destroyed editor.
    stopTimer();
}

//==============================================================================
void Quorvel2AudioProcessorEditor::setupKnob (juce::Slider& slider, int slot, const juce::String& parameterId,
                                              float minimum, float maximum)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 10, 10);
    slider.setRange (minimum, maximum, 0.0);
    slider.setTooltip (parameterId);
    addAndMakeVisible (slider);

    // The attachment takes over the parameter's own range, step and default.
    sliderAttachments[(size_t) slot] = attach<SliderAttachment> (parameterId, slider);
}

template <typename Attachment, typename Control>
std::unique_ptr<Attachment> Quorvel2AudioProcessorEditor::attach (const juce::String& parameterId, Control& control)
{
    auto* parameter = audioProcessor.apvts.getParameter (parameterId);
    jassert (parameter != nullptr);
    auto& owner = audioProcessor;
    return std::make_unique<Attachment> (*parameter, control, [&owner] { owner.beginUndoTransaction(); });
}

void Quorvel2AudioProcessorEditor::setupControls()
{
    const auto& oscParamIds = ParamID::oscOn;

    auto setupRibbon = [this] (RibbonSlider& ribbon, int slot, const juce::String& parameterId)
    {
        ribbon.setSliderStyle (juce::Slider::LinearHorizontal);
        ribbon.setTextBoxStyle (juce::Slider::NoTextBox, true, 10, 10);
        ribbon.setRange (0.0, 1.0, 0.0);
        addAndMakeVisible (ribbon);
        sliderAttachments[(size_t) slot] = attach<SliderAttachment> (parameterId, ribbon);
    };

    auto setupToggle = [this] (juce::ToggleButton& button, int slot, const juce::String& parameterId,
                                       juce::LookAndFeel& look)
    {
        addAndMakeVisible (button);
        toggleAttachments[(size_t) slot] = attach<ButtonAttachment> (parameterId, button);
        button.setLookAndFeel (&look);
        button.setTooltip (parameterId);
    };

    // The order of adding is the order among the children: later controls lie above earlier ones.
    setupKnob (volumeKnob,          0,  ParamID::volume,               -72.0f, 12.0f);
    setupKnob (filterTrackingKnob,  1,  ParamID::filterTracking,       -1.0f,  1.0f);
    setupKnob (clusterPresetKnob,   2,  ParamID::clusterPreset,         0.0f,  5.0f);
    setupKnob (swarmRangeKnob,      3,  ParamID::swarmControlRange,     0.0f,  1.0f);
    setupKnob (filterFloorKnob,     4,  ParamID::filterFrequencyFloor,  0.0f,  127.0f);
    setupKnob (resonanceKnob,       5,  ParamID::filterResonance,       0.0f,  0.98f);
    setupKnob (filterSwarmKnob,     6,  ParamID::filterSwarmFrequency,  0.0f,  1.0f);
    setupKnob (filterEnvelopeKnob,  7,  ParamID::filterEnvelope,       -1.0f,  1.0f);
    setupKnob (driveKnob,           8,  ParamID::filterDrive,           1.0f,  10.0f);
    setupKnob (pitchFloorKnob,      9,  ParamID::pitchFloor,           -50.0f, 50.0f);
    setupKnob (attackKnob,          10, ParamID::attack,                0.0f,  5.0f);
    setupKnob (decayKnob,           11, ParamID::decay,                 0.0f,  5.0f);
    setupKnob (sustainKnob,         12, ParamID::sustain,               0.0f,  1.0f);
    setupKnob (releaseKnob,         13, ParamID::release,               0.0f,  5.0f);
    setupKnob (pitchRangeKnob,      14, ParamID::pitchRange,            0.0f,  5.0f);

    for (int i = 0; i < (int) oscButtons.size(); ++i)
    {
        auto& button = oscButtons[(size_t) i];
        const auto number = juce::String (i + 1);
        addAndMakeVisible (button);
        button.setButtonText (number);
        button.setLookAndFeel (&lookButton);
        button.setTooltip ("Osc " + number);
        oscAttachments[(size_t) i] = attach<ButtonAttachment> (oscParamIds[i], button);
    }

    addAndMakeVisible (interruptButton);
    interruptButton.setLookAndFeel (&lookButtonW);
    interruptButton.setTooltip ("Audio Signal Interrupt");
    interruptButton.onClick = [this] { requestInterrupt(); };

    setupToggle (trackingButton,    0, ParamID::filterTrackingOn,   lookSwitch);
    setupToggle (swarmFilterButton, 1, ParamID::swarmFilterControl, lookSwitch);
    setupToggle (powerButton,       2, ParamID::power,              lookSwitch);
    setupToggle (sinSawButton,      3, ParamID::sinSaw,             lookSwitch);
    setupToggle (aButtonToggle,     4, ParamID::aButton,            lookButton);
    setupToggle (bButtonToggle,     5, ParamID::bButton,            lookButton);

    setupRibbon (pitchRibbonSlider, 15, ParamID::pitchRibbon);
    setupRibbon (swarmRibbonSlider, 16, ParamID::swarmRibbon);
    pitchRibbonSlider.onTouch = [this] (bool touched) { onPitchRibbonTouch (touched); };

    for (auto* button : { &prevButton, &nextButton, &saveButton, &deleteButton, &overwriteButton, &resetButton })
    {
        addAndMakeVisible (*button);
        button->setLookAndFeel (&lookPreset);
    }

    addAndMakeVisible (presetBox);
    presetBox.setLookAndFeel (&lookPreset);
    presetBox.presetList = &audioProcessor.presetManager.getPresets();
    presetBox.menuLookAndFeel = &lookPreset;
    presetBox.setTextWhenNothingSelected ("-- no preset --");

    addAndMakeVisible (menuButton);
    menuButton.setLookAndFeel (&lookPreset);

    menuButton.onClick      = [this] { showMainMenu(); };
    prevButton.onClick      = [this] { selectPreviousPreset(); };
    nextButton.onClick      = [this] { selectNextPreset(); };
    saveButton.onClick      = [this] { showSavePresetDialog(); };
    deleteButton.onClick    = [this] { showDeletePresetDialog(); };
    overwriteButton.onClick = [this] { overwriteCurrentPreset(); };
    resetButton.onClick     = [this] { resetToDefaults(); };
    presetBox.onChange      = [this] { loadSelectedPreset(); };

    refreshPresetBox();

    // Added last, so it lies above every control when shown.
    aboutPanel = std::make_unique<AboutPanel>();
    aboutPanel->onClose = [this] { aboutPanel->setVisible (false); };
    addChildComponent (*aboutPanel);
}

//==============================================================================
void Quorvel2AudioProcessorEditor::resized()
{
    const auto w = getWidth();
    const auto half = (double) w * 0.5;
    const auto truncated = [] (auto value) { return (int) value; };

    volumeKnob.setBounds (50, 85, 70, 70);
    filterTrackingKnob.setBounds (790, 85, 70, 70);
    filterSwarmKnob.setBounds (truncated (half - 52.5), 215, 105, 105);

    filterFloorKnob.setBounds (truncated ((float) filterSwarmKnob.getX() - 240.0f),
                               truncated ((float) filterSwarmKnob.getY() + 17.5f), 70, 70);
    resonanceKnob.setBounds (truncated ((float) filterFloorKnob.getX() + 70.0f + 50.0f), filterFloorKnob.getY(), 70, 70);
    filterEnvelopeKnob.setBounds (filterSwarmKnob.getRight() + 50, resonanceKnob.getY(), 70, 70);
    driveKnob.setBounds (filterEnvelopeKnob.getRight() + 50, filterEnvelopeKnob.getY(), 70, 70);

    clusterPresetKnob.setBounds (truncated (half - 145.0), truncated ((float) filterSwarmKnob.getY() - 70.0f), 70, 70);
    swarmRangeKnob.setBounds (truncated (half + 75.0), clusterPresetKnob.getY(), 70, 70);

    pitchFloorKnob.setBounds (volumeKnob.getX(), 335, 70, 70);
    pitchRangeKnob.setBounds (790, 335, 70, 70);
    attackKnob.setBounds (235, pitchFloorKnob.getY(), 70, 70);
    decayKnob.setBounds (truncated ((float) attackKnob.getX() + 70.0f + 50.0f), attackKnob.getY(), 70, 70);
    sustainKnob.setBounds (truncated ((float) decayKnob.getX() + 70.0f + 50.0f), decayKnob.getY(), 70, 70);
    releaseKnob.setBounds (truncated ((float) sustainKnob.getX() + 70.0f + 50.0f), sustainKnob.getY(), 70, 70);

    interruptButton.setBounds (volumeKnob.getRight() + 21, volumeKnob.getY() + 21, 28, 28);
    swarmFilterButton.setBounds (clusterPresetKnob.getRight() + 40, clusterPresetKnob.getY() - 10, 55, 55);
    trackingButton.setBounds (filterTrackingKnob.getX() - 59, interruptButton.getY() - 10, 55, 55);
    powerButton.setBounds (pitchRangeKnob.getX(), pitchRangeKnob.getY() - 105, 55, 55);

    // The eight switches share the gap between the filter-floor and drive knobs; truncating the
    // eighths makes neighbours 55 or 56 pixels apart.
    const auto oscLeft = filterFloorKnob.getRight();
    const auto oscGap = (float) (driveKnob.getX() - oscLeft);

    for (int i = 0; i < (int) oscButtons.size(); ++i)
        oscButtons[(size_t) i].setBounds (oscLeft - truncated ((float) i * oscGap * -0.125f), volumeKnob.getY(), 35, 35);

    swarmRibbonSlider.setBounds (128, 552, 661, 105);

    // The pitch ribbon keeps the swarm ribbon's aspect ratio over the width of the knob rows.
    const auto pitchRibbonWidth = pitchRangeKnob.getRight() - pitchFloorKnob.getX();
    pitchRibbonSlider.setBounds (pitchFloorKnob.getX(), 440, pitchRibbonWidth,
                                 truncated ((float) pitchRibbonWidth / (661.0f / 105.0f)));

    sinSawButton.setBounds (50, swarmRibbonSlider.getY() + 15, 55, 55);
    aButtonToggle.setBounds (790, swarmRibbonSlider.getY() + 27, 35, 35);
    bButtonToggle.setBounds (aButtonToggle.getRight() + 10, aButtonToggle.getY(), 35, 35);

    menuButton.setBounds (130, 15, 75, 32);
    prevButton.setBounds (238, 15, 28, 32);
    presetBox.setBounds (272, 15, 422, 32);
    nextButton.setBounds (700, 15, 28, 32);
    saveButton.setBounds (734, 15, 40, 32);
    deleteButton.setBounds (780, 15, 34, 32);
    overwriteButton.setBounds (820, 15, 34, 32);
    resetButton.setBounds (860, 15, 34, 32);

    if (aboutPanel != nullptr)
        aboutPanel->setBounds (getLocalBounds());

    renderBackground();
}

//==============================================================================
void Quorvel2AudioProcessorEditor::timerCallback()
{
    // Keeps the gate in step even if a release never reached the ribbon (for instance when the
    // window lost the mouse while it was held).
    audioProcessor.setGate (pitchRibbonSlider.isMouseButtonDown());

    // With "A Button" on, the voice takes its pitch from MIDI and ignores the pitch floor.
    const bool aButtonOn = audioProcessor.isAButtonOn();

    if (pitchFloorKnob.isEnabled() == aButtonOn)
        pitchFloorKnob.setEnabled (! aButtonOn);

    // The host may restore a state naming another preset while the window is open (its own undo,
    // a project or preset recall); the box follows without waiting for an edit. A choice made in
    // the box that has not loaded yet changes nothing in the preset manager, so it is left alone.
    if (currentPresetChangedSinceShown())
        refreshPresetBox();

    const bool modified = audioProcessor.presetManager.isModified();

    if (modified == presetModified)
        return;

    presetModified = modified;

    if (modified)
        presetBox.setText ("* " + audioProcessor.presetManager.getCurrentName(), juce::dontSendNotification);
    else
        refreshPresetBox();
}

bool Quorvel2AudioProcessorEditor::currentPresetChangedSinceShown() const
{
    const auto& presetManager = audioProcessor.presetManager;
    return presetManager.getCurrentIndex() != shownPresetIndex
        || presetManager.getCurrentPresetName() != shownPresetName;
}

bool Quorvel2AudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto ctrlShift = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier;

    const bool isUndo = key == juce::KeyPress ('z', ctrl, 0);
    const bool isRedo = key == juce::KeyPress ('z', ctrlShift, 0) || key == juce::KeyPress ('y', ctrl, 0);

    if (! isUndo && ! isRedo)
        return false;

    if (isUndo)
        audioProcessor.undo();
    else
        audioProcessor.redo();

    return true;
}

void Quorvel2AudioProcessorEditor::requestInterrupt()
{
    audioProcessor.interruptRequested.exchange (true);
}

void Quorvel2AudioProcessorEditor::onPitchRibbonTouch (bool touched)
{
    audioProcessor.setGate (touched);
}

void Quorvel2AudioProcessorEditor::showMainMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookPreset);
    menu.addSectionHeader ("QUORVEL 2");
    menu.addItem (1, "Download Manual...", true, false);
    menu.addSeparator();
    menu.addItem (2, "About...", true, false);
    menu.addItem (4, juce::URL (QUORVEL2_WEBSITE_URL).getDomain(), true, false);

    juce::Component::SafePointer<Quorvel2AudioProcessorEditor> safeThis (this);
    ++openMainMenus;

    // The deletion check makes a menu that outlives the editor answer 0; the safe pointer keeps
    // even that answer away from a destroyed editor.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&menuButton)
                                                  .withDeletionCheck (*this),
                        [safeThis] (int result)
                        {
                            if (auto* editor = safeThis.getComponent())
                            {
                                editor->openMainMenus = juce::jmax (0, editor->openMainMenus - 1);
                                editor->handleMenuResult (result);
                            }
                        });
}

void Quorvel2AudioProcessorEditor::handleMenuResult (int result)
{
    switch (result)
    {
        case 1:  juce::URL (QUORVEL2_MANUAL_URL).launchInDefaultBrowser(); break;
        case 2:  if (aboutPanel != nullptr) aboutPanel->setVisible (true); break;
        case 4:  juce::URL (QUORVEL2_WEBSITE_URL).launchInDefaultBrowser(); break;
        default: break;
    }
}
