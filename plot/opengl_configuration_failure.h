#pragma once

#include <cstddef>

// Qt's GLX integration ends the process (a fatal message, then abort) when
// it finds no OpenGL configuration as the process's first OpenGL context or
// its surface is made: "Could not initialize GLX". Under a limit on the
// address space too small for the OpenGL driver, that is what the driver's
// refused allocations come to.
//
// While an OpenGLConfigurationFailureEnd lives, that message ends the
// program as memory that ran out ends it ("Memory allocation error." and
// kUnreportableFailureStatus, plot/unreportable_failure.h) when the address
// space has not `driverRoomBytes` left (OpenGLDriverRoomBytes): nothing of
// the toolkit runs after it. Every other message, and that one with the
// room there (a failure we cannot name), goes on to the handler installed
// before, as without it. One at a time, on the thread that makes the first
// context.
class OpenGLConfigurationFailureEnd {
public:
    explicit OpenGLConfigurationFailureEnd(std::size_t driverRoomBytes);
    ~OpenGLConfigurationFailureEnd();
    OpenGLConfigurationFailureEnd(const OpenGLConfigurationFailureEnd&) = delete;
    OpenGLConfigurationFailureEnd& operator=(const OpenGLConfigurationFailureEnd&) = delete;
};
