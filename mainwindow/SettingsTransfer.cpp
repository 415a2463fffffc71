/*
 * Saves the settings shown on a device page to a file, compares a file with the page, and sends
 * ticked rows of a file to the booster. The page's controls are the source of the current values:
 * they are collected by code and turned into rows. Saving and applying first make sure that the
 * page is current, through a single request object that waits out the engine's spacing, sends, and
 * reports one end. The user can select another booster during such a wait, so the steps after it
 * compare the selection with the booster the command began with. Comparing sends no query and
 * takes the page as it stands.
 */
#include "mainwindow/SettingsTransfer.h"
#include "pages/ControlName.h"
#include "pages/DevicePage.h"
#include "widgets/DialogService.h"
#include "mainwindow/EquipmentTree.h"
#include "mainwindow/MainF.h"
#include "mainwindow/PageEngine.h"
#include "pages/PageWalk.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "mainwindow/SettingsTableF.h"
#include "protocol/ValueFormat.h"
#include "widgets/Widgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A free function has no translation context of its own, so it borrows the class's.
QString Filter() { return TSettingsTransfer::tr("Orbel settings (*.orbset);;All files (*)"); }

// A name for the saved file from the booster's name: letters, digits,
// '-', '_' and '.' kept.
QString FileNameOf(const QString& booster)
{
    // Each other character becomes one underscore: "Hall 3/North" gives "Hall_3_North". Letters
    // outside ASCII count as letters and stay. An empty name gives "booster".
    QString out;
    for (const QChar c : booster)
        out += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')
                   ? c
                   : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("booster") : out;
}

}  // namespace

// Gives one entry per code, in the order the page is walked. The hash maps a code to its index in
// the result. If a read-only control stands at index 2 and a settable one with the same code
// follows, entry 2 switches to the settable control and keeps its place. Of two settable controls
// the first one stays.
QList<TSettingsControl> SettingsControls(QWidget* pnParam1, bool settableOnly)
{
    using namespace PageWalk;
    QList<TSettingsControl> out;
    QHash<QString, qsizetype> at;
    // The controls a query asks for: a control found here is one whose code
    // the page's query reads and its set goes through.
    const TFilters filter = TFilter::Shown | TFilter::Queried | (settableOnly ? TFilter::SettableOnly : TFilters());
    ForEachControl(pnParam1, filter, [&](const TControl& c) {
        const auto it = at.constFind(c.Code);
        if (it == at.cend()) {
            at.insert(c.Code, out.size());
            out << TSettingsControl{c.Code, c.Widget, c.Settable};
        } else if (c.Settable && !out[*it].Settable) {
            // A read-only copy came first (SafePublic's uplink row).
            out[*it].Control = c.Widget;
            out[*it].Settable = true;
        }
        return TVisit::Continue;
    });
    return out;
}

// A check box gives "1" or "0". A widget of another kind gives an empty text, and CurrentSettings
// then makes no row for it.
QString SettingsControlText(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* k = qobject_cast<const QCheckBox*>(w)) return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return QString();
}

TSettingsRequest::TSettingsRequest(TPageEngine& engine, TPageDataState& state, QObject* parent)
    : QObject(parent), m_engine(engine), m_state(state)
{
    // One timer limits both waits, for the spacing and for the reply; it is started anew for each.
    m_guard.setSingleShot(true);
    m_guard.setInterval(GuardMs);
    connect(&m_guard, &QTimer::timeout, this, &TSettingsRequest::GuardPassed);
    // Queued: a command goes on from the event loop, never inside the timer's
    // or the reply's handler (it may open a box). Each handler checks the
    // state again, so a signal queued for an earlier request does no harm.
    connect(&engine, &TPageEngine::spacingEnded, this, &TSettingsRequest::SpacingEnded, Qt::QueuedConnection);
    connect(&state, &TPageDataState::valuesCurrent, this, &TSettingsRequest::ValuesCurrent, Qt::QueuedConnection);
    connect(&state, &TPageDataState::noReply, this, &TSettingsRequest::NoReply, Qt::QueuedConnection);
}

// The request must be idle: a second start would replace the callbacks of the one under way, and
// its caller would never hear of the end. Without spacing the send happens inside this call, so
// `done` may run before Start returns.
void TSettingsRequest::Start(TSend send, TDone done)
{
    m_send = std::move(send);
    m_done = std::move(done);
    if (!m_engine.timIntervalClick().isActive()) return this->send();
    // A request within the spacing would be dropped.
    m_step = TStep::Spacing;
    m_guard.start();
}

