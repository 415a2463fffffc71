#include "SettingsTransfer.h"
#include "ControlName.h"
#include "DevicePage.h"
#include "DialogService.h"
#include "EquipmentTree.h"
#include "MainF.h"
#include "PageEngine.h"
#include "PageWalk.h"
#include "ParamDictionary.h"
#include "PublicU.h"
#include "SettingsTableF.h"
#include "ValueFormat.h"
#include "Widgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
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

const QString kFilter = QStringLiteral("Orbel settings (*.orbset);;All files (*)");

bool WaitWithLoop(const std::function<bool()>& done, int ms)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(ms);
    while (!done()) {
        if (!deadline.isActive()) return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// A name for the saved file from the booster's name: letters, digits,
// '-', '_' and '.' kept.
QString FileNameOf(const QString& booster)
{
    QString out;
    for (const QChar c : booster)
        out += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')
                   ? c
                   : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("booster") : out;
}

}  // namespace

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

QString SettingsControlText(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* k = qobject_cast<const QCheckBox*>(w)) return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return QString();
}

void SetSettingsControlText(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentIndex(c->findText(text));
    else if (auto* k = qobject_cast<QCheckBox*>(w))
        k->setChecked(text == QLatin1String("1"));
}

TSettingsTransfer::TSettingsTransfer(TfrmMain& main, QString folder)
    : QObject(&main), Wait(&WaitWithLoop), m_main(main), m_folder(std::move(folder))
{
}

namespace {
struct TCommand {
    const char* Button;
    const char* Action;
    QString Caption;
    void (TSettingsTransfer::*Run)();
};
const QList<TCommand>& Commands()
{
    static const QList<TCommand> commands{
        {"btnSaveSettings", "miSaveSettings", QStringLiteral("Save Settings\u2026"), &TSettingsTransfer::SaveSettings},
        {"btnCompareSettings", "miCompareSettings", QStringLiteral("Compare With File\u2026"), &TSettingsTransfer::CompareWithFile},
        {"btnApplySettings", "miApplySettings", QStringLiteral("Apply Settings File\u2026"), &TSettingsTransfer::ApplySettingsFile},
    };
    return commands;
}
}  // namespace

void TSettingsTransfer::AddPageButtons(TDevicePage* page)
{
    auto* set = page ? page->Find<QPushButton>(QStringLiteral("btnSet2")) : nullptr;
    if (!set || page->Find(QStringLiteral("btnSaveSettings"))) return;
    QWidget* strip = set->parentWidget();
    // Beside the last button of the strip (the DI page has a third one).
    QWidget* last = set;
    for (QObject* o : strip->children())
        if (auto* b = qobject_cast<QPushButton*>(o)) last = b;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    auto* grid = qobject_cast<QGridLayout*>(strip->layout());
    auto* box = qobject_cast<QBoxLayout*>(strip->layout());
    if (grid) grid->getItemPosition(grid->indexOf(last), &row, &column, &rowSpan, &columnSpan);
    int boxAt = box ? box->indexOf(last) : -1;
    for (const TCommand& c : Commands()) {
        // Tag 0: the engine's walks pass the buttons by, like Refresh and Apply.
        auto* b = new QPushButton(c.Caption, strip);
        b->setObjectName(QLatin1String(c.Button));
        b->setEnabled(set->isEnabled());
        connect(b, &QPushButton::clicked, this, c.Run);
        if (grid) {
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
        QAction* a = tools->addAction(c.Caption);
        a->setObjectName(QLatin1String(c.Action));
        connect(a, &QAction::triggered, this, c.Run);
        actions << a;
    }
    // As the page's own buttons: only for a page shown with its commands on.
    connect(tools, &QMenu::aboutToShow, this, [this, actions] {
        QWidget* page = m_main.CurrentPage();
        auto* query = page ? page->findChild<QPushButton*>(QStringLiteral("btnQuery2")) : nullptr;
        for (QAction* a : actions) a->setEnabled(page && !page->isHidden() && query && query->isEnabled());
    });
}

TSettingsTransfer::~TSettingsTransfer()
{
    if (m_window) delete m_window.data();
}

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
    const bool rawOfThis = m_rawBooster == b.OperateEquipmentCode;
    for (const TSettingsControl& c : SettingsControls(m_main.CurrentPage())) {
        TSettingsRow r;
        r.Code = c.Code;
        r.Settable = c.Settable;
        r.Text = SettingsControlText(c.Control);
        if (r.Text.isEmpty() && !qobject_cast<QCheckBox*>(c.Control)) continue;  // nothing reported
        r.Name = ControlLabel(c.Control);
        if (r.Name.isEmpty())
            if (const TParameterRecord* rec = Public().Dict.Record(c.Code)) r.Name = rec->NameForType(b.OperateEquipmentType);
        r.ValueHex = rawOfThis ? m_raw.value(c.Code) : QString();
        file.Rows << r;
    }
    return file;
}

