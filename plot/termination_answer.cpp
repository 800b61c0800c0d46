#include "plot/termination_answer.h"

#include "plot/termination_request.h"

#include <QSocketNotifier>

#include <unistd.h>

// Each request writes a byte into the handler's pipe: the first one calls
// `answer`, the others are read and dropped. One written before the loop
// listens is answered as soon as the loop runs. Without the pipe the
// signals keep their default action: they end the process.
void AnswerTerminationRequests(QObject* context, std::function<void()> answer)
{
    InstallTerminationHandlers();
    const int wakeUp = TerminationWakeUpFd();
    if (wakeUp < 0)
        return;
    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [answer = std::move(answer), wakeUp, answered = false]() mutable {
                         char bytes[16];
                         while (read(wakeUp, bytes, sizeof bytes) > 0) {
                         }
                         if (answered)
                             return;
                         answered = true;
                         answer();
                     });
}
