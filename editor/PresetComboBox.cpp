#include "PresetComboBox.h"

PresetComboBox::PresetComboBox()
    : juce::ComboBox (juce::String())
{
}

PresetComboBox::~PresetComboBox() = default;

juce::PopupMenu PresetComboBox::buildPresetMenu (int selectedId) const
{
    juce::PopupMenu menu;

    if (presetList == nullptr)
        return menu;

    const int n = presetList->size();
    juce::String previousFolder;
    juce::PopupMenu folderMenu;

    // One step past the last entry, so the last folder's sub-menu is closed off like the others.
    for (int i = 0; i <= n; ++i)
    {
        const juce::String folder = i < n ? presetList->getReference (i).folder : juce::String();

        if (i > 0 && folder != previousFolder)
        {
            menu.addSubMenu (previousFolder, folderMenu, true);
            folderMenu = juce::PopupMenu();
        }

        if (i < n)
            folderMenu.addItem (i + 1, presetList->getReference (i).name, true, selectedId == i + 1);

        previousFolder = folder;
    }

    return menu;
}

void PresetComboBox::showPopup()
{
    if (presetList == nullptr || presetList->isEmpty())
    {
        juce::ComboBox::showPopup();
        return;
    }

    // Read once: 0 also while the box shows the modified mark, which is no item's text, so then
    // nothing is ticked.
    auto menu = buildPresetMenu (getSelectedId());

    if (menuLookAndFeel != nullptr)
        menu.setLookAndFeel (menuLookAndFeel);

    // A menu that outlives the box answers 0.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMinimumWidth (getWidth())
                             .withDeletionCheck (*this);

    ++openFolderMenus;
    menu.showMenuAsync (options, makePopupResultHandler());
}

std::function<void (int)> PresetComboBox::makePopupResultHandler()
{
    return [safeThis = juce::Component::SafePointer<PresetComboBox> (this)] (int chosenId)
    {
        if (auto* box = safeThis.getComponent())
        {
            box->openFolderMenus = juce::jmax (0, box->openFolderMenus - 1);
            box->handlePopupResult (chosenId);
        }
    };
}

void PresetComboBox::handlePopupResult (int chosenId)
{
    // JUCE marked the box's menu as active when it asked for the popup; without this the box would
    // not open again.
    hidePopup();

    if (chosenId > 0)
        setSelectedId (chosenId, juce::sendNotificationAsync);
}
