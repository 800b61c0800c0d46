#include "app/message_helpers.h"
#include "app/message_presenter.h"
#include "tests/app/test_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

using didevod::test::TestApplication;

class MessageHelpers : public testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        SetNoGuiMode(false);
        SetApplicationName(QStringLiteral(" "));
        SetMessagePresenter([this](const MessageRequest& request) {
            shown.push_back(request);
            return answer;
        });
    }
    void TearDown() override
    {
        SetMessagePresenter({});
        SetNoGuiMode(false);
    }

    std::vector<MessageRequest> shown;
    int answer = 0;
};

TEST_F(MessageHelpers, ConsoleModePrintsTrimmedTextAndAnswersSafely)
{
    SetNoGuiMode(true);
    testing::internal::CaptureStdout();
    ShowWarning(QStringLiteral("\n\n  Check the input.  \n"));
    ShowInformation(QStringLiteral("Done"), true);
    const bool yes = AskWarningYesNo(QStringLiteral("Overwrite?"));
    const int button = AskContinueOrCancel(QStringLiteral("Go on?"));
    EngineWarning("engine says\n");
    ShowWarningStd("  std text");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Check the input.\nDone\nOverwrite?\nGo on?\nengine says\nstd text\n");
    EXPECT_FALSE(yes);
    EXPECT_EQ(button, 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(MessageHelpers, CaptionsJoinTheApplicationNameAndTheKind)
{
    ShowWarning(QStringLiteral("w"));  // before the name is set
    SetApplicationName(QStringLiteral("DIDEVOD"));
    ShowWarning(QStringLiteral("w"));
    ShowInformation(QStringLiteral("<b>i</b>"), true);
    AskContinueOrCancel(QStringLiteral("c"));
    AskWarningYesNo(QStringLiteral("y"));
    const struct {
        MessageKind kind;
        const char* caption;
    } expected[] = {
        {MessageKind::Warning, "  Warning"},
        {MessageKind::Warning, "DIDEVOD Warning"},
        {MessageKind::Information, "DIDEVOD Information"},
        {MessageKind::ContinueOrCancel, "DIDEVOD Warning"},
        {MessageKind::WarningYesNo, "DIDEVOD Warning"},
    };
    ASSERT_EQ(shown.size(), std::size(expected));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].kind, expected[i].kind);
        EXPECT_EQ(shown[i].caption, QString::fromLatin1(expected[i].caption));
    }
    EXPECT_TRUE(shown[2].richText);
}

TEST_F(MessageHelpers, AnswersOfTheBoxesReachTheCaller)
{
    answer = 1;
    EXPECT_TRUE(AskWarningYesNo(QStringLiteral("y")));
    EXPECT_EQ(AskContinueOrCancel(QStringLiteral("c")), 1);
    answer = 0;
    EXPECT_FALSE(AskWarningYesNo(QStringLiteral("y")));
    EXPECT_EQ(AskContinueOrCancel(QStringLiteral("c")), 0);
}

TEST_F(MessageHelpers, BoxesAskedForOffTheGuiThreadAreShownByTheGuiThread)
{
    QThread* presentingThread = nullptr;
    SetMessagePresenter([&](const MessageRequest&) {
        presentingThread = QThread::currentThread();
        return 1;
    });
    bool answerSeen = false;
    QThread* worker = QThread::create([&] { answerSeen = AskWarningYesNo(QStringLiteral("from a worker")); });
    worker->start();
    while (!worker->wait(10))
        QCoreApplication::processEvents();
    delete worker;
    EXPECT_EQ(presentingThread, TestApplication().thread());
    EXPECT_TRUE(answerSeen);
}

TEST_F(MessageHelpers, TheRealBoxCarriesCaptionAndText)
{
    SetMessagePresenter({});
    SetApplicationName(QStringLiteral("DIDEVOD"));
    QString caption;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(AskWarningYesNo(QStringLiteral("  Replace the run?  ")));
    EXPECT_EQ(caption, QStringLiteral("DIDEVOD Warning"));
    EXPECT_EQ(text, QStringLiteral("Replace the run?"));
}

TEST(MessageHelpersDeathTest, FatalErrorPrintsAndEndsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::function<void()> call;
        const char* printed;
    } cases[] = {
        {"text", [] { ShowFatalError(QStringLiteral("  disk full \n")); }, "\ndisk full\n$"},
        {"engine entry", [] { EngineFatalError("engine stopped"); }, "\nengine stopped\n$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                SetNoGuiMode(true);
                dup2(STDERR_FILENO, STDOUT_FILENO);  // let the death test see standard output
                c.call();
            },
            testing::ExitedWithCode(1), c.printed);
    }
}

}  // namespace
