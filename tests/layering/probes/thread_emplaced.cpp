// A thread emplaced into an optional.
#include <optional>
#include <thread>

void ProbeThreadEmplaced()
{
    std::optional<std::thread> thread;
    thread.emplace([] {});
    thread->join();
}
