/*
 * Tests the processor's host state block, which holds a header, one line of XML and a zero byte.
 * Restoring a block brings back the parameters and the current preset's name, folder and snapshot.
 * Helpers wrap text or XML into blocks and unwrap the XML again, and Observed records everything a
 * restore may change, so a rejected block can be shown to change nothing. Each test gets a fixture
 * whose processor lives under a temporary home, so preset files saved or looked up there stay
 * apart from other tests.
 */
#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"
#include "UntrustedXmlReader.h"

#include <optional>

using namespace processor_test;

namespace
{
juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    // Skips the eight header bytes (four magic bytes, then a four-byte length) and the trailing
    // zero byte, so a block of n bytes yields n - 9 bytes of text.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::parseXML (xmlTextOf (block));
}

// A state block around any text, as JUCE wraps XML for hosts.
juce::MemoryBlock wrap (const juce::String& text)
{
    // The length passed is the UTF-8 byte count, not the character count, so text with non-ASCII
    // characters is measured correctly.
    return wrapAsStateBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::MemoryBlock wrap (const juce::XmlElement& xml)
{
    // Single-line formatting matches what the processor writes, which the first test checks.
    return wrap (xml.toString (juce::XmlElement::TextFormat().singleLine()));
}

int countChildren (const juce::XmlElement& xml, const juce::String& tag)
{
    int n = 0;
    for (auto* child : xml.getChildIterator())
        n += child->getTagName().equalsIgnoreCase (tag) ? 1 : 0;
    return n;
}

juce::Array<float> rampSnapshot (int size)
{
    juce::Array<float> values;
    for (int i = 0; i < size; ++i)
        values.add ((float) i / 40.0f);
    return values;
}

// Everything a restore may change, to show that a rejected block changes none of it.
struct Observed
{
    // Normalised 0..1 values, one per parameter, in the processor's parameter order.
    std::vector<float> values;
    juce::String name, folder;
    int index = -1;
    juce::Array<float> snapshot;
    // A successful restore clears the undo history, so a rejected block must leave canUndo as it
    // was.
    bool canUndo = false;
    // The whole state tree as XML text, which also catches tree properties that no parameter
    // shows, such as the marker set in UnusableBlocksChangeNothing.
    juce::String tree;

    static Observed of (Quorvel2AudioProcessor& processor)
    {
        Observed o;
        for (auto* p : processor.getParameters())
            o.values.push_back (p->getValue());
        const auto current = processor.presetManager.getCurrentPreset();
        o.name = current.name;
        o.folder = current.folder;
        o.index = current.index;
        o.snapshot = current.snapshot;
        o.canUndo = processor.undoManager.canUndo();
        o.tree = processor.apvts.state.toXmlString();
        return o;
    }

    bool operator== (const Observed& other) const
    {
        return values == other.values && name == other.name && folder == other.folder && index == other.index
            && snapshot == other.snapshot && canUndo == other.canUndo && tree == other.tree;
    }
};

struct HostStateFixture : ::testing::Test
{
    // Declared before the processor, so the temporary home exists before the processor is built
    // and is torn down only after it.
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
};
} // namespace

