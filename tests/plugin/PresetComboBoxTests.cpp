/*
 * Tests PresetComboBox in two parts: building the preset popup from a list of PresetEntry values,
 * and handling the id the popup returns. The helpers build a five-entry list and flatten a
 * PopupMenu into sub-menus of rows, so each test can compare titles, ids, ticks and enabled flags.
 * The box holds the list by pointer, so each menu test declares its array before the box. The
 * selection tests add items directly and then pump the message queue, because onChange is posted
 * rather than called at once.
 */
#include "PresetComboBox.h"
#include "LookPreset.h"

#include <gtest/gtest.h>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    // Delivers every message already posted, so asynchronous notifications arrive.
    void deliverPendingMessages()
    {
        // Passing true makes each call return false instead of waiting once the queue is empty,
        // which ends the loop. The cap of 1000 stops the loop if handlers keep posting new
        // messages.
        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
    }

    PresetEntry entry (const juce::String& folder, const juce::String& name)
    {
        // The file is never created; only folder and name reach the menu. For example, entry
        // ("User", "Mine") gives /presets/User/Mine.qvrl.
        return { folder, name, juce::File ("/presets").getChildFile (folder).getChildFile (name + ".qvrl") };
    }

    // The list is grouped by folder, so the expected menu ids are the list index plus one: Bass 1
    // to Other 5.
    juce::Array<PresetEntry> threeFactoryTwoUser()
    {
        return { entry ("Factory", "Bass"), entry ("Factory", "Drone"), entry ("Factory", "Lead"),
                 entry ("User", "Mine"), entry ("User", "Other") };
    }

    // One row of a folder's sub-menu, as read back from the built menu.
    struct MenuRow
    {
        int id;
        juce::String text;
        bool ticked;
        bool enabled;
    };

    // One top-level entry with its folder title and the rows under it.
    struct SubMenu
    {
        juce::String title;
        bool enabled;
        std::vector<MenuRow> rows;
    };

    // The top level as a list of sub-menus; a direct item at the top level fails the test.
    std::vector<SubMenu> describe (const juce::PopupMenu& menu)
    {
        std::vector<SubMenu> result;

        for (juce::PopupMenu::MenuItemIterator top (menu); top.next();)
        {
            const auto& item = top.getItem();
            EXPECT_NE (item.subMenu, nullptr) << "direct item at the top level: " << item.text;
            EXPECT_FALSE (item.isSeparator);

            if (item.subMenu == nullptr)
                continue;

            // Rows are added by the inner loop, and each must be a plain item, not a further
            // sub-menu.
            SubMenu sub { item.text, item.isEnabled, {} };

            for (juce::PopupMenu::MenuItemIterator rows (*item.subMenu); rows.next();)
            {
                const auto& row = rows.getItem();
                EXPECT_EQ (row.subMenu, nullptr);
                sub.rows.push_back ({ row.itemID, row.text, row.isTicked, row.isEnabled });
            }

            result.push_back (std::move (sub));
        }

        return result;
    }
}

TEST (PresetComboBox, OneSubMenuPerFolderWithListIndexIdsAndTheSelectedPresetTicked)
{
    const auto presets = threeFactoryTwoUser();
    PresetComboBox box;
    box.presetList = &presets;

    // The argument is the selected id, the list index plus one, so 2 selects Drone.
    const auto subMenus = describe (box.buildPresetMenu (2));

    ASSERT_EQ (subMenus.size(), 2u);
    EXPECT_EQ (subMenus[0].title, "Factory");
    EXPECT_EQ (subMenus[1].title, "User");
    EXPECT_TRUE (subMenus[0].enabled);
    EXPECT_TRUE (subMenus[1].enabled);

    const std::vector<std::vector<std::pair<int, juce::String>>> expected {
        { { 1, "Bass" }, { 2, "Drone" }, { 3, "Lead" } },
        { { 4, "Mine" }, { 5, "Other" } } };

    for (size_t s = 0; s < expected.size(); ++s)
    {
        ASSERT_EQ (subMenus[s].rows.size(), expected[s].size());

        for (size_t r = 0; r < expected[s].size(); ++r)
        {
            const auto& row = subMenus[s].rows[r];
            EXPECT_EQ (row.id, expected[s][r].first);
            EXPECT_EQ (row.text, expected[s][r].second);
            EXPECT_TRUE (row.enabled);
            // Only Drone, whose id is 2, carries the tick.
            EXPECT_EQ (row.ticked, row.id == 2) << row.text;
        }
    }
}

