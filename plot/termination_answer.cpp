#include "plot/termination_answer.h"

#include "plot/termination_request.h"
#include "plot/user_input_once_asked_to_end.h"

#include <QSocketNotifier>

#include <unistd.h>

// Each request writes a byte into the handler's pipe: the first one calls
// `answer`, the others are read and dropped. One written before the loop
// listens is answered as soon as the loop runs. Without the pipe the
// signals keep their default action: they end the process. From the
// request on, whatever the answer does, the user's input asks for nothing
// and a menu open then closes.
void AnswerTerminationRequests(QObject* context, std::function<void()> answer)
{
    InstallTerminationHandlers();
    const int wakeUp = TerminationWakeUpFd();
    if (wakeUp < 0)
        return;
    RefuseUserInputOnceAskedToEnd();
    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [answer = std::move(answer), wakeUp, answered = false]() mutable {
                         char bytes[16];
                         while (read(wakeUp, bytes, sizeof bytes) > 0) {
                         }
                         if (answered)
                             return;
                         answered = true;
                         CloseOpenPopups();
                         answer();
                     });
}
