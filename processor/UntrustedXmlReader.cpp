/*
 * Turns untrusted bytes into a juce::XmlElement tree in stages: the bytes, from a state block or a
 * size-checked file read, are cut at the first zero byte, stripped of a UTF-8 byte-order mark and
 * checked as UTF-8. pugixml then parses them, and convert walks its tree with an explicit stack,
 * copying only elements and their attributes. The element, attribute and depth limits are counted
 * during that walk in budgets shared by the whole tree, so one excess or bad name anywhere
 * discards the partly built tree by returning nullptr.
 */
#include "UntrustedXmlReader.h"

#include <pugixml.hpp>

#include <cstring>
#include <vector>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
constexpr juce::uint32 stateBlockMagic = 0x21324356;

// The code-point ranges of XML's NameStartChar production; digits, '-' and '.' are absent here, so
// isValidName refuses a name that starts with one.
bool isNameStartCharacter (juce::juce_wchar c) noexcept
{
    return c == ':' || c == '_'
        || (c >= 'a' && c <= 'z')
        || (c >= 'A' && c <= 'Z')
        || (c >= 0xc0 && c <= 0xd6)
        || (c >= 0xd8 && c <= 0xf6)
        || (c >= 0xf8 && c <= 0x2ff)
        || (c >= 0x370 && c <= 0x37d)
        || (c >= 0x37f && c <= 0x1fff)
        || (c >= 0x200c && c <= 0x200d)
        || (c >= 0x2070 && c <= 0x218f)
        || (c >= 0x2c00 && c <= 0x2fef)
        || (c >= 0x3001 && c <= 0xd7ff)
        || (c >= 0xf900 && c <= 0xfdcf)
        || (c >= 0xfdf0 && c <= 0xfffd)
        || (c >= 0x10000 && c <= 0xeffff);
}

// Adds the characters allowed only after the first: digits, '-', '.', U+00B7 and the combining
// ranges.
bool isNameCharacter (juce::juce_wchar c) noexcept
{
    return isNameStartCharacter (c)
        || c == '-' || c == '.' || c == 0xb7
        || (c >= '0' && c <= '9')
        || (c >= 0x300 && c <= 0x36f)
        || (c >= 0x203f && c <= 0x2040);
}

// The bytes up to the first zero byte, without a leading UTF-8 byte-order mark.
std::pair<const char*, size_t> textOf (const void* data, size_t numBytes) noexcept
{
    auto* text = static_cast<const char*> (data);
    auto length = numBytes;

    // memchr is bounded by numBytes, so no terminator is needed; for "<a/>" followed by a zero
    // byte and junk, length becomes 4.
    if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, length)))
        length = (size_t) (zero - text);

    // The mark is looked for only in the bytes before any zero, and the length guard keeps memcmp
    // inside them.
    if (length >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        length -= 3;
    }

    return { text, length };
}

// Copies the attributes of one element, refusing bad names and counting against the budget.
bool copyAttributes (const pugi::xml_node& source, juce::XmlElement& target, int& attributeBudget)
{
    for (auto attribute = source.first_attribute(); attribute; attribute = attribute.next_attribute())
    {
        const auto* value = attribute.value();

        // The budget is decremented before the other checks, so a refused attribute still counts;
        // the value is checked after pugixml has expanded its references.
        if (--attributeBudget < 0 || ! UntrustedXmlReader::isValidName (attribute.name())
            || std::strncmp (attribute.name(), "base64:", 7) == 0
            || ! UntrustedXmlReader::isValidUtf8 (value, std::strlen (value)))
            return false;

        target.setAttribute (juce::Identifier (juce::String::fromUTF8 (attribute.name())),
                             juce::String::fromUTF8 (value));
    }

    return true;
}

// Builds the JUCE element tree without recursion: an element's children are created last to
// first and prepended, which keeps every insertion constant-time however many siblings there are.
std::unique_ptr<juce::XmlElement> convert (const pugi::xml_node& documentElement)
{
    if (! UntrustedXmlReader::isValidName (documentElement.name()))
        return nullptr;

    auto root = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (documentElement.name()));
    // The root already uses one element of the budget, so with maxElements 10000 at most 9999
    // descendants follow; the attribute budget is likewise shared by the whole tree.
    auto elementBudget = UntrustedXmlReader::maxElements - 1;
    auto attributeBudget = UntrustedXmlReader::maxAttributes;

    if (! copyAttributes (documentElement, *root, attributeBudget))
        return nullptr;

    struct Pending
    {
        pugi::xml_node source;
        juce::XmlElement* target;
        int depth;
    };

    // The root has depth 1; a child is refused when its parent already has depth maxDepth, so the
    // deepest element accepted has depth 16.
    std::vector<Pending> pending { { documentElement, root.get(), 1 } };

    while (! pending.empty())
    {
        // Copied rather than referenced, because pop_back destroys the back element.
        const auto current = pending.back();
        pending.pop_back();

        // Walking last to first while prepending keeps document order: for children a, b, c, c
        // goes in first, then b before it, then a.
        for (auto child = current.source.last_child(); child; child = child.previous_sibling())
        {
            // Text, comments, processing instructions and CDATA are skipped here.
            if (child.type() != pugi::node_element)
                continue;

            if (--elementBudget < 0 || current.depth >= UntrustedXmlReader::maxDepth
                || ! UntrustedXmlReader::isValidName (child.name()))
                return nullptr;

            // Prepended right after creation so the tree owns the element before copyAttributes
            // can fail; returning nullptr then frees it together with root.
            auto* element = new juce::XmlElement (juce::String::fromUTF8 (child.name()));
            current.target->prependChildElement (element);

            if (! copyAttributes (child, *element, attributeBudget))
                return nullptr;

            // The element's pointer stays valid on the stack because the tree owns it.
            pending.push_back ({ child, element, current.depth + 1 });
        }
    }

    return root;
}