TEST (PresetComboBox, NothingIsTickedWithoutASelection)
{
    const auto presets = threeFactoryTwoUser();
    PresetComboBox box;
    box.presetList = &presets;

    // Id 0 matches no row, since ids start at 1.
    for (const auto& sub : describe (box.buildPresetMenu (0)))
        for (const auto& row : sub.rows)
            EXPECT_FALSE (row.ticked) << row.text;
}

TEST (PresetComboBox, AFolderThatReappearsLaterStartsANewSubMenu)
{
    // The list is sorted by folder, so this cannot happen after a scan; the menu simply follows the
    // list order and never reorders ids.
    const juce::Array<PresetEntry> presets { entry ("A", "one"), entry ("B", "two"), entry ("A", "three") };
    PresetComboBox box;
    box.presetList = &presets;

    // A new sub-menu starts whenever an entry's folder differs from the previous entry's, so the
    // second "A" gets its own menu and keeps its list-based id 3.
    const auto subMenus = describe (box.buildPresetMenu (0));

    ASSERT_EQ (subMenus.size(), 3u);
    EXPECT_EQ (subMenus[0].title, "A");
    EXPECT_EQ (subMenus[1].title, "B");
    EXPECT_EQ (subMenus[2].title, "A");
    ASSERT_EQ (subMenus[2].rows.size(), 1u);
    EXPECT_EQ (subMenus[2].rows[0].id, 3);
}

TEST (PresetComboBox, FolderNamesAreComparedCaseSensitively)
{
    const juce::Array<PresetEntry> presets { entry ("User", "one"), entry ("user", "two") };
    PresetComboBox box;
    box.presetList = &presets;

    // "User" and "user" count as different folders, giving two sub-menus.
    EXPECT_EQ (describe (box.buildPresetMenu (0)).size(), 2u);
}

TEST (PresetComboBox, WithoutPresetsThereIsNoFolderMenu)
{
    // With presetList left unset, and then with an empty list, the menu has no items at all.
    PresetComboBox box;
    EXPECT_EQ (box.buildPresetMenu (0).getNumItems(), 0);

    const juce::Array<PresetEntry> none;
    box.presetList = &none;
    EXPECT_EQ (box.buildPresetMenu (0).getNumItems(), 0);
}

TEST (PresetComboBox, AChosenIdIsSelectedAndAnnouncedAsynchronously)
{
    PresetComboBox box;
    for (int id = 1; id <= 5; ++id)
        box.addItem ("preset " + juce::String (id), id);

    int changes = 0;
    box.onChange = [&] { ++changes; };

    // The selection changes at once, but the change notification is only posted to the message
    // queue.
    box.handlePopupResult (4);
    EXPECT_EQ (box.getSelectedId(), 4);
    EXPECT_EQ (changes, 0) << "the notification must come after the popup has closed";

    deliverPendingMessages();
    EXPECT_EQ (changes, 1);

    // Choosing the selected preset again, or dismissing the popup, changes nothing.
    box.handlePopupResult (4);
    // A result of 0 means the popup was dismissed, and it leaves the selection alone.
    box.handlePopupResult (0);
    deliverPendingMessages();
    EXPECT_EQ (box.getSelectedId(), 4);
    EXPECT_EQ (changes, 1);
}

TEST (PresetComboBox, ChoosingTheCurrentPresetWhileMarkedModifiedReloadsIt)
{
    PresetComboBox box;
    for (int id = 1; id <= 3; ++id)
        box.addItem ("preset " + juce::String (id), id);

    box.setSelectedId (2, juce::dontSendNotification);
    // Replacing the text with one that matches no item clears the selected id to 0, as the
    // assertion shows. Choosing id 2 therefore counts as a change and fires onChange.
    box.setText ("* preset 2", juce::dontSendNotification);
    ASSERT_EQ (box.getSelectedId(), 0);

    int changes = 0;
    box.onChange = [&] { ++changes; };

    box.handlePopupResult (2);
    deliverPendingMessages();
    EXPECT_EQ (box.getSelectedId(), 2);
    EXPECT_EQ (changes, 1);
}

TEST (PresetComboBox, AResultArrivingAfterTheBoxIsGoneDoesNothing)
{
    auto box = std::make_unique<PresetComboBox>();
    box->addItem ("preset 1", 1);

    // The handler is kept after the box is destroyed. The test only checks that calling it
    // afterwards, and then delivering any posted messages, does not touch the destroyed box.
    auto handler = box->makePopupResultHandler();
    handler (1);
    EXPECT_EQ (box->getSelectedId(), 1);

    box.reset();
    handler (1);
    handler (0);
    deliverPendingMessages();
}
