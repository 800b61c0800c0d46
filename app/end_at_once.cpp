/*
 * Ends the process without the usual clean-up, unless a file write or the clipboard still needs
 * it.
 */
#include "app/end_at_once.h"

#include "files/file_replacement.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>

#include <unistd.h>

AnsweredEnd EndAnsweredTerminationAtOnce(int status)
{
    if (FileWritingsUnderWay() != 0)
        return AnsweredEnd::kOrdinary;
    if (QGuiApplication::clipboard()->ownsClipboard())
        return AnsweredEnd::kOnceTheApplicationHasGone;
    EndNow(status);
}

void EndNow(int status)
{
    // _exit does not flush the stdio buffers, so their output would be lost.
    std::fflush(nullptr);
    ::_exit(status);
}
