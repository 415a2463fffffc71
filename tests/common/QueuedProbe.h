#pragma once
// Shows whether a handler let the event loop run inside itself: a call
// queued before the handler must still be waiting when the handler returns.
#include <QObject>

class TQueuedProbe {
public:
    TQueuedProbe()
    {
        QMetaObject::invokeMethod(&m_context, [this] { m_ran = true; }, Qt::QueuedConnection);
    }
    bool Ran() const { return m_ran; }

private:
    bool m_ran = false;
    QObject m_context;  // its destruction drops the call if it never ran
};
