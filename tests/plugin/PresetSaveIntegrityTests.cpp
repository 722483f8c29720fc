#include "PresetDocumentSupport.h"

#include <atomic>
#include <thread>
#include <unistd.h>

namespace
{
juce::StringArray fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());

    names.sort (false);
    return names;
}
} // namespace

// Two instances (two tracks of one host) save the same name at the same moment. The file must end
// up as one of the two whole documents, and both saves leave nothing else behind.
TEST (PresetSaveIntegrity, TwoInstancesSavingOneNameLeaveOneWholeDocument)
{
    constexpr int rounds = 200;

    PresetLibrary library;
    PresetTestProcessor processors[2];
    PresetManager first (processors[0].apvts);
    PresetManager second (processors[1].apvts);
    PresetManager* managers[2] = { &first, &second };

    const auto folder = library.root().getChildFile ("User");
    const auto target = folder.getChildFile ("Shared.qvrl");

    int torn = 0, failedSaves = 0, firstWon = 0;

    for (int round = 0; round < rounds && ! ::testing::Test::HasFatalFailure(); ++round)
    {
        // Different values each round, so a document left from an earlier round never passes.
        juce::MemoryBlock documents[2];

        for (int i = 0; i < 2; ++i)
        {
            processors[i].setNormalised ("Level", (float) (round * 2 + i) / (float) (rounds * 2));
            processors[i].setNormalised ("Drive", i == 0 ? 0.1f : 0.9f);
            documents[i] = presetDocumentOf (processors[i], "Shared", "User");
        }

        std::atomic<int> ready { 0 };
        std::atomic<int> failures { 0 };
        auto save = [&] (int i)
        {
            // Both threads start their save together.
            ready.fetch_add (1);
            while (ready.load() < 2)
                std::this_thread::yield();

            if (! managers[i]->savePreset ("Shared", "User"))
                failures.fetch_add (1);
        };

        std::thread a (save, 0), b (save, 1);
        a.join();
        b.join();

        failedSaves += failures.load();
        const auto onDisk = fileBytes (target);

        if (onDisk == documents[0])
            ++firstWon;
        else if (onDisk != documents[1])
            ++torn;
    }

    EXPECT_EQ (torn, 0) << "of " << rounds << " rounds";
    EXPECT_EQ (failedSaves, 0);
    EXPECT_EQ (fileNamesIn (folder), juce::StringArray ({ "Shared.qvrl" }));

    // Both instances list the one preset and can load it.
    for (auto* manager : managers)
    {
        manager->scanPresets();
        EXPECT_EQ (listedNames (*manager), juce::StringArray ({ "User/Shared" }));
        EXPECT_TRUE (manager->loadPreset (0));
    }

    std::cout << "[          ] " << rounds << " rounds of two simultaneous saves: " << torn << " torn, first instance's document kept in "
              << firstWon << std::endl;
}

// A name is refused for its length only when its file name (name and extension, UTF-8 bytes)
// would pass the file system's limit; up to that limit it saves and loads back. A folder's name
// has no extension and may use the whole limit.
TEST (PresetSaveIntegrity, NamesAreRefusedForLengthOnlyPastTheFileSystemsLimit)
{
    PresetLibrary library;
    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);

    const auto limitOfRoot = ::pathconf (library.root().getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    const int limit = limitOfRoot > 0 ? (int) limitOfRoot : 255;
    const auto extensionBytes = (int) presetExtension.getNumBytesAsUTF8();
    const juce::String accented (juce::CharPointer_UTF8 ("\xc3\xa9")); // two bytes in UTF-8

    const auto ascii = [] (int bytes) { return juce::String::repeatedString ("n", bytes); };
    const auto twoByte = [&] (int bytes) { return juce::String::repeatedString (accented, bytes / 2) + ascii (bytes % 2); };

    struct Case { juce::String name; juce::String folder; bool saves; };
    const Case cases[] = {
        { ascii (limit - extensionBytes), "User", true },        // the file name fills the limit
        { ascii (limit - extensionBytes - 4), "User", true },
        { ascii (limit - extensionBytes - 9), "User", true },
        { twoByte (limit - extensionBytes), "User", true },
        { ascii (limit - extensionBytes + 1), "User", false },   // one byte too many
        { twoByte (limit - extensionBytes + 1), "User", false }, // fewer characters than the limit, more bytes
        { ascii (limit * 4), "User", false },
        { "In a long folder", ascii (limit), true },             // a folder has no extension
        { "In a too long folder", ascii (limit + 1), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name.getNumBytesAsUTF8()) + "-byte name in a " + juce::String (c.folder.getNumBytesAsUTF8())
                      + "-byte folder");
        processor.setNormalised ("Level", c.saves ? 0.875f : 0.125f);
        const auto filesBefore = library.allFiles();

        ASSERT_EQ (manager.savePreset (c.name, c.folder), c.saves);

        if (c.saves)
        {
            const auto index = manager.getCurrentIndex();
            ASSERT_GE (index, 0);
            EXPECT_EQ (manager.getPreset (index).name, c.name);
            EXPECT_EQ (manager.getPreset (index).folder, c.folder);

            processor.setNormalised ("Level", 0.0f);
            ASSERT_TRUE (manager.loadPreset (index));
            EXPECT_FLOAT_EQ (processor.value ("Level"), 0.875f);
        }
        else
        {
            EXPECT_EQ (library.allFiles(), filesBefore);

            const auto reason = c.name.getNumBytesAsUTF8() + (size_t) extensionBytes > (size_t) limit
                                  ? PresetManager::whyNameIsRefused (c.name)
                                  : PresetManager::whyFolderNameIsRefused (c.folder);
            EXPECT_TRUE (reason.contains ("too long")) << reason;
        }
    }

    // Within the limit, the reasons stay empty, for names and folders alike.
    EXPECT_EQ (PresetManager::whyNameIsRefused (ascii (limit - extensionBytes)), juce::String());
    EXPECT_EQ (PresetManager::whyFolderNameIsRefused (ascii (limit)), juce::String());
}