// Joins a query that is already out, so there is nothing to send. If the reply is in by now,
// `done` runs at once.
void TSettingsRequest::Await(TDone done)
{
    m_done = std::move(done);
    if (!m_state.Waiting()) return finish(m_state.Current() ? TEnd::Current : TEnd::NoReply);
    m_step = TStep::Sent;
    m_guard.start();
}

// Ends the request at once if it was refused or already answered, else waits for the reply. The
// outcome reaches `done` only when the request ends in this call; the later handlers finish
// without it.
void TSettingsRequest::send()
{
    const TPageEngine::TSetOutcome outcome = m_send();
    if (!outcome.Sent) return finish(TEnd::Refused, outcome);
    // In local mode the answer comes during the send.
    if (!m_state.Waiting()) return finish(m_state.Current() ? TEnd::Current : TEnd::NoReply, outcome);
    m_step = TStep::Sent;
    m_guard.start();
}

// The signal is queued, so another request may have started a new spacing by now. The step then
// stays as it is until the next signal or the guard.
void TSettingsRequest::SpacingEnded()
{
    if (m_step == TStep::Spacing && !m_engine.timIntervalClick().isActive()) send();
}

void TSettingsRequest::ValuesCurrent()
{
    if (m_step == TStep::Sent && m_state.Current()) finish(TEnd::Current);
}

// The state decides, not the signal: values that became current before this queued call arrived
// still count as an answer.
void TSettingsRequest::NoReply()
{
    if (m_step == TStep::Sent && !m_state.Waiting()) finish(m_state.Current() ? TEnd::Current : TEnd::NoReply);
}

// Keeps a command from hanging when a signal fails to come. In the idle step it does nothing.
void TSettingsRequest::GuardPassed()
{
    // The spacing stopped without its handler: try now (a send still
    // within it is refused).
    if (m_step == TStep::Spacing) send();
    else if (m_step == TStep::Sent) finish(TEnd::NoReply);
}

// Each request ends here. Step, timer and both callbacks are reset before `done` runs, so a
// request started from it finds a clean state and is not overwritten afterwards.
void TSettingsRequest::finish(TEnd end, const TPageEngine::TSetOutcome& outcome)
{
    m_step = TStep::Idle;
    m_guard.stop();
    // send() gets here only after the callable has returned, so it is not destroyed while it runs.
    m_send = nullptr;
    // Taken first: `done` may start the next request.
    const TDone done = std::exchange(m_done, nullptr);
    if (done) done(end, outcome);
}

TSettingsTransfer::TSettingsTransfer(TfrmMain& main, QString folder)
    : QObject(&main), m_main(main), m_folder(std::move(folder)), m_request(main.Engine(), main.DataState(), this)
{
}

namespace {
// One table feeds the page buttons and the menu, so both offer the same commands under the same
// captions. Button and Action are the object names.
struct TCommand {
    const char* Button;
    const char* Action;
    const char* Caption;  // translated where it is shown
    void (TSettingsTransfer::*Run)();
};
const QList<TCommand>& Commands()
{
    // The macro only marks the captions for translation; tr() looks them up where they are shown.
    // Its context must be the class whose tr() is called.
    static const QList<TCommand> commands{
        {"btnSaveSettings", "miSaveSettings", QT_TRANSLATE_NOOP("TSettingsTransfer", "Save Settings…"), &TSettingsTransfer::SaveSettings},
        {"btnCompareSettings", "miCompareSettings", QT_TRANSLATE_NOOP("TSettingsTransfer", "Compare With File…"), &TSettingsTransfer::CompareWithFile},
        {"btnApplySettings", "miApplySettings", QT_TRANSLATE_NOOP("TSettingsTransfer", "Apply Settings File…"), &TSettingsTransfer::ApplySettingsFile},
    };
    return commands;
}
}  // namespace

