// Work of ours on Qt's global thread pool.
#include <QThreadPool>

void ProbeWorkOnQtsPool()
{
    QThreadPool::globalInstance()->start([] {});
}
