// The OpenMP runtime comes into every program that draws before main: the
// expression parser this library links needs it, and so does the hash
// library Qt Core links. It initialises with the libraries, reading the
// user's binding variables as it does
// (engine/state/openmp_binding_variables.h). Bound, the program's first
// thread, and every thread it starts (the engine's, the viewer's background
// work, the software GL renderer's), would keep to one CPU, or to a CPU
// outside the process's affinity mask. So the binding variables are hidden
// at the program's start, before any library initialises, and shown again
// once every library the program is linked with has initialised, before
// main: the programs it starts see the user's environment.
//
// Nothing calls into this file: every program that links the library pulls
// it in by the symbol its link options name (plot/CMakeLists.txt).

#include "engine/state/openmp_binding_variables.h"

#include <array>
#include <cstddef>

namespace {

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
        if (!sets_openmp_binding_variable(*entry)) continue;
        (*entry)[0] = static_cast<char>((*entry)[0] - 'A' + 'a');
        hidden_entries[hidden_count++] = *entry;
    }
}

// The program's own initialisers run after those of every library it is
// linked with.
__attribute__((constructor)) void show_binding_variables()
{
    for (std::size_t k = 0; k < hidden_count; ++k)
        hidden_entries[k][0] = static_cast<char>(hidden_entries[k][0] - 'a' + 'A');
    hidden_count = 0;
}

}  // namespace

// The loader's entry, by a name of the program's own symbol table that the
// library's link options can ask for.
extern "C" {
extern void (*const didevod_hide_openmp_binding_at_start)(int, char**, char**);
}

__attribute__((section(".preinit_array"), used)) void (*const didevod_hide_openmp_binding_at_start)(
    int, char**, char**) = &hide_binding_variables;
