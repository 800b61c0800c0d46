#include "engine/state/openmp_environment.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace {

// The runtime's binding variables; OpenMP 5.1 also reads each with the
// suffix _ALL, _DEV or _DEV_n.
constexpr std::array<std::string_view, 3> binding_variables = {"OMP_PROC_BIND", "OMP_PLACES",
                                                               "GOMP_CPU_AFFINITY"};

// Whether an environment entry ("NAME=value") sets a binding variable.
// Plain character loops: it runs before the C library and the sanitizers
// have initialised.
bool sets_binding_variable(const char* entry)
{
    for (const std::string_view variable : binding_variables) {
        std::size_t k = 0;
        while (k < variable.size() && entry[k] == variable[k])
            ++k;
        if (k == variable.size() && (entry[k] == '=' || entry[k] == '_')) return true;
    }
    return false;
}

// The binding variables hidden at the start: their entries, each with its
// first letter (always a capital) made small, so that no one finds them.
// The environment's array keeps its entries and its length (the kernel's
// auxiliary vector follows it, and a library may look for it there).
constexpr std::size_t most_hidden = 64;
std::array<char*, most_hidden> hidden_entries{};
std::size_t hidden_count = 0;

// Called by the dynamic loader before the initialiser of any library, with
// the environment the process started with; the C library's view of it
// (environ) is not set yet.
__attribute__((no_sanitize("address", "thread", "undefined"))) void hide_binding_variables(int, char**, char** envp)
{
    for (char** entry = envp; entry != nullptr && *entry != nullptr && hidden_count < most_hidden; ++entry) {
        if (!sets_binding_variable(*entry)) continue;
        (*entry)[0] = static_cast<char>((*entry)[0] - 'A' + 'a');
        hidden_entries[hidden_count++] = *entry;
    }
}

__attribute__((section(".preinit_array"), used)) void (*const hide_at_start)(int, char**, char**) =
    &hide_binding_variables;

// The program's own initialisers run after those of every library it is
// linked with.
__attribute__((constructor)) void show_binding_variables()
{
    for (std::size_t k = 0; k < hidden_count; ++k)
        hidden_entries[k][0] = static_cast<char>(hidden_entries[k][0] - 'a' + 'A');
    hidden_count = 0;
}

// The names of the binding variables set now.
std::vector<std::string> binding_variables_set()
{
    std::vector<std::string> names;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (!sets_binding_variable(*entry)) continue;
        const std::string_view text(*entry);
        names.emplace_back(text.substr(0, text.find('=')));
    }
    return names;
}

}  // namespace

openmp_loading_environment::openmp_loading_environment()
{
    const auto keep = [this](const std::string& name) {
        const char* value = std::getenv(name.c_str());
        previous_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    };
    keep("OMP_NUM_THREADS");
    setenv("OMP_NUM_THREADS", "1", 1);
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
