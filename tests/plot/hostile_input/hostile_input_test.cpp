// Template files and drag payloads come from disk or from another process.
// Every prefix of each fixture and copies with a field overwritten by
// extreme values are read: each read ends with one of its documented
// results, and no allocation of the read is driven by a size the input
// announces, only by the input itself.
//
// The allocation watch replaces malloc, calloc and realloc of this
// executable by pass-throughs to the C library that remember the largest
// request while watching. Under the address sanitizer, which owns the
// allocator, the watch is off and the reads run unwatched.

#include "plot/data_set_registry.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_data_drag.h"
#include "plot/plot_template.h"
#include "tests/plot/files/hex_fixture.h"
#include "tests/plot/plot_test_support.h"

#include <QDataStream>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largestRequest{0};

// Called by the allocation functions below, which the address sanitizer's
// build leaves out.
[[maybe_unused]] void NoteRequest(std::size_t size)
{
    if (!watching.load(std::memory_order_relaxed)) {
        return;
    }
    std::size_t seen = largestRequest.load(std::memory_order_relaxed);
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocationsWatched = false;
#else
constexpr bool kAllocationsWatched = true;
#endif

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) noexcept
{
    NoteRequest(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    NoteRequest(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) noexcept
{
    NoteRequest(size);
    return __libc_realloc(pointer, size);
}

void free(void* pointer) noexcept
{
    __libc_free(pointer);
}
}
#endif

namespace {

using didevod::test::HexBytes;
using didevod::test::PlotTestApplication;
using didevod::test::ReadHexFixture;
using didevod::test::RecordingPlotMessages;

// What the library's own objects take, whatever the input: the largest
// request of a read may exceed the input's size by no more than this.
constexpr std::size_t kFixedAllocationBytes = 4096;

// The largest allocation request made while reading.
std::size_t LargestRequestOf(const std::function<void()>& read)
{
    largestRequest = 0;
    watching = true;
    read();
    watching = false;
    return largestRequest;
}

// Every prefix, then copies with each 4-byte window overwritten by values
// a hostile count or length would take.
QList<QByteArray> HostileVariants(const QByteArray& bytes)
{
    QList<QByteArray> variants;
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        variants.append(bytes.left(length));
    }
    for (const char* value : {"FFFFFFFF", "7FFFFFF0", "80000000", "00000000", "00100000"}) {
        const QByteArray word = HexBytes(value);
        for (qsizetype offset = 0; offset < bytes.size(); ++offset) {
            QByteArray changed = bytes;
            changed.replace(offset, std::min<qsizetype>(4, bytes.size() - offset), word);
            variants.append(changed.left(bytes.size()));
        }
    }
    return variants;
}

// The watch sees what the library asks of the allocator.
TEST(AllocationWatch, SeesLargeRequests)
{
    if (!kAllocationsWatched) {
        GTEST_SKIP() << "the address sanitizer owns the allocator";
    }
    const std::size_t largest = LargestRequestOf([] { QByteArray bytes(1 << 20, 'x'); });
    EXPECT_GE(largest, std::size_t(1 << 20));
}

class HostileInput : public ::testing::Test {
public:
    void ExpectBounded(const QByteArray& input, std::size_t largest)
    {
        if (kAllocationsWatched) {
            EXPECT_LE(largest, std::size_t(input.size()) + kFixedAllocationBytes) << input.toHex().toStdString();
        }
    }

    QApplication& application = PlotTestApplication();
    RecordingPlotMessages messages;
};

TEST_F(HostileInput, TemplateReadsEndWithTheirResultAndBoundedAllocations)
{
    for (const char* fixture : {"templates/every_record.hex", "templates/line_layer_v105.hex",
                                "templates/line_layer_v100.hex", "templates/contour_versions.hex",
                                "templates/axis_without_layer_axis.hex"}) {
        SCOPED_TRACE(fixture);
        for (const QByteArray& input : HostileVariants(ReadHexFixture(fixture))) {
            int result = -1;
            const std::size_t largest = LargestRequestOf([&] {
                VPTemplate graphTemplate;
                QDataStream stream(input);
                result = graphTemplate.ReadStream(stream);
            });
            EXPECT_TRUE(result == 0 || result == 1) << input.toHex().toStdString();
            ExpectBounded(input, largest);
            messages.Clear();
        }
    }
}

TEST_F(HostileInput, DropsBuildAPlotOrNothingWithBoundedAllocations)
{
    auto target = std::make_unique<VGLGraphWidget>(nullptr, "X", "Y", "Z", 1, "target");
    const auto* plot = new VPlotData("T", DoubleArray{0, 1, 2}, DoubleArray{1, 3, 2}, target.get());
    const QByteArray payload = VPlotDataDrag::Encode(*plot);
    // The form without the magic: the names and points only.
    const QByteArray plain = payload.mid(12, payload.size() - 12 - 59);
    for (const QByteArray& fixture : {payload, plain}) {
        for (const QByteArray& input : HostileVariants(fixture)) {
            const qsizetype plots = target->GetPlots().size();
            VPlotData* dropped = nullptr;
            const std::size_t largest =
                LargestRequestOf([&] { dropped = VPlotDataDrag::decode(input, target.get()); });
            EXPECT_EQ(target->GetPlots().size(), plots + (dropped != nullptr ? 1 : 0));
            ExpectBounded(input, largest);
            if (dropped != nullptr) {
                EXPECT_LE(dropped->GetNumPoints(), input.size() / 16);
                const int dataSetId = dropped->GetDataSetId();
                EXPECT_TRUE(target->RemovePlot(dropped, true));
                DeleteDataSetById(dataSetId, true);
            }
        }
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

}  // namespace
