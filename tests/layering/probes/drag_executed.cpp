// A drag run by its own exec, whose drop does its work inside the drag.
#include <QDrag>

Qt::DropAction ProbeDragExecuted(QDrag& drag)
{
    return drag.exec(Qt::MoveAction);
}
