// The model pages as data. Each page is one short description (bands as rows,
// the status strip, the selector); Expand() turns a description into the
// control tree, and CodeOf() is the one place that knows the band code plan.
#include "PageDef.h"
#include "HexText.h"

#include <initializer_list>
#include <utility>

namespace {

using H = TPageHandler;
using K = TControlKind;

// ---------------------------------------------------------------------------
// Columns of a band row and the code plan
// ---------------------------------------------------------------------------
enum class TCol {
    Att, Man, Agc, Gain, Out, Outside, Status, OnOff, Over, Osc, Shut,  // standard
    OpPow, Cur,                                                          // public safety, visible
    Offset, AttOffset,                                                   // hidden offset cells
    BandMode,                                                            // Veltra's on/off
    PowerBias, GainBias, PowerAgc, VolBias,                              // Veltra's hidden cells
};

enum class TCell { Editable, Display, Lamp, Combo };

struct TColInfo {
    QStringList Header;  // stacked grid caption, top to bottom
    QString TabCaption;  // row caption on a tab
    QString Unit;
    TCell Cell;
};

TColInfo InfoOf(TCol c)
{
    switch (c) {
    case TCol::Att: return {{"Attenuation"}, "Attenuation", "dB", TCell::Editable};
    case TCol::Man: return {{"Manual", "Attenuation"}, "Manual Attenuation", "dB", TCell::Display};
    case TCol::Agc: return {{"Automatic", "Gain Control", "Attenuation"}, "AGC Attenuation", "dB", TCell::Display};
    case TCol::Gain: return {{"Gain"}, "Gain", "dB", TCell::Display};
    case TCol::Out: return {{"Output", "Power"}, "Output Power", "dBm", TCell::Display};
    case TCol::Outside: return {{"Outside", "Signal", "Strength"}, "Outside Signal Strength", "dBm", TCell::Display};
    case TCol::Status: return {{"Uplink/", "Downlink", "Status"}, "Uplink/Downlink Status", "", TCell::Lamp};
    case TCol::OnOff: return {{"Band", "On/Off"}, "Band On/Off", "", TCell::Combo};
    case TCol::Over: return {{"Over", "Power"}, "Over Power", "", TCell::Lamp};
    case TCol::Osc: return {{"Oscillation"}, "Oscillation", "", TCell::Lamp};
    case TCol::Shut: return {{"Manual", "Shut Off"}, "Manual Shut Off", "", TCell::Lamp};
    case TCol::OpPow: return {{"Operation", "Power"}, "", "W", TCell::Display};
    case TCol::Cur: return {{"Current", "Status"}, "", "", TCell::Lamp};
    case TCol::Offset: return {{"Power", "Offset"}, "", "dB", TCell::Editable};
    case TCol::AttOffset: return {{"ATT", "Offset"}, "", "dB", TCell::Editable};
    case TCol::BandMode: return {{"Band On/Off"}, "", "", TCell::Combo};
    case TCol::PowerBias: return {{"Power Bais"}, "", "mV", TCell::Editable};
    case TCol::GainBias: return {{"Gain Bais"}, "", "mV", TCell::Editable};
    case TCol::PowerAgc: return {{"Power AGC"}, "", "dBm", TCell::Editable};
    case TCol::VolBias: return {{"Vol Bais"}, "", "mV", TCell::Editable};
    }
    return {};
}

using HexText::Hex4;

// The band code plan: the code of a column in one direction of slot s, or
// empty where the column has no control in that direction.
QString CodeOf(TCol c, bool up, int s)
{
    auto pair = [&](int ul, int dl, int step) { return Hex4((up ? ul : dl) + step * s); };
    switch (c) {
    case TCol::Att: return pair(0x0470, 0x0471, 2);
    case TCol::Man: case TCol::PowerBias: return pair(0x054B, 0x054C, 0x10);
    case TCol::Agc: return pair(0x054D, 0x054E, 0x10);
    case TCol::Gain: return pair(0x0544, 0x0545, 0x10);
    case TCol::Out: return up ? Hex4(0x0541 + 0x10 * s) : QString();
    case TCol::Outside: return up ? QString() : Hex4(0x0542 + 0x10 * s);
    case TCol::Status: return pair(0x054A, 0x0549, 0x10);
    case TCol::OnOff: return pair(0x0410, 0x0418, 1);
    case TCol::Over: return pair(0x0354, 0x0350, 0x10);
    case TCol::Osc: return pair(0x0358, 0x035A, 0x10);
    case TCol::Shut: return pair(0x035C, 0x035D, 0x10);
    case TCol::OpPow: return pair(0x05C0, 0x05C1, 2);
    case TCol::Cur: return pair(0x035E, 0x035F, 0x10);
    case TCol::Offset: case TCol::GainBias: return pair(0x0450, 0x0451, 2);
    case TCol::AttOffset: return pair(0x0460, 0x0461, 2);
    case TCol::BandMode: return QStringLiteral("0404");  // the downlink row shows a copy
    case TCol::PowerAgc: return up ? QStringLiteral("05A3") : QStringLiteral("05A4");
    case TCol::VolBias: return up ? QStringLiteral("05A6") : QStringLiteral("05A7");
    }
    return {};
}

// ---------------------------------------------------------------------------
// The description of a page
// ---------------------------------------------------------------------------

// Where one row of a band takes its codes from: its own slot, or copies of
// another slot's codes under a suffix. Up says whose direction's codes they
// are (the WIFI uplink rows show downlink codes).
struct TPath {
    bool Present = false;
    int Slot = 0;
    QString Suffix;            // empty: the row owns the codes
    int CodesUp = -1;          // -1: the row's own direction; 1 uplink codes; 0 downlink codes
    QList<TCol> Only;          // empty: every column of the page
    bool SimpleOnOff = false;  // Brava7's WIFI/HDTV on/off: simple style but change-marking
    bool CopiesMark = false;   // Brava8's ESMR attenuation and offset copies carry the change mark
    QString AttOffsetSuffix;   // SafePublic's PS800 uplink: "b" copies but edt0460ff
    bool AgcLamp = true;       // Brava8's 5G downlink has none
};

TPath Own(int s) { TPath p; p.Present = true; p.Slot = s; return p; }
TPath Copy(int s, const char* suffix) { TPath p = Own(s); p.Suffix = QLatin1String(suffix); return p; }
TPath NoRow() { return {}; }
TPath With(TPath p, std::initializer_list<TCol> only) { p.Only = only; return p; }
TPath DownCodes(TPath p) { p.CodesUp = 0; return p; }
TPath SimpleOnOff(TPath p) { p.SimpleOnOff = true; return p; }
TPath Marked(TPath p) { p.CopiesMark = true; return p; }
TPath NoAgcLamp(TPath p) { p.AgcLamp = false; return p; }
TPath AttOffsetAs(TPath p, const char* suffix) { p.AttOffsetSuffix = QLatin1String(suffix); return p; }

// One row of a page's band table, in this order:
// name, second name, uplink range, downlink range, uplink row, downlink row,
// uplink AGC Tag, downlink AGC Tag, band panel, tab caption.
struct TBand {
    QString Name = {};
    QString Name2 = {};  // second caption line (Brava8)
    QString Up = {};     // ranges exactly as captioned
    QString Down = {};
    TPath Ul = {};
    TPath Dl = {};
    int AgcUl = 0;  // 0: the plain Tag 1
    int AgcDl = 0;
    int Panel = 0;       // band panel pnN / check box Tag (band-grid pages)
    QString Tab = {};    // tab caption; empty: no tab
};

enum class TFamily { Flat, BandScroll, BandDirect };
enum class TColumns { Standard, PublicSafety, Veltra, DiRf };

enum class TStripKind { Display, Lamp, Check, Combo };
struct TStripItem {
    TStripKind Kind = TStripKind::Display;
    QString Code = {};
    QString Caption = {};
    QString Unit = {};
    QStringList Items = {};
    bool KeyBlock = true;
};

TStripItem Version() { return {TStripKind::Display, "000A", "Orbel Software Version", "", {}}; }
TStripItem LampItem(const char* code, const char* caption) { return {TStripKind::Lamp, code, caption, "", {}}; }
TStripItem Connection() { return LampItem("0308", "Connection Status"); }
TStripItem SumPower() { return {TStripKind::Display, "0510", "Sum Power", "W", {}}; }
TStripItem VoLTE() { return {TStripKind::Check, "0170", "VoLTE", "", {}}; }
TStripItem PowerSupply(bool keyBlock) { return {TStripKind::Combo, "0318", "Power Supply", "", {"ON", "OFF"}, keyBlock}; }
TStripItem SimCard()
{
    // The names of the dictionary's enumeration of 0309, in its order.
    return {TStripKind::Combo, "0309", "Sim Card", "",
            {"SW default", "SIM ICCID", "Verizon", "T-Mobile", "US Cellular", "FirstNet", "Telus"}};
}
QList<TStripItem> Antennas(bool indoor)
{
    QList<TStripItem> l{LampItem("030E", "Device Status"), LampItem("0317", "Outdoor Antenna")};
    if (indoor) l << LampItem("0314", "Indoor Antenna");
    l << LampItem("031D", "In1 Alarm") << LampItem("031E", "In2 Alarm");
    return l;
}

// A page as the catalogue describes it; written with the field names, so a
// page reads like its entry in the catalogue.
struct TPageDesc {
    QList<int> Types = {};
    QString ClassName = {};
    QString UnitName = {};
    QString Model = {};
    TFamily Family = TFamily::Flat;
    TColumns Columns = TColumns::Standard;
    QList<TBand> Bands = {};
    QList<TStripItem> Strip = {};
    QStringList Selector = {};     // band check box captions, in band order (band-grid pages)
    bool BandCheck = false;        // the check boxes call ChkToShowBand
    bool Resize = false;           // pnParam1Resize
    bool Coriol5XCaptions = false; // the captions Coriol5X gives its AGC columns
};

// ---------------------------------------------------------------------------
// The catalogue
// ---------------------------------------------------------------------------
using C = TCol;

QList<TBand> FiveBands(const char* pcsUp, const char* pcsDown)
{
    return {
        {"LTE-A", "", "698-716M", "728-746M", Own(0), Own(0), 3, 4, 1, "LTE-A"},
        {"LTE-V", "", "776-787M", "746-757M", Own(1), Copy(0, "ff"), 5, 6, 2, "LTE-V"},
        {"Cellular", "", "824-849M", "869-894M", Own(2), Own(2), 7, 8, 3, "Cellular"},
        {"PCS", "", pcsUp, pcsDown, Own(3), Own(3), 9, 10, 4, "PCS"},
        {"AWS", "", "1710-1755M", "2110-2155M", Own(4), Own(4), 11, 12, 5, "AWS"},
    };
}

QList<TBand> FlatFive()
{
    QList<TBand> b = FiveBands("1850-1910M", "1930-1990M");
    for (TBand& x : b) { x.Panel = 0; x.Tab.clear(); }
    return b;
}

const char* const HdtvDown = "54-72,76-88,\n174-216,470-608,\n614-698M";

QList<TPageDesc> Descriptions()
{
    const QList<TStripItem> standardStrip{Version(), Connection()};
    const QStringList fiveTabs{"LTE-A", "LTE-V", "Cellular", "PCS", "AWS"};

    QList<TPageDesc> d;
    d << TPageDesc{
        .Types = {1}, .ClassName = "TfrmBrava5", .UnitName = "BRAVA5F", .Model = "Brava5",
        .Family = TFamily::BandScroll,
        .Bands = FiveBands("1850-1915M", "1930-1995M"),
        .Strip = {Version(), Connection(), VoLTE()},
        .Selector = fiveTabs, .BandCheck = true, .Resize = true,
    };
    d << TPageDesc{
        .Types = {2}, .ClassName = "TfrmCoriol5", .UnitName = "Coriol5F", .Model = "Coriol5",
        .Family = TFamily::BandScroll,
        .Bands = FiveBands("1850-1910M", "1930-1990M"),
        .Strip = standardStrip,
        .Selector = fiveTabs, .BandCheck = true, .Resize = true,
    };
    d << TPageDesc{
        .Types = {3}, .ClassName = "TfrmPaxon", .UnitName = "PaxonF", .Model = "Paxon",
        .Bands = {
            {"Cellular", "", "824-849M", "869-894M", Own(2), Own(2), 3, 8},
            {"PCS", "", "1850-1915M", "1930-1995M", Own(3), Own(3), 5, 10},
        },
        .Strip = standardStrip,
    };
    d << TPageDesc{
        .Types = {4}, .ClassName = "TfrmTolmiT", .UnitName = "TolmiTF", .Model = "TolmiT",
        .Bands = {
            {"Cellular", "", "824-849M", "869-894M", Own(2), Own(2), 3, 8},
            {"PCS", "", "1850-1910M", "1930-1990M", Own(3), Own(3), 5, 10},
            {"AWS", "", "1710-1755M", "2110-2155M", Own(4), Own(4), 7, 12},
        },
        .Strip = standardStrip,
    };
    d << TPageDesc{
        .Types = {5}, .ClassName = "TfrmTolmiA", .UnitName = "TolmiAF", .Model = "TolmiA",
        .Bands = {
            {"LTE-A", "", "698-716M", "728-746M", Own(0), Own(0), 3, 4},
            {"Cellular", "", "824-849M", "869-894M", Own(2), Own(2), 5, 8},
            {"PCS", "", "1850-1910M", "1930-1990M", Own(3), Own(3), 7, 10},
        },
        .Strip = standardStrip,
    };
    d << TPageDesc{
        .Types = {6}, .ClassName = "TfrmTolmiV", .UnitName = "TolmiVF", .Model = "TolmiV",
        .Bands = {
            {"LTE-V", "", "776-787M", "746-757M", Own(1), Own(1), 3, 6},
            {"Cellular", "", "824-849M", "869-894M", Own(2), Own(2), 5, 8},
            {"PCS", "", "1850-1910M", "1930-1990M", Own(3), Own(3), 7, 10},
        },
        .Strip = standardStrip,
    };
    d << TPageDesc{
        .Types = {7}, .ClassName = "TfrmCoriol7", .UnitName = "Coriol7F", .Model = "Coriol7",
        .Bands = FlatFive() + QList<TBand>{
            {.Name = "WIFI", .Up = "2400-2483.5M", .Down = "2400-2483.5M",
             .Ul = With(DownCodes(Copy(5, "b")), {C::Att, C::Man}),
             .Dl = With(Own(5), {C::Att, C::Man, C::Agc, C::Gain, C::Outside, C::Offset}), .AgcDl = 14},
            {.Name = "HDTV", .Down = HdtvDown, .Ul = NoRow(), .Dl = With(Own(6), {C::Att, C::Man})},
        },
        .Strip = standardStrip,
    };
    d << TPageDesc{
        .Types = {8}, .ClassName = "TfrmSafePublic", .UnitName = "SafePublicF", .Model = "SafePublic",
        .Columns = TColumns::PublicSafety,
        .Bands = {
            {"PS700", "", "788-805M", "758-775M", Own(0), Own(0), 3, 4},
            {"PS800", "", "806-824M", "851-869M", AttOffsetAs(Copy(0, "b"), "ff"), Own(1), 5, 6},
            {"SMR900", "", "896-901M", "935-940M", Own(2), Own(2), 7, 8},
        },
        .Strip = {SumPower(), LampItem("030E", "Device Status"), Version(), LampItem("0308", "Booster Connection")},
    };
    d << TPageDesc{
        .Types = {9, 11}, .ClassName = "TfrmBrava7", .UnitName = "Brava7F", .Model = "Brava7",
        .Bands = FlatFive() + QList<TBand>{
            {.Name = "WIFI", .Up = "2400-2483.5M", .Down = "2400-2483.5M",
             .Ul = With(DownCodes(Copy(5, "b")), {C::Status, C::OnOff}),
             .Dl = SimpleOnOff(With(Own(5), {C::Status, C::OnOff})), .AgcDl = 14},
            {.Name = "HDTV", .Down = HdtvDown, .Ul = NoRow(), .Dl = SimpleOnOff(Own(6)), .AgcDl = 16},
        },
        .Strip = standardStrip,
    };
    d << TPageDesc{
        .Types = {10}, .ClassName = "TfrmSafePublicNfpa", .UnitName = "SafePublicNfpaF", .Model = "SafePublicNfpa",
        .Columns = TColumns::PublicSafety,
        .Bands = {
            {"PS700", "", "788-805M", "758-775M", Own(0), Own(0), 3, 4},
            {"PS800", "", "806-824M", "851-869M", Copy(0, "ff"), Own(1), 5, 6},
            {"SMR900", "", "896-901M", "935-940M", Own(2), Own(2), 7, 8},
        },
        .Strip = QList<TStripItem>{Version(), SumPower()} + Antennas(true),
    };
    d << TPageDesc{
        .Types = {12}, .ClassName = "TfrmSafePublicNfpa2", .UnitName = "SafePublicNfpa2F", .Model = "SafePublicNfpa2",
        .Columns = TColumns::PublicSafety,
        .Bands = {
            {"PS700", "", "798-806M", "768-776M", Own(0), Own(0), 3, 4},
        },
        .Strip = QList<TStripItem>{Version()} + Antennas(true),
    };
    const QList<TBand> psDouble{
        {"PS700", "", "788-805M", "758-775M", Own(0), Own(0), 3, 4},
        {"PS800", "", "806-817M", "851-861M", Copy(0, "ff"), Own(1), 5, 6},
    };
    d << TPageDesc{
        .Types = {13}, .ClassName = "TfrmPublicDouble", .UnitName = "PublicDoubleF", .Model = "PublicDouble",
        .Columns = TColumns::PublicSafety,
        .Bands = psDouble,
        .Strip = QList<TStripItem>{Version()} + Antennas(true),
    };
    d << TPageDesc{
        .Types = {14}, .ClassName = "TfrmEUCoriol2", .UnitName = "EUCoriol2F", .Model = "EUCoriol2",
        .Family = TFamily::BandDirect,
        .Bands = {
            {"PCS", "", "1850-1915M", "1930-1995M", Own(3), Own(3), 9, 10, 4, "PCS"},
            {"LTE2600", "", "2500-2570M", "2620-2690M", Own(4), Own(4), 11, 12, 5, "LTE2600"},
        },
        .Strip = standardStrip,
        .Selector = {"PCS", "LTE2600"},
    };
    d << TPageDesc{
        .Types = {15}, .ClassName = "TfrmCoriol5X", .UnitName = "Coriol5XF", .Model = "Coriol5X",
        .Family = TFamily::BandDirect,
        .Bands = FiveBands("1850-1910M", "1930-1990M"),
        .Strip = standardStrip,
        .Selector = fiveTabs, .Coriol5XCaptions = true,
    };
    d << TPageDesc{
        .Types = {16}, .ClassName = "TfrmPublicPADouble", .UnitName = "PublicPADoubleF", .Model = "PublicPADouble",
        .Columns = TColumns::PublicSafety,
        .Bands = psDouble,
        .Strip = QList<TStripItem>{Version(), PowerSupply(false)} + Antennas(false),
    };
    d << TPageDesc{
        .Types = {17}, .ClassName = "TfrmBrava8", .UnitName = "BRAVA8F", .Model = "Brava8",
        .Family = TFamily::BandScroll,
        .Bands = {
            {"5G", "Band71", "663-698M", "617-652M", Own(-1), NoAgcLamp(Own(-1)), 11, 12, 1, ""},
            {"LTE-A", "Band12", "698-716M", "728-746M", Own(0), Own(0), 3, 4, 2, "LTE-A"},
            {"LTE-V", "Band13", "776-787M", "746-757M", Own(1), Copy(0, "ff"), 5, 6, 3, "LTE-V"},
            {"ESMR", "Band27", "819-824M", "864-869M", Marked(Copy(2, "ff")), Marked(Copy(2, "ff")), 11, 12, 4, ""},
            {"Cellular", "Band5", "824-849M", "869-894M", Own(2), Own(2), 7, 8, 5, "Cellular"},
            {"EPCS", "Band25", "1850-1915M", "1930-1995M", Own(3), Own(3), 9, 10, 6, "PCS"},
            {"EAWS", "Band10", "1710-1780M", "2110-2180M", Own(4), Own(4), 11, 12, 7, "AWS"},
            {"WCS", "Band30", "2305-2315M", "2350-2360M", Own(5), Own(5), 11, 12, 8, ""},
        },
        .Strip = {Version(), Connection(), VoLTE(), SimCard()},
        .Selector = {"5G", "LTE-A", "LTE-V", "ESMR", "Cellular", "EPCS", "EAWS", "WCS"}, .BandCheck = true,
        .Resize = true,
    };
    d << TPageDesc{
        .Types = {18}, .ClassName = "TfrmVeltra", .UnitName = "VeltraF", .Model = "Veltra",
        .Columns = TColumns::Veltra,
        .Bands = {
            {"28G", "", "2750-2835M", "2750-2835M", Own(0), Own(0), 3, 4},
        },
        .Strip = {Version(), SimCard()},
    };
    return d;
}

// ---------------------------------------------------------------------------
// Expansion
// ---------------------------------------------------------------------------
TControlDef Ctl(const QString& name, K kind, int tag, int row = -1, int col = -1)
{
    TControlDef c;
    c.Name = name;
    c.Kind = kind;
    c.Tag = tag;
    c.Row = row;
    c.Column = col;
    return c;
}

QList<TCol> VisibleColumns(TColumns cols)
{
    switch (cols) {
    case TColumns::Standard:
        return {C::Att, C::Man, C::Agc, C::Gain, C::Out, C::Outside, C::Status, C::OnOff, C::Over, C::Osc, C::Shut};
    case TColumns::PublicSafety:
        return {C::Att, C::Man, C::Agc, C::Gain, C::Out, C::Outside, C::Status, C::OnOff, C::Over, C::Osc, C::Shut,
                C::OpPow, C::Cur};
    case TColumns::Veltra:
        return {C::Att, C::Agc, C::Gain, C::Out, C::Outside, C::Status, C::BandMode, C::Over, C::Osc};
    case TColumns::DiRf:
        return {C::Att, C::Man, C::Agc, C::Status, C::OnOff, C::Over, C::Osc, C::Shut};
    }
    return {};
}

QList<TCol> HiddenColumns(TColumns cols)
{
    switch (cols) {
    case TColumns::Standard: return {C::Offset};
    case TColumns::PublicSafety: case TColumns::DiRf: return {C::Offset, C::AttOffset};
    case TColumns::Veltra: return {C::PowerBias, C::GainBias, C::PowerAgc, C::VolBias};
    }
    return {};
}

// Grid cells a column takes: control and unit, or lamp and label; the AGC
// column also holds the downlink lamp.
int Width(TCol c) { return c == C::Agc ? 3 : (InfoOf(c).Cell == TCell::Combo ? 1 : 2); }

class TExpander {
public:
    explicit TExpander(const TPageDesc& d) : m_d(d) {}

