#pragma once

// The small workspaces of tests/data/setup and the texts of the number
// readers' messages, as the page tests expect them.

#include "tests/setup/page_harness.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace didevod::test {

// Reads the workspace `name` of tests/data/setup into the window's current set.
inline void ReadSetupFixture(FakeMainWindow& mainWindow, const char* name)
{
    QFile file(QStringLiteral(DIDEVOD_TEST_DATA_DIR "/setup/") + QString::fromLatin1(name));
    ASSERT_EQ(mainWindow.workspace.ReadWorkspace(file, true), 0) << name;
}

// "Value out of range." under the label, with the allowed range as shown ("[ 2 , 20 ]").
inline QString RangeMessage(const char* label, const char* range)
{
    return QStringLiteral("Value out of range.\n\nAt Label:  ") + QString::fromLatin1(label) +
           QStringLiteral("\n\nAllowable range =  ") + QString::fromLatin1(range);
}

}  // namespace didevod::test
