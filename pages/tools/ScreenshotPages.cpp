// Renders every page of the catalogue with sample values to PNG files, so a
// reviewer can look at the layouts: page_screenshots DIR
#include "PageBuilder.h"
#include "PageControls.h"
#include "Widgets.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <cstdio>

namespace {
// Plausible values by control kind; a few lamps red so both states show.
void FillSamples(QWidget* pnParam1)
{
    int n = 0;
    for (QWidget* w : pnParam1->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (Tag(w) == 0 || name.size() < 7) continue;
        ++n;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(name.mid(3, 4) == QLatin1String("000A") ? QStringLiteral("V2.13") : QString::number(10 + n % 21));
            if (n % 17 == 0) SetFontColor(e, TColors::clBlue);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            SetComboText(c, c->count() ? c->itemText(0) : QStringLiteral("12.5K"));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (name.startsWith(QLatin1String("lbl"))) l->setText(n % 11 == 0 ? QStringLiteral("Alarm") : QStringLiteral("Normal"));
        } else if (auto* s = qobject_cast<TShape*>(w)) {
            s->SetBrushColor(n % 11 == 0 ? TColors::clRed : TColors::clGreen);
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
        FillSamples(page->pnParam1());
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
