// The DI frequency page, written out by hand: its channel, DIF and RF tabs.
#include "pages/PageCatalogueParts.h"
#include "protocol/HexText.h"

namespace PageCatalogueParts {

using namespace PageDescription;
using H = TPageHandler;
using K = TControlKind;
using HexText::Hex4;

namespace {

// Builds the DI frequency page as a tree of plain TControlDef values, with no widgets involved.
// DiPage is the entry point: it asks for two channel tabs, a DIF tab and an RF tab, puts them in a
// page control inside a scroll box, and adds a button strip beside it. Most control names are a
// kind prefix plus a hex code computed from the tab, the channel and the column, so the arithmetic
// here fixes which code a control stands for. Children are stored by value, so each control must
// be complete before it is appended to its parent.
TControlDef DiChannelTab(int p)
{
    // Code base of the tab: 0x0200 for p = 0 and 0x0600 for p = 1. Each column then takes a run of
    // 32 codes from it: frequency at B, switch at B + 0x20, the two attenuations at B + 0x40 and B
    // + 0x60, the two pins at B + 0x80 and B + 0xA0.
    const int B = 0x0200 + 0x400 * p;
    const QString mhz = p == 0 ? QStringLiteral(" 700MHz ") : QStringLiteral(" 800MHz ");
    // Each tab numbers its labels from its own thousand (Label1001, Label2001, then 3001 and 4001
    // in the other tabs), so these names do not collide within the page.
    int label = 1000 * (p + 1);
    auto caption = [&](const QString& text, int row, int col) {
        TControlDef c = Ctl(QStringLiteral("Label%1").arg(++label), K::Label, 0, row, col);
        c.Caption = text;
        return c;
    };
    TControlDef tab = Ctl(QStringLiteral("TabSheet%1").arg(p + 1), K::Tab, 1);
    tab.Caption = mhz;
    tab.Handlers << H::DiDefault;  // shows the "Default Value" button
    TControlDef pn = Ctl(p == 0 ? "pn700MHz" : "pn800MHz", K::Panel, 1);
    const QStringList headers{QT_TRANSLATE_NOOP("Page", "Channel"),      QT_TRANSLATE_NOOP("Page", "Center Frequency"),
                              QT_TRANSLATE_NOOP("Page", "Switch"),       QT_TRANSLATE_NOOP("Page", "Uplink ATT"),
                              QT_TRANSLATE_NOOP("Page", "DownLink ATT"), QT_TRANSLATE_NOOP("Page", "Uplink Pin"),
                              QT_TRANSLATE_NOOP("Page", "Downlink Pin"), QT_TRANSLATE_NOOP("Page", "Bandwidth")};
    // The skipped columns 2, 5, 7, 9 and 11 hold the unit captions. A block is thus 13 columns
    // wide, and the second starts at column 13.
    const QList<int> headerCol{0, 1, 3, 4, 6, 8, 10, 12};
    for (int block = 0; block < 2; ++block)
        for (int h = 0; h < headers.size(); ++h) pn.Children << caption(headers[h], 0, block * 13 + headerCol[h]);
    const QStringList bandwidths =
        p == 0 ? QStringList{"12.5K", "25K", "75K", "10M"} : QStringList{"12.5K", "25K", "75K"};

    // The control order decides which pair the spacing check reports first.
    QList<int> order;
    for (int n = 1; n <= 16; ++n) order << n;
    // Only the order of the children changes here, not their place on screen: row and column are
    // worked out from the channel number below.
    if (p == 0) {
        for (int n = 24; n <= 30; ++n) order << n;
        for (int n = 17; n <= 23; ++n) order << n;
        order << 31 << 32;
    } else {
        for (int n = 24; n <= 32; ++n) order << n;
        for (int n = 17; n <= 23; ++n) order << n;
    }
    // A channel's controls are named by the tab, the channel and the column.
    const QString band = mhz.trimmed();
    // h indexes headers, so reordering that list changes the spoken labels as well as the header
    // row.
    auto channel = [&](TControlDef& c, int n, int h) {
        SetLabel(c, QT_TRANSLATE_NOOP("Page", "%1 Channel %2 %3"), {band, QString::number(n), headers[h]});
    };
    for (int n : order) {
        // Channels 1 to 16 fill rows 1 to 16 of the left block, 17 to 32 the same rows of the
        // right one. Channel 17 has i = 16, which gives row 1, column 13 and the frequency control
        // edt0210 on the first tab.
        const int i = n - 1;
        const int row = 1 + i % 16;
        const int c0 = i < 16 ? 0 : 13;
        pn.Children << caption(QString::number(n), row, c0);
        TControlDef f = Ctl("edt" + Hex4(B + i), K::Edit, 1, row, c0 + 1);
        f.Handlers << H::ChangeMark << H::KeyBlock;  // on an edit: digits, "." and Backspace only
        channel(f, n, 1);
        pn.Children << f << caption("MHz", row, c0 + 2);
        TControlDef sw = Ctl("cbo" + Hex4(B + 0x20 + i), K::Combo, 1, row, c0 + 3);
        sw.Items = QStringList{"ON", "OFF"};
        sw.Handlers << H::ChangeMark << H::KeyBlock;
        channel(sw, n, 2);
        pn.Children << sw;
        // k = 0 is uplink and k = 1 downlink. For channel 1 of the first tab that gives edt0240 in
        // column 4 and edt0260 in column 6, each followed by its dB caption.
        for (int k = 0; k < 2; ++k) {
            TControlDef a = Ctl("edt" + Hex4(B + 0x40 + 0x20 * k + i), K::Edit, 1, row, c0 + 4 + 2 * k);
            a.Handlers << H::ChangeMark;
            channel(a, n, 3 + k);
            pn.Children << a << caption("dB", row, c0 + 5 + 2 * k);
        }
        for (int k = 0; k < 2; ++k) {
            // Grey on both tabs; locked only on the 700 MHz tab.
            TControlDef pin = Ctl("edt" + Hex4(B + 0x80 + 0x20 * k + i), K::Edit, 1, row, c0 + 8 + 2 * k);
            pin.ReadOnly = p == 0;
            channel(pin, n, 5 + k);
            pn.Children << pin << caption("dBm", row, c0 + 9 + 2 * k);
        }
        // All channels hang on the one code B + 0xF0, told apart by a two-digit suffix counted
        // from A0: channel 1 of the first tab is cbo02F0A0, channel 17 is cbo02F0B0. The combo
        // with the bare code is the one in row 17 below.
        TControlDef bw = Ctl("cbo" + Hex4(B + 0xF0) + Hex4(0xA0 + i).right(2), K::Combo, 1, row, c0 + 12);
        bw.Simple = true;
        bw.Items = bandwidths;
        // No change mark here, unlike the frequency, switch and attenuation controls: a simple
        // combo opens no list, so the user cannot pick another item.
        bw.Handlers << H::KeyBlock;
        channel(bw, n, 7);
        pn.Children << bw;
    }
    pn.Children << caption(QT_TRANSLATE_NOOP("Page", "Bandwidth"), 17, 0);
    TControlDef cb = Ctl("cbo" + Hex4(B + 0xF0), K::Combo, 1, 17, 1);
    cb.Handlers << H::ChangeMark << H::KeyBlock << H::DiDefault;  // list filled on drop-down
    SetLabel(cb, QT_TRANSLATE_NOOP("Page", "%1 Bandwidth"), {band});
    pn.Children << cb;
    // Channel 33 exists on the first tab only and has its codes spelled out. The loop's formula
    // would not fit: i = 32 gives 0x0220, which is already the code of channel 1's switch. Its
    // columns still follow the right block, from 13 for the number to 25 for the bandwidth.
    if (p == 0) {
        pn.Children << caption("33", 17, 13);
        TControlDef f = Ctl("edt02F1", K::Edit, 1, 17, 14);
        f.Handlers << H::ChangeMark;
        channel(f, 33, 1);
        pn.Children << f << caption("MHz", 17, 15);
        TControlDef sw = Ctl("cbo02F2", K::Combo, 1, 17, 16);
        sw.Items = QStringList{"ON", "OFF"};
        sw.Handlers << H::ChangeMark << H::KeyBlock;
        channel(sw, 33, 2);
        pn.Children << sw;
        for (int k = 0; k < 2; ++k) {
            TControlDef a = Ctl(k ? "edt02F4" : "edt02F3", K::Edit, 1, 17, 17 + 2 * k);
            a.Handlers << H::ChangeMark;
            channel(a, 33, 3 + k);
            pn.Children << a << caption("dB", 17, 18 + 2 * k);
        }
        for (int k = 0; k < 2; ++k) {
            TControlDef pin = Ctl(k ? "edt02F6" : "edt02F5", K::Edit, 1, 17, 21 + 2 * k);
            pin.ReadOnly = true;
            channel(pin, 33, 5 + k);
            pn.Children << pin << caption("dBm", 17, 22 + 2 * k);
        }
        // The suffix C0 continues the per-channel series (0xA0 + 32). The Tag is 0 here, where the
        // other channels' bandwidth combos have 1.
        TControlDef fixed = Ctl("cbo02F0C0", K::Combo, 0, 17, 25);
        fixed.Simple = true;
        fixed.Items = QStringList{"10M"};
        fixed.Caption = QStringLiteral("10M");
        fixed.Handlers << H::KeyBlock;
        channel(fixed, 33, 7);
        // Zero width; a second control of 02F0 that clearing leaves alone.
        TControlDef zero = Ctl("edt02F0", K::Edit, 11, 17, 2);
        zero.ReadOnly = true;
        SetLabel(zero, QT_TRANSLATE_NOOP("Page", "%1 Bandwidth value"), {band});
        pn.Children << fixed << zero;
    }
    // Appended last because the tab receives a copy: a control added to pn after this line would
    // not appear on the page.
    tab.Children << pn;
    return tab;
}

// One group box per band, side by side, with one row per entry of the caption list. The row index
// is also the offset of the code, so inserting or moving a caption shifts the codes of the rows
// after it.
TControlDef DiDifTab()
{
    TControlDef tab = Ctl("TabSheet3", K::Tab, 1);
    tab.Caption = QStringLiteral(QT_TRANSLATE_NOOP("Page", "DIF State"));
    tab.Hidden = true;  // out of the tab row until switched on
    TControlDef pn = Ctl("pnDIF", K::Panel, 1);
    int label = 3000;
    auto caption = [&](const QString& text, int row, int col) {
        TControlDef c = Ctl(QStringLiteral("Label%1").arg(++label), K::Label, 0, row, col);
        c.Caption = text;
        return c;
    };
    const QStringList rows{QT_TRANSLATE_NOOP("Page", "Uplink Input ATT"),
                           QT_TRANSLATE_NOOP("Page", "Downlink Input ATT"),
                           QT_TRANSLATE_NOOP("Page", "Uplink Output ATT"),
                           QT_TRANSLATE_NOOP("Page", "Downlink Output ATT"),
                           QT_TRANSLATE_NOOP("Page", "Uplink Sleep Threshold"),
                           QT_TRANSLATE_NOOP("Page", "Downlink Sleep Threshold"),
                           QT_TRANSLATE_NOOP("Page", "DIF Alert")};
    for (int p = 0; p < 2; ++p) {
        TControlDef box = Ctl(QStringLiteral("GroupBox%1").arg(p + 1), K::Panel, 1, 0, p);
        box.Caption = p == 0 ? QStringLiteral("700MHz") : QStringLiteral("800MHz");
        // 0x02E0 for 700MHz and 0x06E0 for 800MHz; the rows use offsets 0 to 6 from there.
        const int B = 0x02E0 + 0x400 * p;
        for (int r = 0; r < rows.size(); ++r) {
            box.Children << caption(rows[r], r, 0);
            // The last row, DIF Alert, is a lamp with its state text instead of an edit.
            // StripLamp's result is indexed at 0 and 1, so it must hold both controls; their
            // labels are then set from a pattern so that band and row caption can be translated
            // separately.
            if (r == 6) {
                QList<TControlDef> lamp = StripLamp({TStripKind::Lamp, Hex4(B + 6), box.Caption + " " + rows[r]}, r, 1);
                SetLabel(lamp[0], QT_TRANSLATE_NOOP("Page", "%1 %2 lamp"), {box.Caption, rows[r]});
                SetLabel(lamp[1], QT_TRANSLATE_NOOP("Page", "%1 %2"), {box.Caption, rows[r]});
                box.Children << lamp;
                continue;
            }
            // The two sleep thresholds, rows 4 and 5, carry the suffix "a" (edt02E4a, edt02E5a for
            // 700MHz). They also get no dB caption, which stops at row 3.
            TControlDef e = Ctl("edt" + Hex4(B + r) + (r >= 4 ? "a" : ""), K::Edit, 1, r, 1);
            e.Handlers << H::ChangeMark;
            SetLabel(e, QT_TRANSLATE_NOOP("Page", "%1 %2"), {box.Caption, rows[r]});
            box.Children << e;
            if (r < 4) box.Children << caption("dB", r, 2);
        }
        pn.Children << box;
    }
    tab.Children << pn;
    return tab;
}

// Describes the RF part like a model page, lets FlatGrid lay out the bands, then places the status
// strip by hand in the first row below them.
TControlDef DiRfTab()
{
    const TPageDesc rf{
        .Columns = TColumns::DiRf,
        .Bands =
            {
                {"PS700", "", "788-805M", "758-775M", Own(0), Own(0), 3, 4},
                {"PS800", "", "806-816M", "851-861M", Copy(0, "ff"), Own(1), 5, 6},
            },
        .Strip = {Version(), LampItem("030E", QT_TRANSLATE_NOOP("Page", "Device Status")),
                  LampItem("0317", QT_TRANSLATE_NOOP("Page", "Outdoor Antenna")), PowerSupply(true),
                  LampItem("031D", QT_TRANSLATE_NOOP("Page", "In1 Alarm")),
                  LampItem("031E", QT_TRANSLATE_NOOP("Page", "In2 Alarm"))},
    };
    TControlDef tab = Ctl("TabSheet4", K::Tab, 1);
    tab.Caption = QStringLiteral(QT_TRANSLATE_NOOP("Page", "RF State"));
    tab.Handlers << H::DiDefault;  // hides the "Default Value" button
    TControlDef pn = Ctl("pnControl", K::Panel, 1);
    const auto [below, right] = FlatGrid(rf, pn, 0);
    // The hidden switches: the offset cells, and the DIF State tab.
    TControlDef l433 = Ctl("Label433", K::Label, 0, 0, right);
    l433.Handlers << H::DiDefault;
    TControlDef l425 = Ctl("Label425", K::Label, 0, below + 1, 0);
    l425.Handlers << H::DiDefault;
    const int stripRow = below;
    pn.Children << l433;
    int col = 0;
    int label = 4000;
    // col runs along the strip: each item takes one column for its caption and one for its
    // control, or two for a lamp and its state text. A lamp captioned in column 2 fills columns 3
    // and 4, and the next caption goes to 5.
    for (const TStripItem& s : rf.Strip) {
        TControlDef cap = Ctl(QStringLiteral("Label%1").arg(++label), K::Label, 0, stripRow, col++);
        cap.Caption = s.Caption;
        pn.Children << cap;
        if (s.Kind == TStripKind::Display) {
            TControlDef e = Ctl("edt" + s.Code, K::Edit, 1, stripRow, col++);
            e.ReadOnly = true;
            e.Label = s.Caption;
            pn.Children << e;
        } else if (s.Kind == TStripKind::Lamp) {
            pn.Children << StripLamp(s, stripRow, col);
            col += 2;
        } else {
            // Every kind other than Display and Lamp ends up here, so a Check item added to this
            // strip would become a combo too.
            TControlDef cb = Ctl("cbo" + s.Code, K::Combo, 1, stripRow, col++);
            cb.Items = s.Items;
            cb.Label = s.Caption;
            cb.Handlers << H::ChangeMark << H::KeyBlock;
            pn.Children << cb;
        }
    }
    pn.Children << l425;
    tab.Children << pn;
    return tab;
}

}  // namespace

// Assembles the page from the inside out, since each append copies the child as it is at that
// moment.
TPageDef DiPage()
{
    // Behaviour names the page's own behaviour class. The one DiDefault value is given to tabs,
    // combos, labels and buttons with different jobs and does not itself say which job is meant,
    // so take care when renaming a control that carries it.
    TPageDef def{.EquipmentTypes = {19}, .ClassName = "TfrmDIFrequency", .UnitName = "DIFrequencyF",
                 .Model = "DIFrequency", .Behaviour = "TDIFrequencyF", .Root = Ctl("pnParam1", K::Panel, 1)};
    TControlDef grid = Ctl("pnGrid", K::Panel, 1);
    TControlDef box = Ctl("sbGrid", K::ScrollBox, 1);
    TControlDef tabs = Ctl("PageControl1", K::Pages, 1);
    tabs.Children << DiChannelTab(0) << DiChannelTab(1) << DiDifTab() << DiRfTab();
    box.Children << tabs;
    grid.Children << box;
    // A sibling of pnGrid rather than a child of the scroll box, so the buttons do not scroll away
    // with the tabs.
    TControlDef strip = Ctl("pnQuerySet", K::Panel, 3);
    TControlDef q = Ctl("btnQuery2", K::Button, 0, 0, 0);
    q.Caption = QStringLiteral(QT_TRANSLATE_NOOP("Page", "Refresh"));
    q.Handlers << H::QueryClick;
    TControlDef s = Ctl("btnSet2", K::Button, 0, 0, 1);
    s.Caption = QStringLiteral(QT_TRANSLATE_NOOP("Page", "Set"));
    s.Handlers << H::SetClick << H::DiDefault;  // the channel spacing check comes first
    TControlDef defaults = Ctl("btnDefaultValue", K::Button, 0, 0, 2);
    defaults.Caption = QStringLiteral(QT_TRANSLATE_NOOP("Page", "Default Value"));
    defaults.Handlers << H::DiDefault;
    strip.Children << q << s << defaults;
    def.Root.Children << grid << strip;
    return def;
}

}  // namespace PageCatalogueParts