void TSettingsTransfer::AddPageButtons(TDevicePage* page)
{
    auto* set = page ? page->Find<QPushButton>(QStringLiteral("btnSet2")) : nullptr;
    // Finding btnSaveSettings means the page has its buttons, so a second call adds nothing. A
    // null page or one without btnSet2 is left alone.
    if (!set || page->Find(QStringLiteral("btnSaveSettings"))) return;
    QWidget* strip = set->parentWidget();
    // Beside the last button of the strip (the DI page has a third one).
    QWidget* last = set;
    // This goes by the order of the child list, not by the position on screen.
    for (QObject* o : strip->children())
        if (auto* b = qobject_cast<QPushButton*>(o)) last = b;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    auto* grid = qobject_cast<QGridLayout*>(strip->layout());
    auto* box = qobject_cast<QBoxLayout*>(strip->layout());
    if (grid) grid->getItemPosition(grid->indexOf(last), &row, &column, &rowSpan, &columnSpan);
    // The index is raised before each insert: with the last button at 2, the new ones go to 3, 4
    // and 5.
    int boxAt = box ? box->indexOf(last) : -1;
    for (const TCommand& c : Commands()) {
        // Tag 0: the engine's walks pass the buttons by, like Refresh and Apply.
        auto* b = new QPushButton(tr(c.Caption), strip);
        b->setObjectName(QLatin1String(c.Button));
        b->setEnabled(set->isEnabled());
        connect(b, &QPushButton::clicked, this, c.Run);
        if (grid) {
            // The column after the last button may hold the strip's stretch. It is cleared before
            // a button goes in, and the column behind the last new one gets it at the end. From
            // column 4 the buttons take 5, 6 and 7, and 8 stretches.
            grid->setColumnStretch(column + 1, 0);
            grid->addWidget(b, row, ++column);
        } else if (box) {
            box->insertWidget(++boxAt, b, 0, Qt::AlignVCenter);
        }
        b->setVisible(true);
    }
    if (grid) grid->setColumnStretch(column + 1, 1);
}

void TSettingsTransfer::AddToMenu(QMenu* tools)
{
    QList<QAction*> actions;
    for (const TCommand& c : Commands()) {
        QAction* a = tools->addAction(tr(c.Caption));
        a->setObjectName(QLatin1String(c.Action));
        connect(a, &QAction::triggered, this, c.Run);
        actions << a;
    }
    // As the page's own buttons: only for a page shown with its commands on.
    connect(tools, &QMenu::aboutToShow, this, [this, actions] {
        // Worked out each time the menu opens, because the page and its buttons change in between.
        // No page, a hidden one or one without btnQuery2 disables the actions.
        QWidget* page = m_main.CurrentPage();
        auto* query = page ? page->findChild<QPushButton*>(QStringLiteral("btnQuery2")) : nullptr;
        for (QAction* a : actions) a->setEnabled(page && !page->isHidden() && query && query->isEnabled());
    });
}

TSettingsTransfer::~TSettingsTransfer()
{
    // The pointer is null if the user has closed the window. Deleting takes effect at once, while
    // close() would leave it to the event loop.
    if (m_window) delete m_window.data();
}

// Keeps the raw bytes of each shown value, for the rows CurrentSettings builds. They belong to one
// booster at a time, and the first value of another one empties the store. A value with an error
// removes the bytes kept for its code, so old bytes never stand beside a newer text.
void TSettingsTransfer::PageValueShown(const TCommPackInfo& item)
{
    const QString& booster = Public().Booster.OperateEquipmentCode;
    if (booster != m_rawBooster) {
        m_raw.clear();
        m_rawBooster = booster;
    }
    if (item.ErrorHint.isEmpty())
        m_raw.insert(item.ParamCode, item.SourceContent);
    else
        m_raw.remove(item.ParamCode);
}

