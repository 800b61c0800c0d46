// A thread started on a line that has a "//" inside a string before it.
#include <thread>

void ProbeThreadAfterAString(const char*& shown)
{
    shown = "http://localhost"; std::thread thread([] {}); thread.join();
}
