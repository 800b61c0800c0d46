// Checked reading of a table file (see eosopa_stream.h).

#include "engine/opacity/eosopa_stream.h"

#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"

#include <algorithm>
#include <cmath>

namespace fortran = didevod::fortran;

namespace {

constexpr std::size_t echoed_path_length = 120;
constexpr long long text_bytes_per_value = 2;
constexpr long long record_bytes_per_value = 4;

template <class T>
bool all_finite(std::span<const T> values)
{
    return std::all_of(values.begin(), values.end(), [](T v) { return std::isfinite(v); });
}

}  // namespace

std::string eosopa_path_opened(std::string_view path)
{
    const std::size_t end = path.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : path.substr(0, end + 1));
}

std::string eosopa_path_echo(std::string_view path)
{
    std::string opened = eosopa_path_opened(path);
    if (opened.size() > echoed_path_length) opened.resize(echoed_path_length);
    return opened;
}

eosopa_stream::eosopa_stream(std::int32_t unit, bool unformatted, std::string_view path, std::string_view routine)
    : unit_(unit), unformatted_(unformatted), path_(eosopa_path_echo(path)), routine_(routine)
{
}

bool eosopa_stream::read_failed()
{
    raise_engine_error(engine_error_code_phase, " Error reading Rurorediz Data file:  " + path_ +
                                                    "   [Exception thrown in -" + routine_ + "-]");
    return false;
}

bool eosopa_stream::check(bool ok, std::string_view name)
{
    if (ok) return true;
    raise_engine_error(engine_error_code_phase, "FATAL ERROR:  Bad value for " + std::string(name) +
                                                    " in tabular opacity file:  " + path_ +
                                                    "   [Exception thrown in -" + routine_ + "-]");
    return false;
}

bool eosopa_stream::can_hold(long long count, std::string_view name)
{
    long long left = 0;
    if (fortran::bytes_left_on_unit(unit_, left) != fortran::io_status::ok) return read_failed();
    const long long per_value = unformatted_ ? record_bytes_per_value : text_bytes_per_value;
    return check(count >= 0 && count <= left / per_value, name);
}

bool eosopa_stream::line(std::string& record)
{
    return fortran::read_line(unit_, record) == fortran::io_status::ok || read_failed();
}

bool eosopa_stream::skip_lines(int count)
{
    std::string record;
    for (int i = 0; i < count; ++i)
        if (!line(record)) return false;
    return true;
}

bool eosopa_stream::echo_lines(int count, std::int32_t echo_unit, bool echo)
{
    std::string record;
    for (int i = 0; i < count; ++i) {
        if (!line(record)) return false;
        if (echo) fortran::write_line(echo_unit, record);
    }
    return true;
}

bool eosopa_stream::integer_field(const std::string& record, int first, int last, std::int32_t& value)
{
    return fortran::read_integer_field(record, first, last, value) == fortran::io_status::ok || read_failed();
}

bool eosopa_stream::real_field(const std::string& record, int first, int last, int decimals, float& value)
{
    double read = 0.0;
    if (fortran::read_real_field(record, first, last, read, decimals) != fortran::io_status::ok) return read_failed();
    value = static_cast<float>(read);
    return true;
}

bool eosopa_stream::record_fits(long long bytes)
{
    long long length = 0;
    if (fortran::last_record_length(unit_, length) != fortran::io_status::ok || length != bytes) return read_failed();
    return true;
}

bool eosopa_stream::integer(std::int32_t& value)
{
    if (!unformatted_) return fortran::read_list(unit_, {value}) == fortran::io_status::ok || read_failed();
    if (fortran::read_unformatted(unit_, {value}) != fortran::io_status::ok) return read_failed();
    return record_fits(sizeof value);
}

bool eosopa_stream::values(std::span<float> out, std::string_view name)
{
    const int status = unformatted_ ? fortran::read_unformatted(unit_, {out}) : fortran::read_list(unit_, {out});
    if (status != fortran::io_status::ok) return read_failed();
    if (unformatted_ && !record_fits(static_cast<long long>(out.size_bytes()))) return false;
    return check(all_finite<float>(out), name);
}

bool eosopa_stream::values(std::span<double> out, std::string_view name)
{
    const int status = unformatted_ ? fortran::read_unformatted(unit_, {out}) : fortran::read_list(unit_, {out});
    if (status != fortran::io_status::ok) return read_failed();
    if (unformatted_ && !record_fits(static_cast<long long>(out.size_bytes()))) return false;
    return check(all_finite<double>(out), name);
}

bool eosopa_stream::skip_record()
{
    return fortran::read_unformatted(unit_, std::span<const fortran::InItem>()) == fortran::io_status::ok ||
           read_failed();
}

bool eosopa_stream::skip_record_of(long long bytes)
{
    return skip_record() && record_fits(bytes);
}