    TControlDef Page();
    // The flat grid (also the DI page's RF State grid) into a panel; gives
    // the first row below it and the first column right of it.
    std::pair<int, int> FlatGrid(TControlDef& into, int firstRow);

private:
    QString NextLabel()
    {
        ++m_label;
        while (m_label == 74 || m_label == 425 || m_label == 433) ++m_label;  // named labels of their own
        return QStringLiteral("Label%1").arg(m_label);
    }
    TControlDef Caption(const QString& text, int row = -1, int col = -1)
    {
        TControlDef c = Ctl(NextLabel(), K::Label, 0, row, col);
        c.Caption = text;
        return c;
    }
    QStringList HeaderOf(TCol c) const;
    QString TabCaptionOf(TCol c) const;
    int Header(TControlDef& into, const QList<TCol>& cols, int col);
    void BandLabels(TControlDef& into, const TBand& b, int ulRow, int dlRow);
    void Cells(TControlDef& into, const TBand& b, bool up, TCol c, int row, int col, bool onTab);
    int Row(TControlDef& into, const TBand& b, bool up, const QList<TCol>& cols, int row, int col);
    TControlDef BandTab(const TBand& b, int index);
    TControlDef QuerySet(bool bandPage);
    TControlDef BandSelector();
    TControlDef BandPage();
    TControlDef FlatPage();

