// Renders every page of the catalogue with sample values to PNG files, so a
// reviewer can look at the layouts: page_screenshots DIR
#include "pages/ControlName.h"
#include "pages/PageBuilder.h"
#include "pages/PageControls.h"
#include "widgets/Widgets.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <cstdio>

namespace {
// The names of the controls whose change handler marks them blue: only
// those can show the blue of a value the user typed.
void CollectMarked(const TControlDef& def, QSet<QString>& out)
{
    if (def.Handlers.contains(TPageHandler::ChangeMark)) out.insert(def.Name);
    for (const TControlDef& c : def.Children) CollectMarked(c, out);
}

// A few codes stand in alarm, the same for a lamp and its label.
bool InAlarm(const QString& code) { return code.toInt(nullptr, 16) % 7 == 3; }

// Received signal levels in dBm: the outside signal strength of every band
// slot (0532 + 10h per slot) and the DI page's input levels.
bool IsSignalLevel(const QString& code)
{
    const int c = code.toInt(nullptr, 16);
    if ((c & 0xF) == 0x2 && c >= 0x0532 && c <= 0x05B2) return true;
    const int di = c & ~0x0400;
    return (di >= 0x0280 && di < 0x02C0) || c == 0x02F5 || c == 0x02F6;
}

// Plausible values that agree with themselves: a lamp's colour and its
// label's text tell the same state, lamps the engine never lights (Tag 3 and
// more) stay dark, signal levels are negative, and only controls a user can
// change show the blue of a change.
void FillSamples(QWidget* pnParam1, const TControlDef& root)
{
    QSet<QString> marked;
    CollectMarked(root, marked);
    int n = 0;
    for (QWidget* w : pnParam1->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (Tag(w) == 0 || name.size() < 7) continue;
        const TControlName parsed = ParseControlName(name);
        const QString& code = parsed.Code;
        ++n;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (code == QLatin1String("000A"))
                e->setText(QStringLiteral("V2.13"));
            else if (IsSignalLevel(code))
                e->setText(QString::number(-48 - code.toInt(nullptr, 16) % 37));
            else
                e->setText(QString::number(10 + n % 21));
            if (n % 9 == 0 && marked.contains(name) && !e->isReadOnly()) SetFontColor(e, TColors::clBlue);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            SetComboText(c, c->count() ? c->itemText(0) : QStringLiteral("12.5K"));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (parsed.Prefix == TNamePrefix::Label)
                l->setText(InAlarm(code) ? QStringLiteral("Alert") : QStringLiteral("Normal"));
        } else if (auto* s = qobject_cast<TShape*>(w)) {
            if (Tag(s) >= 3) {
                s->hide();
                continue;
            }
            const quint32 colour = InAlarm(code) ? TColors::clRed : TColors::clGreen;
            s->SetBrushColor(colour);
            s->SetPenColor(colour);
        } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
            k->setChecked(true);
        }
    }
    for (const char* b : {"btnQuery2", "btnSet2"})
        if (QWidget* w = pnParam1->findChild<QWidget*>(QLatin1String(b))) w->setEnabled(true);
}

bool Save(TDevicePage& page, const QString& path)
{
    page.resize(1366, 768);
    page.show();
    QApplication::processEvents();
    const bool ok = page.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    page.hide();
    return ok;
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_screenshots DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    TPageBuilder builder(nullptr);
    bool ok = true;
    for (const TPageDef& def : PageCatalogue()) {
        auto page = builder.Build(def);
        FillSamples(page->pnParam1(), def.Root);
        QWidget* grid = page->Find<>(QStringLiteral("pnGrid"));
        QWidget* tabs = page->Find<>(QStringLiteral("pnPage"));
        const QString base = dir.filePath(def.ClassName);
        if (grid && tabs) {
            grid->setVisible(true);
            tabs->setVisible(false);
            ok = Save(*page, base + QStringLiteral("_style1.png")) && ok;
            grid->setVisible(false);
            tabs->setVisible(true);
            ok = Save(*page, base + QStringLiteral("_style2.png")) && ok;
        } else if (auto* pc = page->Find<QTabWidget>(QStringLiteral("PageControl1"))) {
            // One picture per tab, the hidden DIF State tab included.
            for (int i = 0; i < pc->count(); ++i) {
                pc->setTabVisible(i, true);
                pc->setCurrentIndex(i);
                ok = Save(*page, base + QStringLiteral("_%1.png").arg(pc->widget(i)->objectName())) && ok;
            }
        } else {
            ok = Save(*page, base + QStringLiteral(".png")) && ok;
        }
    }
    return ok ? 0 : 1;
}
