#include <benchmark/benchmark.h>
#include "Quorvel2AudioProcessor.h"
#include "UntrustedXmlReader.h"

#include <string>

// What reading a host state block costs: a block as the plug-in writes it, and the largest
// documents the untrusted-XML reader lets through, which bound what a hostile block can cost.
namespace
{
juce::MemoryBlock wrap (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

std::string widestDocument()
{
    std::string text = "<Quorvel2>";
    for (int i = 1; i < UntrustedXmlReader::maxElements; ++i)
        text += "<PARAM/>";
    return text + "</Quorvel2>";
}

// 48 MiB of empty elements, the costliest well-formed text per byte: parsed in full, it took
// seconds and close to a gigabyte before the element limit refused it.
std::string oversizedDocument()
{
    std::string text = "<Quorvel2>";
    while (text.size() < (48u << 20))
        text += "<a/>";
    return text + "</Quorvel2>";
}

std::string mostAttributes()
{
    std::string text = "<Quorvel2><PresetSnapshot";
    for (int i = 0; i < UntrustedXmlReader::maxAttributes; ++i)
        text += " p" + std::to_string (i) + "=\"0.5\"";
    return text + "/></Quorvel2>";
}

void restore (benchmark::State& state, const juce::MemoryBlock& block)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Quorvel2AudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (block.getData(), (int) block.getSize());
}
} // namespace

static void restoreOwnStateBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Quorvel2AudioProcessor source;
    juce::MemoryBlock block;
    source.getStateInformation (block);
    restore (state, block);
}
BENCHMARK (restoreOwnStateBlock)->Unit (benchmark::kMicrosecond);

static void restoreWidestAcceptedBlock (benchmark::State& state) { restore (state, wrap (widestDocument())); }
BENCHMARK (restoreWidestAcceptedBlock)->Unit (benchmark::kMillisecond);

static void restoreBlockWithMostAttributes (benchmark::State& state) { restore (state, wrap (mostAttributes())); }
BENCHMARK (restoreBlockWithMostAttributes)->Unit (benchmark::kMillisecond);

static void restoreOversizedBlock (benchmark::State& state) { restore (state, wrap (oversizedDocument())); }
BENCHMARK (restoreOversizedBlock)->Unit (benchmark::kNanosecond);
