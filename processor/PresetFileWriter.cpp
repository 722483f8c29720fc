#include "PresetFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int maximumNameAttempts = 100;

// POSIX calls directly: every result is looked at, where JUCE's streams drop a short write.
int openRetrying (const char* path, int flags, mode_t mode = 0)
{
    for (;;)
    {
        const int fd = ::open (path, flags, mode);

        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

bool writeAll (int fd, const char* data, size_t numBytes)
{
    while (numBytes > 0)
    {
        const auto written = ::write (fd, data, numBytes);

        if (written < 0)
        {
            if (errno == EINTR)
                continue;

            return false;
        }

        // Nothing written and no error: the file cannot grow; looping would never end.
        if (written == 0)
            return false;

        data += written;
        numBytes -= (size_t) written;
    }

    return true;
}

// Reads at most numBytes; the count read, or -1 on an error.
ssize_t readUpTo (int fd, char* buffer, size_t numBytes)
{
    size_t total = 0;

    while (total < numBytes)
    {
        const auto got = ::read (fd, buffer + total, numBytes - total);

        if (got < 0)
        {
            if (errno == EINTR)
                continue;

            return -1;
        }

        if (got == 0)
            break;

        total += (size_t) got;
    }

    return (ssize_t) total;
}

// Opened afresh after the close, so a network file system fetches what the server kept instead
// of answering from this client's cache; one byte more than expected is asked for, to see a file
// that is longer than meant.
bool holdsExactly (const char* path, const void* data, size_t numBytes)
{
    const int fd = openRetrying (path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);

    if (fd < 0)
        return false;

    juce::HeapBlock<char> readBack (numBytes + 1);
    const auto got = readUpTo (fd, readBack.get(), numBytes + 1);
    ::close (fd);

    return got == (ssize_t) numBytes && std::memcmp (readBack.get(), data, numBytes) == 0;
}

juce::String randomHexDigits (std::mt19937& generator)
{
    return juce::String::toHexString ((juce::int64) generator()).paddedLeft ('0', PresetFileWriter::temporaryRandomDigits);
}

// Best effort: makes the rename itself survive a power cut. Some file systems refuse to sync a
// folder; the new file is complete either way.
void syncFolder (const juce::File& folder)
{
    const int fd = openRetrying (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd >= 0)
    {
        (void) ::fsync (fd);
        ::close (fd);
    }
}

// Writes the whole file, flushes it to disk and closes it; false on any failure.
bool writeAndClose (int fd, const void* data, size_t numBytes)
{
    auto ok = writeAll (fd, static_cast<const char*> (data), numBytes) && ::fsync (fd) == 0;

#if defined (POSIX_FADV_DONTNEED)
    // The written pages are on disk now; dropping them from the cache makes the read-back below
    // come from the disk, not from memory (a hint: a file system may ignore it).
    if (ok)
        (void) ::posix_fadvise (fd, 0, 0, POSIX_FADV_DONTNEED);
#endif

    // A network file system may report a failed write only here. After a failed close the
    // descriptor is gone all the same, so it is never closed twice.
    if (::close (fd) != 0)
        ok = false;

    return ok;
}
} // namespace

bool PresetFileWriter::replaceWithData (const juce::File& target, const void* data, size_t numBytes)
{
    const auto folder = target.getParentDirectory();

    // Seeded per call from the system's entropy: no generator state shared between threads, and
    // two processes do not walk the same sequence of names.
    std::random_device entropy;
    std::mt19937 generator (entropy());

    for (int attempt = 0; attempt < maximumNameAttempts; ++attempt)
    {
        const auto temporary = folder.getChildFile (temporaryPrefix + randomHexDigits (generator) + temporarySuffix);
        const auto temporaryPath = temporary.getFullPathName();

        // Exclusive: a name another writer holds (or a leftover of an interrupted save) is never
        // written into, and no symbolic link lying there is followed. The permissions are those
        // JUCE's own streams give a new file, as saves had before.
        const int fd = openRetrying (temporaryPath.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;

            return false;
        }

        const auto replaced = writeAndClose (fd, data, numBytes)
                           && holdsExactly (temporaryPath.toRawUTF8(), data, numBytes)
                           && ::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;

        if (! replaced)
        {
            ::unlink (temporaryPath.toRawUTF8());
            return false;
        }

        syncFolder (folder);
        return true;
    }

    return false;
}

int PresetFileWriter::getMaximumFileNameBytes (const juce::File& folder)
{
    constexpr int fallback = 255;

    auto existing = folder;

    while (! existing.isDirectory() && existing != existing.getParentDirectory())
        existing = existing.getParentDirectory();

    const auto limit = ::pathconf (existing.getFullPathName().toRawUTF8(), _PC_NAME_MAX);

    return limit > 0 ? (int) juce::jmin (limit, (long) std::numeric_limits<int>::max()) : fallback;
}
