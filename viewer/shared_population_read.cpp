/*
 * Hands one parsed population file to several threads through a weak pointer guarded by a mutex.
 * Get returns the live reading when its file identity equals the one taken on entry; otherwise one
 * caller reads with the mutex released while others wait and look again.
 */
#include "viewer/shared_population_read.h"

#include <QFile>

#include <sys/stat.h>

namespace {

bool SameTime(const timespec& one, const timespec& other)
{
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

}  // namespace

SharedPopulationRead::FileIdentity SharedPopulationRead::FileIdentity::Of(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool SharedPopulationRead::FileIdentity::operator==(const FileIdentity& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

SharedPopulationRead::Read SharedPopulationRead::Get(const std::atomic<bool>& stop)
{
    const FileIdentity asked = FileIdentity::Of(path_);
    std::unique_lock lock(mutex_);
    while (!stop) {
        // lock() gives null once the last holder has let go, so even an unchanged file is then
        // read again.
        if (Read read = read_.lock(); read != nullptr && readFile_ == asked)
            return read;
        if (!reading_) {
            reading_ = true;
            // Waiters need the mutex to wake and look at their stop flags; reading_ keeps a second
            // reader out meanwhile.
            lock.unlock();
            // Taken before the file is opened: a file changed meanwhile
            // makes the reading look older than it is, and the next view
            // reads again rather than share a reading of another file.
            const FileIdentity reading = FileIdentity::Of(path_);
            std::optional<FileRead<PopulationFile>> file = ReadPopulationFile(path_, stop);
            Read read = file ? std::make_shared<const FileRead<PopulationFile>>(std::move(*file)) : nullptr;
            lock.lock();
            reading_ = false;
            // A reading that gave nothing leaves read_ null, so a woken waiter finds no match and
            // reads.
            read_ = read;
            readFile_ = reading;
            readingEnded_.notify_all();
            return read;
        }
        readingEnded_.wait_for(lock, kStopLookInterval);
    }
    return nullptr;
}
