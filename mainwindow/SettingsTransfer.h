#pragma once
// The settings commands of the device pages: "Save Settings…" writes what
// the page shows of the current booster to a file, "Compare With File…"
// sets a file beside the page, and "Apply Settings File…" sends the file's
// values the user ticks through the page's own set, so the page's checks
// and the relay's chunks apply as to any set. The file format is in
// pages/SettingsFile.h.
#include "SettingsTableF.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QMenu;
class QWidget;
class TDevicePage;
class TfrmMain;
struct TCommPackInfo;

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
// Puts a text into a settable control as a user would pick it: an edit's
// text, a combo's item of that text, a check box ticked for "1".
void SetSettingsControlText(QWidget* control, const QString& text);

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

    // Waits, letting events run, until `done` or `ms` have passed; true when
    // done. Tests replace it only where no peer answers.
    std::function<bool(const std::function<bool()>& done, int ms)> Wait;
    static constexpr int ReplyWaitMs = 20000;

private:
    // The page has the booster's current values: queries it when its values
    // are older than the last request or there are none. False when no
    // answer came.
    bool EnsureFresh(QWidget* page);
    // A file picked (its path) and read for the current booster; false (after saying
    // why) when none, unreadable or of another type.
    bool OpenFile(const QString& caption, TSettingsFile& file, QString& path);
    void ShowTable(const TSettingsFile& file, const QString& path, bool apply);
    // Sends the ticked rows of the apply window; false when nothing was sent.
    bool ApplyTicked();
    // Whether a booster (code and type) is the current one.
    bool IsCurrent(const QString& code, const QString& type) const;
    // The apply window's booster is still the selected one; else says so.
    bool WindowMayAct();

    TfrmMain& m_main;
    QString m_folder;
    QString m_rawBooster;              // the booster whose values m_raw holds
    QHash<QString, QString> m_raw;     // code: value bytes last reported
    QPointer<TfrmSettingsTable> m_window;
};
