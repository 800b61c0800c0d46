/*
 * Checks how a control string of the form domain/user:password@server/{class} is recognised, split
 * and masked for messages. Everything but the server and class is optional, and missing parts come
 * back empty.
 */
#include "win32/control_string.h"

#include <gtest/gtest.h>

namespace {

const QString classId = QStringLiteral("{3F2A6C1D-7B84-4E95-A0C3-58D1E6F47B20}");

TEST(ControlStringTest, RemoteStringsGiveUserPasswordDomainAndServer)
{
    struct Case {
        QString control;
        RemoteControlString parsed;
    };
    const Case cases[] = {
        {QStringLiteral("DOM/alice:pw@server/") + classId,
         {QStringLiteral("alice"), QStringLiteral("pw"), QStringLiteral("DOM"), QStringLiteral("server"), classId}},
        {QStringLiteral("alice@server/") + classId, {QStringLiteral("alice"), {}, {}, QStringLiteral("server"), classId}},
        {QStringLiteral("server/") + classId, {{}, {}, {}, QStringLiteral("server"), classId}},
        {QStringLiteral("bob:p@ss:w@host.lab/") + classId,
         {QStringLiteral("bob"), QStringLiteral("p"), {}, QStringLiteral("ss:w@host.lab"), classId}},
    };
    for (const Case& entry : cases) {
        EXPECT_TRUE(isRemoteControlString(entry.control)) << qPrintable(entry.control);
        const RemoteControlString parsed = parseRemoteControlString(entry.control);
        EXPECT_EQ(parsed.user, entry.parsed.user) << qPrintable(entry.control);
        EXPECT_EQ(parsed.password, entry.parsed.password) << qPrintable(entry.control);
        EXPECT_EQ(parsed.domain, entry.parsed.domain) << qPrintable(entry.control);
        EXPECT_EQ(parsed.server, entry.parsed.server) << qPrintable(entry.control);
        EXPECT_EQ(parsed.classId, classId);
    }
    // The identifier keeps only server and class; user, password and domain are dropped.
    EXPECT_EQ(parseRemoteControlString(cases[0].control).controlId(), QStringLiteral("server/") + classId);
}

TEST(ControlStringTest, OnlyAServerAndABracedClassMakeARemoteString)
{
    EXPECT_FALSE(isRemoteControlString(classId));
    // Braces alone are not enough, as their content must have the shape of a class identifier, and
    // nothing may follow the closing brace.
    EXPECT_FALSE(isRemoteControlString(QStringLiteral("server/{short}")));
    EXPECT_FALSE(isRemoteControlString(QStringLiteral("server/") + classId + QStringLiteral("&")));
}

TEST(ControlStringTest, PasswordsNeverReachMessages)
{
    EXPECT_EQ(maskedControlString(QStringLiteral("DOM/alice:pw@server/") + classId),
              QStringLiteral("DOM/alice:***@server/") + classId);
    // Masking does not depend on a class being present, so an incomplete string hides its password
    // too. Strings without a password pass through unchanged.
    EXPECT_EQ(maskedControlString(QStringLiteral("alice:secret@server")), QStringLiteral("alice:***@server"));
    EXPECT_EQ(maskedControlString(QStringLiteral("alice@server/") + classId), QStringLiteral("alice@server/") + classId);
    EXPECT_EQ(maskedControlString(QStringLiteral("Didevod.Graph")), QStringLiteral("Didevod.Graph"));
}

}  // namespace
