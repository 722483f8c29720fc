#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Look of the preset bar and everything that pops up from it: a dark green display with light
// green monospaced text, for text buttons, the preset combo box and popup menus.
class LookPreset : public juce::LookAndFeel_V4
{
public:
    LookPreset();
    ~LookPreset() override = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* itemTextColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    // The palette of the display.
    static constexpr juce::uint32 displayColour         = 0xFF0E120E;
    static constexpr juce::uint32 hoverColour           = 0xFF162616;
    static constexpr juce::uint32 pressedColour         = 0xFF1E3A1C;
    static constexpr juce::uint32 outlineColour         = 0xFF2E4A2C;
    static constexpr juce::uint32 textColour            = 0xFFAAE0A0;
    static constexpr juce::uint32 brightTextColour      = 0xFFD0FFD0;
    static constexpr juce::uint32 arrowColour           = 0xB2AAE0A0;
    static constexpr juce::uint32 highlightedTextColour = 0xFFE0FFD8;

    // The panel's text face: the platform's default monospaced typeface, plain unless styleFlags
    // ask for more. Shared by the preset bar, the About card and the painted header.
    static juce::Font monospacedFont (float height, int styleFlags = juce::Font::plain);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookPreset)
};
