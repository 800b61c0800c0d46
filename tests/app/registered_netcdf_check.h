#pragma once

// The netCDF-4 check of simulation files by a checking program (the real
// executable unless a test names another), registered for as long as the
// object lives, however the test ends.

#include "app/hydro_file_check.h"

#include <QString>

namespace didevod::test {

struct RegisteredCheck {
    explicit RegisteredCheck(const QString& program = QStringLiteral(DIDEVOD_EXECUTABLE))
    {
        RegisterNetcdfFileCheck(program);
    }
    ~RegisteredCheck() { UnregisterNetcdfFileCheck(); }
};

}  // namespace didevod::test
