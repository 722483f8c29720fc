#pragma once

#include "PresetEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The preset bar's combo box. It keeps JUCE's combo box in every respect except its popup, which
// shows one sub-menu per preset folder, built from the preset manager's list, with the current
// preset ticked. A choice selects the item asynchronously, so onChange runs after the popup closed.
// The item id of the preset at index i of the list is i + 1, in the box and in the popup alike.
class PresetComboBox : public juce::ComboBox
{
public:
    PresetComboBox();
    ~PresetComboBox() override;

    void showPopup() override;

    // The popup for the current list: one sub-menu per run of entries sharing a folder, in list
    // order, with selectedId ticked. Empty when there is no list or it holds no preset.
    juce::PopupMenu buildPresetMenu (int selectedId) const;

    // What the popup's result does: closes the box's popup state and, for a chosen id (not 0),
    // selects it with an asynchronous notification.
    void handlePopupResult (int chosenId);

    // The callable handed to the popup. It holds the box by safe pointer, so a result that arrives
    // after the box is gone (the editor closed with the popup open) does nothing.
    std::function<void (int)> makePopupResultHandler();

    // Whether a popup of this box (the folder menu or JUCE's own) is open: its owner dismisses it
    // before the look-and-feel that draws it is destroyed.
    bool hasOpenPopup() const noexcept { return openFolderMenus > 0 || isPopupActive(); }

    // Not owned. The list is the preset manager's, which is refilled in place by every scan.
    const juce::Array<PresetEntry>* presetList = nullptr;
    juce::LookAndFeel* menuLookAndFeel = nullptr;

private:
    // Folder menus shown and not yet answered; JUCE's popup-active flag misses a popup opened
    // other than through a click or key on the box.
    int openFolderMenus = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboBox)
};
