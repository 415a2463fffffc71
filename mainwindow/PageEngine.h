#pragma once
// The generic engine behind every device page: it walks a page's controls,
// named after parameter codes, to build query and set requests, writes reply
// values back into them, clears them and arranges the page layout. The pages
// hold no such logic of their own.
#include "pages/PageEngineInterface.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>
#include <memory>

class QCheckBox;
class QWidget;

// What the engine needs from the main window. Tests record it.
class TPageEngineHost {
public:
    virtual ~TPageEngineHost() = default;
    // Hands a data unit to the relay ("02" query, "03" set).
    virtual void SendDataToAdd(const QString& operateFlag, const QString& dictate) = 0;
    // Restarts the server link's keep-alive (asked in remote mode only).
    virtual void RestartKeepConnect() {}
    // The pnParam1 of the page of the current booster when the main window's
    // page area is showing and the type selects a page, else nullptr.
    virtual QWidget* CurrentPage() { return nullptr; }
    // The "Open" item under "Automatic Refresh" is checked.
    virtual bool AutoRefreshOn() { return false; }
    // Runs the query button's click handler of a page.
    virtual void PressQueryButton(QWidget* /*pnParam1*/) {}
    // A query or set was not sent because the request spacing runs.
    virtual void RequestRefusedBySpacing() {}
};

// Control alignment inside its parent, as the page layout uses it.
enum class TAlign { None, Top, Bottom, Client };
TAlign Align(const QWidget* w);
void SetAlign(QWidget* w, TAlign align);
// Places the aligned children of a container: top-aligned ones stacked from
// the top in the order of their top positions, bottom-aligned ones from the
// bottom, the client-aligned one in what remains. A scroll box's content
// grows to hold its stack.
void RealignChildren(QWidget* parent);

class TPageEngine : public QObject, public IPageEngine {
    Q_OBJECT
public:
    static constexpr int IntervalClickRemoteMs = 1500;
    static constexpr int IntervalClickLocalMs = 300;
    static constexpr int RepeatQueryMs = 60000;
    static constexpr int AlarmFlashMs = 900;

    explicit TPageEngine(TPageEngineHost* host, QObject* parent = nullptr);
    ~TPageEngine() override;

    // IPageEngine
    void OperateQueryParameter(QWidget* pnParam1) override;
    void OperateSetParameter(QWidget* pnParam1) override;
    void ChkToShowBand(QWidget* pnGrid, QCheckBox* chk) override;
    void ClickToShowOffset(QWidget* pnGrid) override;
    void pnAlignSize(QWidget* pnParam1) override;
    void UsualTextClear(QWidget* winControl, bool tabAllClear) override;

    // What SetValues did: sent the set, or refused it and why ("<field>:
    // <reason>"; `Code`: the value refused, when one was).
    struct TSetOutcome {
        bool Sent = false;
        QString Refusal;
        QString Code;
    };
    // Sends values (code: the text a control of that code would show) as
    // one set of the page, under the rules of the page's own set: each must
    // have a settable control shown on the page, fit it (a combo's choice, a
    // check box's 0 or 1), pass the range rule and convert; one refused
    // value sends nothing. The page's controls are left as they are; no box
    // is shown (the caller says what was refused).
    TSetOutcome SetValues(QWidget* pnParam1, const QHash<QString, QString>& values);

    // One resolved parameter of a reply into the matching controls below
    // winControl. Uses the code index of winControl.
    void WindowValueShow(QWidget* winControl, quint8 equipmentType, const QString& paramCode,
                         const QString& destContent, const QString& errorHint, quint8 alertLevel);
    // The same by one whole walk of the page per call; kept to check the
    // index against and to measure it.
    void WindowValueShowByWalk(QWidget* winControl, quint8 equipmentType, const QString& paramCode,
                               const QString& destContent, const QString& errorHint, quint8 alertLevel);
    // Clears what UsualTextClear keeps (tag 11 controls), on every tab,
    // shown or not: for another booster's values on the same page.
    void ClearKeptValues(QWidget* winControl);
    // Empties every control the walks clear, kept ones included, on every
    // tab, shown or not: the booster has gone offline.
    void ClearAllValues(QWidget* winControl);
    // Lays out every page (their pnParam1) for style 1 (band grid) or 2 (tabs).
    void InterfaceStyle(const QList<QWidget*>& pages, int styleFlag);

    // The data units the walks would build, without sending (also used by
    // the operations themselves).
    static QString QueryParameterSum(QWidget* winControl);
    static QString QueryObject(const QString& code);
    // The set object of a code carrying the displayed value; empty for a
    // code the dictionary lacks. Throws TConvertError for a value that does
    // not convert.
    static QString SetObject(const QString& code, const QString& value);

    // Request spacing: the interval is set when the main window is shown,
    // IntervalClickRemoteMs in remote mode, IntervalClickLocalMs in local mode.
    void SetIntervalClick(int ms) { m_timIntervalClick.setInterval(ms); }
    QTimer& timIntervalClick() { return m_timIntervalClick; }
    QTimer& timRepeatQuery() { return m_timRepeatQuery; }
    // True while the automatic refresh is querying the page.
    bool Refreshing() const { return m_refreshing; }
    QTimer& timAlarmFlash() { return m_timAlarmFlash; }
    int AlarmFlashPhase() const { return m_alarmFlashTag; }

    // The timers' tick handlers (public so tests run them without waiting).
    void timIntervalClickTimer();
    void timRepeatQueryTimer();
    void timAlarmFlashTimer();
    // Starts or stops the lamp flashing; stopping shows again the red and
    // yellow lamps of the pages that a tick had hidden.
    void SetAlarmFlashing(bool on, const QList<QWidget*>& pages);
    // The flashing walk of one page for the given phase.
    static void AlarmFlashWalk(QWidget* winControl, int phase);

    // Forgets every code index; they are rebuilt on the next display. The
    // engine also does this by itself when controls are added, removed,
    // renamed or re-tagged below an indexed page.
    void InvalidateIndex();
    int IndexBuildCount() const { return m_indexBuilds; }

signals:
    // The request spacing ended (its tick handler ran): a query or set may
    // go out again.
    void spacingEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TIndex;
    std::shared_ptr<TIndex> IndexFor(QWidget* root);
    void BuildIndex(TIndex& index, QWidget* root);
    void WatchForChanges(QWidget* w, bool container);

    TPageEngineHost* m_host;
    QTimer m_timIntervalClick;
    QTimer m_timRepeatQuery;
    bool m_refreshing = false;
    QTimer m_timAlarmFlash;
    int m_alarmFlashTag = 0;
    QHash<QWidget*, std::shared_ptr<TIndex>> m_indexes;
    // Counts the times every index was dropped: a display sees by it, after
    // each write, whether the page changed under it.
    quint64 m_indexGeneration = 0;
    QVector<QPointer<QObject>> m_watched;
    int m_indexBuilds = 0;
};
