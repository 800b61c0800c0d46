// Batch runs of the examples that solve dense linear systems, under a limit
// of 1 GB on the process's address space (ulimit -v 1000000): they finish as
// they do without it, with the same result files. The linear-algebra library
// reserves address space for each thread it may use; with its default of one
// thread a processor it would exhaust such a limit on an eight-processor
// machine, and it retries a refused reservation for ever.

#include "tests/app/los_end_to_end_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace didevod::test {
namespace {

constexpr rlim_t address_limit = 1000000 * rlim_t{1024};  // bytes, as ulimit -v 1000000

void limit_address_space()
{
    const rlimit limit{address_limit, address_limit};
    setrlimit(RLIMIT_AS, &limit);
}

// A result file without the lines that record when and how fast it was made.
std::vector<std::string> result_lines(const fs::path& file)
{
    std::vector<std::string> lines = SplitLines(ReadFileText(file));
    std::erase_if(lines, [](const std::string& line) {
        return line.find("Date and Time of Calculation") != std::string::npos || line.starts_with("Total time") ||
               line.starts_with("Total execution time");
    });
    return lines;
}

std::vector<fs::path> files_under(const fs::path& directory)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), directory));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(BatchAddressLimit, ExamplesRunAsWithoutTheLimit)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory alone is larger than the limit";
#endif
    TempDir examples, free_out, limited_out, home;
    const fs::path source = fs::path(DIDEVOD_SOURCE_DIR) / "examples";
    fs::copy(source / "atomic_data", examples.path() / "atomic_data", fs::copy_options::recursive);
    fs::copy(source / "data", examples.path() / "data", fs::copy_options::recursive);
    for (const std::string name : {"single_cell_cr", "exodus_rz"}) {
        SCOPED_TRACE(name);
        const fs::path workspace = examples.path() / (name + ".spw");
        fs::copy_file(source / (name + ".spw"), workspace);
        const QString program = QStringLiteral(DIDEVOD_EXECUTABLE);
        ASSERT_EQ(run_batch(program, {}, workspace, name, free_out.path(), home.path()).status, 0);
        const batch_outcome limited =
            run_batch(program, {}, workspace, name, limited_out.path(), home.path(), limit_address_space);
        ASSERT_EQ(limited.status, 0) << limited.out << limited.err;

        const std::vector<fs::path> files = files_under(free_out.path() / name);
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(files_under(limited_out.path() / name), files);
        for (const fs::path& file : files)
            EXPECT_EQ(result_lines(limited_out.path() / name / file), result_lines(free_out.path() / name / file))
                << file;
    }
}

}  // namespace
}  // namespace didevod::test
