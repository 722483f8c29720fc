/*
 * Draws the About overlay and handles its clicks. The constructor wires the OK button to onClose.
 * resized and paint both place everything relative to getCardBounds, so the card and its button
 * stay centred together as the panel resizes, and mouseDown closes the panel on any press outside
 * the card. The button's look-and-feel is a member set in the constructor and cleared in the
 * destructor. The format row is read from the plug-in wrapper each time the card is painted.
 */
#include "AboutPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    const char* const titleText = "QUORVEL 2";
    const char* const versionText = "v 2.0";
    const char* const descriptionText = "Sintetizzatore monofonico a otto oscillatori\n"
                                        "suonati insieme come uno sciame.";
    const char* const authorName = "Teodoro Quintavalle";
    const char* const makerName = "Marrowick";

    // The format of the module that shows the panel, as the plug-in wrapper reports it.
    juce::String pluginFormatName()
    {
        // When no wrapper type is set, the row shows a dash instead of a description.
        const auto wrapper = juce::PluginHostType::getPluginLoadedAs();

        if (wrapper == juce::AudioProcessor::wrapperType_Undefined)
            return "-";

        return juce::AudioProcessor::getWrapperTypeDescription (wrapper);
    }
}

AboutPanel::AboutPanel()
{
    okButton.setLookAndFeel (&lookPreset);
    okButton.setButtonText ("OK");
    okButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (okButton);

    // Both the panel and its children take clicks, so a press on the darkened area reaches
    // mouseDown rather than the editor beneath, while the OK button still gets its own clicks.
    setInterceptsMouseClicks (true, true);
}

AboutPanel::~AboutPanel()
{
    // Cleared here so the button keeps no pointer to the look once the panel is torn down.
    okButton.setLookAndFeel (nullptr);
}

// For example, an 801-wide panel gives x = (801 - 420) / 2 = 190, and a 400-wide one gives x =
// -10.
juce::Rectangle<int> AboutPanel::getCardBounds() const
{
    // Integer division truncates toward zero, so a panel narrower than the card gives a
    // card that starts left of (or above) the panel.
    return { (getWidth() - cardWidth) / 2, (getHeight() - cardHeight) / 2, cardWidth, cardHeight };
}

void AboutPanel::resized()
{
    const auto card = getCardBounds();
    // The offsets are fixed within the 420 by 300 card. An x of 162 with a width of 96 centres the
    // button, since 162 + 48 = 210 is half of 420. A y of 254 with a height of 32 leaves 14 pixels
    // below it.
    okButton.setBounds (card.getX() + 162, card.getY() + 254, 96, 32);
}

void AboutPanel::mouseDown (const juce::MouseEvent& e)
{
    // Any button counts: a press anywhere off the card dismisses it.
    if (getCardBounds().contains (e.getPosition()))
        return;

    if (onClose)
        onClose();
}

void AboutPanel::paint (juce::Graphics& g)
{
    const auto card = getCardBounds();
    const int cardX = card.getX();
    const int cardY = card.getY();
    const float fx = (float) cardX;
    const float fy = (float) cardY;

    // The whole panel is dimmed first, so everything outside the card shows the editor darkened.
    g.fillAll (juce::Colour (0xAD000000));

    // Eight faint layers, each a pixel smaller, so the shadow deepens towards the card's edge.
    g.setColour (juce::Colour (0x0D000000));
    // Layer i starts 8 - i pixels outside the card on every side. Layer 0 spans 420 + 16 = 436 by
    // 300 + 16 = 316, and layer 7 reaches only a pixel beyond the card, so the overlapping fills
    // are densest next to the card.
    for (int i = 0; i < 8; ++i)
        g.fillRoundedRectangle (fx - 8.0f + (float) i, fy - 8.0f + (float) i,
                                (float) (436 - 2 * i), (float) (316 - 2 * i), 10.0f);

    g.setColour (juce::Colour (0xFF0C100C));
    g.fillRoundedRectangle (fx, fy, (float) cardWidth, (float) cardHeight, 8.0f);

    g.setColour (juce::Colour (0xFF2E4A2C));
    // Inset by half a pixel and shrunk by one, so the stroke follows the card's outermost pixels
    // rather than its boundary line.
    g.drawRoundedRectangle (fx + 0.5f, fy + 0.5f, (float) cardWidth - 1.0f, (float) cardHeight - 1.0f, 8.0f, 1.5f);

    juce::Path header;
    // Only the two top corners are rounded, so the 50-pixel header has a square bottom edge where
    // the one-pixel divider is drawn.
    header.addRoundedRectangle (fx, fy, (float) cardWidth, 50.0f, 8.0f, 8.0f, true, true, false, false);
    g.setColour (juce::Colour (0xFF0E160E));
    g.fillPath (header);

    g.setColour (juce::Colour (0xFF2E4A2C));
    g.fillRect (cardX, cardY + 50, cardWidth, 1);

    // The title glows: two faint copies a pixel to either side, the opaque one between them.
    g.setFont (LookPreset::monospacedFont (20.0f, juce::Font::bold));
    for (int dx = -1; dx <= 1; ++dx)
    {
        g.setColour (juce::Colour (dx == 0 ? 0xFFAAE0A0 : 0x1AAAE0A0));
        g.drawText (titleText, juce::Rectangle<int> (cardX + dx, cardY, cardWidth, 50), juce::Justification::centred, true);
    }

    g.setFont (LookPreset::monospacedFont (11.0f));
    g.setColour (juce::Colour (0xFF88C888));
    // The description is fitted into a box tall enough for two lines, and its embedded newline
    // sets where it breaks.
    g.drawFittedText (descriptionText, juce::Rectangle<int> (cardX + 22, cardY + 64, 376, 36),
                      juce::Justification::centredLeft, 2, 0.0f);

    g.setColour (juce::Colour (0xFF1E3A1C));
    g.fillRect (cardX + 22, cardY + 108, 376, 1);

    // The column is the card's width less a 22-pixel margin on each side: 420 - 44 = 376. Each
    // credit row splits it into a label half and a value half of 188 pixels.
    const int columnX = cardX + 22;
    const int columnWidth = 376;
    int y = cardY + 118;

    // The lambda captures y by reference and moves it down 18 pixels after each row (16 high plus
    // a 2-pixel gap). Rows must therefore be drawn in order, and after three rows y is cardY + 118
    // + 54 = cardY + 172.
    const auto drawCreditRow = [&] (const juce::String& label, const juce::String& value)
    {
        g.setFont (LookPreset::monospacedFont (10.0f));
        g.setColour (juce::Colour (0xFF4A7A58));
        g.drawText (label, juce::Rectangle<int> (columnX, y, columnWidth / 2, 16), juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (0xFF9AD090));
        g.drawText (value, juce::Rectangle<int> (columnX + columnWidth / 2, y, columnWidth / 2, 16), juce::Justification::centredLeft, true);
        y += 18;
    };

    drawCreditRow ("Design e DSP", authorName);
    drawCreditRow ("Produttore", makerName);
    drawCreditRow ("Formato", pluginFormatName());

    // The badge sits 4 pixels below the last row. Its right edge is at cardX + 358 + 54 = cardX +
    // 412, which is 8 pixels inside the card.
    const juce::Rectangle<int> badge (cardX + 358, y + 4, 54, 16);
    g.setColour (juce::Colour (0xFF1E3A1C));
    g.fillRoundedRectangle (badge.toFloat(), 3.0f);
    g.setFont (LookPreset::monospacedFont (9.0f));
    g.setColour (juce::Colour (0xFF5A9A68));
    g.drawText (versionText, badge, juce::Justification::centred, true);
}
