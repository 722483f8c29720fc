#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The alert windows an editor opens (the save and delete dialogs, the not-saved message). Each is
// shown modal without a modal loop and answers through a callback. They are desktop windows of
// their own, so they would outlive the editor: a dialog left behind stays modal over every other
// window of the plug-in, and its answer has no editor to go to. closeAll, which the editor's
// destructor calls, deletes whatever is still open; a deleted window gives no answer.
class EditorDialogs
{
public:
    EditorDialogs() = default;
    ~EditorDialogs();

    // The window and the result of the button (or key) that closed it; the window is deleted
    // right after the answer returns.
    using Answer = std::function<void (juce::AlertWindow&, int result)>;

    // Takes the window over, shows it modal with the keyboard focus and returns at once. The
    // focus goes to the window's child of the name given (a text field, a button), or, with none,
    // to its first button.
    void show (std::unique_ptr<juce::AlertWindow> window, Answer answer, const juce::String& focusedChildName = {});

    void closeAll();

private:
    juce::Array<juce::Component::SafePointer<juce::AlertWindow>> openWindows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorDialogs)
};