    const TPageDesc& m_d;
    int m_label = 0;
};

QStringList TExpander::HeaderOf(TCol c) const
{
    if (m_d.Coriol5XCaptions && c == C::Man) return {"Oscillation", "AGC"};
    if (m_d.Columns != TColumns::PublicSafety && m_d.Columns != TColumns::DiRf) {
        if (m_d.Columns == TColumns::Veltra && c == C::Agc) return {"Automatic Gain Control Attenuation"};
        if (m_d.Columns == TColumns::Veltra && !InfoOf(c).TabCaption.isEmpty()) return {InfoOf(c).TabCaption};
        return InfoOf(c).Header;
    }
    if (c == C::Offset) return {"Power", "Th"};
    return InfoOf(c).Header;
}

QString TExpander::TabCaptionOf(TCol c) const
{
    if (m_d.Coriol5XCaptions && c == C::Man) return QStringLiteral("Oscillation AGC");
    if (m_d.Coriol5XCaptions && c == C::Agc) return QStringLiteral("Automatic Gain Control Attenuation");
    return InfoOf(c).TabCaption;
}

// Stacked captions, bottom-aligned over rows 0..2; returns the next column.
int TExpander::Header(TControlDef& into, const QList<TCol>& cols, int col)
{
    for (TCol c : cols) {
        const QStringList lines = HeaderOf(c);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            TControlDef l = Caption(lines[i], int(3 - lines.size() + i), col);
            l.ColumnSpan = Width(c);
            into.Children << l;
        }
        col += Width(c);
    }
    return col;
}

