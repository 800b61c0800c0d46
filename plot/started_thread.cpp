#include "plot/started_thread.h"

#include <system_error>

std::optional<std::thread> StartThreadRunning(std::unique_ptr<ThreadWork> work)
{
    try {
        return std::optional<std::thread>(std::in_place, [work = std::move(work)] { work->Run(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}
