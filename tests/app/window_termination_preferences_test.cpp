// The preferences written as a termination request ends the set-up window:
// the console's line that says they were not written says why, since the
// warning box that would have said it is never shown.

#include "tests/app/user_environment.h"
#include "tests/support/signalled_program.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace didevod::test {
namespace {

TEST(WindowTerminationPreferences, APreferencesFileThatCannotBeWrittenIsToldWithTheSystemsReason)
{
    const ConfiguredUser user;
    ASSERT_EQ(::chmod(user.home.PreferencesFile().c_str(), 0444), 0);  // the user's own: kept as it is
    const std::string before = user.home.PreferencesText();
    TempDir dir, out;
    QProcessEnvironment environment = ScriptedWindowEnvironment(user, dir.path(), out.path());
    environment.insert(QStringLiteral("DIDEVOD_WINDOW_STATE"), QStringLiteral("edited"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DIDEVOD_WINDOW_IN_STATE), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    std::string output;
    while (output.find("state: edited") == std::string::npos && program.waitForReadyRead(180000))
        output += program.readAllStandardOutput().toStdString();
    ASSERT_NE(output.find("state: edited"), std::string::npos) << output;

    const bool ended = SignalAndAwaitEnd(program, SIGTERM, 10000);
    ASSERT_TRUE(ended) << "still running 10 s after the request";
    output += program.readAllStandardOutput().toStdString();
    EXPECT_NE(output.find("The preferences file was not written.\nPermission denied\n"), std::string::npos) << output;
    EXPECT_EQ(user.home.PreferencesText(), before);
}

}  // namespace
}  // namespace didevod::test