void TExpander::BandLabels(TControlDef& into, const TBand& b, int ulRow, int dlRow)
{
    if (b.Name2.isEmpty()) {
        TControlDef n = Caption(b.Name, ulRow >= 0 ? ulRow : dlRow, 0);
        if (ulRow >= 0 && dlRow >= 0) n.RowSpan = 2;
        into.Children << n;
    } else {
        into.Children << Caption(b.Name, ulRow, 0) << Caption(b.Name2, dlRow, 0);
    }
    if (ulRow >= 0) into.Children << Caption("Uplink", ulRow, 1) << Caption(b.Up, ulRow, 2);
    if (dlRow >= 0) into.Children << Caption("Downlink", dlRow, 1) << Caption(b.Down, dlRow, 2);
}

// The controls of one column in one row (grid or tab).
void TExpander::Cells(TControlDef& into, const TBand& b, bool up, TCol c, int row, int col, bool onTab)
{
    const TPath& p = up ? b.Ul : b.Dl;
    if (!p.Present) return;
    if (!p.Only.isEmpty() && !p.Only.contains(c)) return;
    const bool codesUp = p.CodesUp < 0 ? up : p.CodesUp == 1;
    const QString code = CodeOf(c, codesUp, p.Slot);
    if (code.isEmpty()) return;
    // Grid suffix: none for the row's own codes, else the copy's; the tab
    // shows own codes as "b" and copies as "bf".
    QString suffix = p.Suffix;
    if (c == C::BandMode && !up) suffix = QStringLiteral("ff");  // Veltra's downlink mode is a copy
    if (c == C::AttOffset && !p.AttOffsetSuffix.isEmpty()) suffix = p.AttOffsetSuffix;
    const bool copy = !suffix.isEmpty();
    if (onTab) suffix = copy ? QStringLiteral("bf") : QStringLiteral("b");

    // The AGC cells carry the band's AGC Tags; so does the downlink status label.
    const int agcTag = up ? b.AgcUl : b.AgcDl;
    const int tagAgc = agcTag ? agcTag : 1;
    const TColInfo info = InfoOf(c);
    switch (info.Cell) {
    case TCell::Editable:
    case TCell::Display: {
        TControlDef e = Ctl("edt" + code + suffix, K::Edit, c == C::Agc ? tagAgc : 1, row, col);
        e.ReadOnly = info.Cell == TCell::Display || copy;
        if (info.Cell == TCell::Editable && (!copy || p.CopiesMark)) e.Handlers << H::ChangeMark;
        into.Children << e;
        if (!info.Unit.isEmpty()) into.Children << Caption(info.Unit, row, col + 1);
        if (c == C::Agc && !up && p.AgcLamp)
            into.Children << Ctl("shp" + code + suffix, K::Shape, tagAgc, row, col + 2);
        break;
    }
    case TCell::Lamp: {
        into.Children << Ctl("shp" + code + suffix, K::Shape, 1, row, col);
        into.Children << Ctl("lbl" + code + suffix, K::Label, c == C::Status && !up ? tagAgc : 1, row, col + 1);
        break;
    }
    case TCell::Combo: {
        TControlDef cb = Ctl("cbo" + code + suffix, K::Combo, 1, row, col);
        cb.Items = c == C::BandMode ? QStringList{"Uplink On", "Downlink On", "Off", "Auto"} : QStringList{"ON", "OFF"};
        cb.Simple = copy || p.SimpleOnOff;
        if (onTab) {
            cb.Handlers << H::ChangeMark;  // tab combos mark but do not block keys
        } else {
            if (!copy) cb.Handlers << H::ChangeMark;
            cb.Handlers << H::KeyBlock;
        }
        into.Children << cb;
        break;
    }
    }
}

