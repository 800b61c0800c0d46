#include "app/hydro_file_check_wait.h"

#include "app/busy_wait.h"
#include "app/hydro_file_check.h"
#include "plot/started_thread.h"
#include "plot/thread_handover.h"

#include <QEventLoop>
#include <QFileInfo>

#include <atomic>
#include <optional>
#include <thread>

QString HydroFileRefusalWhileWaiting(const QString& path, QWidget* parent, bool* cancelledByUser,
                                     const std::vector<didevod::hydro::netcdf_field_read>& whereHeld)
{
    std::atomic<bool> cancel{false};
    bool userCancel = false;
    std::atomic<bool> done{false};
    QString refusal;
    QEventLoop loop;
    std::optional<std::thread> worker = StartThread([&] {
        refusal = HydroFileRefusal(path, &cancel, whereHeld);
        done = true;
        QueueHandedOver(&loop, [&loop] { loop.quit(); });
    });
    if (!worker)
        return ThreadNotStartedText(QStringLiteral("hydro file check"));
    const BusyDialog dialog{QStringLiteral("hydroFileCheckDialog"), QStringLiteral("Checking the hydro file"),
                            QStringLiteral("Checking %1 ...").arg(QFileInfo(path).fileName())};
    WaitWhileBusy(loop, done, dialog, [&] { userCancel = cancel = true; }, parent);
    // A loop that ended before the check did was ended from outside: the
    // application quits (its last window closed, or a quit), and the check
    // ends with it rather than holding the program back.
    cancel = true;
    worker->join();
    if (cancelledByUser != nullptr)
        *cancelledByUser = userCancel && !refusal.isEmpty();
    return refusal;
}
