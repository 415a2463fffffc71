/*
 * Adds default values, a channel spacing check before Set and two hidden switches to a page that
 * is already built. The constructor finds its controls by name, so they must exist by then; one it
 * does not find is skipped. The index from ShownChannelTab steers the rest: it picks the codes
 * DefaultValues fills and decides whether btnSet2Click checks the spacing first. Blue text marks a
 * changed value, and the check uses it to choose the cell that gets the cursor.
 */
#include "pages/DIFrequencyF.h"
#include "pages/ControlName.h"
#include "widgets/DialogService.h"
#include "protocol/HexText.h"
#include "protocol/OrbelError.h"
#include "pages/PageControls.h"
#include "pages/PageEngineInterface.h"
#include "protocol/PublicU.h"
#include "widgets/Widgets.h"
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

namespace {
// The constant exists for its initialiser, which registers the class while the program starts;
// nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = RegisterPageBehaviour<TDIFrequencyF>();

using HexText::Hex4;

// The minimum spacing of two channels in MHz: twice the bandwidth. Any
// other text lets every pair pass.
double MinSpacing(const QString& bandwidth)
{
    if (bandwidth == QLatin1String("12.5K")) return 0.025;
    if (bandwidth == QLatin1String("25K")) return 0.05;
    if (bandwidth == QLatin1String("75K")) return 0.15;
    return 0;
}

bool IsChannelFrequency(const QString& name)
{
    bool ok = false;
    const int code = ParseControlName(name).Code.toInt(&ok, 16);
    // Thirty-two codes per tab: edt0205 gives 0x0205 and counts, edt0240 lies outside both ranges.
    return ok && ((code >= 0x0200 && code <= 0x021F) || (code >= 0x0600 && code <= 0x061F));
}

bool Marked(const QWidget* w) { return FontColor(w) == TColors::clBlue; }
}  // namespace

TDIFrequencyF::TDIFrequencyF(TDevicePage* page, IPageEngine* engine)
    : TPageBehaviour(page), m_page(page), m_engine(engine)
{
    m_tabs = page->Find<QTabWidget>(QStringLiteral("PageControl1"));
    if (m_tabs) {
        // FormCreate: the 700 MHz tab is the open one.
        if (QWidget* first = page->Find<>(QStringLiteral("TabSheet1"))) m_tabs->setCurrentWidget(first);
        // Connected after the first tab is opened, so the constructor has to call
        // UpdateDefaultButton itself at its end.
        connect(m_tabs, &QTabWidget::currentChanged, this, [this] { UpdateDefaultButton(); });
    }
    if (auto* b = page->Find<QPushButton>(QStringLiteral("btnDefaultValue")))
        connect(b, &QPushButton::clicked, this, [this] { DefaultValues(); });
    for (const char* name : {"cbo02F0", "cbo06F0"})
        if (auto* c = page->Find<TPageComboBox>(QLatin1String(name)))
            connect(c, &TPageComboBox::DropDown, this, [this, c] { FillBandwidthList(c); });
    for (const char* name : {"Label425", "Label433"})
        if (QWidget* l = page->Find<>(QLatin1String(name))) l->installEventFilter(this);
    // The input levels of the 800 MHz tab look like displays but stay
    // editable; with no change handler nothing typed there is ever sent.
    for (int i = 0; i < 32; ++i)
        for (int base : {0x0680, 0x06A0})
            if (auto* e = page->Find<QLineEdit>(QStringLiteral("edt") + Hex4(base + i))) {
                e->setReadOnly(false);
                SetDisplayGrey(e);
            }
    // Centre frequencies take digits, "." and Backspace only.
    for (QLineEdit* e : page->pnParam1()->findChildren<QLineEdit*>())
        if (IsChannelFrequency(e->objectName()) && e->objectName().size() == 7) e->installEventFilter(this);
    UpdateDefaultButton();
}