bool TSettingsTransfer::EnsureFresh(QWidget* page)
{
    TPageDataState& state = m_main.DataState();
    if (state.Current()) return true;
    if (!state.Waiting()) {
        // A query within the request spacing would be dropped.
        QTimer& spacing = m_main.Engine().timIntervalClick();
        Wait([&spacing] { return !spacing.isActive(); }, ReplyWaitMs);
        m_main.PressQueryButton(page);
    }
    Wait([&state] { return !state.Waiting(); }, ReplyWaitMs);
    return state.Current();
}

namespace {
QString SettingsBoosterName(const TCurrentBooster& b)
{
    return b.OperateEquipmentName.isEmpty() ? b.OperateEquipmentCode : b.OperateEquipmentName;
}
}  // namespace

bool TSettingsTransfer::IsCurrent(const QString& code, const QString& type) const
{
    const TCurrentBooster& b = Public().Booster;
    return !code.isEmpty() && b.OperateEquipmentCode == code &&
           b.OperateEquipmentType.compare(type, Qt::CaseInsensitive) == 0;
}

void TSettingsTransfer::SaveSettings()
{
    QWidget* page = m_main.CurrentPage();
    if (!page) return;
    const TCurrentBooster asked = Public().Booster;
    if (!EnsureFresh(page)) {
        Dialogs().Error(QString(), QStringLiteral("The booster did not answer the query; no settings were saved."));
        return;
    }
    // The page shows another booster once the selection moved during the query.
    if (!IsCurrent(asked.OperateEquipmentCode, asked.OperateEquipmentType)) {
        Dialogs().Error(QString(), QStringLiteral("The selected booster changed while %1 was queried; no settings were saved.")
                                       .arg(SettingsBoosterName(asked)));
        return;
    }
    const TSettingsFile file = CurrentSettings();
    const QString suggested = QDir(m_folder).filePath(FileNameOf(file.BoosterName.isEmpty() ? file.IdCode : file.BoosterName) +
                                                      QStringLiteral(".orbset"));
    QString path = Dialogs().SaveFile(QStringLiteral("Save Settings"), kFilter, suggested);
    if (path.isEmpty()) return;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(WriteSettingsFile(file)) < 0 || !out.commit()) {
        Dialogs().Error(QString(), QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
        return;
    }
    Dialogs().Information(QString(), QStringLiteral("%1 settings saved to %2.").arg(file.Rows.size()).arg(QDir::toNativeSeparators(path)));
}