TEST_F (HostStateFixture, BlockIsMagicLengthOneLineOfXmlAndAZeroByte)
{
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    const auto size = (int) block.getSize();

    ASSERT_GT (size, 9);
    // The four magic bytes come first, then a little-endian length that equals the text alone,
    // without the header or the trailing zero.
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ ((int) juce::ByteOrder::littleEndianInt (bytes + 4), size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    const auto text = xmlTextOf (block);
    // The XML must be one line with no carriage return or newline, and it must hold no zero byte
    // before the terminator.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_FALSE (text.containsChar (0));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Quorvel2 ")) << text;
    EXPECT_TRUE (text.endsWith ("</Quorvel2>"));

    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    // A fresh processor has no current preset: the name is written as the unsaved placeholder, the
    // folder attribute is present but empty, and no snapshot element is written.
    EXPECT_EQ (xml->getStringAttribute ("currentPresetName"), juce::String ("-- unsaved --"));
    ASSERT_TRUE (xml->hasAttribute ("currentPresetFolder"));
    EXPECT_TRUE (xml->getStringAttribute ("currentPresetFolder").isEmpty());
    EXPECT_EQ (countChildren (*xml, "PresetSnapshot"), 0);
    // There are 31 PARAM children, matching the 31 values that snapshots hold elsewhere in these
    // tests.
    EXPECT_EQ (countChildren (*xml, "PARAM"), 31);
}

TEST_F (HostStateFixture, RoundTripBringsBackTheValuesThePresetAndItsSnapshot)
{
    setParameter (processor, "Filter Drive", 6.5f);
    ASSERT_TRUE (processor.presetManager.savePreset ("Bright", "User"));
    setParameter (processor, "Volume", -6.0f);
    // Both changes come after the save, so the state now differs from the saved snapshot.
    setParameter (processor, "Cluster Preset", 4.0f);
    const auto written = processor.presetManager.getCurrentPreset();

    const auto block = stateOf (processor);

    ScopedTemporaryHome otherHome; // a machine without that preset file
    Quorvel2AudioProcessor restored;
    restore (restored, block);

    EXPECT_FLOAT_EQ (parameterValue (restored, "Filter Drive"), 6.5f);
    EXPECT_FLOAT_EQ (parameterValue (restored, "Volume"), -6.0f);
    EXPECT_FLOAT_EQ (parameterValue (restored, "Cluster Preset"), 4.0f);

    const auto current = restored.presetManager.getCurrentPreset();
    EXPECT_EQ (current.name, juce::String ("Bright"));
    EXPECT_EQ (current.folder, juce::String ("User"));
    // Index -1, because the preset file is not under the new home; the name, folder and snapshot
    // come from the block alone.
    EXPECT_EQ (current.index, -1);
    EXPECT_EQ (current.snapshot, written.snapshot);
    EXPECT_TRUE (restored.presetManager.isModified()); // Volume and Cluster moved after the save

    // Putting both parameters back to their values at save time removes the modification, so
    // isModified compares against the snapshot carried in the block, not against a file.
    setParameter (restored, "Volume", 0.0f);
    setParameter (restored, "Cluster Preset", 0.0f);
    EXPECT_FALSE (restored.presetManager.isModified());
}

TEST_F (HostStateFixture, RestoringInTheSameLibraryFindsThePresetsIndex)
{
    ASSERT_TRUE (processor.presetManager.savePreset ("Alpha", "User"));
    const auto block = stateOf (processor);
    processor.presetManager.clearCurrentPreset();

    // Restoring under the same home looks up the name and folder in the library, so the saved file
    // is found at index 0.
    restore (processor, block);
    EXPECT_EQ (processor.presetManager.getCurrentName(), juce::String ("Alpha"));
    EXPECT_EQ (processor.presetManager.getCurrentIndex(), 0);
}

TEST_F (HostStateFixture, SecondWriteHoldsOneSnapshotTheCurrentOneAsLastChild)
{
    ASSERT_TRUE (processor.presetManager.savePreset ("First", "User"));
    restore (processor, stateOf (processor)); // the tree now carries a PresetSnapshot child

    setParameter (processor, "Sustain", 0.25f);
    // This second save must replace the PresetSnapshot already in the tree, not add another beside
    // it.
    ASSERT_TRUE (processor.presetManager.savePreset ("Second", "User"));

    const auto xml = xmlOf (stateOf (processor));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (countChildren (*xml, "PresetSnapshot"), 1);

    // The snapshot is the last child, holding one attribute per value, named p0 to p30.
    auto* last = xml->getChildElement (xml->getNumChildElements() - 1);
    ASSERT_TRUE (last->hasTagName ("PresetSnapshot"));
    const auto expected = processor.presetManager.getSnapshot();
    ASSERT_EQ (expected.size(), 31);
    EXPECT_EQ (last->getNumAttributes(), 31);

    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ ((float) last->getDoubleAttribute ("p" + juce::String (i)), expected[i]) << i;

    EXPECT_EQ (xml->getStringAttribute ("currentPresetName"), juce::String ("Second"));
}

TEST_F (HostStateFixture, UnusableBlocksChangeNothing)
{
    ASSERT_TRUE (processor.presetManager.savePreset ("Kept", "User"));
    setParameter (processor, "Pitch Floor", -10.0f);

    auto validXml = xmlOf (stateOf (processor));
    // A value of 33 and the name Other can only come from this edited text, so the final restore
    // shows that the text itself was read.
    validXml->getChildByAttribute ("id", "Pitch Floor")->setAttribute ("value", 33.0);
    validXml->setAttribute ("currentPresetName", "Other");
    const auto valid = validXml->toString (juce::XmlElement::TextFormat().singleLine());

    // An undoable property change makes canUndo true, so a restore that cleared the history would
    // show up in Observed.
    processor.undoManager.beginNewTransaction();
    processor.apvts.state.setProperty ("marker", 1, &processor.undoManager);
    ASSERT_TRUE (processor.undoManager.canUndo());

    const auto before = Observed::of (processor);

    auto withLength = [] (juce::MemoryBlock block, juce::uint32 length)
    {
        // Writes the length little-endian into bytes 4 to 7 of a copy. For example, 0x80000010
        // sets the top bit, so a signed reading of it is negative.
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (juce::uint8) (length >> (8 * i));
        return block;
    };

    auto swappedMagic = wrap (valid);
    // Swapping byte 0 with 3 and byte 1 with 2 reverses the magic but leaves the length and text
    // intact.
    std::swap (static_cast<char*> (swappedMagic.getData())[0], static_cast<char*> (swappedMagic.getData())[3]);
    std::swap (static_cast<char*> (swappedMagic.getData())[1], static_cast<char*> (swappedMagic.getData())[2]);

    auto validBlock = wrap (valid);
    // Only the eight header bytes, with no text after them.
    juce::MemoryBlock eightBytes (validBlock.getData(), 8);

    // The valid text padded to exactly the size limit, and one byte beyond it.
    auto padded = [&] (int bytes)
    {
        // Sizes the padding so the text is exactly this many UTF-8 bytes. The last 11 characters
        // are the closing tag, which is dropped and added back after the spaces, so the XML stays
        // valid.
        const auto spaces = bytes - (int) valid.getNumBytesAsUTF8();
        return wrap (valid.dropLastCharacters (11) + juce::String::repeatedString (" ", spaces) + "</Quorvel2>");
    };
    // The limit applies to the text: padded (maxStateBlockBytes) has text of exactly that length,
    // and one byte more is rejected.
    const auto atLimit = padded (UntrustedXmlReader::maxStateBlockBytes);

    struct Case { const char* what; juce::MemoryBlock block; };
    const Case cases[] {
        { "empty",            {} },
        { "eight bytes",      eightBytes },
        { "magic reversed",   swappedMagic },
        { "length zero",      withLength (validBlock, 0) },
        { "length negative",  withLength (validBlock, 0x80000010u) },
        { "not XML",          wrap ("this is <not xml") },
        { "other root",       wrap (valid.replace ("Quorvel2", "Other")) },
        { "beyond the limit", padded (UntrustedXmlReader::maxStateBlockBytes + 1) },
    };

    for (const auto& c : cases)
    {
        // All cases restore into the same processor. Since none may be taken, an earlier case
        // cannot hide the effect of a later one.
        restore (processor, c.block);
        EXPECT_TRUE (Observed::of (processor) == before) << c.what;
    }

    // The same text as a proper block is taken, so the cases above failed for their own reason.
    restore (processor, atLimit);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Pitch Floor"), 33.0f);
    EXPECT_EQ (processor.presetManager.getCurrentName(), juce::String ("Other"));
    // The undo history set up above is cleared once a restore succeeds.
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (HostStateFixture, LengthBeyondTheBlockReadsOnlyTheBytesPresent)
{
    setParameter (processor, "Attack", 2.0f);
    auto block = stateOf (processor);
    block.removeSection (block.getSize() - 1, 1); // no zero byte
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    // Byte 7 is the high byte of the little-endian length, so 0x10 there adds 0x10000000
    // (268435456) to it, far more than the block holds. The restore must still read just the bytes
    // present, without relying on the missing zero byte.
    bytes[7] = 0x10; // claims far more text than follows

    setParameter (processor, "Attack", 0.1f);
    restore (processor, block);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Attack"), 2.0f);
}

TEST_F (HostStateFixture, LowerCaseRootIsAcceptedAndKeptAsTheTreeType)
{
    setParameter (processor, "Decay", 1.5f);
    auto xml = xmlOf (stateOf (processor));
    xml->setTagName ("quorvel2");

    setParameter (processor, "Decay", 0.2f);
    restore (processor, wrap (*xml));

    EXPECT_FLOAT_EQ (parameterValue (processor, "Decay"), 1.5f);
    // The lower-case root becomes the tree's type, so the next block is written with it.
    EXPECT_TRUE (xmlTextOf (stateOf (processor)).contains ("<quorvel2 "));
}

TEST_F (HostStateFixture, MissingOrValuelessParamFallsBackToTheDefault)
{
    setParameter (processor, "Filter Drive", 9.0f);
    setParameter (processor, "Release", 4.0f);
    auto xml = xmlOf (stateOf (processor));

    for (auto* child : xml->getChildIterator())
    {
        if (child->getStringAttribute ("id") == "Filter Drive")
            child->removeAttribute ("value");
    }
    xml->removeChildElement (xml->getChildByAttribute ("id", "Release"), true);

    restore (processor, wrap (*xml));
    // The expected values are the parameters' defaults: a PARAM without a value and a missing
    // PARAM are both reset rather than kept at 9 and 4.
    EXPECT_FLOAT_EQ (parameterValue (processor, "Filter Drive"), 3.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Release"), 0.5f);
}

TEST_F (HostStateFixture, SnapshotStopsAtTheFirstMissingIndex)
{
    auto xml = xmlOf (stateOf (processor));
    xml->setAttribute ("currentPresetName", "Gappy");
    xml->setAttribute ("currentPresetFolder", "Factory");
    auto* snapshot = xml->createNewChildElement ("PresetSnapshot");
    // Writes p0 to p31 except p30, with p5 not a number. Reading stops at the gap, so p31 is
    // ignored and 30 values, p0 to p29, remain.
    for (int i = 0; i < 32; ++i)
        if (i != 30)
            snapshot->setAttribute ("p" + juce::String (i), i == 5 ? juce::String ("junk") : juce::String (i / 64.0));

    restore (processor, wrap (*xml));

    const auto restored = processor.presetManager.getSnapshot();
    ASSERT_EQ (restored.size(), 30);
    EXPECT_EQ (restored[4], 4.0f / 64.0f);
    EXPECT_EQ (restored[5], 0.0f); // no number reads as 0
    EXPECT_EQ (restored[29], 29.0f / 64.0f);
}

TEST_F (HostStateFixture, BlockWithoutSnapshotOrWithoutP0KeepsTheSnapshot)
{
    processor.presetManager.restoreCurrentPreset ("Before", "User", rampSnapshot (31));

    auto xml = xmlOf (stateOf (processor));
    xml->deleteAllChildElementsWithTagName ("PresetSnapshot");
    xml->setAttribute ("currentPresetName", "After");
    // A snapshot with p1 but no p0 counts as no snapshot, so the earlier ramp stays while the name
    // still changes.
    xml->createNewChildElement ("PresetSnapshot")->setAttribute ("p1", 0.5);

    restore (processor, wrap (*xml));
    EXPECT_EQ (processor.presetManager.getCurrentName(), juce::String ("After"));
    EXPECT_EQ (processor.presetManager.getSnapshot(), rampSnapshot (31));
}

// A block that names no preset leaves none current, whatever was current before and whatever
// folder or snapshot the block carries; the parameters are restored all the same.
TEST_F (HostStateFixture, BlockNamingNoPresetLeavesNoPresetCurrent)
{
    struct Case { const char* what; std::optional<juce::String> name; };
    const Case cases[] { { "unsaved", juce::String ("-- unsaved --") }, { "empty", juce::String() }, { "missing", std::nullopt } };

    for (const auto& c : cases)
    {
        // Each pass starts with a preset current, so its clearing can be seen.
        processor.presetManager.restoreCurrentPreset ("Loaded", "Factory", rampSnapshot (31));

        auto xml = xmlOf (stateOf (processor));
        if (c.name.has_value())
            xml->setAttribute ("currentPresetName", *c.name);
        else
            xml->removeAttribute ("currentPresetName");
        xml->setAttribute ("currentPresetFolder", "User");
        xml->deleteAllChildElementsWithTagName ("PresetSnapshot");
        xml->createNewChildElement ("PresetSnapshot")->setAttribute ("p0", 0.75);
        xml->getChildByAttribute ("id", "Sustain")->setAttribute ("value", 0.3);

        restore (processor, wrap (*xml));

        EXPECT_FLOAT_EQ (parameterValue (processor, "Sustain"), 0.3f) << c.what;
        const auto current = processor.presetManager.getCurrentPreset();
        EXPECT_TRUE (current.name.isEmpty()) << c.what;
        EXPECT_TRUE (current.folder.isEmpty()) << c.what;
        EXPECT_EQ (current.index, -1) << c.what;
        EXPECT_TRUE (current.snapshot.isEmpty()) << c.what;
        EXPECT_EQ (processor.presetManager.getCurrentName(), juce::String ("-- unsaved --")) << c.what;
        // With no preset current there is no snapshot to differ from, so nothing counts as
        // modified.
        EXPECT_FALSE (processor.presetManager.isModified()) << c.what;
    }
}

TEST_F (HostStateFixture, EscapedNamesAreWrittenAsPlainAsciiAndRestoredUnchanged)
{
    // The name holds XML specials (&, quotes, angle brackets) and a non-ASCII character given as
    // UTF-8 bytes, and the folder holds one as well.
    const auto name = juce::String (juce::CharPointer_UTF8 ("Fish & Chips \"Zo\xc3\xab\" <1>"));
    const auto folder = juce::String (juce::CharPointer_UTF8 ("M\xc3\xbcnchen"));
    processor.presetManager.restoreCurrentPreset (name, folder, rampSnapshot (31));

    const auto block = stateOf (processor);
    const auto text = xmlTextOf (block);
    EXPECT_TRUE (text.contains ("Fish &amp; Chips &quot;Zo&#235;&quot; &lt;1&gt;")) << text;
    EXPECT_TRUE (text.contains ("M&#252;nchen"));

    // Every byte after the header, the trailing zero included, is below 128, so non-ASCII
    // characters must be written as numeric character references.
    for (size_t i = 8; i < block.getSize(); ++i)
        EXPECT_LT (static_cast<const juce::uint8*> (block.getData())[i], 128) << i;

    processor.presetManager.clearCurrentPreset();
    restore (processor, block);
    EXPECT_EQ (processor.presetManager.getCurrentName(), name);
    EXPECT_EQ (processor.presetManager.getCurrentFolder(), folder);
}

TEST_F (HostStateFixture, ExistingPresetKeysInTheTreeAreReplacedInPlace)
{
    ASSERT_TRUE (processor.presetManager.savePreset ("One", "User"));
    restore (processor, stateOf (processor)); // the tree now holds both keys as properties

    ASSERT_TRUE (processor.presetManager.savePreset ("Two", "Factory"));
    const auto xml = xmlOf (stateOf (processor));

    // The previous restore left currentPresetName as a tree property. Writing must overwrite that
    // property, not add a second attribute of the same name.
    int names = 0;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        names += xml->getAttributeName (i) == "currentPresetName" ? 1 : 0;

    EXPECT_EQ (names, 1);
    EXPECT_EQ (xml->getStringAttribute ("currentPresetName"), juce::String ("Two"));
    EXPECT_EQ (xml->getStringAttribute ("currentPresetFolder"), juce::String ("Factory"));
}

TEST_F (HostStateFixture, TreePropertiesComeFirstThenTheCurrentPresetPair)
{
    // A preset file brings its own root attributes into the tree.
    ASSERT_TRUE (processor.presetManager.savePreset ("Lead", "User"));
    // Loading the preset file copies its root attributes, presetName and presetFolder, into the
    // tree.
    ASSERT_TRUE (processor.presetManager.loadPreset (0));

    const auto xml = xmlOf (stateOf (processor));
    ASSERT_NE (xml, nullptr);

    juce::StringArray names;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        names.add (xml->getAttributeName (i));

    // The tree's own properties come first in their order, followed by the current preset pair.
    EXPECT_EQ (names, juce::StringArray ({ "presetName", "presetFolder", "currentPresetName", "currentPresetFolder" }));
    EXPECT_EQ (xml->getStringAttribute ("currentPresetName"), juce::String ("Lead"));
    EXPECT_EQ (xml->getStringAttribute ("currentPresetFolder"), juce::String ("User"));
}

TEST_F (HostStateFixture, SnapshotElementIsFoundAndReplacedWhateverItsLetterCase)
{
    auto xml = xmlOf (stateOf (processor));
    xml->setAttribute ("currentPresetName", "Cased");
    xml->setAttribute ("currentPresetFolder", "User");
    auto* odd = xml->createNewChildElement ("presetsnapshot");
    odd->setAttribute ("p0", 0.25);
    odd->setAttribute ("p1", 0.75);

    restore (processor, wrap (*xml));
    // The lower-case element is still read as the snapshot.
    EXPECT_EQ (processor.presetManager.getSnapshot(), juce::Array<float> ({ 0.25f, 0.75f }));

    // The tree now carries the odd element; the next block holds only the manager's snapshot.
    const auto written = xmlOf (stateOf (processor));
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (countChildren (*written, "PresetSnapshot"), 1);
    auto* last = written->getChildElement (written->getNumChildElements() - 1);
    EXPECT_EQ (last->getTagName(), juce::String ("PresetSnapshot"));
    // The written element holds the manager's two values and replaces the odd element instead of
    // being added next to it.
    EXPECT_EQ (last->getNumAttributes(), 2);
}

TEST_F (HostStateFixture, WritingReplacesWhateverTheHostsBlockHeldBefore)
{
    const auto fresh = stateOf (processor);

    juce::MemoryBlock reused;
    // A block three times larger, filled with 0x7f. Writing must resize it and overwrite it,
    // leaving no old bytes before or after the new state.
    reused.setSize (fresh.getSize() * 3);
    reused.fillWith (0x7f);
    processor.getStateInformation (reused);

    EXPECT_EQ (reused, fresh);
}
