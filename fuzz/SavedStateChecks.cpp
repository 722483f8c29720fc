/*
 * Reads back what the processor saves and checks it as written text. checkValuesBelow walks the
 * whole document for PARAM values and snapshot attributes that are not plain finite numbers;
 * savedValuesAreSound also matches each parameter against its last PARAM child.
 * saveAndRestoreKeepsValues saves, restores, compares held values, then saves again and compares
 * both documents value by value and in order. heldValue puts each parameter on the step it selects
 * so comparisons match what a save records, and every failure goes to fuzzcheck::fail with the
 * caller's label.
 */
#include "SavedStateChecks.h"
#include "FuzzChecks.h"
#include "UntrustedXmlReader.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
// Compared case for case, while the snapshot tag below is compared ignoring case.
const juce::String parameterTag { "PARAM" };
const juce::String snapshotTag { "PresetSnapshot" };

// The plain decimal or exponent form the plug-in writes ("-3", "0.5", "1e-07"), and nothing
// else: no blanks, no trailing text, no words. The letters of "nan" or "inf" that a parameter's
// id may hold never come into it, since only values are read.
bool isFiniteNumberText (const juce::String& text)
{
    // Works on the UTF-8 bytes; any character outside the grammar, non-ASCII included, stops the
    // scan before the end and fails.
    const auto utf8 = text.toStdString();
    const char* p = utf8.c_str();

    // Traces: "1e-07" passes (digit, 'e', sign, digits, end); "5." and ".5" pass; "-", "." and
    // "1e" fail, the first two for lack of a digit, the last for a missing exponent digit.
    if (*p == '-' || *p == '+')
        ++p;

    bool anyDigit = false;

    for (; *p >= '0' && *p <= '9'; ++p)
        anyDigit = true;

    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            anyDigit = true;

    if (! anyDigit)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '-' || *p == '+')
            ++p;

        if (! (*p >= '0' && *p <= '9'))
            return false;

        while (*p >= '0' && *p <= '9')
            ++p;
    }

    // The grammar alone lets through numbers too large for a double, such as 1e999, which strtod
    // turns into infinity, so that is tested last.
    return *p == 0 && std::isfinite (std::strtod (utf8.c_str(), nullptr));
}

// The text in quotes for a message, control characters shown as \xNN.
juce::String quoted (const juce::String& text)
{
    juce::String shown;

    // Only the first 80 characters are shown; control characters and DEL become hex, a tab for
    // instance \x09.
    for (auto c : text.substring (0, 80))
        shown += c < 0x20 || c == 0x7f ? "\\x" + juce::String::toHexString ((int) c).paddedLeft ('0', 2)
                                       : juce::String::charToString (c);

    return "\"" + shown + (text.length() > 80 ? "...\"" : "\"");
}

// Walks every depth of the document, not only the root's children.
void checkValuesBelow (const juce::XmlElement& element, const char* after)
{
    for (auto* child : element.getChildIterator())
    {
        if (child->getTagName() == parameterTag && child->hasAttribute ("value"))
        {
            const auto value = child->getStringAttribute ("value");

            if (! isFiniteNumberText (value))
                fuzzcheck::fail (after, "the saved PARAM " + quoted (child->getStringAttribute ("id"))
                                            + " has the value " + quoted (value) + ", not a finite number");
        }

        // Every attribute of a snapshot is taken as a value, whatever its name.
        if (child->getTagName().equalsIgnoreCase (snapshotTag))
        {
            for (int i = 0; i < child->getNumAttributes(); ++i)
            {
                if (! isFiniteNumberText (child->getAttributeValue (i)))
                    fuzzcheck::fail (after, "the saved snapshot's " + quoted (child->getAttributeName (i)) + " is "
                                                + quoted (child->getAttributeValue (i)) + ", not a finite number");
            }
        }

        // Recurses into every child, PARAM and snapshot ones included, so nested values are
        // checked too.
        checkValuesBelow (*child, after);
    }
}

