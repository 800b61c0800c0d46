#pragma once

// One reading of a step's population file for the views that show it: the
// first view that needs the file reads it, on its own thread, and the others
// wait for that reading; the data read stay shared while a view holds them.
// A view that goes stops waiting at once. A reading whose view goes stops
// as well, and a view still waiting then reads the file itself.
//
// A reading is shared only while the file is the one it read: a file
// rewritten since (another run into the same directory, a copy over it) is
// read again by the next view, while the views that showed the reading
// before keep it.

#include "viewer/population_files.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>

class SharedPopulationRead {
public:
    using Read = std::shared_ptr<const FileRead<PopulationFile>>;

    explicit SharedPopulationRead(QString path) : path_(std::move(path)) {}
    SharedPopulationRead(const SharedPopulationRead&) = delete;
    SharedPopulationRead& operator=(const SharedPopulationRead&) = delete;

    const QString& Path() const { return path_; }

    // The file's data as the file is when asked, read by this call or by
    // another; null once `stop` is set. Called on the asking view's thread.
    Read Get(const std::atomic<bool>& stop);

private:
    // What tells one file at the path from another, or from itself changed:
    // all zero when there is no file to stat. A file rewritten in place
    // keeps its size, and its time of modification may be set back; the
    // time of its status change cannot be, and moves with every write.
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};

        static FileIdentity Of(const QString& path);
        bool operator==(const FileIdentity& other) const;
    };

    // How often a waiting view looks at its stop flag: its going sets the
    // flag and wakes nothing.
    static constexpr std::chrono::milliseconds kStopLookInterval{10};

    const QString path_;
    std::mutex mutex_;
    std::condition_variable readingEnded_;
    bool reading_ = false;
    std::weak_ptr<const FileRead<PopulationFile>> read_;  // the last complete reading
    FileIdentity readFile_;                               // the file as it was before read_ was read
};
