#include "PresetManager.h"
#include "ParameterState.h"
#include "PresetFileWriter.h"
#include "UntrustedXmlReader.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::String factoryFolderName { "Factory" };
const juce::String userFolderName { "User" };

bool namesInOrder (const juce::String& a, const juce::String& b)
{
    return a.compareIgnoreCase (b) < 0;
}

const juce::String nameTooLongReason { "The name is too long for a file name." };

// Measured in bytes as the file system stores them (UTF-8), against the limit of the file system
// that holds the presets.
bool fitsAsFileName (const juce::String& fileName)
{
    return fileName.getNumBytesAsUTF8()
        <= (size_t) PresetFileWriter::getMaximumFileNameBytes (PresetManager::getPresetsRoot());
}

// The bytes juce::XmlElement::writeTo writes to a file with the default format (XML header,
// CR LF line ends, attributes wrapped after 60 characters), so files read back as before; written
// whole or not at all, and never mixed with another instance's save of the same name.
bool writePresetFile (const juce::XmlElement& xml, const juce::File& presetFile)
{
    juce::MemoryOutputStream bytes;
    xml.writeTo (bytes);

    return PresetFileWriter::replaceWithData (presetFile, bytes.getData(), bytes.getDataSize());
}
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& treeToManage)
    : apvts (treeToManage),
      stateType (treeToManage.state.getType())
{
    const auto root = getPresetsRoot();
    root.createDirectory();
    root.getChildFile (factoryFolderName).createDirectory();
    root.getChildFile (userFolderName).createDirectory();

    moveLoosePresetsToFactory();
    scanPresets();

    if (getNumPresets() > 0)
        loadPreset (0);
}

PresetManager::~PresetManager() = default;

//==================================================================================================
juce::File PresetManager::getPresetsRoot()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile ("Audio/Presets/Marrowick/Quorvel2");
}

juce::File PresetManager::getPresetFolder (const juce::String& folderName)
{
    return getPresetsRoot().getChildFile (folderName);
}

juce::Array<juce::File> PresetManager::findPresetFiles (const juce::File& folder)
{
    // The native listing on Linux and macOS matches wildcards with case, Windows without; filtering
    // here keeps "Pad.QVRL" a preset file everywhere.
    const auto wildcard = "*" + presetExtension;
    juce::Array<juce::File> found;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (file.getFileName().matchesWildcard (wildcard, true))
            found.add (file);

    return found;
}

void PresetManager::moveLoosePresetsToFactory()
{
    const auto factory = getPresetsRoot().getChildFile (factoryFolderName);

    for (const auto& file : findPresetFiles (getPresetsRoot()))
        file.moveFileTo (factory.getChildFile (file.getFileName()));
}

bool PresetManager::compareByFileStem (const juce::File& a, const juce::File& b)
{
    return namesInOrder (a.getFileNameWithoutExtension(), b.getFileNameWithoutExtension());
}

bool PresetManager::isUsableName (const juce::String& name)
{
    return whyNameIsRefused (name).isEmpty();
}

juce::String PresetManager::whyNameIsRefused (const juce::String& name)
{
    if (name == unsavedName)
        return "\"" + juce::String (unsavedName) + "\" stands for a sound that is not saved; choose another name.";

    if (name.isEmpty())
        return "The name is empty.";

    if (name.containsAnyOf ("/\\"))
        return "A name cannot contain / or \\.";

    if (name == "." || name == "..")
        return "\".\" and \"..\" cannot be used as names.";

    // Whatever the platform reads as an absolute path ("~user" here, "C:x" on Windows) would leave
    // the parent folder: only a name that stays a direct child under exactly this name is usable.
    const auto parent = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto child = parent.getChildFile (name);

    if (child.getParentDirectory() != parent || child.getFileName() != name)
        return "The name would lead outside the presets folder.";

    // Refused only where the file system would refuse the preset's file name: the save's own
    // temporary file has a short name of its own.
    if (! fitsAsFileName (name + presetExtension))
        return nameTooLongReason;

    return {};
}

juce::String PresetManager::whyFolderNameIsRefused (const juce::String& folderName)
{
    // A preset's rules, except that a folder's name carries no extension: only the length is
    // measured differently.
    const auto reason = whyNameIsRefused (folderName);

    if (reason != nameTooLongReason)
        return reason;

    return fitsAsFileName (folderName) ? juce::String() : juce::String ("The folder's name is too long for a file name.");
}

//==================================================================================================
void PresetManager::scanPresets()
{
    juce::StringArray folderNames;

    for (const auto& folder : getPresetsRoot().findChildFiles (juce::File::findDirectories, false, "*"))
        folderNames.add (folder.getFileName());

    std::sort (folderNames.begin(), folderNames.end(), namesInOrder);

    juce::Array<PresetEntry> found;

    for (const auto& folderName : folderNames)
    {
        auto files = findPresetFiles (getPresetFolder (folderName));
        std::sort (files.begin(), files.end(), compareByFileStem);

        for (const auto& file : files)
            found.add ({ folderName, file.getFileNameWithoutExtension(), file });
    }

    const juce::ScopedLock sl (lock);
    presets.swapWith (found); // same array object, so pointers to it stay valid
    findCurrentInList();
}

void PresetManager::findCurrentInList()
{
    currentIndex = -1;

    for (int i = 0; i < presets.size(); ++i)
    {
        const auto& entry = presets.getReference (i);

        if (entry.name == currentName && entry.folder == currentFolder)
        {
            currentIndex = i;
            return;
        }
    }
}

