#include "EditorDialogs.h"

EditorDialogs::~EditorDialogs()
{
    closeAll();
}

void EditorDialogs::show (std::unique_ptr<juce::AlertWindow> window, Answer answer)
{
    jassert (window != nullptr);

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
