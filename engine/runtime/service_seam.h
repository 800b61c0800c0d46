#pragma once
// The seam between the phases of a step and the services of other
// subsystems. Every call that a phase makes into another subsystem first
// passes enter_service with the service's name; the call is made only when
// it answers true. Without an observer it always answers true.
//
// A test installs an observer to follow the order of the calls, to raise an
// engine error or set the abort request where a service would, and to keep
// a service of another subsystem from running.

#include <functional>
#include <string_view>

using service_observer = std::function<bool(std::string_view service)>;

// nullptr (an empty function) removes the observer.
void set_service_observer(service_observer observer);

bool enter_service(std::string_view service);
// True while an observer is installed: a loop that enters the seam for
// several items ahead of their results enters it one item at a time then,
// so that the observer sees each call after the previous item's effects.
bool service_observer_installed();
