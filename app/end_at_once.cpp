#include "app/end_at_once.h"

#include "files/file_replacement.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>

#include <unistd.h>

void EndAnsweredTerminationAtOnce(int status)
{
    if (FileWritingsUnderWay() != 0)
        return;
    if (QGuiApplication::clipboard()->ownsClipboard())
        return;
    std::fflush(nullptr);
    ::_exit(status);
}
