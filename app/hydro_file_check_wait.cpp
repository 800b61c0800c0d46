#include "app/hydro_file_check_wait.h"

#include "app/hydro_file_check.h"
#include "app/message_helpers.h"
#include "plot/thread_handover.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// How long a check may take before its dialog shows.
constexpr int kQuietWaitMs = 300;

}  // namespace

QString HydroFileRefusalWhileWaiting(const QString& path, QWidget* parent)
{
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    QString refusal;
    QEventLoop loop;
    std::thread worker([&] {
        refusal = HydroFileRefusal(path, &cancel);
        done = true;
        QueueHandedOver(&loop, [&loop] { loop.quit(); });
    });
    if (IsNoGuiMode()) {
        loop.exec();
    } else {
        // A quick check shows nothing; the window takes no input meanwhile.
        bool quietWaitOver = false;
        QTimer::singleShot(kQuietWaitMs, &loop, [&] {
            quietWaitOver = true;
            loop.quit();
        });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!done && quietWaitOver) {
            QProgressDialog dialog(QStringLiteral("Checking %1 ...").arg(QFileInfo(path).fileName()),
                                   QStringLiteral("Cancel"), 0, 0, parent);
            dialog.setObjectName(QStringLiteral("hydroFileCheckDialog"));
            dialog.setWindowTitle(QStringLiteral("Checking the hydro file"));
            dialog.setWindowModality(Qt::WindowModal);
            dialog.setMinimumDuration(0);
            QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&cancel] { cancel = true; });
            dialog.show();
            if (!done)
                loop.exec();
        }
    }
    // A loop that ended before the check did was ended from outside: the
    // application quits (its last window closed, or a quit), and the check
    // ends with it rather than holding the program back.
    cancel = true;
    worker.join();
    return refusal;
}
