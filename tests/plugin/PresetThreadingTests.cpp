#include "PresetTestSupport.h"
#include <atomic>
#include <functional>
#include <thread>

namespace
{
// Calls back on every parameter change, on the thread that made it (inside a preset load).
struct ParameterChangeHook : juce::AudioProcessorValueTreeState::Listener
{
    std::function<void()> onChange;
    void parameterChanged (const juce::String&, float) override { onChange(); }
};
} // namespace

// The host may save or restore state on its own thread while the editor loads or steps on the
// message thread. A host-state read made under the manager's lock must see one whole preset: the
// parameter values together with the name, folder, index and snapshot of the same load or
// restore, never a mix. A hook stalls each load while the parameters change, so a read that slips
// in there would see the new values with the old preset.
TEST (PresetThreading, HostStateReadsAndRestoresSeeWholePresets)
{
    PresetLibrary library;
    library.add ("Factory", "A", { { "Level", 0.25f } });
    library.add ("User", "B", { { "Level", 0.75f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);

    const auto snapshotOf = [&] (int index)
    {
        manager.loadPreset (index);
        return manager.getSnapshot();
    };
    const auto snapshotA = snapshotOf (0);
    const auto snapshotB = snapshotOf (1);
    const juce::Array<float> restored { 0.125f, 0.5f };

    std::atomic<bool> running { true };
    std::atomic<int> inconsistent { 0 };
    std::atomic<int> reads { 0 };

    ParameterChangeHook hook;
    const auto loaderThread = std::this_thread::get_id();
    hook.onChange = [&]
    {
        if (std::this_thread::get_id() != loaderThread)
            return;

        const auto target = reads.load() + 1;
        const auto deadline = juce::Time::getMillisecondCounter() + 20;
        while (reads.load() < target && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::yield();
    };
    processor.apvts.addParameterListener ("Level", &hook);

    std::thread host ([&]
    {
        for (int i = 0; running.load(); ++i)
        {
            {
                const juce::ScopedLock sl (manager.getLock());
                const auto level = processor.value ("Level");
                const auto current = manager.getCurrentPreset();
                const auto whole = (current.name == "A" && current.folder == "Factory" && current.index == 0
                                    && current.snapshot == snapshotA && level == 0.25f)
                                || (current.name == "B" && current.folder == "User" && current.index == 1
                                    && current.snapshot == snapshotB && level == 0.75f)
                                || (current.name == "Host" && current.folder == "Elsewhere" && current.index == -1
                                    && current.snapshot == restored);
                if (! whole)
                    ++inconsistent;
            }

            ++reads;

            if (i % 4 == 3)
                manager.restoreCurrentPreset ("Host", "Elsewhere", restored);

            // The shown name and the modified test run alongside without trouble.
            juce::ignoreUnused (manager.getCurrentName(), manager.isModified());
        }
    });

    while (reads.load() == 0)
        std::this_thread::yield();

    for (int i = 0; i < 20; ++i)
        manager.loadPreset (i % 2);

    running = false;
    host.join();
    processor.apvts.removeParameterListener ("Level", &hook);

    EXPECT_EQ (inconsistent.load(), 0);
}

// Holding the manager's lock keeps every preset operation on other threads out, so the host state
// can pair the parameter tree with the current preset in one step.
TEST (PresetThreading, HoldingTheLockKeepsOperationsOut)
{
    PresetLibrary library;
    library.add ("User", "A", { { "Level", 0.25f } });
    library.add ("User", "B", { { "Level", 0.75f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    ASSERT_EQ (manager.getCurrentIndex(), 0);

    std::atomic<bool> loaded { false };
    std::thread editor;

    {
        const juce::ScopedLock sl (manager.getLock());
        editor = std::thread ([&] { manager.loadNext(); loaded = true; });
        juce::Thread::sleep (50);
        EXPECT_FALSE (loaded.load());
        EXPECT_FLOAT_EQ (processor.value ("Level"), 0.25f);
    }

    editor.join();
    EXPECT_TRUE (loaded.load());
    EXPECT_EQ (manager.getCurrentIndex(), 1);
    EXPECT_FLOAT_EQ (processor.value ("Level"), 0.75f);
}
