/*
 * Chooses how desktop notices are shown and limits how often they go out. TNoticeGrouper counts
 * the events: Add tells at once while the timer is idle, otherwise the counts wait for
 * timWindowTimer. Both paths end in tell, which clears the counts, starts the next window and
 * makes the notifier on first use.
 */
#include "fleet/DesktopNotifier.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#ifdef ORBEL_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#endif

namespace {

QIcon trayPicture(QWidget* window)
{
    if (window && !window->windowIcon().isNull()) return window->windowIcon();
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x20, 0x60, 0xD0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, 28, 28);
    return QIcon(pm);
}

class TTrayNotifier : public TDesktopNotifier {
public:
    explicit TTrayNotifier(QWidget* window) : m_icon(trayPicture(window))
    {
        m_icon.setToolTip(TNoticeGrouper::tr("Orbel Remote Monitoring and Control System"));
        // The window is also the connection's context, so the connection ends with it and the
        // captured pointer is not used afterwards.
        if (window) QObject::connect(&m_icon, &QSystemTrayIcon::messageClicked, window, [window] {
            window->showNormal();
            window->activateWindow();
        });
        m_icon.show();
    }
    void Notify(const QString& title, const QString& text) override
    {
        m_icon.showMessage(title, text, QSystemTrayIcon::Warning, 8000);
    }

private:
    QSystemTrayIcon m_icon;
};

#ifdef ORBEL_HAVE_DBUS
// org.freedesktop.Notifications: the call starts the service where it is
// activated on demand; no answer is awaited.
class TDbusNotifier : public TDesktopNotifier {
public:
    void Notify(const QString& title, const QString& text) override
    {
        // The arguments below must keep the order and types the service's Notify method expects;
        // the closing -1 leaves the time on screen to the service.
        QDBusMessage m = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        // Replaces id 0: a new notice each time.
        m << QStringLiteral("Orbel Client") << uint(0) << QString() << title << text << QStringList()
          << QVariantMap() << int(-1);
        QDBusConnection::sessionBus().send(m);
    }
};
#endif

}  // namespace

std::unique_ptr<TDesktopNotifier> MakeDesktopNotifier(QWidget* window)
{
    // Without a desktop (the offscreen platform of tests and tools) nobody sees a notice.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return nullptr;
    if (QSystemTrayIcon::isSystemTrayAvailable()) return std::make_unique<TTrayNotifier>(window);
#ifdef ORBEL_HAVE_DBUS
    // Only a session bus the desktop announces: no bus is started for us.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && QDBusConnection::sessionBus().isConnected())
        return std::make_unique<TDbusNotifier>();
#endif
    return nullptr;
}

TNoticeGrouper::TNoticeGrouper(QObject* parent) : QObject(parent)
{
    // One shot: tell() starts every window, so after a window without events the timer rests and
    // the next event is told at once.
    m_window.setSingleShot(true);
    m_window.setInterval(WindowMs);
    connect(&m_window, &QTimer::timeout, this, &TNoticeGrouper::timWindowTimer);
}

void TNoticeGrouper::SetEnabled(bool on)
{
    m_enabled = on;
    // What waited is dropped, but a running window goes on: events added after switching on again
    // still wait for its end.
    if (!on) m_alarms = m_offline = 0;
}

void TNoticeGrouper::Add(const TFleetEvent& e)
{
    if (!m_enabled) return;
    (e.Kind == TFleetEvent::Alarm ? m_alarms : m_offline) += 1;
    m_name = e.Name;
    if (!m_window.isActive()) tell();
}

void TNoticeGrouper::timWindowTimer()
{
    // Matters when this is called directly and not by the timer: an empty window would otherwise
    // stay active and hold back the next event.
    m_window.stop();
    if (m_alarms + m_offline > 0) tell();
}

void TNoticeGrouper::tell()
{
    const QString text = Text(m_alarms, m_offline, m_name);
    m_alarms = m_offline = 0;
    // The window starts even without a notifier, so the rule is the same everywhere.
    m_window.start();
    // The factory gets one try. If it returns null, later notices are dropped until SetNotifier or
    // a new factory supplies another.
    if (!m_notifier && m_make) {
        m_notifier = m_make();
        m_make = nullptr;
    }
    if (m_notifier) m_notifier->Notify(Title, text);
}

QString TNoticeGrouper::Text(int alarms, int offline, const QString& name)
{
    // Three alarms and one offline pass all the lone cases and give "3 boosters went into alarm, 1
    // booster went offline".
    if (alarms + offline == 1) return (alarms == 1 ? tr("%1 went into alarm") : tr("%1 went offline")).arg(name);
    auto boosters = [](int n) { return (n == 1 ? tr("1 booster") : tr("%1 boosters")).arg(n); };
    if (offline == 0) return tr("%1 went into alarm").arg(boosters(alarms));
    if (alarms == 0) return tr("%1 went offline").arg(boosters(offline));
    return tr("%1 went into alarm, %2 went offline").arg(boosters(alarms), boosters(offline));
}
