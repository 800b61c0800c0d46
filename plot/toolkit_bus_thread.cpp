#include "plot/toolkit_bus_thread.h"

#include "plot/started_thread.h"

#include <QDBusConnection>

#include <cstdio>

bool KeepToolkitBusThread()
{
    if (!SystemGivesAThread())
        return false;
    const long before = ThreadsOfTheProcess();
    // Makes Qt's connection manager, which starts its thread, and asks for
    // no bus: a name never connected has nothing to disconnect.
    QDBusConnection::disconnectFromBus(QStringLiteral("didevod-no-connection"));
    return ThreadsOfTheProcess() > before;
}

bool PrepareToolkitBus()
{
    if (KeepToolkitBusThread())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(ThreadNotStartedText(QStringLiteral("D-Bus"))));
    return false;
}