int TDIFrequencyF::ShownChannelTab() const
{
    if (!m_tabs || !m_tabs->currentWidget()) return -1;
    const QString n = m_tabs->currentWidget()->objectName();
    if (n == QLatin1String("TabSheet1")) return 0;
    if (n == QLatin1String("TabSheet2")) return 1;
    return -1;
}

void TDIFrequencyF::UpdateDefaultButton()
{
    if (QWidget* b = m_page->Find<>(QStringLiteral("btnDefaultValue"))) b->setVisible(ShownChannelTab() >= 0);
}

void TDIFrequencyF::DefaultValues()
{
    const int p = ShownChannelTab();
    if (p < 0) return;
    // p selects the block of codes: 0x0200 for the 700 MHz tab, 0x0600 for the 800 MHz tab.
    const int base = 0x0200 + 0x400 * p;
    auto edit = [this](int code) { return m_page->Find<QLineEdit>(QStringLiteral("edt") + Hex4(code)); };
    auto combo = [this](int code) { return m_page->Find<QComboBox>(QStringLiteral("cbo") + Hex4(code)); };
    auto put = [](QLineEdit* e, const QString& text) {
        if (!e) return;
        e->setText(text);
        // setText does not emit textEdited, the signal the builder's ChangeMark handler listens
        // to, so the mark is set here.
        SetFontColor(e, TColors::clBlue);
    };
    auto pick = [](QComboBox* c, const QString& text) {
        if (!c) return;
        c->setFocus();
        SetComboText(c, text);
        SetFontColor(c, TColors::clBlue);
    };
    for (int i = 0; i < 32; ++i) {
        // Steps of 0.187 MHz from 769 on the first tab (769, 769.187, up to 774.797) and of 0.312
        // MHz from 851 on the second (up to 860.672). Both steps exceed 0.15, the largest spacing
        // MinSpacing returns, so neighbouring defaults pass the check at any bandwidth.
        const double f = (0.125 * p + 0.187) * i + (769 + 82 * p);
        put(edit(base + i), QString::number(f, 'g', 15));
    }
    for (int i = 0; i < 32; ++i) pick(combo(base + 0x20 + i), QStringLiteral("ON"));
    for (int i = 0; i < 64; ++i) put(edit(base + 0x40 + i), QStringLiteral("0"));
    if (p == 0) {
        put(edit(0x02F1), QStringLiteral("763"));
        pick(combo(0x02F2), QStringLiteral("ON"));
        put(edit(0x02F3), QStringLiteral("0"));
        put(edit(0x02F4), QStringLiteral("0"));
    }
    if (QComboBox* bw = combo(base + 0xF0)) {
        // Filled before the pick: a refill clears the combo and restores only a text the
        // dictionary lists.
        FillBandwidthList(bw);
        pick(bw, QStringLiteral("12.5K"));
    }
    if (m_tabs) m_tabs->setFocus();
}

