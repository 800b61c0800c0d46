// A line that only mentions a thread, in a block comment: no start.
#include <string>

/*
    std::thread worker(work);
*/
std::string ProbeThreadOnlyMentioned()
{
    return "std::thread";
}
