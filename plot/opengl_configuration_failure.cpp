/*
 * Swaps Qt's message handler for the lifetime of an object. The handler finds the earlier handler
 * and the room limit in two file-wide atomics, since Qt takes a plain function that carries no
 * state.
 */
#include "plot/opengl_configuration_failure.h"

#include "engine/state/address_space.h"
#include "plot/unreportable_failure.h"

#include <QString>
#include <QtGlobal>

#include <atomic>

namespace {

// Qt 6, qxcbglxwindow.cpp.
constexpr char kNoOpenGLConfiguration[] = "Could not initialize GLX";

std::atomic<QtMessageHandler> handlerBefore{nullptr};
std::atomic<std::size_t> driverRoom{0};

void EndWhenTheDriverLackedRoom(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && message.startsWith(QLatin1String(kNoOpenGLConfiguration)) &&
        !address_space_available(driverRoom.load()))
        EndAsMemoryRanOut();
    if (const QtMessageHandler before = handlerBefore.load())
        before(type, context, message);
}

}  // namespace

OpenGLConfigurationFailureEnd::OpenGLConfigurationFailureEnd(std::size_t driverRoomBytes)
{
    // Stored before the handler goes in, so that a message arriving at once is already checked
    // against this limit.
    driverRoom = driverRoomBytes;
    handlerBefore = qInstallMessageHandler(&EndWhenTheDriverLackedRoom);
}

OpenGLConfigurationFailureEnd::~OpenGLConfigurationFailureEnd()
{
    qInstallMessageHandler(handlerBefore.exchange(nullptr));
}
