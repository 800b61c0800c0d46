// The program's own clipboard content, replaced by a new copy, is let go
// off the window's thread when it is large, and only its own.

#include "plot/clipboard_content.h"
#include "tests/plot/plot_test_support.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMetaType>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Where the last copy of a witness went: the thread that let it go.
struct WitnessState {
    std::atomic<bool> gone{false};
    std::thread::id goneOn;
};

// A value held in the content that records, as its last copy goes, the
// thread it went on.
struct ReleaseWitness {
    struct Recorder {
        std::shared_ptr<WitnessState> state;
        ~Recorder()
        {
            state->goneOn = std::this_thread::get_id();
            state->gone = true;
        }
    };
    std::shared_ptr<Recorder> recorder;
};

}  // namespace

Q_DECLARE_METATYPE(ReleaseWitness)

namespace {

// Content of `bytes` bytes of text, holding a witness of its release.
std::unique_ptr<ReleasableMimeData> ContentWithWitness(qsizetype bytes, const std::shared_ptr<WitnessState>& state)
{
    auto content = std::make_unique<ReleasableMimeData>();
    content->setData(QStringLiteral("text/plain"), QByteArray(bytes, 'x'));
    content->setImageData(QVariant::fromValue(ReleaseWitness{std::make_shared<ReleaseWitness::Recorder>(state)}));
    return content;
}

bool WaitUntilGone(const WitnessState& state)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!state.gone && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return state.gone;
}

TEST(ClipboardContent, TheProgramsOwnLargeContentIsLetGoOffTheThreadThatReplacesIt)
{
    didevod::test::PlotTestApplication();
    const struct {
        const char* what;
        qsizetype bytes;
        bool offThisThread;
    } cases[] = {
        {"a copy of 64 MB", qsizetype(64) << 20, true},
        {"a copy of 1 kB", 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto state = std::make_shared<WitnessState>();
        ReplaceClipboardContent(ContentWithWitness(c.bytes, state));
        ASSERT_FALSE(state->gone);
        ReplaceClipboardContent(std::make_unique<ReleasableMimeData>());
        ASSERT_TRUE(WaitUntilGone(*state)) << "the replaced content was never let go";
        EXPECT_EQ(state->goneOn != std::this_thread::get_id(), c.offThisThread);
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats().size(), 0);
    }
}

}  // namespace