// Takes what the page shows at this moment and asks the booster nothing. Callers that need fresh
// values go through WhenFresh first.
TSettingsFile TSettingsTransfer::CurrentSettings()
{
    const TCurrentBooster& b = Public().Booster;
    TSettingsFile file;
    file.EquipmentType = b.OperateEquipmentType;
    if (TDevicePage* page = m_main.PageOf(b.OperateEquipmentType)) file.Model = page->Model();
    file.BoosterName = b.OperateEquipmentName;
    file.IdCode = b.OperateEquipmentCode;
    file.ClientVersion = SettingsClientVersion();
    file.Saved = QDateTime::currentDateTimeUtc();
    // After a change of selection the stored bytes may still be the previous booster's. The rows
    // then get no bytes at all.
    const bool rawOfThis = m_rawBooster == b.OperateEquipmentCode;
    for (const TSettingsControl& c : SettingsControls(m_main.CurrentPage())) {
        TSettingsRow r;
        r.Code = c.Code;
        r.Settable = c.Settable;
        r.Text = SettingsControlText(c.Control);
        // The code gets no row, so a comparison finds it absent on this side, not present with a
        // blank value.
        if (r.Text.isEmpty() && !qobject_cast<QCheckBox*>(c.Control)) continue;  // nothing reported
        r.Name = ControlLabel(c.Control);
        // The label on the page comes first, then the dictionary's name for this type; if neither
        // has one, the name stays empty.
        if (r.Name.isEmpty())
            if (const TParameterRecord* rec = Public().Dict.Record(c.Code)) r.Name = rec->NameForType(b.OperateEquipmentType);
        r.ValueHex = rawOfThis ? m_raw.value(c.Code) : QString();
        file.Rows << r;
    }
    return file;
}

// Calls `then` once the page's values are current, or with false if that failed. Current values
// need no query, and `then` runs inside this call. A query already out is joined. Otherwise the
// page's query button is pressed once the spacing is over.
void TSettingsTransfer::WhenFresh(QWidget* page, std::function<void(bool current)> then)
{
    TPageDataState& state = m_main.DataState();
    if (state.Current()) return then(true);
    const auto done = [then](TSettingsRequest::TEnd end, const TPageEngine::TSetOutcome&) {
        then(end == TSettingsRequest::TEnd::Current);
    };
    if (state.Waiting()) return m_request.Await(done);
    // The page may be destroyed during the spacing; the pointer is then null and no button is
    // pressed.
    QPointer<QWidget> target = page;
    m_request.Start(
        [this, target, &state] {
            TPageEngine::TSetOutcome sent;
            if (target) m_main.PressQueryButton(target);
            // The press returns nothing that is used here, so the state tells whether the query
            // went out: either it waits for the reply or, answered during the press, it is
            // current. If neither holds, the request ends as refused and `then` gets false.
            sent.Sent = state.Waiting() || state.Current();
            return sent;
        },
        done);
}

namespace {
QString SettingsBoosterName(const TCurrentBooster& b)
{
    return b.OperateEquipmentName.isEmpty() ? b.OperateEquipmentCode : b.OperateEquipmentName;
}
}  // namespace

// The code must match exactly, the type in any case. An empty code matches nothing, so having no
// booster selected never passes as the same booster.
bool TSettingsTransfer::IsCurrent(const QString& code, const QString& type) const
{
    const TCurrentBooster& b = Public().Booster;
    return !code.isEmpty() && b.OperateEquipmentCode == code &&
           b.OperateEquipmentType.compare(type, Qt::CaseInsensitive) == 0;
}

void TSettingsTransfer::SaveSettings()
{
    QWidget* page = m_main.CurrentPage();
    if (!page || m_request.Busy()) return;
    // A copy, because the shared record follows the selection while the query runs.
    const TCurrentBooster asked = Public().Booster;
    WhenFresh(page, [this, asked](bool current) { saveFresh(asked, current); });
}

void TSettingsTransfer::saveFresh(const TCurrentBooster& asked, bool current)
{
    if (!current) {
        Dialogs().Error(QString(), tr("The booster did not answer the query; no settings were saved."));
        return;
    }
    // The page shows another booster once the selection moved during the query.
    if (!IsCurrent(asked.OperateEquipmentCode, asked.OperateEquipmentType)) {
        Dialogs().Error(QString(), tr("The selected booster changed while %1 was queried; no settings were saved.")
                                       .arg(SettingsBoosterName(asked)));
        return;
    }
    // Read before the file dialog opens, so the file gets the values checked above even if the
    // page changes while the user picks a name.
    const TSettingsFile file = CurrentSettings();
    // A booster without a name is filed under its ID code: the name "Hall 3" suggests
    // "Hall_3.orbset".
    const QString suggested = QDir(m_folder).filePath(FileNameOf(file.BoosterName.isEmpty() ? file.IdCode : file.BoosterName) +
                                                      QStringLiteral(".orbset"));
    QString path = Dialogs().SaveFile(tr("Save Settings"), Filter(), suggested);
    if (path.isEmpty()) return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(WriteSettingsFile(file)) < 0 || !out.commit()) {
        Dialogs().Error(QString(), tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
        return;
    }
    Dialogs().Information(QString(), tr("%1 settings saved to %2.").arg(QString::number(file.Rows.size()), QDir::toNativeSeparators(path)));
}

