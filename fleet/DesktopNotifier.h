#pragma once
// Desktop notices of the fleet: a small interface with the system tray icon's
// message, the freedesktop notification service over D-Bus where there is no
// tray, and a recorder for tests; and the grouping that sends at most one
// notice per window of time.
#include "fleet/FleetState.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

class QWidget;

class TDesktopNotifier {
public:
    virtual ~TDesktopNotifier() = default;
    virtual void Notify(const QString& title, const QString& text) = 0;
};

// Keeps what would have been shown.
class TNoticeRecorder : public TDesktopNotifier {
public:
    void Notify(const QString& title, const QString& text) override { Notices << title + QLatin1Char('|') + text; }
    QStringList Notices;  // title|text
};

// The tray icon where the desktop has a tray, else the notification service
// when the program has D-Bus and a session bus; else none (nullptr).
std::unique_ptr<TDesktopNotifier> MakeDesktopNotifier(QWidget* window);

// The first change is told at once; what follows within the window is told
// together when it ends ("3 boosters went into alarm").
class TNoticeGrouper : public QObject {
    Q_OBJECT
public:
    static constexpr int WindowMs = 10000;
    static inline const QString Title = QStringLiteral("Orbel Fleet");

    explicit TNoticeGrouper(QObject* parent = nullptr);
    // Made when the first notice goes, unless one was set.
    void SetNotifierFactory(std::function<std::unique_ptr<TDesktopNotifier>()> make) { m_make = std::move(make); }
    void SetNotifier(std::unique_ptr<TDesktopNotifier> notifier) { m_notifier = std::move(notifier); }
    TDesktopNotifier* Notifier() const { return m_notifier.get(); }
    void SetEnabled(bool on);
    bool Enabled() const { return m_enabled; }
    void Add(const TFleetEvent& e);
    // The window ended: what waits is told, and a new window starts.
    void timWindowTimer();
    QTimer& timWindow() { return m_window; }

    // The notice of what happened in a window; `name`: the booster's when
    // there was one change.
    static QString Text(int alarms, int offline, const QString& name);

private:
    void tell();
    QTimer m_window;
    // What waits: counts, and the name for a lone change.
    int m_alarms = 0;
    int m_offline = 0;
    QString m_name;
    bool m_enabled = true;
    std::unique_ptr<TDesktopNotifier> m_notifier;
    std::function<std::unique_ptr<TDesktopNotifier>()> m_make;
};