int PresetManager::getNumPresets() const
{
    const juce::ScopedLock sl (lock);
    return presets.size();
}

PresetEntry PresetManager::getPreset (int index) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, presets.size()) ? presets.getReference (index) : PresetEntry {};
}

//==================================================================================================
bool PresetManager::loadPreset (int index)
{
    // Held across the file read and the tree replacement, so the host state never sees the new
    // values with the old preset's name or snapshot.
    const juce::ScopedLock sl (lock);

    if (! juce::isPositiveAndBelow (index, presets.size()))
        return false;

    const auto entry = presets.getReference (index);
    const auto xml = UntrustedXmlReader::parseFile (entry.path);

    // Letter case ignored, as JUCE's hasTagName does, but without its debug assertion on a file
    // whose root was written in other case.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType.toString()))
        return false;

    replaceParameterState (apvts, juce::ValueTree::fromXml (*xml));

    currentIndex = index;
    currentName = entry.name;
    currentFolder = entry.folder;
    takeSnapshot();
    return true;
}

bool PresetManager::savePreset (const juce::String& name, const juce::String& folder)
{
    if (! isUsableName (name) || whyFolderNameIsRefused (folder).isNotEmpty())
        return false;

    // Held from the copy of the state to the rescan, so the host state sees the current preset
    // either before the save or after it, never the new name with the old values or list.
    const juce::ScopedLock sl (lock);

    const auto categoryFolder = getPresetFolder (folder);
    categoryFolder.createDirectory();

    const auto xml = apvts.copyState().createXml();

    if (xml == nullptr)
        return false;

    xml->setAttribute ("presetName", name);
    xml->setAttribute ("presetFolder", folder);

    // Whole or not at all: a failed write leaves an existing preset as it was and changes nothing
    // here, so the editor can say so while the current preset and its snapshot stay true.
    if (! writePresetFile (*xml, categoryFolder.getChildFile (name + presetExtension)))
        return false;

    // The file now holds these values: they are the current preset, unmodified, and the rescan
    // finds its place in the list (or leaves it unlisted, as before, when the file vanished).
    currentName = name;
    currentFolder = folder;
    takeSnapshot();
    scanPresets();
    return true;
}

void PresetManager::loadPrevious()
{
    const juce::ScopedLock sl (lock);
    const auto n = presets.size();

    if (n > 0)
        loadPreset ((n - 1 + juce::jmax (currentIndex, 0)) % n);
}

void PresetManager::loadNext()
{
    const juce::ScopedLock sl (lock);
    const auto n = presets.size();

    if (n > 0)
        loadPreset ((currentIndex + 1) % n);
}

void PresetManager::deleteCurrent()
{
    const juce::ScopedLock sl (lock);

    if (! juce::isPositiveAndBelow (currentIndex, presets.size()))
        return;

    presets.getReference (currentIndex).path.deleteFile();

    currentName.clear();
    currentFolder.clear();
    snapshot.clear();
    scanPresets();
}

void PresetManager::setCurrentPreset (const juce::String& name, const juce::String& folder)
{
    const juce::ScopedLock sl (lock);
    currentName = name;
    currentFolder = folder;
    findCurrentInList();
}

void PresetManager::clearCurrentPreset()
{
    const juce::ScopedLock sl (lock);
    currentIndex = -1;
    currentName.clear();
    currentFolder.clear();
    snapshot.clear();
}

void PresetManager::takeSnapshot()
{
    const juce::ScopedLock sl (lock);
    snapshot.clear();

    for (auto* parameter : apvts.processor.getParameters())
        snapshot.add (parameter->getValue());
}

bool PresetManager::isModified() const
{
    const juce::ScopedLock sl (lock);

    if (snapshot.isEmpty())
        return false;

    const auto& parameters = apvts.processor.getParameters();
    const auto n = juce::jmin (snapshot.size(), parameters.size());

    for (int i = 0; i < n; ++i)
        if (std::abs (parameters.getUnchecked (i)->getValue() - snapshot.getUnchecked (i)) > 1.0e-6f)
            return true;

    return false;
}

//==================================================================================================
juce::String PresetManager::getCurrentName() const
{
    const juce::ScopedLock sl (lock);
    return currentName.isNotEmpty() ? currentName : juce::String (unsavedName);
}

juce::String PresetManager::getCurrentPresetName() const
{
    const juce::ScopedLock sl (lock);
    return currentName;
}

juce::String PresetManager::getCurrentFolder() const
{
    const juce::ScopedLock sl (lock);
    return currentFolder;
}

int PresetManager::getCurrentIndex() const
{
    const juce::ScopedLock sl (lock);
    return currentIndex;
}

juce::Array<float> PresetManager::getSnapshot() const
{
    const juce::ScopedLock sl (lock);
    return snapshot;
}

void PresetManager::setSnapshot (const juce::Array<float>& values)
{
    const juce::ScopedLock sl (lock);
    snapshot = values;
}

PresetManager::CurrentPreset PresetManager::getCurrentPreset() const
{
    const juce::ScopedLock sl (lock);
    return { currentName, currentFolder, currentIndex, snapshot };
}

void PresetManager::restoreCurrentPreset (const juce::String& name,
                                          const juce::String& folder,
                                          const juce::Array<float>& snapshotValues)
{
    const juce::ScopedLock sl (lock);
    setCurrentPreset (name, folder);

    if (! snapshotValues.isEmpty())
        snapshot = snapshotValues;
}
