#include "EditorDialogs.h"

namespace
{
// A window that takes the keyboard focus passes it to its first child in focus order, and does so
// again whenever the window system activates it later (a host's window manager may map the
// window after it asked for the focus). Its buttons come first by default; the chosen child moves
// ahead of them.
void putFirstInFocusOrder (juce::AlertWindow& window, const juce::String& childName)
{
    for (auto* child : window.getChildren())
        child->setExplicitFocusOrder (child->getName() == childName ? 1 : 2);
}
} // namespace

EditorDialogs::~EditorDialogs()
{
    closeAll();
}

void EditorDialogs::show (std::unique_ptr<juce::AlertWindow> window, Answer answer, const juce::String& focusedChildName)
{
    jassert (window != nullptr);

    if (focusedChildName.isNotEmpty())
        putFirstInFocusOrder (*window, focusedChildName);

    openWindows.removeIf ([] (const auto& open) { return open == nullptr; });

    const juce::Component::SafePointer<juce::AlertWindow> safeWindow (window.get());
    openWindows.add (safeWindow);

    // The modal manager calls back even for a window deleted by closeAll (with 0, on a later turn
    // of the message loop); the safe pointer tells that case apart. Nothing here refers to this
    // object, which may be gone by then.
    auto* shown = window.release();
    shown->enterModalState (true,
                            juce::ModalCallbackFunction::create ([safeWindow, answer = std::move (answer)] (int result)
                            {
                                if (auto* closed = safeWindow.getComponent())
                                    if (answer)
                                        answer (*closed, result);
                            }),
                            true);
}

void EditorDialogs::closeAll()
{
    // Deleting a modal window ends its modal state; the modal manager then skips deleting it.
    for (auto& open : openWindows)
        if (auto* window = open.getComponent())
            delete window;

    openWindows.clear();
}
