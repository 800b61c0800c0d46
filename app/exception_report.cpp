/*
 * Turns failures that escape the program's main work into a message on standard error, flushed at
 * once, and an end of the process or status 1.
 */
#include "app/exception_report.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

namespace {

int ReportException(const char* text)
{
    std::fputs("\nException reported: \n  ", stderr);
    std::fputs(text, stderr);
    std::fputs("\n\n", stderr);
    std::fflush(stderr);
    return 1;
}

void OnOutOfMemory()
{
    // operator new calls its handler again for as long as the handler returns, so throwing is what
    // ends the retries.
    throw std::bad_alloc();
}

void OnTerminate()
{
    std::fputs("\nApplication exception reported: \n  Terminate Handler error.\n\n", stderr);
    std::fflush(stderr);
    // A terminate handler must not return.
    std::abort();
}

}  // namespace

int RunReportingExceptions(const std::function<int()>& body)
{
    try {
        return body();
    } catch (const char* text) {
        return ReportException(text);
    } catch (const std::string& text) {
        return ReportException(text.c_str());
    } catch (const std::bad_alloc&) {
        return ReportException("Memory allocation error.");
    }
}

void InstallFailureHandlers()
{
    std::set_new_handler(OnOutOfMemory);
    std::set_terminate(OnTerminate);
}
