#pragma once

#include "LookPreset.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The About card: a child of the editor covering its whole area, darkening everything beneath and
// showing a centred card with the title, a description, the credits and an "OK" button. A press
// outside the card, or "OK", calls onClose.
class AboutPanel : public juce::Component
{
public:
    AboutPanel();
    ~AboutPanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The card's area in the panel's coordinates, centred (truncating) in the panel's current size.
    juce::Rectangle<int> getCardBounds() const;

    std::function<void()> onClose;

    static constexpr int cardWidth = 420;
    static constexpr int cardHeight = 300;

private:
    LookPreset lookPreset;
    juce::TextButton okButton { "OK" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
