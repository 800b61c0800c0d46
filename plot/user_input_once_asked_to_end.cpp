#include "plot/user_input_once_asked_to_end.h"

#include "plot/termination_request.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class UserInputRefusal final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!TerminationRequested() || !AsksForSomething(*event)) {
            return false;
        }
        // A popup opened before the request closes on the input it refuses.
        CloseOpenPopups();
        return true;
    }

private:
    static bool AsksForSomething(const QEvent& event)
    {
        return event.isInputEvent() || event.type() == QEvent::Shortcut ||
               event.type() == QEvent::ShortcutOverride;
    }
};

}  // namespace

void RefuseUserInputOnceAskedToEnd()
{
    // Made a child of the application, the filter goes with it.
    static QPointer<UserInputRefusal> installed;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || installed != nullptr) {
        return;
    }
    installed = new UserInputRefusal(application);
    application->installEventFilter(installed);
}

void CloseOpenPopups()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        // One that stays open, refusing its close, ends the closing.
        if (!popup->close() || QApplication::activePopupWidget() == popup) {
            return;
        }
    }
}
