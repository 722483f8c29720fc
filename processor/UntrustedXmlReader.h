#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads XML that comes from outside the plug-in (host state blocks, preset files) into the
// juce::XmlElement the rest of the code works with.
//
// JUCE's own XmlDocument is not made for hostile bytes: it can loop for ever, read past the end
// of a string, recurse until the stack runs out and read whatever file a DOCTYPE names. This
// reader parses with pugixml instead, which never touches the file system, expands only XML's
// predefined entities and numeric character references and does not recurse, and refuses a
// document (returns nullptr) when:
//  - it is not well-formed, or not valid UTF-8 (a UTF-8 byte-order mark is allowed);
//  - it nests deeper than maxDepth, or holds more than maxElements elements or maxAttributes
//    attributes in all (far beyond any state of ours, which is a root with a few dozen
//    children; JUCE's attribute lists are searched from the start on every insertion and
//    lookup, so an unbounded count would let one file stall the caller);
//  - an attribute value, once its character references are expanded, is not valid UTF-8;
//  - a tag or attribute name is not a valid XML name (JUCE asserts on those), or an attribute
//    name starts with "base64:": juce::ValueTree::fromXml decodes such a value into binary
//    data, trusting the size written in it (a size of -1 asks for all of memory, a short size
//    with a long text writes past the block). Our states never hold binary values.
// Processing instructions, comments, text and CDATA are dropped: the parameter tree keeps none
// of them. Text after a zero byte is ignored, as JUCE's string-based parsing ignores it.
class UntrustedXmlReader
{
public:
    static constexpr int maxDepth = 16;
    static constexpr int maxElements = 10000;
    static constexpr int maxAttributes = 2000;

    // Preset files larger than this are refused unread; ours are a few kilobytes.
    static constexpr juce::int64 maxFileBytes = 1 << 20;

    // State blocks whose text is longer than this are refused unread, as preset files are: ours
    // are a few kilobytes, and parsing a block of tens of megabytes in full before any other limit
    // applies took seconds and most of a gigabyte.
    static constexpr int maxStateBlockBytes = 1 << 20;

    // The whole document in these bytes.
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t numBytes);

    // A block in JUCE's binary state format (magic number, length, UTF-8 text): unwrapped as
    // AudioProcessor::getXmlFromBinary does, refused when the text it holds (the length field, or
    // the bytes present when fewer follow) exceeds maxStateBlockBytes, then parsed as above.
    static std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);

    // A preset file: read only when it is a regular file (never a pipe or device) of at most
    // maxFileBytes, then parsed as above.
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

    // True when these bytes are well-formed UTF-8: no overlong forms, surrogates, code points
    // above U+10FFFF or sequences cut short.
    static bool isValidUtf8 (const char* data, size_t numBytes) noexcept;

    // True when JUCE accepts this as an element or attribute name (the XML Name production).
    static bool isValidName (const char* utf8Name) noexcept;

private:
    UntrustedXmlReader() = delete;
};
