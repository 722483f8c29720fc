/*
 * Exercises UntrustedXmlReader's three entry points: parse on raw text, parseStateBlock on a
 * magic-and-length header followed by text, and parseFile on a path. Each test builds its input
 * inline, calls one entry point and checks only whether the result is null. The limits come from
 * the reader's own constants (maxDepth, maxElements, maxAttributes, maxStateBlockBytes,
 * maxFileBytes), so the boundaries tested move with them. Local helpers build nested documents and
 * a state block whose text lies in unreadable memory.
 */
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "ProcessorTestSupport.h"
#include "UntrustedXmlReader.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::unique_ptr<juce::XmlElement> parseText (const std::string& text)
{
    // The size is passed explicitly, so zero bytes inside the string reach the reader instead of
    // ending the text early.
    return UntrustedXmlReader::parse (text.data(), text.size());
}

// The depth includes the root: nested (3) gives "<Quorvel2><a><a></a></a></Quorvel2>", three
// levels.
std::string nested (int depth)
{
    std::string text = "<Quorvel2>";
    for (int i = 1; i < depth; ++i) text += "<a>";
    for (int i = 1; i < depth; ++i) text += "</a>";
    return text + "</Quorvel2>";
}
} // namespace

TEST (UntrustedXmlReader, ReadsWhatJuceWritesExactlyAsJuceDoes)
{
    juce::XmlElement root ("Quorvel2");
    // The name holds every character XML must escape, plus non-ASCII text, a tab and CR LF, so the
    // round trip covers escaping and UTF-8 together.
    root.setAttribute ("presetName", juce::String::fromUTF8 ("Pad & \"Kl\xc3\xa4nge\" <1>\tx\r\ny"));
    root.setAttribute ("presetFolder", "User");
    auto* param = root.createNewChildElement ("PARAM");
    param->setAttribute ("id", "Filter/Swarm Frequency");
    param->setAttribute ("value", 0.25);
    root.createNewChildElement ("PresetSnapshot")->setAttribute ("p0", 0.125);

    // Both the indented default and the single-line form are tried; writing the parsed tree again
    // must give the same bytes, not just an equivalent tree.
    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
    {
        const auto text = root.toString (format).toStdString();
        const auto read = parseText (text);
        ASSERT_NE (read, nullptr);
        EXPECT_TRUE (read->isEquivalentTo (&root, false));
        EXPECT_EQ (read->toString (format).toStdString(), text);
    }
}

TEST (UntrustedXmlReader, ExpandsOnlyPredefinedAndCharacterReferences)
{
    // The DOCTYPE names an external file and defines a self-referencing entity; the assertions
    // below show neither is read or expanded.
    const auto xml = parseText ("<?xml version=\"1.0\"?>\r\n<!DOCTYPE Quorvel2 SYSTEM \"/etc/passwd\" [<!ENTITY e \"&e;&e;\">]>"
                                "<Quorvel2 a=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x42;\" b=\"&e;\"><!-- note --><?pi x?>text<![CDATA[x]]></Quorvel2>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("a"), "<&>\"'AB");
    EXPECT_EQ (xml->getStringAttribute ("b"), "&e;"); // left as written, never expanded
    EXPECT_EQ (xml->getNumChildElements(), 0);        // comments, instructions, text and CDATA dropped
}

