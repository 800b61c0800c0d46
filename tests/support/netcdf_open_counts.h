#pragma once
// The library's file opens of each process a test started with the
// counting library preloaded (netcdf_open_count_preload.cpp).

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <fstream>
#include <vector>

namespace didevod::test {

// While it lives, every program started has its opens counted into `file`.
class CountedNetcdfOpens {
public:
    explicit CountedNetcdfOpens(std::filesystem::path file) : file_(std::move(file))
    {
        qputenv("LD_PRELOAD", DIDEVOD_NETCDF_OPEN_COUNT_LIBRARY);
        qputenv("DIDEVOD_NETCDF_OPEN_COUNTS", QByteArray::fromStdString(file_.string()));
    }
    ~CountedNetcdfOpens()
    {
        qunsetenv("LD_PRELOAD");
        qunsetenv("DIDEVOD_NETCDF_OPEN_COUNTS");
    }
    CountedNetcdfOpens(const CountedNetcdfOpens&) = delete;
    CountedNetcdfOpens& operator=(const CountedNetcdfOpens&) = delete;

    // The count of each process that opened a file, in the order they ended.
    std::vector<long> PerProcess() const
    {
        std::vector<long> counts;
        std::ifstream in(file_);
        for (long count = 0; in >> count;)
            counts.push_back(count);
        return counts;
    }

private:
    std::filesystem::path file_;
};

}  // namespace didevod::test