// The values one save wrote, in document order, with what they belong to.
struct SavedValues
{
    juce::StringArray owners;
    std::vector<double> values;
    juce::String presetName, presetFolder;
};

// Unlike checkValuesBelow, looks at the root's direct children only, in document order.
SavedValues valuesOf (const juce::XmlElement& saved)
{
    SavedValues result;
    result.presetName = saved.getStringAttribute ("currentPresetName");
    result.presetFolder = saved.getStringAttribute ("currentPresetFolder");

    for (auto* child : saved.getChildIterator())
    {
        if (child->getTagName() == parameterTag && child->hasAttribute ("value"))
        {
            result.owners.add ("PARAM " + quoted (child->getStringAttribute ("id")));
            // strtod reads the longest number at the start; text it cannot read gives 0.
            result.values.push_back (std::strtod (child->getStringAttribute ("value").toRawUTF8(), nullptr));
        }
        else if (child->getTagName().equalsIgnoreCase (snapshotTag))
        {
            for (int i = 0; i < child->getNumAttributes(); ++i)
            {
                result.owners.add ("snapshot " + child->getAttributeName (i));
                result.values.push_back (std::strtod (child->getAttributeValue (i).toRawUTF8(), nullptr));
            }
        }
    }

    return result;
}

bool nearlyEqual (double a, double b)
{
    // Relative tolerance of 1e-7 of the larger of 1 and |a|: for a = 1000 a gap up to 1e-4 passes,
    // for a = 0.5 up to 1e-7; the equality test lets two equal infinities pass.
    return a == b || std::abs (a - b) <= 1.0e-7 * juce::jmax (1.0, std::abs (a));
}

juce::String idOf (juce::AudioProcessorParameter& parameter)
{
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&parameter))
        return ranged->getParameterID();

    return parameter.getName (64);
}
} // namespace

namespace fuzzcheck
{
float heldValue (juce::AudioProcessorParameter& parameter)
{
    // A switch or an integer keeps the normalised value a host set (0.7 on a switch stays 0.7,
    // as JUCE's parameters do), but it stands for its step, which is what the tree and a save
    // record.
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&parameter))
        return ranged->convertTo0to1 (ranged->convertFrom0to1 (parameter.getValue()));

    return parameter.getValue();
}

std::vector<float> heldValues (Quorvel2AudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (heldValue (*parameter));

    return values;
}

void parametersAreAsBefore (Quorvel2AudioProcessor& processor, const std::vector<float>& before,
                            const char* when, const char* after)
{
    const auto now = heldValues (processor);
    const auto& parameters = processor.getParameters();

    // Runs over the earlier list, whose length matches this processor's parameter count when taken
    // from the same processor.
    for (size_t i = 0; i < before.size(); ++i)
    {
        // Both floats are widened to double for the comparison.
        if (! nearlyEqual (before[i], now[i]))
            fail (after, "parameter " + quoted (idOf (*parameters[(int) i])) + " was " + juce::String (before[i], 9)
                             + " " + when + " and is " + juce::String (now[i], 9) + " now");
    }
}