TEST (UntrustedXmlReader, RefusesWhatCouldHarmOrIsNotXml)
{
    // Every case must give nullptr; its label is printed if one does not.
    const struct { const char* what; std::string text; } cases[] = {
        { "empty", "" },
        { "not XML", "Quorvel2" },
        { "unclosed", "<Quorvel2><PARAM id=\"Volume\">" },
        { "text only before a zero byte", std::string ("\0<Quorvel2/>", 12) },
        { "cut multi-byte sequence", "<Quorvel2/>\xe2\x82" },
        { "overlong encoding", "<Quorvel2 a=\"\xc0\xaf\"/>" },
        { "surrogate", "<Quorvel2 a=\"\xed\xa0\x80\"/>" },
        { "beyond U+10FFFF", "<Quorvel2 a=\"\xf4\x90\x80\x80\"/>" },
        { "stray continuation byte", "<Quorvel2 a=\"\x80\"/>" },
        { "reference to a surrogate", "<Quorvel2 a=\"&#xD800;\"/>" },
        { "name JUCE refuses", "<Quorvel2 1a=\"x\"/>" },
        { "binary value JUCE would decode", "<Quorvel2><PARAM base64:value=\"1.AAAAAAAAAAAAAAAA\"/></Quorvel2>" },
        { "too deep", nested (UntrustedXmlReader::maxDepth + 1) },
        { "deeper still", nested (200000) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseText (c.text), nullptr) << c.what;
}

TEST (UntrustedXmlReader, AcceptsTheLimitsThemselves)
{
    EXPECT_NE (parseText (nested (UntrustedXmlReader::maxDepth)), nullptr);
    EXPECT_NE (parseText ("\xef\xbb\xbf<Quorvel2 a=\"\xf0\x9f\x8e\xb9\"/>"), nullptr); // BOM, 4-byte character
    // The length 19 keeps the zero byte and what follows; the document before it is still
    // accepted.
    EXPECT_NE (parseText (std::string ("<Quorvel2/>\0garbage", 19)), nullptr);       // ends at the zero byte

    std::string siblings = "<Quorvel2>";
    // Starting at 1 adds maxElements - 1 children, so with the root the count is exactly
    // maxElements; the extra <a/> below makes one too many.
    for (int i = 1; i < UntrustedXmlReader::maxElements; ++i) siblings += "<a/>";
    EXPECT_NE (parseText (siblings + "</Quorvel2>"), nullptr);
    EXPECT_EQ (parseText (siblings + "<a/></Quorvel2>"), nullptr);

    std::string attributes = "<Quorvel2";
    // Exactly maxAttributes attributes, a0 upward; adding b makes one too many.
    for (int i = 0; i < UntrustedXmlReader::maxAttributes; ++i) attributes += " a" + std::to_string (i) + "=\"\"";
    EXPECT_NE (parseText (attributes + "/>"), nullptr);
    EXPECT_EQ (parseText (attributes + " b=\"\"/>"), nullptr);
}

TEST (UntrustedXmlReader, KeepsChildOrderAcrossManySiblings)
{
    const auto xml = parseText ("<Quorvel2><a n=\"1\"/><b><c/></b><a n=\"3\"/></Quorvel2>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<Quorvel2><a n=\"1\"/><b><c/></b><a n=\"3\"/></Quorvel2>");
}

TEST (UntrustedXmlReader, UnwrapsStateBlocksAsJuceDoes)
{
    const std::string text = "<Quorvel2 a=\"1\"/>";
    // The header's length and the bytes actually written are set separately, so a block can claim
    // more or less text than it holds.
    auto block = [&] (juce::uint32 magic, int length, size_t bytesOfText)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt (length);
        out.write (text.data(), bytesOfText);
        return out.getMemoryBlock();
    };

    // The magic every accepted block here uses; the byte-swapped 0x56433221 below is refused.
    const auto whole = block (0x21324356, (int) text.size(), text.size());
    EXPECT_NE (UntrustedXmlReader::parseStateBlock (whole.getData(), (int) whole.getSize()), nullptr);

    // A length beyond the bytes present reads what is there; no zero byte is needed.
    const auto longer = block (0x21324356, 1 << 30, text.size());
    EXPECT_NE (UntrustedXmlReader::parseStateBlock (longer.getData(), (int) longer.getSize()), nullptr);

    // Refused: swapped magic, zero length, negative length, and a length of 4 with no text after
    // the header.
    for (const auto& bad : { block (0x56433221, (int) text.size(), text.size()), block (0x21324356, 0, text.size()),
                             block (0x21324356, -5, text.size()), block (0x21324356, 4, 0) })
        EXPECT_EQ (UntrustedXmlReader::parseStateBlock (bad.getData(), (int) bad.getSize()), nullptr);

    EXPECT_EQ (UntrustedXmlReader::parseStateBlock (nullptr, 100), nullptr);
}

