#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
using EditorInteraction = EditorFixture;

const juce::KeyPress ctrlZ { 'z', juce::ModifierKeys::ctrlModifier, 0 };
const juce::KeyPress ctrlShiftZ { 'Z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0 };
const juce::KeyPress ctrlY { 'y', juce::ModifierKeys::ctrlModifier, 0 };
} // namespace

TEST_F (EditorInteraction, UndoAndRedoKeysWalkTheParameterHistory)
{
    auto* drive = childWithTooltip<juce::Slider> (*editor, "Filter Drive");
    ASSERT_NE (drive, nullptr);
    const auto original = drive->getValue();

    // Each drag starts a new transaction. The first edit has reached the tree; the key follows the
    // second at once, before the tree's own periodic flush.
    processor->undoManager.beginNewTransaction();
    drive->setValue (7.0, juce::sendNotificationSync);
    processor->apvts.copyState();
    processor->undoManager.beginNewTransaction();
    drive->setValue (9.0, juce::sendNotificationSync);

    EXPECT_TRUE (editor->keyPressed (ctrlZ));
    EXPECT_NEAR (drive->getValue(), 7.0, 1.0e-3);
    EXPECT_TRUE (editor->keyPressed (ctrlZ));
    EXPECT_NEAR (drive->getValue(), original, 1.0e-3);

    EXPECT_TRUE (editor->keyPressed (ctrlShiftZ));
    EXPECT_NEAR (drive->getValue(), 7.0, 1.0e-3);
    EXPECT_TRUE (editor->keyPressed (ctrlY));
    EXPECT_NEAR (drive->getValue(), 9.0, 1.0e-3);

    // Nothing left to redo: still consumed.
    EXPECT_TRUE (editor->keyPressed (ctrlY));
    EXPECT_NEAR (drive->getValue(), 9.0, 1.0e-3);
}

TEST_F (EditorInteraction, OtherKeysArePassedOn)
{
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 0)));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('z', 0, 0)));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)));
}

TEST_F (EditorInteraction, PitchRibbonOpensTheGateOnPressAndClosesItOnRelease)
{
    auto* pitch = ribbon (*editor, true);
    ASSERT_NE (pitch, nullptr);
    ASSERT_FALSE (processor->gateOn.load());

    pitch->mouseDown (mouseEventAt (*pitch, { 364.0f, 40.0f }));
    EXPECT_TRUE (processor->gateOn.load());

    pitch->mouseUp (mouseEventAt (*pitch, { 364.0f, 40.0f }));
    EXPECT_FALSE (processor->gateOn.load());

    // The swarm ribbon plays nothing.
    auto* swarm = ribbon (*editor, false);
    swarm->mouseDown (mouseEventAt (*swarm, { 300.0f, 40.0f }));
    EXPECT_FALSE (processor->gateOn.load());
    swarm->mouseUp (mouseEventAt (*swarm, { 300.0f, 40.0f }));
}

TEST_F (EditorInteraction, TimerClosesAGateThatNoHeldRibbonKeepsOpen)
{
    processor->setGate (true);
    ASSERT_TRUE (processor->gateOn.load());

    tick();
    EXPECT_FALSE (processor->gateOn.load());
}

TEST_F (EditorInteraction, InterruptButtonRaisesTheRequestOnce)
{
    auto* interrupt = childNamed<juce::TextButton> (*editor, "I");
    ASSERT_NE (interrupt, nullptr);

    processor->interruptRequested.store (false);
    interrupt->onClick();
    interrupt->onClick();
    EXPECT_TRUE (processor->interruptRequested.load());
}

TEST_F (EditorInteraction, TimerRunsWhileTheMessageLoopRuns)
{
    processor->setGate (true);
    setNormalisedParameter (*processor, "A Button", 1.0f);

    auto* pitchFloor = childWithTooltip<juce::Slider> (*editor, "Pitch Floor");

    EXPECT_TRUE (pumpUntil ([&] { return ! processor->gateOn.load() && ! pitchFloor->isEnabled(); }));
}

TEST_F (EditorInteraction, ClosingTheWindowWithTheAboutPanelOpen)
{
    auto* about = childrenOfType<AboutPanel> (*editor).front();
    about->setVisible (true);

    editor.reset();
    pumpMessages (30);

    // A new window starts with the panel hidden.
    editor = std::make_unique<Quorvel2AudioProcessorEditor> (*processor);
    EXPECT_FALSE (childrenOfType<AboutPanel> (*editor).front()->isVisible());
}

TEST_F (EditorInteraction, MenuChoicesShowTheAboutPanelOrDoNothing)
{
    auto* about = childrenOfType<AboutPanel> (*editor).front();

    for (auto ignored : { 0, 3, 5 })
    {
        editor->handleMenuResult (ignored);
        EXPECT_FALSE (about->isVisible()) << ignored;
    }

    editor->handleMenuResult (2);
    EXPECT_TRUE (about->isVisible());
}

// Popup menus are desktop windows: they need a display (run the tests under Xvfb to include this).
TEST_F (EditorInteraction, ClosingTheWindowWithAMenuOpenLeavesNoMenuBehind)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    // A preset, so the box opens its own folder menu.
    ASSERT_TRUE (processor->presetManager.savePreset ("One", "User"));
    editor->refreshPresetBox();

    const auto desktopWindowsBefore = juce::Desktop::getInstance().getNumComponents();
    const auto visibleBefore = visibleDesktopWindows();
    editor->setVisible (true);
    editor->addToDesktop (0);

    for (auto open : { std::function<void()> ([this] { editor->showMainMenu(); }),
                       std::function<void()> ([this] { childrenOfType<PresetComboBox> (*editor).front()->showPopup(); }) })
    {
        const auto withEditor = juce::Desktop::getInstance().getNumComponents();
        open();
        ASSERT_TRUE (pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > withEditor; }));

        // Dismissed by the destructor itself, before the look-and-feel that draws it is gone; the
        // window JUCE deletes a moment later must not answer to the destroyed editor.
        editor.reset();
        EXPECT_EQ (visibleDesktopWindows(), visibleBefore);
        EXPECT_TRUE (pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == desktopWindowsBefore; }));
        pumpMessages (50);

        editor = std::make_unique<Quorvel2AudioProcessorEditor> (*processor);
        editor->setVisible (true);
        editor->addToDesktop (0);
    }
}

// The editor dismisses menus on closing only while one of its own is open (JUCE can only dismiss
// every menu of the module at once, another window's included); the box says when its folder
// menu, opened other than by a click, is open.
TEST_F (EditorInteraction, PresetPopupCountsAsOpenUntilItAnswers)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    ASSERT_TRUE (processor->presetManager.savePreset ("One", "User"));
    editor->refreshPresetBox();
    editor->setVisible (true);
    editor->addToDesktop (0);

    auto& box = *childrenOfType<PresetComboBox> (*editor).front();
    EXPECT_FALSE (box.hasOpenPopup());

    box.showPopup();
    EXPECT_TRUE (box.hasOpenPopup());

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([&] { return ! box.hasOpenPopup(); }));
}