bool TSettingsTransfer::OpenFile(const QString& caption, TSettingsFile& file, QString& path)
{
    path = Dialogs().OpenFile(caption, kFilter);
    if (path.isEmpty()) return false;
    const QString shown = QDir::toNativeSeparators(path);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        Dialogs().Error(QString(), QStringLiteral("Cannot read %1: %2").arg(shown, in.errorString()));
        return false;
    }
    QString error;
    if (!ParseSettingsFile(in.readAll(), file, error)) {
        Dialogs().Error(QString(), shown + QStringLiteral(", ") + error);
        return false;
    }
    const TCurrentBooster& b = Public().Booster;
    if (file.EquipmentType != b.OperateEquipmentType.toUpper()) {
        const TDevicePage* page = m_main.PageOf(b.OperateEquipmentType);
        Dialogs().Error(QString(), QStringLiteral("%1, line %2: the file holds the settings of a %3 (type %4); this booster is a %5 (type %6).")
                                       .arg(shown)
                                       .arg(file.TypeLine)
                                       .arg(file.Model, file.EquipmentType, page ? page->Model() : QString(),
                                            b.OperateEquipmentType));
        return false;
    }
    return true;
}

void TSettingsTransfer::ShowTable(const TSettingsFile& file, const QString& path, bool apply)
{
    if (m_window) m_window->close();
    m_window = new TfrmSettingsTable(CurrentSettings(), file, QFileInfo(path).fileName(), apply, &m_main);
    m_window->setWindowModality(Qt::NonModal);
    if (apply) {
        connect(m_window, &TfrmSettingsTable::ApplyRequested, this, [this] { ApplyTicked(); });
        // The window is for the booster it shows: once the selection leaves
        // it, or a reload rebuilds the tree, it no longer acts.
        TfrmSettingsTable* window = m_window;
        const QString code = window->Booster().IdCode;
        connect(&m_main.Tree(), &TEquipmentTree::Loaded, window, &TfrmSettingsTable::SetBoosterLeft);
        connect(m_main.Tree().TreeView(), &QTreeWidget::currentItemChanged, window,
                [window, code](QTreeWidgetItem* node) {
                    if (TEquipmentTree::NodeCode(node) != code) window->SetBoosterLeft();
                });
    }
    m_window->show();
}

void TSettingsTransfer::CompareWithFile()
{
    if (!m_main.CurrentPage()) return;
    TSettingsFile file;
    QString path;
    if (!OpenFile(QStringLiteral("Compare With File"), file, path)) return;
    ShowTable(file, path, false);
}

void TSettingsTransfer::ApplySettingsFile()
{
    QWidget* page = m_main.CurrentPage();
    if (!page) return;
    const TCurrentBooster asked = Public().Booster;
    TSettingsFile file;
    QString path;
    if (!OpenFile(QStringLiteral("Apply Settings File"), file, path)) return;
    // What the page's set would refuse is refused here, naming the file's
    // lines, before the user ticks anything.
    if (const QStringList faults = CheckSettingsFile(file); !faults.isEmpty()) {
        const QString shown = QDir::toNativeSeparators(path) + QStringLiteral(", ");
        Dialogs().Error(QString(), shown + faults.join(QLatin1Char('\n') + shown) + QStringLiteral("\nNothing was applied."));
        return;
    }
    // The preview compares with what the booster holds now.
    if (!EnsureFresh(page)) {
        Dialogs().Error(QString(), QStringLiteral("The booster did not answer the query; nothing was applied."));
        return;
    }
    if (!IsCurrent(asked.OperateEquipmentCode, asked.OperateEquipmentType)) {
        Dialogs().Error(QString(), QStringLiteral("The selected booster changed while %1 was queried; nothing was applied.")
                                       .arg(SettingsBoosterName(asked)));
        return;
    }
    ShowTable(file, path, true);
}

bool TSettingsTransfer::WindowMayAct()
{
    const TSettingsFile& booster = m_window->Booster();
    if (!m_window->BoosterLeft() && IsCurrent(booster.IdCode, booster.EquipmentType)) return true;
    m_window->SetBoosterLeft();
    Dialogs().Information(QString(), m_window->BoosterChangedText());
    return false;
}