int TExpander::Row(TControlDef& into, const TBand& b, bool up, const QList<TCol>& cols, int row, int col)
{
    for (TCol c : cols) {
        Cells(into, b, up, c, row, col, false);
        col += Width(c);
    }
    return col;
}

TControlDef TExpander::BandTab(const TBand& b, int index)
{
    TControlDef tab = Ctl(QStringLiteral("cxTabSheet%1").arg(index), K::Tab, 1);
    tab.Caption = b.Tab;
    const QList<TCol> left{C::Att, C::Man, C::Agc, C::Gain, C::Out, C::Outside};
    const QList<TCol> right{C::Status, C::OnOff, C::Over, C::Osc, C::Shut};
    int blockCol = 0;
    for (const QList<TCol>& block : {left, right}) {
        tab.Children << Caption("Uplink(" + b.Up + ")", 0, blockCol + 1)
                     << Caption("Downlink(" + b.Down + ")", 0, blockCol + 4);
        int row = 1;
        for (TCol c : block) {
            tab.Children << Caption(TabCaptionOf(c), row, blockCol);
            Cells(tab, b, true, c, row, blockCol + 1, true);
            Cells(tab, b, false, c, row, blockCol + 4, true);
            ++row;
        }
        blockCol += 7;
    }
    return tab;
}

