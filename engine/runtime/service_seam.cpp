/*
 * Keeps one replaceable observer in a function-local static and lets it decide whether a service
 * call goes ahead.
 */
#include "engine/runtime/service_seam.h"

#include <utility>

namespace {

service_observer& installed_observer()
{
    static service_observer observer;
    return observer;
}

}  // namespace

void set_service_observer(service_observer observer)
{
    installed_observer() = std::move(observer);
}

bool service_observer_installed() { return static_cast<bool>(installed_observer()); }

bool enter_service(std::string_view service)
{
    const service_observer& observer = installed_observer();
    // The empty case is tested first because calling an empty std::function throws.
    return !observer || observer(service);
}