bool TSettingsTransfer::ApplyTicked()
{
    if (!m_window || !WindowMayAct()) return false;
    TPageEngine& engine = m_main.Engine();
    QPointer<TfrmSettingsTable> window = m_window;
    Wait([&engine] { return !engine.timIntervalClick().isActive(); }, ReplyWaitMs);
    // The wait let the user act: the set goes out only to the window's booster.
    if (!window || window != m_window || !WindowMayAct()) return false;
    QWidget* page = m_main.CurrentPage();
    if (!page) return false;
    const QList<TSettingsRow> ticked = m_window->Ticked();
    QHash<QString, QWidget*> target;
    QList<QWidget*> marked;
    for (const TSettingsControl& c : SettingsControls(page, true)) {
        target.insert(c.Code, c.Control);
        if (FontColor(c.Control) == TColors::clBlue) marked << c.Control;
    }
    // Every ticked value must fit its control before any is written.
    for (const TSettingsRow& r : ticked) {
        QWidget* w = target.value(r.Code);
        QString why;
        if (!w)
            why = QStringLiteral("the page cannot set it");
        else if (auto* c = qobject_cast<QComboBox*>(w); c && c->findText(r.Text) < 0)
            why = QStringLiteral("\"%1\" is not one of its choices").arg(EscapeSettingsField(r.Text));
        else if (qobject_cast<QCheckBox*>(w) && r.Text != QLatin1String("0") && r.Text != QLatin1String("1"))
            why = QStringLiteral("a check box takes 0 or 1");
        if (!why.isEmpty()) {
            Dialogs().Error(QString(), QStringLiteral("line %1: %2 (%3): %4; nothing was sent.").arg(r.Line).arg(r.Code, r.Name, why));
            return false;
        }
    }
    // Values typed on the page and not applied are not the file's: they stay
    // out of this set (the read-back shows the booster's values again).
    struct TBefore {
        QWidget* Control;
        QString Text;
        quint32 Colour;
    };
    QList<TBefore> before;
    for (QWidget* w : marked) before << TBefore{w, SettingsControlText(w), FontColor(w)};
    for (QWidget* w : marked) SetFontColor(w, TColors::clWindowText);
    for (const TSettingsRow& r : ticked) {
        QWidget* w = target.value(r.Code);
        before << TBefore{w, SettingsControlText(w), FontColor(w)};
        SetSettingsControlText(w, r.Text);
        SetFontColor(w, TColors::clBlue);
    }
    engine.OperateSetParameter(page);
    // The engine starts the request spacing exactly when it sent the set.
    const bool sent = engine.timIntervalClick().isActive() || m_main.DataState().Waiting();
    if (!sent) {
        // Refused (a range rule, nothing ticked): the page is as it was.
        for (auto it = before.crbegin(); it != before.crend(); ++it) {
            SetSettingsControlText(it->Control, it->Text);
            SetFontColor(it->Control, it->Colour);
        }
        m_window->SetStatus(QStringLiteral("Nothing was sent."));
        return false;
    }
    m_window->SetStatus(QStringLiteral("Settings sent, reading back\u2026"));
    QSet<QString> sentCodes;
    for (const TSettingsRow& r : ticked) sentCodes.insert(r.Code);
    TPageDataState& state = m_main.DataState();
    Wait([&state] { return !state.Waiting(); }, ReplyWaitMs);
    if (!window) return true;
    // The page shows another booster now: its values say nothing of this one's.
    if (window->BoosterLeft() || !IsCurrent(window->Booster().IdCode, window->Booster().EquipmentType)) {
        window->SetBoosterLeft();
        return true;
    }
    if (!state.Current()) {
        window->SetStatus(QStringLiteral("The booster did not answer; the page shows what it last reported."));
        return true;
    }
    window->ShowNowReported(CurrentSettings(), sentCodes);
    window->SetStatus(QStringLiteral("The booster now reports the values in the column Now Reported."));
    return true;
}