TControlDef TExpander::QuerySet(bool bandPage)
{
    TControlDef strip = Ctl("pnQuerySet", K::Panel, 3);
    if (bandPage) strip.Handlers << H::BandSelectorHide;
    int col = 0;
    for (const TStripItem& s : m_d.Strip) {
        // The check box carries its own caption.
        if (s.Kind != TStripKind::Check) strip.Children << Caption(s.Caption, 0, col++);
        switch (s.Kind) {
        case TStripKind::Display: {
            TControlDef e = Ctl("edt" + s.Code, K::Edit, 1, 0, col++);
            e.ReadOnly = true;
            if (s.Code == QLatin1String("000A")) e.Width = 96;  // a version text such as "ORB-3.2.7"
            strip.Children << e;
            if (!s.Unit.isEmpty()) strip.Children << Caption(s.Unit, 0, col++);
            break;
        }
        case TStripKind::Lamp:
            strip.Children << Ctl("shp" + s.Code, K::Shape, 1, 0, col) << Ctl("lbl" + s.Code, K::Label, 1, 0, col + 1);
            col += 2;
            break;
        case TStripKind::Check: {
            // The panel hides the box when the unit does not know the code.
            TControlDef pn = Ctl("pn" + s.Code, K::Panel, 1, 0, col++);
            TControlDef chk = Ctl("chk" + s.Code, K::Check, 1);
            chk.Caption = s.Caption;
            chk.Handlers << H::ChangeMark;
            pn.Children << chk;
            strip.Children << pn;
            break;
        }
        case TStripKind::Combo: {
            TControlDef cb = Ctl("cbo" + s.Code, K::Combo, 1, 0, col++);
            cb.Items = s.Items;
            cb.Handlers << H::ChangeMark;
            if (s.KeyBlock) cb.Handlers << H::KeyBlock;
            strip.Children << cb;
            break;
        }
        }
    }
    TControlDef q = Ctl("btnQuery2", K::Button, 0, 0, col++);
    q.Caption = QStringLiteral("Refresh");
    q.Handlers << H::QueryClick;
    TControlDef s = Ctl("btnSet2", K::Button, 0, 0, col++);
    s.Caption = QStringLiteral("Apply");
    s.Handlers << H::SetClick;
    strip.Children << q << s;
    return strip;
}

TControlDef TExpander::BandSelector()
{
    TControlDef sel = Ctl("pnBandSelect", K::Panel, 0);
    sel.Hidden = true;
    for (qsizetype i = 0; i < m_d.Bands.size(); ++i) {
        const int band = m_d.Bands[i].Panel;
        TControlDef chk = Ctl(QStringLiteral("chk%1").arg(band), K::Check, band, int(i), 0);
        chk.Caption = m_d.Selector.value(i);
        chk.Checked = true;  // every band is shown at start
        if (m_d.BandCheck) chk.Handlers << H::BandCheck;
        sel.Children << chk;
    }
    TControlDef x = Ctl("SpeedButton2", K::Button, 0, 0, 1);
    x.Caption = QStringLiteral("X");
    x.Handlers << H::BandSelectorHide;
    sel.Children << x;
    return sel;
}

TControlDef TExpander::BandPage()
{
    const QList<TCol> cols = VisibleColumns(m_d.Columns);
    TControlDef root = Ctl("pnParam1", K::Panel, 1);
    if (m_d.Resize) root.Handlers << H::ParamResize;
    root.Handlers << H::BandSelectorHide;

    TControlDef grid = Ctl("pnGrid", K::Panel, 1);
    TControlDef head = Ctl("pnHead", K::Panel, 0);
    head.Children << Caption("Band", 2, 0);
    TControlDef sb = Ctl("sbCheck", K::Button, 0, 1, 0);
    sb.Handlers << H::BandSelectorShow;
    head.Children << sb << Caption("Channel", 2, 1);
    const int offsetCol = Header(head, cols, 3);
    TControlDef l74 = Ctl("Label74", K::Label, 0, 0, offsetCol);
    l74.Handlers << H::OffsetToggle;
    TControlDef head2 = Ctl("pnHead2", K::Panel, 0, 0, offsetCol);
    head2.Hidden = true;
    Header(head2, HiddenColumns(m_d.Columns), 0);
    head.Children << l74 << head2;
    grid.Children << head;

    QList<TControlDef> panels;
    for (const TBand& b : m_d.Bands) {
        TControlDef pn = Ctl(QStringLiteral("pn%1").arg(b.Panel), K::Panel, b.Panel);
        BandLabels(pn, b, 0, 1);
        Row(pn, b, true, cols, 0, 3);
        Row(pn, b, false, cols, 1, 3);
        TControlDef off = Ctl(QStringLiteral("pn%1").arg(b.Panel) + QLatin1Char('2'), K::Panel, 1, 0, offsetCol);
        off.Hidden = true;
        off.RowSpan = 2;
        Row(off, b, true, HiddenColumns(m_d.Columns), 0, 0);
        Row(off, b, false, HiddenColumns(m_d.Columns), 1, 0);
        pn.Children << off;
        panels << pn;
    }
    if (m_d.Family == TFamily::BandScroll) {
        TControlDef box = Ctl("sbGrid", K::ScrollBox, 1);
        box.Children = panels;
        grid.Children << box;
    } else {
        grid.Children << panels;
    }
    root.Children << grid;

    TControlDef page = Ctl("pnPage", K::Panel, 2);
    TControlDef tabs = Ctl("cxPageControl1", K::CxPages, 1);
    int index = 0;
    for (const TBand& b : m_d.Bands)
        if (!b.Tab.isEmpty()) tabs.Children << BandTab(b, ++index);
    page.Children << tabs;
    root.Children << page << QuerySet(true) << BandSelector();
    return root;
}

std::pair<int, int> TExpander::FlatGrid(TControlDef& into, int firstRow)
{
    const QList<TCol> cols = VisibleColumns(m_d.Columns);
    into.Children << Caption("Band", firstRow + 2, 0) << Caption("Channel", firstRow + 2, 1);
    const int offsetCol = Header(into, cols, 3);
    TControlDef off = Ctl("pnPowerOffset", K::Panel, 1, firstRow, offsetCol);
    off.Hidden = true;
    Header(off, HiddenColumns(m_d.Columns), 0);
    int row = firstRow + 3;
    for (const TBand& b : m_d.Bands) {
        const int ul = b.Ul.Present ? row++ : -1;
        const int dl = b.Dl.Present ? row++ : -1;
        BandLabels(into, b, ul, dl);
        if (ul >= 0) {
            Row(into, b, true, cols, ul, 3);
            Row(off, b, true, HiddenColumns(m_d.Columns), ul - firstRow, 0);
        }
        if (dl >= 0) {
            Row(into, b, false, cols, dl, 3);
            Row(off, b, false, HiddenColumns(m_d.Columns), dl - firstRow, 0);
        }
    }
    off.RowSpan = row - firstRow;
    if (m_d.Columns != TColumns::DiRf) {
        TControlDef l74 = Ctl("Label74", K::Label, 0, firstRow, offsetCol);
        l74.Handlers << H::OffsetToggle;
        into.Children << l74;
    }
    into.Children << off;
    return {row, offsetCol + 1};
}

