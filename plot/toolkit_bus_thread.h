#pragma once

// Qt's D-Bus module runs every bus connection on a thread of its own, which
// it starts the first time anything asks for a bus, and then waits on the
// asking thread for that thread's answer (Qt 6.4: qdbusconnectionmanager.cpp,
// a blocking queued call). On X, the accessibility bridge asks for the
// session bus as the first window shows (QSpiAccessibleBridge, from
// QAccessible::isActive), the platform theme as a menu bar is made (a global
// menu, QGenericUnixTheme::createPlatformMenuBar), a portal theme as it
// starts. A thread the system refuses then (under a limit on the address
// space or on the user's processes) is lost, as Qt only warns
// "QThread::start: Thread creation error", and the window's thread waits for
// ever in QDBusConnection::sessionBus(). No setting of Qt 6.4 keeps the
// accessibility bridge off the bus.
//
// KeepToolkitBusThread starts that thread before the program's
// QApplication, once a thread of our own has started and been released in
// its place (SystemGivesAThread), without connecting to any bus; Qt keeps it
// for the program's life. Returns whether the system gave it: the first call
// of the program only. In the thread-sanitizer build the thread's memory
// accesses are left unseen from then on, as it runs Qt's code only.
bool KeepToolkitBusThread();

// For a program about to make its QApplication for windows: keeps the
// toolkit's D-Bus thread, or says "Unable to start the D-Bus thread." on
// standard error and returns false; the program then ends with
// kNoPaintingThreadStatus (plot/toolkit_painting_threads.h), as its windows
// could not show.
bool PrepareToolkitBus();
