/*
 * Draws the preset bar's text buttons, combo box and popup menus from the palette and monospaced
 * face declared in the header. The constructor sets JUCE's colour ids for the drawing JUCE still
 * does itself, while each override paints directly with the palette constants. getComboBoxFont
 * supplies both the box's font and the font positionComboBoxText gives the label that shows the
 * box's text.
 */
#include "LookPreset.h"

LookPreset::LookPreset()
{
    // Read by JUCE's own drawing wherever the overrides below do not take over.
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (displayColour));
    setColour (juce::ComboBox::textColourId, juce::Colour (textColour));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (outlineColour));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (textColour));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (displayColour));
    setColour (juce::PopupMenu::textColourId, juce::Colour (textColour));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (pressedColour));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (highlightedTextColour));
}

juce::Font LookPreset::monospacedFont (float height, int styleFlags)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), height, styleFlags);
}

void LookPreset::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                       bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The button's own colours and toggle state are ignored: every preset-bar button looks alike.
    const auto bounds = juce::Rectangle<float> (0.5f, 0.5f,
                                                (float) juce::jmax (0, button.getWidth() - 1),
                                                (float) juce::jmax (0, button.getHeight() - 1));

    // Pressed wins over hover, so a held button under the mouse shows the pressed fill.
    const auto fill = shouldDrawButtonAsDown ? pressedColour
                    : shouldDrawButtonAsHighlighted ? hoverColour
                    : displayColour;

    g.setColour (juce::Colour (fill));
    g.fillRoundedRectangle (bounds, 2.0f);

    g.setColour (juce::Colour (outlineColour));
    g.drawRoundedRectangle (bounds, 2.0f, 0.8f);
}

void LookPreset::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                 bool shouldDrawButtonAsHighlighted, bool)
{
    g.setColour (juce::Colour (shouldDrawButtonAsHighlighted ? brightTextColour : textColour));
    g.setFont (monospacedFont (10.5f));
    // Two pixels of margin on each side and a single line; a zero-width button gets an empty
    // rectangle rather than a negative one.
    g.drawFittedText (button.getButtonText(),
                      juce::Rectangle<int> (2, 0, juce::jmax (0, button.getWidth() - 4), juce::jmax (0, button.getHeight())),
                      juce::Justification::centred, 1, 0.0f);
}

void LookPreset::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colour (displayColour));
    g.setColour (juce::Colour (outlineColour));
    g.drawRect (juce::Rectangle<int> (0, 0, width, height), 1);
}

void LookPreset::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                    bool, bool, bool isHighlighted, bool isTicked, bool,
                                    const juce::String& itemText, const juce::String&,
                                    const juce::Drawable*, const juce::Colour*)
{
    // Separators, disabled rows, sub-menu arrows, shortcuts and icons all draw as plain rows.
    if (isHighlighted)
    {
        g.setColour (juce::Colour (pressedColour));
        g.fillRect (area);
    }

    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colour (isTicked ? brightTextColour : textColour));

    // The first 20 pixels form the tick column and 4 more are kept free on the right, so a
    // 200-pixel row leaves 176 for text; the nested jmax keeps narrow rows at zero width.
    const int textWidth = juce::jmax (0, juce::jmax (0, area.getWidth() - 20) - 4);
    g.drawFittedText (itemText, juce::Rectangle<int> (area.getX() + 20, area.getY(), textWidth, area.getHeight()),
                      juce::Justification::centredLeft, 1, 0.0f);

    if (isTicked)
    {
        g.setColour (juce::Colour (textColour));
        // A ticked row gets one glyph centred in the 20-pixel column, in normal text colour, while
        // its label is drawn bright.
        g.drawText (juce::String::charToString ((juce::juce_wchar) 0x25CF),
                    juce::Rectangle<float> ((float) area.getX(), (float) area.getY(), 20.0f, (float) area.getHeight()),
                    juce::Justification::centred, false);
    }
}

juce::Font LookPreset::getPopupMenuFont()
{
    return monospacedFont (11.0f);
}

void LookPreset::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    const float w = (float) width;
    const float h = (float) height;

    g.setColour (juce::Colour (displayColour));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);

    g.setColour (juce::Colour (outlineColour));
    // Inset by half a pixel so the 0.8-pixel outline lies inside the box.
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 2.0f, 0.8f);

    juce::Path triangle;
    // A downward triangle 8 pixels wide and 5 high, its tip 10 pixels from the right edge; for a
    // 32-pixel box its corners are (w-14, 14), (w-6, 14) and (w-10, 19).
    triangle.startNewSubPath (w - 14.0f, h * 0.5f - 2.0f);
    triangle.lineTo (w - 6.0f, h * 0.5f - 2.0f);
    triangle.lineTo (w - 10.0f, h * 0.5f + 3.0f);
    triangle.closeSubPath();

    g.setColour (juce::Colour (arrowColour));
    g.fillPath (triangle);
}

juce::Font LookPreset::getComboBoxFont (juce::ComboBox&)
{
    return monospacedFont (11.0f);
}

void LookPreset::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label spans from x = 5 to 15 pixels short of the right edge, just clear of the arrow,
    // which starts at w - 14.
    label.setBounds (5, 1, box.getWidth() - 20, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, juce::Colour (textColour));
    // Transparent, so the display fill painted by drawComboBox shows behind the text.
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
}