TControlDef TExpander::FlatPage()
{
    TControlDef root = Ctl("pnParam1", K::Panel, 1);
    FlatGrid(root, 0);
    root.Children << QuerySet(false);
    return root;
}

TControlDef TExpander::Page() { return m_d.Family == TFamily::Flat ? FlatPage() : BandPage(); }

// ---------------------------------------------------------------------------
// The DI frequency page
// ---------------------------------------------------------------------------
TControlDef DiChannelTab(int p)
{
    const int B = 0x0200 + 0x400 * p;
    const QString mhz = p == 0 ? QStringLiteral(" 700MHz ") : QStringLiteral(" 800MHz ");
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
    const QStringList headers{"Channel", "Center Frequency", "Switch", "Uplink ATT", "DownLink ATT",
                              "Uplink Pin", "Downlink Pin", "Bandwidth"};
    const QList<int> headerCol{0, 1, 3, 4, 6, 8, 10, 12};
    for (int block = 0; block < 2; ++block)
        for (int h = 0; h < headers.size(); ++h) pn.Children << caption(headers[h], 0, block * 13 + headerCol[h]);
    const QStringList bandwidths = p == 0 ? QStringList{"12.5K", "25K", "75K", "10M"} : QStringList{"12.5K", "25K", "75K"};

    // The control order decides which pair the spacing check reports first.
    QList<int> order;
    for (int n = 1; n <= 16; ++n) order << n;
    if (p == 0) {
        for (int n = 24; n <= 30; ++n) order << n;
        for (int n = 17; n <= 23; ++n) order << n;
        order << 31 << 32;
    } else {
        for (int n = 24; n <= 32; ++n) order << n;
        for (int n = 17; n <= 23; ++n) order << n;
    }
    for (int n : order) {
        const int i = n - 1;
        const int row = 1 + i % 16;
        const int c0 = i < 16 ? 0 : 13;
        pn.Children << caption(QString::number(n), row, c0);
        TControlDef f = Ctl("edt" + Hex4(B + i), K::Edit, 1, row, c0 + 1);
        f.Handlers << H::ChangeMark << H::KeyBlock;  // on an edit: digits, "." and Backspace only
        pn.Children << f << caption("MHz", row, c0 + 2);
        TControlDef sw = Ctl("cbo" + Hex4(B + 0x20 + i), K::Combo, 1, row, c0 + 3);
        sw.Items = QStringList{"ON", "OFF"};
        sw.Handlers << H::ChangeMark << H::KeyBlock;
        pn.Children << sw;
        for (int k = 0; k < 2; ++k) {
            TControlDef a = Ctl("edt" + Hex4(B + 0x40 + 0x20 * k + i), K::Edit, 1, row, c0 + 4 + 2 * k);
            a.Handlers << H::ChangeMark;
            pn.Children << a << caption("dB", row, c0 + 5 + 2 * k);
        }
        for (int k = 0; k < 2; ++k) {
            // Grey on both tabs; locked only on the 700 MHz tab.
            TControlDef pin = Ctl("edt" + Hex4(B + 0x80 + 0x20 * k + i), K::Edit, 1, row, c0 + 8 + 2 * k);
            pin.ReadOnly = p == 0;
            pn.Children << pin << caption("dBm", row, c0 + 9 + 2 * k);
        }
        TControlDef bw = Ctl("cbo" + Hex4(B + 0xF0) + Hex4(0xA0 + i).right(2), K::Combo, 1, row, c0 + 12);
        bw.Simple = true;
        bw.Items = bandwidths;
        bw.Handlers << H::KeyBlock;
        pn.Children << bw;
    }
    pn.Children << caption("Bandwidth", 17, 0);
    TControlDef cb = Ctl("cbo" + Hex4(B + 0xF0), K::Combo, 1, 17, 1);
    cb.Handlers << H::ChangeMark << H::KeyBlock << H::DiDefault;  // list filled on drop-down
    pn.Children << cb;
    if (p == 0) {
        pn.Children << caption("33", 17, 13);
        TControlDef f = Ctl("edt02F1", K::Edit, 1, 17, 14);
        f.Handlers << H::ChangeMark;
        pn.Children << f << caption("MHz", 17, 15);
        TControlDef sw = Ctl("cbo02F2", K::Combo, 1, 17, 16);
        sw.Items = QStringList{"ON", "OFF"};
        sw.Handlers << H::ChangeMark << H::KeyBlock;
        pn.Children << sw;
        for (int k = 0; k < 2; ++k) {
            TControlDef a = Ctl(k ? "edt02F4" : "edt02F3", K::Edit, 1, 17, 17 + 2 * k);
            a.Handlers << H::ChangeMark;
            pn.Children << a << caption("dB", 17, 18 + 2 * k);
        }
        for (int k = 0; k < 2; ++k) {
            TControlDef pin = Ctl(k ? "edt02F6" : "edt02F5", K::Edit, 1, 17, 21 + 2 * k);
            pin.ReadOnly = true;
            pn.Children << pin << caption("dBm", 17, 22 + 2 * k);
        }
        TControlDef fixed = Ctl("cbo02F0C0", K::Combo, 0, 17, 25);
        fixed.Simple = true;
        fixed.Items = QStringList{"10M"};
        fixed.Caption = QStringLiteral("10M");
        fixed.Handlers << H::KeyBlock;
        // Zero width; a second control of 02F0 that clearing leaves alone.
        TControlDef zero = Ctl("edt02F0", K::Edit, 11, 17, 2);
        zero.ReadOnly = true;
        pn.Children << fixed << zero;
    }
    tab.Children << pn;
    return tab;
}

