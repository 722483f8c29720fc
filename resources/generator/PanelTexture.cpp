#include "Artwork.h"
#include "ArtCommon.h"

#include <vector>

// A dark, finely brushed metal sheet. Every pixel comes from a fixed-seed random source, so the
// texture is the same on every build. The brushing runs horizontally: each row gets its own
// noise, blurred along the row into long streaks, over a faint grain, a slow mottling and a
// soft top light, with a narrow bevel along the sheet's edges.
juce::Image art::drawPanelTexture()
{
    constexpr int width = 948;
    constexpr int height = 606;
    constexpr int streakLength = 91;

    juce::Random random (0x5157a11);
    juce::Image image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());

    std::vector<float> rowNoise ((size_t) width), streaks ((size_t) width), previousStreaks ((size_t) width, 0.0f);

    // Slow mottling: a few broad waves with random phases.
    struct Wave { float fx, fy, phase, amount; };
    std::vector<Wave> waves;
    for (int i = 0; i < 6; ++i)
        waves.push_back ({ random.nextFloat() * 0.012f, random.nextFloat() * 0.018f,
                           random.nextFloat() * juce::MathConstants<float>::twoPi, 0.35f + 0.4f * random.nextFloat() });

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (auto& n : rowNoise)
            n = random.nextFloat() * 2.0f - 1.0f;

        // Running box blur along the row (wrapping), then a little of the row above so that the
        // streaks do not flicker from one row to the next.
        float sum = 0.0f;
        for (int i = -streakLength / 2; i <= streakLength / 2; ++i)
            sum += rowNoise[(size_t) ((i + width) % width)];
        for (int x = 0; x < width; ++x)
        {
            streaks[(size_t) x] = sum / (float) streakLength;
            sum += rowNoise[(size_t) ((x + streakLength / 2 + 1) % width)]
                 - rowNoise[(size_t) ((x - streakLength / 2 + width) % width)];
        }
        for (int x = 0; x < width; ++x)
            streaks[(size_t) x] = 0.7f * streaks[(size_t) x] + 0.3f * previousStreaks[(size_t) x];
        previousStreaks = streaks;

        const auto rowTone = (random.nextFloat() - 0.5f) * 1.6f;
        const auto ny = (float) y / (float) (height - 1);

        for (int x = 0; x < width; ++x)
        {
            const auto nx = (float) x / (float) (width - 1);
            float mottle = 0.0f;
            for (const auto& w : waves)
                mottle += w.amount * std::sin (w.fx * (float) x + w.fy * (float) y + w.phase);

            const auto topLight = 4.0f * (1.0f - ny) - 3.0f * std::abs (nx - 0.5f);
            auto level = 30.0f + 26.0f * streaks[(size_t) x] + rowTone + mottle + topLight
                       + (random.nextFloat() - 0.5f) * 3.0f;

            // Bevel: a lit top and left edge, a shaded bottom and right edge.
            if (x < 2 || y < 2)                        level += 12.0f;
            else if (x >= width - 2 || y >= height - 2) level -= 14.0f;

            const auto v = juce::jlimit (0.0f, 255.0f, level);
            pixels.setPixelColour (x, y, juce::Colour::fromRGB ((juce::uint8) juce::jlimit (0.0f, 255.0f, v - 1.5f),
                                                                (juce::uint8) juce::jlimit (0.0f, 255.0f, v + 1.0f),
                                                                (juce::uint8) v));
        }
    }

    return image;
}
