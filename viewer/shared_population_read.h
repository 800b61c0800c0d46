#pragma once

// One reading of a step's population file for the views that show it: the
// first view that needs the file reads it, on its own thread, and the others
// wait for that reading; the data read stay shared while a view holds them.
// A view that goes stops waiting at once. A reading whose view goes stops
// as well, and a view still waiting then reads the file itself.

#include "viewer/population_files.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class SharedPopulationRead {
public:
    using Read = std::shared_ptr<const FileRead<PopulationFile>>;

    explicit SharedPopulationRead(QString path) : path_(std::move(path)) {}
    SharedPopulationRead(const SharedPopulationRead&) = delete;
    SharedPopulationRead& operator=(const SharedPopulationRead&) = delete;

    const QString& Path() const { return path_; }

    // The file's data, read by this call or by another; null once `stop`
    // is set. Called on the asking view's thread.
    Read Get(const std::atomic<bool>& stop);

private:
    // How often a waiting view looks at its stop flag: its going sets the
    // flag and wakes nothing.
    static constexpr std::chrono::milliseconds kStopLookInterval{10};

    const QString path_;
    std::mutex mutex_;
    std::condition_variable readingEnded_;
    bool reading_ = false;
    std::weak_ptr<const FileRead<PopulationFile>> read_;  // the last complete reading
};