TControlDef DiDifTab()
{
    TControlDef tab = Ctl("TabSheet3", K::Tab, 1);
    tab.Caption = QStringLiteral("DIF State");
    tab.Hidden = true;  // out of the tab row until switched on
    TControlDef pn = Ctl("pnDIF", K::Panel, 1);
    int label = 3000;
    auto caption = [&](const QString& text, int row, int col) {
        TControlDef c = Ctl(QStringLiteral("Label%1").arg(++label), K::Label, 0, row, col);
        c.Caption = text;
        return c;
    };
    const QStringList rows{"Uplink Input ATT", "Downlink Input ATT", "Uplink Output ATT", "Downlink Output ATT",
                           "Uplink Sleep Threshold", "Downlink Sleep Threshold", "DIF Alert"};
    for (int p = 0; p < 2; ++p) {
        TControlDef box = Ctl(QStringLiteral("GroupBox%1").arg(p + 1), K::Panel, 1, 0, p);
        box.Caption = p == 0 ? QStringLiteral("700MHz") : QStringLiteral("800MHz");
        const int B = 0x02E0 + 0x400 * p;
        for (int r = 0; r < rows.size(); ++r) {
            box.Children << caption(rows[r], r, 0);
            if (r == 6) {
                box.Children << Ctl("shp" + Hex4(B + 6), K::Shape, 1, r, 1) << Ctl("lbl" + Hex4(B + 6), K::Label, 1, r, 2);
                continue;
            }
            TControlDef e = Ctl("edt" + Hex4(B + r) + (r >= 4 ? "a" : ""), K::Edit, 1, r, 1);
            e.Handlers << H::ChangeMark;
            box.Children << e;
            if (r < 4) box.Children << caption("dB", r, 2);
        }
        pn.Children << box;
    }
    tab.Children << pn;
    return tab;
}

TControlDef DiRfTab()
{
    const TPageDesc rf{
        .Columns = TColumns::DiRf,
        .Bands = {
            {"PS700", "", "788-805M", "758-775M", Own(0), Own(0), 3, 4},
            {"PS800", "", "806-816M", "851-861M", Copy(0, "ff"), Own(1), 5, 6},
        },
        .Strip = {Version(), LampItem("030E", "Device Status"), LampItem("0317", "Outdoor Antenna"), PowerSupply(true),
                  LampItem("031D", "In1 Alarm"), LampItem("031E", "In2 Alarm")},
    };
    TControlDef tab = Ctl("TabSheet4", K::Tab, 1);
    tab.Caption = QStringLiteral("RF State");
    tab.Handlers << H::DiDefault;  // hides the "Default Value" button
    TControlDef pn = Ctl("pnControl", K::Panel, 1);
    TExpander x(rf);
    const auto [below, right] = x.FlatGrid(pn, 0);
    // The hidden switches: the offset cells, and the DIF State tab.
    TControlDef l433 = Ctl("Label433", K::Label, 0, 0, right);
    l433.Handlers << H::DiDefault;
    TControlDef l425 = Ctl("Label425", K::Label, 0, below + 1, 0);
    l425.Handlers << H::DiDefault;
    const int stripRow = below;
    pn.Children << l433;
    int col = 0;
    int label = 4000;
    for (const TStripItem& s : rf.Strip) {
        TControlDef cap = Ctl(QStringLiteral("Label%1").arg(++label), K::Label, 0, stripRow, col++);
        cap.Caption = s.Caption;
        pn.Children << cap;
        if (s.Kind == TStripKind::Display) {
            TControlDef e = Ctl("edt" + s.Code, K::Edit, 1, stripRow, col++);
            e.ReadOnly = true;
            pn.Children << e;
        } else if (s.Kind == TStripKind::Lamp) {
            pn.Children << Ctl("shp" + s.Code, K::Shape, 1, stripRow, col)
                        << Ctl("lbl" + s.Code, K::Label, 1, stripRow, col + 1);
            col += 2;
        } else {
            TControlDef cb = Ctl("cbo" + s.Code, K::Combo, 1, stripRow, col++);
            cb.Items = s.Items;
            cb.Handlers << H::ChangeMark << H::KeyBlock;
            pn.Children << cb;
        }
    }
    pn.Children << l425;
    tab.Children << pn;
    return tab;
}

TPageDef DiPage()
{
    TPageDef def{.EquipmentTypes = {19}, .ClassName = "TfrmDIFrequency", .UnitName = "DIFrequencyF",
                 .Model = "DIFrequency", .Behaviour = "TDIFrequencyF", .Root = Ctl("pnParam1", K::Panel, 1)};
    TControlDef grid = Ctl("pnGrid", K::Panel, 1);
    TControlDef box = Ctl("sbGrid", K::ScrollBox, 1);
    TControlDef tabs = Ctl("PageControl1", K::Pages, 1);
    tabs.Children << DiChannelTab(0) << DiChannelTab(1) << DiDifTab() << DiRfTab();
    box.Children << tabs;
    grid.Children << box;
    TControlDef strip = Ctl("pnQuerySet", K::Panel, 3);
    TControlDef q = Ctl("btnQuery2", K::Button, 0, 0, 0);
    q.Caption = QStringLiteral("Refresh");
    q.Handlers << H::QueryClick;
    TControlDef s = Ctl("btnSet2", K::Button, 0, 0, 1);
    s.Caption = QStringLiteral("Set");
    s.Handlers << H::SetClick << H::DiDefault;  // the channel spacing check comes first
    TControlDef defaults = Ctl("btnDefaultValue", K::Button, 0, 0, 2);
    defaults.Caption = QStringLiteral("Default Value");
    defaults.Handlers << H::DiDefault;
    strip.Children << q << s << defaults;
    def.Root.Children << grid << strip;
    return def;
}

// The offset switch follows the page's family: the engine's columns on a
// band grid in a scroll box, the band panels' own columns on one without.
TOffsetToggle OffsetsOf(const TPageDesc& d)
{
    switch (d.Family) {
    case TFamily::BandScroll: return TOffsetToggle::Engine;
    case TFamily::BandDirect: return TOffsetToggle::BandColumns;
    case TFamily::Flat: break;
    }
    return d.Columns == TColumns::Veltra ? TOffsetToggle::PanelCleared : TOffsetToggle::Panel;
}

QList<TPageDef> BuildCatalogue()
{
    QList<TPageDef> pages;
    for (const TPageDesc& d : Descriptions()) {
        TExpander x(d);
        pages << TPageDef{.EquipmentTypes = d.Types, .ClassName = d.ClassName, .UnitName = d.UnitName,
                          .Model = d.Model, .Offsets = OffsetsOf(d),
                          .SelectorMirrorsBands = d.Family == TFamily::BandDirect, .Root = x.Page()};
    }
    pages << DiPage();
    return pages;
}

}  // namespace

const QList<TPageDef>& PageCatalogue()
{
    static const QList<TPageDef> pages = BuildCatalogue();
    return pages;
}

const TPageDef* PageForType(int equipmentType)
{
    for (const TPageDef& p : PageCatalogue())
        if (p.EquipmentTypes.contains(equipmentType)) return &p;
    return nullptr;
}