// True means that the file was read, parsed and fits the selected booster's type; use the two
// output arguments only then. A cancelled dialog gives false without a message, and the other
// failures are reported here.
bool TSettingsTransfer::OpenFile(const QString& caption, TSettingsFile& file, QString& path)
{
    path = Dialogs().OpenFile(caption, Filter());
    if (path.isEmpty()) return false;
    const QString shown = QDir::toNativeSeparators(path);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        Dialogs().Error(QString(), tr("Cannot read %1: %2").arg(shown, in.errorString()));
        return false;
    }
    QString error;
    if (!ParseSettingsFile(in.readAll(), file, error)) {
        //: a file's path, then what is wrong in it
        Dialogs().Error(QString(), tr("%1, %2").arg(shown, error));
        return false;
    }
    const TCurrentBooster& b = Public().Booster;
    // Only the booster's side is raised to upper case, so the file's type has to be in upper case
    // to match.
    if (file.EquipmentType != b.OperateEquipmentType.toUpper()) {
        const TDevicePage* page = m_main.PageOf(b.OperateEquipmentType);
        Dialogs().Error(QString(), tr("%1, line %2: the file holds the settings of a %3 (type %4); this booster is a %5 (type %6).")
                                       .arg(shown, QString::number(file.TypeLine), file.Model, file.EquipmentType,
                                            page ? page->Model() : QString(), b.OperateEquipmentType));
        return false;
    }
    return true;
}

void TSettingsTransfer::ShowTable(const TSettingsFile& file, const QString& path, bool apply)
{
    // One window at a time. The old one goes away on closing, and a request started from it
    // notices that m_window is another window now.
    if (m_window) m_window->close();
    // The page's values are copied into the window here; the comparison does not follow the page
    // afterwards.
    m_window = new TfrmSettingsTable(CurrentSettings(), file, QFileInfo(path).fileName(), apply, &m_main);
    m_window->setWindowModality(Qt::NonModal);
    if (apply) {
        connect(m_window, &TfrmSettingsTable::ApplyRequested, this, [this] { ApplyTicked(); });
        // The window is for the booster it shows: once the selection leaves
        // it, or a reload rebuilds the tree, it no longer acts.
        TfrmSettingsTable* window = m_window;
        // The window is the context object of both connections below, so they end with it. A
        // reload marks it as left even if the same booster is selected again.
        const QString code = window->Booster().IdCode;
        connect(&m_main.Tree(), &TEquipmentTree::Loaded, window, &TfrmSettingsTable::SetBoosterLeft);
        connect(m_main.Tree().TreeView(), &QTreeWidget::currentItemChanged, window,
                [window, code](QTreeWidgetItem* node) {
                    if (TEquipmentTree::NodeCode(node) != code) window->SetBoosterLeft();
                });
    }
    m_window->show();
}

// Needs no idle request, since it sends nothing. The left side is what the page shows now, however
// old.
void TSettingsTransfer::CompareWithFile()
{
    if (!m_main.CurrentPage()) return;
    TSettingsFile file;
    QString path;
    if (!OpenFile(tr("Compare With File"), file, path)) return;
    ShowTable(file, path, false);
}

void TSettingsTransfer::ApplySettingsFile()
{
    QWidget* page = m_main.CurrentPage();
    if (!page || m_request.Busy()) return;
    // Taken before the file dialog, so a change of selection in the dialog or during the query is
    // caught below.
    const TCurrentBooster asked = Public().Booster;
    TSettingsFile file;
    QString path;
    if (!OpenFile(tr("Apply Settings File"), file, path)) return;
    // What the page's set would refuse is refused here, naming the file's
    // lines, before the user ticks anything.
    if (const QStringList faults = CheckSettingsFile(file); !faults.isEmpty()) {
        // Put before each fault, so that every line of the message names the file. The first fault
        // gets it directly, the others through the separator of the join.
        const QString shown = QDir::toNativeSeparators(path) + QStringLiteral(", ");
        Dialogs().Error(QString(), shown + faults.join(QLatin1Char('\n') + shown) + QLatin1Char('\n') +
                                       tr("Nothing was applied."));
        return;
    }
    // The preview compares with what the booster holds now.
    WhenFresh(page, [this, asked, file, path](bool current) {
        if (!current) {
            Dialogs().Error(QString(), tr("The booster did not answer the query; nothing was applied."));
            return;
        }
        if (!IsCurrent(asked.OperateEquipmentCode, asked.OperateEquipmentType)) {
            Dialogs().Error(QString(), tr("The selected booster changed while %1 was queried; nothing was applied.")
                                           .arg(SettingsBoosterName(asked)));
            return;
        }
        ShowTable(file, path, true);
    });
}

