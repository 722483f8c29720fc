#pragma once

#include "PresetTestSupport.h"

#include <csignal>
#include <sys/resource.h>

// Every byte of a file, for comparing what a save left on disk.
inline juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// The document a save of this tree's state under that name and folder is meant to write: the
// product's preset format, whose exact bytes the format test pins down.
inline juce::MemoryBlock presetDocumentOf (PresetTestProcessor& processor, const juce::String& name, const juce::String& folder)
{
    const auto xml = processor.apvts.copyState().createXml();
    xml->setAttribute ("presetName", name);
    xml->setAttribute ("presetFolder", folder);

    juce::MemoryOutputStream out;
    xml->writeTo (out);
    return out.getMemoryBlock();
}

// Limits the size of files this process writes, as a full disk or quota would: a write past the
// limit is cut short, the next one fails (EFBIG) instead of killing the process (SIGXFSZ is
// ignored meanwhile). The process's limit and signal handling come back as they were.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        EXPECT_EQ (::getrlimit (RLIMIT_FSIZE, &previousLimit), 0);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);

        auto limit = previousLimit;
        limit.rlim_cur = bytes;
        EXPECT_EQ (::setrlimit (RLIMIT_FSIZE, &limit), 0);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previousLimit);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previousLimit {};
    void (*previousHandler) (int) = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileSizeLimit)
};