void savedValuesAreSound (Quorvel2AudioProcessor& processor, const juce::XmlElement& saved, const char* after)
{
    checkValuesBelow (saved, after);

    for (auto* parameter : processor.getParameters())
    {
        const auto id = idOf (*parameter);
        const juce::XmlElement* element = nullptr;

        // The parameter tree takes the last child with the parameter's id, as a restore does.
        for (auto* child : saved.getChildWithTagNameIterator (parameterTag))
            if (child->getStringAttribute ("id") == id)
                element = child;

        // An element without a value attribute counts the same as a missing element.
        if (element == nullptr || ! element->hasAttribute ("value"))
            fail (after, "the saved document has no PARAM with a value for " + quoted (id));

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        // A parameter that is not ranged is only required to be present with a value.
        if (ranged == nullptr)
            continue;

        const auto text = element->getStringAttribute ("value");
        // Read as a restore reads it (a value beyond the range, such as 2 on a switch, stands for
        // the range's end), with a little more room than for a value read back: the tree gets the
        // parameter's value through JUCE's own conversions, in plain units.
        constexpr auto largest = (double) std::numeric_limits<float>::max();
        // Clamped to the float range before the cast, so a text such as "1e300" reads as the
        // largest float rather than infinity.
        const auto number = (float) juce::jlimit (-largest, largest, std::strtod (text.toRawUTF8(), nullptr));
        const auto holds = heldValue (*ranged);

        // Compared normalised with a tolerance of 1e-6, looser than the 1e-7 used for values read
        // back.
        if (std::abs (ranged->convertTo0to1 (number) - holds) > 1.0e-6f)
            fail (after, "the saved PARAM " + quoted (id) + " has the value " + quoted (text) + ", the parameter holds "
                             + juce::String (ranged->convertFrom0to1 (holds), 9) + " (normalised "
                             + juce::String (holds, 9) + ")");
    }
}

std::unique_ptr<juce::XmlElement> savedBlockIsSound (Quorvel2AudioProcessor& processor,
                                                     const juce::MemoryBlock& block, const char* after)
{
    // The project's reader returns null for a block it cannot read.
    auto xml = UntrustedXmlReader::parseStateBlock (block.getData(), (int) block.getSize());

    if (xml == nullptr)
        fail (after, "the saved state block (" + juce::String ((int) block.getSize()) + " bytes) does not read back");

    savedValuesAreSound (processor, *xml, after);
    // The parsed document goes back to the caller, which compares two of them.
    return xml;
}

void savedPresetIsSound (Quorvel2AudioProcessor& processor, const juce::File& file, const char* after)
{
    const auto xml = UntrustedXmlReader::parseFile (file);

    if (xml == nullptr)
        fail (after, "the saved preset " + file.getFileName() + " does not read back");

    savedValuesAreSound (processor, *xml, after);
}

void saveAndRestoreKeepsValues (Quorvel2AudioProcessor& processor, const char* after)
{
    // Taken before any save, so the restore must bring back what the instance held at the start.
    const auto before = heldValues (processor);

    juce::MemoryBlock first;
    processor.getStateInformation (first);
    const auto firstXml = savedBlockIsSound (processor, first, after);

    // Restores the very block just saved.
    processor.setStateInformation (first.getData(), (int) first.getSize());
    parametersAreFinite (processor, after);

    parametersAreAsBefore (processor, before, "when saved", after);

    juce::MemoryBlock second;
    processor.getStateInformation (second);
    const auto secondXml = savedBlockIsSound (processor, second, after);

    // Both documents were checked above, so neither pointer is null here.
    const auto a = valuesOf (*firstXml);
    const auto b = valuesOf (*secondXml);

    if (a.presetName != b.presetName || a.presetFolder != b.presetFolder)
        fail (after, "the first save names the preset " + quoted (a.presetFolder) + "/" + quoted (a.presetName)
                         + ", the save after restoring it " + quoted (b.presetFolder) + "/" + quoted (b.presetName));

    // Same owners in the same order means the same count of values, so indexing b below stays in
    // range.
    if (a.owners != b.owners)
        fail (after, "the first save holds the values [" + a.owners.joinIntoString (", ") + "], the save after restoring it ["
                         + b.owners.joinIntoString (", ") + "]");

    for (size_t i = 0; i < a.values.size(); ++i)
    {
        if (! nearlyEqual (a.values[i], b.values[i]))
            fail (after, "the first save holds " + a.owners[(int) i] + " = " + juce::String (a.values[i], 9)
                             + ", the save after restoring it " + juce::String (b.values[i], 9));
    }
}
} // namespace fuzzcheck
