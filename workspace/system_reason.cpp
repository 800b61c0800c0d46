#include "workspace/system_reason.h"

QString WithSystemReason(const QString& message, std::error_code reason)
{
    return message + QLatin1Char('\n') + QString::fromLocal8Bit(reason.message());
}
