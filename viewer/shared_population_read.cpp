#include "viewer/shared_population_read.h"

SharedPopulationRead::Read SharedPopulationRead::Get(const std::atomic<bool>& stop)
{
    std::unique_lock lock(mutex_);
    while (!stop) {
        if (Read read = read_.lock())
            return read;
        if (!reading_) {
            reading_ = true;
            lock.unlock();
            std::optional<FileRead<PopulationFile>> file = ReadPopulationFile(path_, stop);
            Read read = file ? std::make_shared<const FileRead<PopulationFile>>(std::move(*file)) : nullptr;
            lock.lock();
            reading_ = false;
            read_ = read;
            readingEnded_.notify_all();
            return read;
        }
        readingEnded_.wait_for(lock, kStopLookInterval);
    }
    return nullptr;
}
