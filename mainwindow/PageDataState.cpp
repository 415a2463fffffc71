#include "mainwindow/PageDataState.h"

TPageDataState::TPageDataState(QObject* parent) : QObject(parent)
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(DeadlineMs);
    connect(&m_deadline, &QTimer::timeout, this, &TPageDataState::DeadlinePassed);
}

QString TPageDataState::ValuesOf(const QTime& at)
{
    return tr("Values of %1").arg(at.toString(QStringLiteral("HH:mm:ss")));
}

QString TPageDataState::Text() const { return m_busy ? tr("Busy, try again in a moment") : m_text; }

void TPageDataState::setText(const QString& text)
{
    const QString before = Text();
    m_busy = false;
    m_text = text;
    if (Text() != before) emit Changed(Text());
}

void TPageDataState::reset()
{
    m_deadline.stop();
    m_readingBack = false;
    m_flag.clear();
    m_expected = m_got = 0;
    m_last = QTime();
    m_current = false;
    m_offline = false;
}

void TPageDataState::Clear()
{
    const bool waiting = Waiting();
    reset();
    setText(QString());
    if (waiting) emit noReply();
}

void TPageDataState::Offline(const QTime& since)
{
    if (m_offline) return;
    const bool waiting = Waiting();
    reset();
    m_offline = true;
    setText(since.isValid() ? tr("Offline since %1").arg(since.toString(QStringLiteral("HH:mm:ss")))
                            : tr("Offline"));
    if (waiting) emit noReply();
}

void TPageDataState::Sent(const QString& flag, int chunks)
{
    m_flag = flag;
    m_expected = qMax(1, chunks);
    m_got = 0;
    m_current = false;
    m_offline = false;
    if (flag == QLatin1String("03")) m_readingBack = true;
    m_deadline.start();
    setText(m_readingBack ? tr("Settings sent, reading back…") : tr("Querying…"));
}

void TPageDataState::Reply(const QString& flag, const QTime& at)
{
    if (!m_deadline.isActive()) {
        // A late query reply still puts values on the page; an offline
        // booster stays said to be offline.
        if (!m_offline && (flag.isEmpty() || flag == QLatin1String("02"))) {
            m_last = at;
            m_current = true;
            setText(ValuesOf(at));
        }
        return;
    }
    // A set's reply arriving after its read-back query went out is not that query's.
    if (!flag.isEmpty() && flag != m_flag) return;
    m_last = at;
    if (++m_got < m_expected) return;
    m_deadline.stop();
    m_readingBack = false;
    m_current = true;
    setText(ValuesOf(at));
    emit valuesCurrent();
}

void TPageDataState::Replayed(const QTime& at)
{
    m_offline = false;
    m_last = at;
    m_current = true;
    setText(ValuesOf(at));
}

void TPageDataState::Busy()
{
    if (m_busy) return;
    m_busy = true;
    emit Changed(Text());
}

void TPageDataState::SpacingEnded()
{
    if (!m_busy) return;
    m_busy = false;
    emit Changed(Text());
}

void TPageDataState::DeadlinePassed()
{
    m_deadline.stop();
    m_readingBack = false;
    // Part of a request answered: the page shows those values.
    setText(m_got == 0 ? tr("No reply") : ValuesOf(m_last));
    emit noReply();
}