namespace
{
// A state block whose header promises more text than the limit allows, with that text lying in
// memory that may not be read: reading any of it ends the process.
class UnreadableStateBlock
{
public:
    // One leading page plus the text rounded up to whole pages; with 4096-byte pages and 48 MiB of
    // text that is 4096 + 12288 × 4096 bytes.
    explicit UnreadableStateBlock (size_t textBytes)
        : pageSize ((size_t) ::sysconf (_SC_PAGESIZE)),
          mappedBytes (pageSize + (textBytes + pageSize - 1) / pageSize * pageSize),
          size (8 + (int) textBytes)
    {
        // The whole range starts with no access; only the first page is then made readable.
        mapping = ::mmap (nullptr, mappedBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

        // On failure header stays nullptr, which the test catches with ASSERT_NE before using the
        // block.
        if (mapping == MAP_FAILED || ::mprotect (mapping, pageSize, PROT_READ | PROT_WRITE) != 0)
            return;

        // The 8-byte header fills the end of the readable page, so the text would begin exactly at
        // the first unreadable byte.
        header = static_cast<juce::uint8*> (mapping) + pageSize - 8;

        for (int i = 0; i < 4; ++i)
        {
            // Magic and length are written little-endian byte by byte; only the low 32 bits of
            // textBytes are stored.
            header[i] = (juce::uint8) (0x21324356u >> (8 * i));
            header[4 + i] = (juce::uint8) (textBytes >> (8 * i));
        }
    }

    ~UnreadableStateBlock()
    {
        if (mapping != MAP_FAILED)
            ::munmap (mapping, mappedBytes);
    }

    const void* data() const noexcept { return header; }

    const size_t pageSize, mappedBytes;
    // Header plus the claimed text, passed as the block's size even though only the header can be
    // read.
    const int size;

private:
    void* mapping = MAP_FAILED;
    juce::uint8* header = nullptr;

    JUCE_DECLARE_NON_COPYABLE (UnreadableStateBlock)
};
} // namespace

TEST (UntrustedXmlReader, RefusesStateBlocksBeyondTheSizeLimitFromTheirHeader)
{
    const std::string document = "<Quorvel2 a=\"1\"></Quorvel2>";
    auto blockOfSize = [&] (size_t textBytes)
    {
        auto text = document;
        // Spaces go in before the 11-character "</Quorvel2>", growing the text to exactly
        // textBytes while keeping it well-formed.
        text.insert (text.size() - 11, textBytes - document.size(), ' ');

        return processor_test::wrapAsStateBlock (text.data(), text.size());
    };

    constexpr auto limit = (size_t) UntrustedXmlReader::maxStateBlockBytes;
    const auto atLimit = blockOfSize (limit);
    EXPECT_NE (UntrustedXmlReader::parseStateBlock (atLimit.getData(), (int) atLimit.getSize()), nullptr);

    const auto beyond = blockOfSize (limit + 1);
    EXPECT_EQ (UntrustedXmlReader::parseStateBlock (beyond.getData(), (int) beyond.getSize()), nullptr);

    // As large as a crafted project's block: refused without a byte of its text being read.
    const UnreadableStateBlock hostile (48u << 20);
    ASSERT_NE (hostile.data(), nullptr);
    EXPECT_EQ (UntrustedXmlReader::parseStateBlock (hostile.data(), hostile.size), nullptr);
}

TEST (UntrustedXmlReader, ReadsOnlyRegularFilesOfBoundedSize)
{
    ScopedTemporaryHome home;
    const auto folder = home.getFolder();

    const auto good = folder.getChildFile ("good.qvrl");
    ASSERT_TRUE (good.replaceWithText ("<Quorvel2/>"));
    EXPECT_NE (UntrustedXmlReader::parseFile (good), nullptr);

    const auto large = folder.getChildFile ("large.qvrl");
    // The file is maxFileBytes + 11 bytes, just past the limit.
    ASSERT_TRUE (large.replaceWithText ("<Quorvel2/>" + juce::String::repeatedString (" ", (int) UntrustedXmlReader::maxFileBytes)));
    EXPECT_EQ (UntrustedXmlReader::parseFile (large), nullptr);

    const auto pipe = folder.getChildFile ("pipe.qvrl");
    // A FIFO with no writer blocks an ordinary open for reading.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (UntrustedXmlReader::parseFile (pipe), nullptr); // would block for ever if opened plainly

    const auto device = folder.getChildFile ("zero.qvrl");
    // A symlink to a character device that yields zeros without end; it is not a regular file.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, true));
    EXPECT_EQ (UntrustedXmlReader::parseFile (device), nullptr);

    // A folder and a missing path are both refused.
    EXPECT_EQ (UntrustedXmlReader::parseFile (folder), nullptr);
    EXPECT_EQ (UntrustedXmlReader::parseFile (folder.getChildFile ("missing.qvrl")), nullptr);
}