// m_window must not be null. A refusal is lasting: the window is marked as left, and the user is
// told why.
bool TSettingsTransfer::WindowMayAct()
{
    const TSettingsFile& booster = m_window->Booster();
    if (!m_window->BoosterLeft() && IsCurrent(booster.IdCode, booster.EquipmentType)) return true;
    m_window->SetBoosterLeft();
    Dialogs().Information(QString(), m_window->BoosterChangedText());
    return false;
}

void TSettingsTransfer::ApplyTicked()
{
    if (!m_window || m_request.Busy() || !WindowMayAct()) return;
    QPointer<TfrmSettingsTable> window = m_window;
    // Shared by the two callbacks: the first fills it at the moment of sending, the second needs
    // the same rows to name a refused line and to mark what was sent. Ticks changed during the
    // spacing therefore still count.
    auto ticked = std::make_shared<QList<TSettingsRow>>();
    m_request.Start(
        [this, window, ticked] {
            // The spacing let the user act: the set goes out only to the
            // window's booster, with the rows ticked now.
            TPageEngine::TSetOutcome outcome;
            QWidget* page = m_main.CurrentPage();
            // The window may have been closed or replaced during the spacing; a click in the old
            // one must not send the new one's rows.
            if (!window || window != m_window || !WindowMayAct() || !page) return outcome;
            *ticked = window->Ticked();
            QHash<QString, QString> values;
            for (const TSettingsRow& r : std::as_const(*ticked)) values.insert(r.Code, r.Text);
            outcome = m_main.Engine().SetValues(page, values);
            // Set before the request looks at the reply, so an answer that came during the send
            // still has the last word in the status line.
            if (outcome.Sent) window->SetStatus(tr("Settings sent, reading back…"));
            return outcome;
        },
        [this, window, ticked](TSettingsRequest::TEnd end, const TPageEngine::TSetOutcome& outcome) {
            // If the window was closed meanwhile, the set has still gone out, but its result is
            // not shown.
            if (window) applyEnded(window, *ticked, end, outcome);
        });
}

// Turns the end of a set into the window's status. The selection is tested before the page is
// read, because CurrentSettings takes the values of whichever booster is shown.
void TSettingsTransfer::applyEnded(TfrmSettingsTable* window, const QList<TSettingsRow>& ticked,
                                   TSettingsRequest::TEnd end, const TPageEngine::TSetOutcome& outcome)
{
    using TEnd = TSettingsRequest::TEnd;
    if (end == TEnd::Refused) {
        // Nothing went out; without a refusal the window has said why.
        if (outcome.Refusal.isEmpty()) return;
        QString text = outcome.Refusal;
        for (const TSettingsRow& r : ticked)
            if (r.Code == outcome.Code) text = tr("line %1: %2").arg(QString::number(r.Line), text);
        text += text.endsWith(QLatin1Char('.')) ? tr(" Nothing was sent.") : tr("; nothing was sent.");
        window->SetStatus(text);
        Dialogs().Error(QString(), text);
        return;
    }
    // The page shows another booster now: its values say nothing of this one's.
    if (window->BoosterLeft() || !IsCurrent(window->Booster().IdCode, window->Booster().EquipmentType)) {
        window->SetBoosterLeft();
        return;
    }
    if (end == TEnd::NoReply) {
        window->SetStatus(tr("The booster did not answer; the page shows what it last reported."));
        return;
    }
    // Limits the green and red marks to the rows that went out; the others only get their value
    // shown.
    QSet<QString> sentCodes;
    for (const TSettingsRow& r : ticked) sentCodes.insert(r.Code);
    window->ShowNowReported(CurrentSettings(), sentCodes);
    window->SetStatus(tr("The booster now reports the values in the column Now Reported."));
}