// The whole file, or nothing when it is not a regular file or larger than the limit. Opened
// without blocking, so a pipe that has taken a preset's name cannot hang the caller.
bool readBoundedRegularFile (const juce::File& file, juce::MemoryBlock& contents)
{
   #if JUCE_WINDOWS
    if (! file.existsAsFile() || file.getSize() > UntrustedXmlReader::maxFileBytes)
        return false;

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return false;

    // The limit is one byte above maxFileBytes, so a file that grew after the size check reads
    // more than allowed and is refused.
    return stream.readIntoMemoryBlock (contents, UntrustedXmlReader::maxFileBytes + 1)
               <= (size_t) UntrustedXmlReader::maxFileBytes;
   #else
    // O_NONBLOCK keeps opening a FIFO from waiting for a writer; O_CLOEXEC keeps the descriptor
    // out of child processes.
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    struct stat info {};
    // fstat on the open descriptor checks the very object that will be read, not whatever the path
    // names later.
    bool ok = ::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode)
           && info.st_size <= UntrustedXmlReader::maxFileBytes;

    if (ok)
    {
        // One byte more than allowed, so a file that grew since fstat is still caught.
        contents.setSize ((size_t) UntrustedXmlReader::maxFileBytes + 1);
        size_t total = 0;

        while (total < contents.getSize())
        {
            const auto n = ::read (descriptor, static_cast<char*> (contents.getData()) + total,
                                   contents.getSize() - total);

            if (n < 0)
            {
                // A read interrupted by a signal is retried, not treated as failure.
                if (errno == EINTR)
                    continue;

                ok = false;
                break;
            }

            // Zero bytes read means end of file.
            if (n == 0)
                break;

            total += (size_t) n;
        }

        // A file that filled all maxFileBytes + 1 bytes is refused; contents is trimmed to what
        // was read either way.
        ok = ok && total <= (size_t) UntrustedXmlReader::maxFileBytes;
        contents.setSize (total);
    }

    ::close (descriptor);
    return ok;
   #endif
}
} // namespace

//==================================================================================================
std::unique_ptr<juce::XmlElement> UntrustedXmlReader::parse (const void* data, size_t numBytes)
{
    if (data == nullptr)
        return nullptr;

    const auto [text, length] = textOf (data, numBytes);

    // A buffer that starts with a zero byte, or holds only a byte-order mark, leaves length 0 and
    // is refused.
    if (length == 0 || ! isValidUtf8 (text, length))
        return nullptr;

    // Entities: XML's predefined ones and character references only. No DOCTYPE processing, no
    // processing instructions, comments or declarations kept; attribute values otherwise as
    // written, as JUCE reads them.
    pugi::xml_document document;
    const auto result = document.load_buffer (text, length, pugi::parse_escapes, pugi::encoding_utf8);

    if (! result)
        return nullptr;

    // The first element child of the document; a text holding none is refused.
    const auto documentElement = document.document_element();

    if (! documentElement)
        return nullptr;

    return convert (documentElement);
}

std::unique_ptr<juce::XmlElement> UntrustedXmlReader::parseStateBlock (const void* data, int sizeInBytes)
{
    // The header is eight bytes, a magic number then a text length, both little-endian;
    // sizeInBytes must exceed 8 so at least one text byte follows.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != stateBlockMagic)
        return nullptr;

    // A length field above the int range turns negative in this cast and is refused below.
    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return nullptr;

    // Decided from the header alone: the text of a refused block is never looked at.
    const auto textBytes = juce::jmin (sizeInBytes - 8, length);

    if (textBytes > maxStateBlockBytes)
        return nullptr;

    return parse (juce::addBytesToPointer (data, 8), (size_t) textBytes);
}

std::unique_ptr<juce::XmlElement> UntrustedXmlReader::parseFile (const juce::File& file)
{
    juce::MemoryBlock contents;

    if (! readBoundedRegularFile (file, contents))
        return nullptr;

    return parse (contents.getData(), contents.getSize());
}

//==================================================================================================
bool UntrustedXmlReader::isValidUtf8 (const char* data, size_t numBytes) noexcept
{
    auto* bytes = reinterpret_cast<const juce::uint8*> (data);
    size_t i = 0;

    while (i < numBytes)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        juce::uint32 codePoint = 0, lowest = 0;

        // Lead bytes 110xxxxx, 1110xxxx and 11110xxx start two-, three- and four-byte sequences; a
        // stray continuation byte or 0xf8 and above is refused.
        if ((lead & 0xe0) == 0xc0)      { extra = 1; codePoint = lead & 0x1fu; lowest = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; codePoint = lead & 0x0fu; lowest = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; codePoint = lead & 0x07u; lowest = 0x10000; }
        else return false;

        // Fewer than extra bytes remain after the lead: a two-byte lead as the last byte gives
        // numBytes - i = 1 and is refused.
        if (numBytes - i <= extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = bytes[i + k];

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        // C0 80 decodes to 0, below 0x80, so it is overlong; ED A0 80 gives the surrogate 0xD800;
        // F4 90 80 80 gives 0x110000, above the limit.
        if (codePoint < lowest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}

bool UntrustedXmlReader::isValidName (const char* utf8Name) noexcept
{
    // A null or empty name is refused before any decoding.
    if (utf8Name == nullptr || *utf8Name == 0)
        return false;

    juce::CharPointer_UTF8 name (utf8Name);

    if (! isNameStartCharacter (name.getAndAdvance()))
        return false;

    // Every code point after the first must be a name character.
    while (! name.isEmpty())
        if (! isNameCharacter (name.getAndAdvance()))
            return false;

    return true;
}
