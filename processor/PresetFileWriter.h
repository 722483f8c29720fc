#pragma once

#include <juce_core/juce_core.h>

// Replaces a file with new bytes so that it holds either its old bytes or all of the new ones,
// never a mix or a part, also when several instances (threads or processes) write the same file at
// once.
//
// The bytes go into a temporary file of this writer's own beside the target (so the last step is
// a rename within one folder), created exclusively under a short random hidden name: it never
// grows with the target's name, is never shared with another writer, and ends in ".tmp", so no
// preset listing takes it for a preset. Every write is checked (JUCE's FileOutputStream drops the
// result of a short write), the file is flushed to disk and then read back and compared, since a
// network file system may report a write it did not keep. Only then does it replace the target.
// On any failure the temporary file is removed and the target is left as it was.
class PresetFileWriter
{
public:
    // Fixed parts of the temporary name: prefix, random hex digits, suffix.
    static constexpr const char* temporaryPrefix = ".qvrl-";
    static constexpr const char* temporarySuffix = ".tmp";
    static constexpr int temporaryRandomDigits = 8;

    // True when the target now holds exactly these bytes; false when it holds what it held before.
    static bool replaceWithData (const juce::File& target, const void* data, size_t numBytes);

    // The longest file name, in bytes, that the file system holding this folder allows (the
    // nearest existing folder above it is asked when it does not exist yet); 255 when it does not
    // say.
    static int getMaximumFileNameBytes (const juce::File& folder);

private:
    PresetFileWriter() = delete;
};
