/*
 * Makes the process ignore SIGHUP, whose default action would end it.
 */
#include "app/console_session.h"

#include <csignal>

void DetachFromConsole()
{
    std::signal(SIGHUP, SIG_IGN);
}
