#pragma once

// Sets (or unsets) an environment variable for the lifetime of the object and
// restores the value it had before.

#include <QByteArray>

namespace didevod::test {

class ScopedEnvironment {
public:
    // A null value unsets the variable.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), hadValue_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, value);
    }
    ~ScopedEnvironment()
    {
        if (hadValue_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool hadValue_;
    QByteArray previous_;
};

}  // namespace didevod::test
