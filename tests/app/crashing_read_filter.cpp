// An HDF5 filter plugin for the tests: data pass through it unchanged when
// they are written, and reading them crashes the reading process, as a
// damaged file can crash the library inside a read. A variable written
// through it is thus one that no process may read and survive.

#include <H5PLextern.h>
#include <H5Zpublic.h>

#include <csignal>

namespace {

// HDF5 keeps the filter numbers 256 to 511 for tests.
constexpr H5Z_filter_t kFilterNumber = 256;

size_t PassOrCrash(unsigned flags, size_t, const unsigned[], size_t bytes, size_t*, void**)
{
    if ((flags & H5Z_FLAG_REVERSE) != 0)
        std::raise(SIGSEGV);
    return bytes;
}

const H5Z_class2_t kFilter = {
    H5Z_CLASS_T_VERS, kFilterNumber, 1, 1, "crashes its reader", nullptr, nullptr, PassOrCrash,
};

}  // namespace

extern "C" H5PL_type_t H5PLget_plugin_type()
{
    return H5PL_TYPE_FILTER;
}

extern "C" const void* H5PLget_plugin_info()
{
    return &kFilter;
}
