#pragma once
// The settings commands of the device pages: "Save Settings…" writes what
// the page shows of the current booster to a file, "Compare With File…"
// sets a file beside the page, and "Apply Settings File…" sends the file's
// values the user ticks as one set of the page under the page's own rules,
// so the page's checks and the relay's chunks apply as to any set. The
// file format is in pages/SettingsFile.h.
#include "mainwindow/PageEngine.h"
#include "mainwindow/SettingsTableF.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class QMenu;
class QWidget;
class TDevicePage;
class TPageDataState;
class TfrmMain;
struct TCommPackInfo;
struct TCurrentBooster;

// One settings control of a page: the one a set of its code goes through
// (or, for a code the page only shows, the first that shows it).
struct TSettingsControl {
    QString Code;
    QWidget* Control = nullptr;
    bool Settable = false;
};

// The codes of a page in the order of its controls, as the engine's query
// sees them: visible controls with a non-zero tag and a dictionary code,
// lamps and the display-only copies (nine-character names) left out;
// `settableOnly`: only the codes the page sets.
QList<TSettingsControl> SettingsControls(QWidget* pnParam1, bool settableOnly = false);
// The text a control shows ("1"/"0" for a check box).
QString SettingsControlText(const QWidget* control);

// One request of the settings commands, from the request spacing to its
// answer, moved on by signals: the spacing's end, then the send, then the
// page's values current or no reply. Nothing here waits; `done` is called
// once, from the event loop or from Start when the request ends at once.
class TSettingsRequest : public QObject {
    Q_OBJECT
public:
    enum class TStep { Idle, Spacing, Sent };
    enum class TEnd { Current, NoReply, Refused };
    // Sends the request, or refuses it (a refusal without a text: the
    // command has nothing more to say).
    using TSend = std::function<TPageEngine::TSetOutcome()>;
    using TDone = std::function<void(TEnd end, const TPageEngine::TSetOutcome& outcome)>;
    // Longer than the page's own deadline: a last guard, should neither of
    // its signals come.
    static constexpr int GuardMs = 20000;

    TSettingsRequest(TPageEngine& engine, TPageDataState& state, QObject* parent = nullptr);

    // Sends once the request spacing allows it, then waits for the answer.
    void Start(TSend send, TDone done);
    // Waits for the answer of the request already out.
    void Await(TDone done);
    TStep Step() const { return m_step; }
    bool Busy() const { return m_step != TStep::Idle; }
    QTimer& Guard() { return m_guard; }

    // The signals' handlers (tests call them).
    void SpacingEnded();
    void ValuesCurrent();
    void NoReply();
    void GuardPassed();

private:
    void send();
    void finish(TEnd end, const TPageEngine::TSetOutcome& outcome = {});

    TPageEngine& m_engine;
    TPageDataState& m_state;
    QTimer m_guard;
    TStep m_step = TStep::Idle;
    TSend m_send;
    TDone m_done;
};

class TSettingsTransfer : public QObject {
    Q_OBJECT
public:
    // `folder`: where a saved file is proposed (the settings folder).
    TSettingsTransfer(TfrmMain& main, QString folder);
    ~TSettingsTransfer() override;

    // The three commands beside a page's Refresh and Apply, and in the Tools menu.
    void AddPageButtons(TDevicePage* page);
    void AddToMenu(QMenu* tools);

    void SaveSettings();
    void CompareWithFile();
    void ApplySettingsFile();

    // The page's values of the current booster as a settings file.
    TSettingsFile CurrentSettings();
    // A value the relay put on the page: its reported bytes are kept.
    void PageValueShown(const TCommPackInfo& item);
    // The open compare or apply window, or nullptr.
    TfrmSettingsTable* Window() const { return m_window; }

    // The request of a command under way (a save's or preview's query, an
    // apply's set); a command pressed meanwhile does nothing.
    TSettingsRequest& Request() { return m_request; }

private:
    // Calls `then` once the page has the booster's current values: queries
    // it when its values are older than the last request or there are none.
    // False when no answer came.
    void WhenFresh(QWidget* page, std::function<void(bool current)> then);
    void saveFresh(const TCurrentBooster& asked, bool current);
    // A file picked (its path) and read for the current booster; false (after saying
    // why) when none, unreadable or of another type.
    bool OpenFile(const QString& caption, TSettingsFile& file, QString& path);
    void ShowTable(const TSettingsFile& file, const QString& path, bool apply);
    // Sends the ticked rows of the apply window once the request spacing
    // allows, then shows what the booster reports.
    void ApplyTicked();
    void applyEnded(TfrmSettingsTable* window, const QList<TSettingsRow>& ticked, TSettingsRequest::TEnd end,
                    const TPageEngine::TSetOutcome& outcome);
    // Whether a booster (code and type) is the current one.
    bool IsCurrent(const QString& code, const QString& type) const;
    // The apply window's booster is still the selected one; else says so.
    bool WindowMayAct();

    TfrmMain& m_main;
    QString m_folder;
    QString m_rawBooster;              // the booster whose values m_raw holds
    QHash<QString, QString> m_raw;     // code: value bytes last reported
    QPointer<TfrmSettingsTable> m_window;
    TSettingsRequest m_request;
};
