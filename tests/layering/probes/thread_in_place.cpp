// A thread made in place in an optional, as the guarded start itself makes one.
#include <optional>
#include <thread>

void ProbeThreadMadeInPlace()
{
    std::optional<std::thread> thread{std::in_place, [] {}};
    thread->join();
}