void TDIFrequencyF::btnSet2Click()
{
    const int p = ShownChannelTab();
    // -1 also covers a page without a tab view, so m_tabs is not null below this return.
    if (p < 0) {
        if (m_engine) m_engine->OperateSetParameter(m_page->pnParam1());
        return;
    }
    auto* bandwidth = m_page->Find<QComboBox>(p == 0 ? QStringLiteral("cbo02F0") : QStringLiteral("cbo06F0"));
    const QString bw = bandwidth ? bandwidth->currentText() : QString();
    if (bw.isEmpty()) {
        Dialogs().Information(tr("hint"), tr("Please Refresh or Set the bandwidth value first"));
        if (bandwidth) bandwidth->setFocus();
        return;
    }
    const double spacing = MinSpacing(bw);

    QList<QLineEdit*> channels;
    QWidget* panel = nullptr;
    for (QObject* c : m_tabs->currentWidget()->children())
        if (qobject_cast<QFrame*>(c)) {
            panel = static_cast<QWidget*>(c);
            break;
        }
    if (panel)
        for (QLineEdit* e : panel->findChildren<QLineEdit*>())
            if (Tag(e) == 1 && !e->text().isEmpty() && IsChannelFrequency(e->objectName())) channels << e;

    try {
        for (int ia = 0; ia < channels.size(); ++ia)
            for (int ib = ia + 1; ib < channels.size(); ++ib) {
                QLineEdit* a = channels[ia];
                QLineEdit* b = channels[ib];
                // Only the first ten characters count. With 25K the spacing is 0.05, so 769 and
                // 769.04 stop the set while 769 and 769.05 pass.
                const double fa = StrToFloat(a->text().left(10));
                const double fb = StrToFloat(b->text().left(10));
                // A spacing of exactly twice the bandwidth passes; the margin
                // keeps decimal texts such as 769.025 - 769 from failing on
                // binary rounding.
                if (std::fabs(fa - fb) >= spacing - 1e-9) continue;
                Dialogs().Information(tr("hint"),
                                      tr("each channel interval must 2 times greater than bandwidth"));
                QLineEdit* target;
                // When both cells are blue the lower frequency gets the cursor; when one is, that
                // one; when neither is, the later channel in the list.
                if (Marked(a) && Marked(b))
                    target = fa < fb ? a : b;
                else
                    target = Marked(a) ? a : b;
                target->setFocus();
                target->setCursorPosition(qMin(10, int(target->text().size())));
                return;
            }
    } catch (const TConvertError& e) {
        Dialogs().Error(tr("Error"), e.Message());
        return;
    }
    if (m_engine) m_engine->OperateSetParameter(m_page->pnParam1());
}

void TDIFrequencyF::FillBandwidthList(QComboBox* combo)
{
    const QString previous = combo->currentText();
    combo->clear();
    const QString key = ParseControlName(combo->objectName()).Code;
    const auto& names = Public().Dict.lstCodeNameParam;
    const auto it = names.constFind(key);
    if (it == names.constEnd()) return;
    for (const TEnumEntry& e : *it) combo->addItem(e.Name.trimmed());
    combo->setMaxVisibleItems(qMax(1, int(it->size())));
    // The first item added to an empty combo becomes current, so the choice has to be set again. A
    // previous text that is no longer listed gives -1, no choice, and btnSet2Click then asks for a
    // bandwidth.
    combo->setCurrentIndex(combo->findText(previous));
}

void TDIFrequencyF::ToggleOffsetCells()
{
    QWidget* offsets = m_page->Find<>(QStringLiteral("pnPowerOffset"));
    if (!offsets) return;
    // isHidden is the panel's own flag; isVisible is also false while a parent is not shown, and
    // would give the wrong direction then.
    offsets->setVisible(offsets->isHidden());
    for (QLineEdit* e : offsets->findChildren<QLineEdit*>()) {
        if (Tag(e) == 0) continue;
        e->clear();
        SetFontColor(e, TColors::clWindowText);
    }
}

void TDIFrequencyF::ToggleDifTab()
{
    QWidget* dif = m_page->Find<>(QStringLiteral("TabSheet3"));
    if (!m_tabs || !dif) return;
    // A tab taken out of the row keeps its index, so the same lookup brings it back.
    const int index = m_tabs->indexOf(dif);
    m_tabs->setTabVisible(index, !m_tabs->isTabVisible(index));
}

bool TDIFrequencyF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // Backspace carries a text and needs its own test; keys without text, such as the arrows,
        // pass. Returning true swallows the key: "7" and "." go through, "-" does not.
        if (t.isEmpty() || key->key() == Qt::Key_Backspace) return false;
        const QChar c = t.at(0);
        return !(t.size() == 1 && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')));
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched->objectName() == QLatin1String("Label425")) {
            ToggleDifTab();
            return true;
        }
        if (watched->objectName() == QLatin1String("Label433")) {
            ToggleOffsetCells();
            // Qt calls the filter installed last first, and this one comes after the builder's.
            // Returning true keeps a page filter on the same label from toggling the cells back.
            return true;
        }
    }
    return TPageBehaviour::eventFilter(watched, event);
}
