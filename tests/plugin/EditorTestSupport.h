#pragma once

#include <gtest/gtest.h>

#include "Quorvel2AudioProcessor.h"
#include "Quorvel2AudioProcessorEditor.h"
#include "TestSupport.h"

#include <dlfcn.h>
#include <memory>
#include <vector>

namespace editortest
{
// Desktop windows (dialogs, popup menus) need a display; the tests otherwise run headless. Under a
// bare X server (Xvfb, no window manager) some window-manager atoms do not exist, and Xlib's
// default error handler would end the process where a JUCE application installs its own lenient
// one; the tests install a lenient one too.
inline bool hasDisplay()
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;

    static const bool lenientHandlerInstalled = []
    {
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
            if (auto setHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
                setHandler ([] (void*, void*) { return 0; });

        return true;
    }();

    return lenientHandlerInstalled;
}

// Pumps the message queue until the condition holds or the time runs out; returns the condition.
template <typename Condition>
bool pumpUntil (Condition&& condition, int timeoutMilliseconds = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition() && juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    return condition();
}

// Pumps the message queue for the whole time, so that whatever is pending gets to run.
inline void pumpMessages (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}

// Dialogs and popup menus are desktop windows of their own; a hidden one is on its way out.
inline int visibleDesktopWindows()
{
    auto& desktop = juce::Desktop::getInstance();
    int visible = 0;

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent (i)->isVisible())
            ++visible;

    return visible;
}

template <typename ComponentType>
std::vector<ComponentType*> childrenOfType (juce::Component& parent)
{
    std::vector<ComponentType*> found;

    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<ComponentType*> (child))
            found.push_back (typed);

    return found;
}

// Knobs, switches and buttons are told apart by their tooltips, which name their parameters.
template <typename ComponentType = juce::Component>
ComponentType* childWithTooltip (juce::Component& parent, const juce::String& tooltip)
{
    for (auto* child : parent.getChildren())
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (child))
            if (client->getTooltip() == tooltip)
                return dynamic_cast<ComponentType*> (child);

    return nullptr;
}

template <typename ComponentType = juce::Component>
ComponentType* childNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            if (auto* typed = dynamic_cast<ComponentType*> (child))
                return typed;

    return nullptr;
}

// The pitch ribbon is the wider of the two ribbons.
inline RibbonSlider* ribbon (juce::Component& parent, bool pitch)
{
    auto ribbons = childrenOfType<RibbonSlider> (parent);

    if (ribbons.size() != 2)
        return nullptr;

    const bool firstIsWider = ribbons[0]->getWidth() > ribbons[1]->getWidth();
    return (firstIsWider == pitch) ? ribbons[0] : ribbons[1];
}

inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

inline juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

// Takes the host's 0..1 value (the processor tests' setParameter takes the plain one).
inline void setNormalisedParameter (Quorvel2AudioProcessor& processor, const juce::String& id, float normalisedValue)
{
    processor.apvts.getParameter (id)->setValueNotifyingHost (normalisedValue);
}

// A processor with its editor over a temporary presets root.
struct EditorFixture : public ::testing::Test
{
    ScopedTemporaryHome home;
    std::unique_ptr<Quorvel2AudioProcessor> processor = std::make_unique<Quorvel2AudioProcessor>();
    std::unique_ptr<Quorvel2AudioProcessorEditor> editor = std::make_unique<Quorvel2AudioProcessorEditor> (*processor);

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    void tick() { static_cast<juce::Timer&> (*editor).timerCallback(); }
};
} // namespace editortest
