/*
 * Runs events until a single-shot timer quits the loop, or just once for ms <= 0.
 */
#include "MessageWait.h"
#include <QEventLoop>
#include <QTimer>

void WaitWithEvents(int ms)
{
    if (ms <= 0) {
        QEventLoop().processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
