/*
 * Changes the process environment for the lifetime of one object and then undoes it. The
 * constructor records each variable's earlier value just before overwriting or removing it, and
 * the destructor replays that record.
 */
#include "engine/state/openmp_environment.h"

#include "engine/state/openmp_binding_variables.h"

#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace {

// The names of the binding variables set now.
std::vector<std::string> binding_variables_set()
{
    std::vector<std::string> names;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (!sets_openmp_binding_variable(*entry)) continue;
        const std::string_view text(*entry);
        names.emplace_back(text.substr(0, text.find('=')));
    }
    return names;
}

}  // namespace

openmp_loading_environment::openmp_loading_environment()
{
    const auto keep = [this](const std::string& name) {
        // The text is copied at once because a later setenv or unsetenv may invalidate the pointer
        // getenv returns.
        const char* value = std::getenv(name.c_str());
        previous_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    };
    keep("OMP_NUM_THREADS");
    setenv("OMP_NUM_THREADS", "1", 1);
    // The names are collected before any is removed, since unsetenv alters the environ array that
    // the search walks.
    for (const std::string& name : binding_variables_set()) {
        keep(name);
        unsetenv(name.c_str());
    }
}

openmp_loading_environment::~openmp_loading_environment()
{
    for (const auto& [name, value] : previous_) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
}
