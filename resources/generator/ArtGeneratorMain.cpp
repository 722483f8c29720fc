#include "Artwork.h"

#include <iostream>

// Draws the panel's images and writes them into the folder given on the command line, under the
// file names from which the embedded resource names are derived. Runs headless.
namespace
{
    bool writeImage (const juce::Image& image, const juce::File& file, juce::ImageFileFormat& format)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! format.writeImageToStream (image, out))
        {
            std::cerr << "Could not write " << file.getFullPathName() << std::endl;
            return false;
        }
        return true;
    }
}

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: Quorvel2ArtGenerator <output folder>" << std::endl;
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    if (! folder.createDirectory())
    {
        std::cerr << "Could not create " << folder.getFullPathName() << std::endl;
        return 1;
    }

    // Drawing text creates JUCE's typeface cache and message machinery; shutting JUCE down at the
    // end frees them, so a Debug build reports no leaks.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.92f);

    bool ok = writeImage (art::drawPanelTexture(), folder.getChildFile ("BackGround.jpeg"), jpeg);
    ok = writeImage (art::drawKnobStrip (100, 100, true), folder.getChildFile ("knob100v.png"), png) && ok;
    ok = writeImage (art::drawToggleSwitch(), folder.getChildFile ("switch_offon.png"), png) && ok;
    ok = writeImage (art::drawButtonFace (false), folder.getChildFile ("button.png"), png) && ok;
    ok = writeImage (art::drawButtonFace (true), folder.getChildFile ("buttonW.png"), png) && ok;
    ok = writeImage (art::drawRibbon(), folder.getChildFile ("Ribbon.png"), png) && ok;
    ok = writeImage (art::drawKnobStrip (149, 128, false), folder.getChildFile ("knob128h.png"), png) && ok;
    ok = writeImage (art::drawLedStrip(), folder.getChildFile ("ledB.png"), png) && ok;

    return ok ? 0 : 1;
}
