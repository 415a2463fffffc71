// The descriptions of the model pages, one short block each, with the
// helpers their rows are written with.
#include "pages/PageDescription.h"

namespace PageDescription {

// Each visible row starts from Own or Copy, and the modifiers below take the path by value and
// return it changed, so they can be nested around one another in a table entry. NoRow returns the
// type's defaults, without setting Present or a slot.
TPath Own(int s) { TPath p; p.Present = true; p.Slot = s; return p; }
// Keeps the slot number of another row and tells the two apart by the suffix: Copy(0, "ff") stands
// beside a row written Own(0) in several of the tables.
TPath Copy(int s, const char* suffix) { TPath p = Own(s); p.Suffix = QLatin1String(suffix); return p; }
TPath NoRow() { return {}; }
// Assigns the column list instead of adding to it, so an outer With replaces what an inner one
// set. A path that never passes through With keeps Only at its default.
TPath With(TPath p, std::initializer_list<TCol> only) { p.Only = only; return p; }
TPath DownCodes(TPath p) { p.CodesUp = 0; return p; }
TPath SimpleOnOff(TPath p) { p.SimpleOnOff = true; return p; }
TPath Marked(TPath p) { p.CopiesMark = true; return p; }
TPath NoAgcLamp(TPath p) { p.AgcLamp = false; return p; }
// Gives the attenuation offset a suffix of its own while the rest of the row keeps the one from
// Copy. Type 8 needs both: its PS800 uplink has "b" in Suffix and "ff" in AttOffsetSuffix.
TPath AttOffsetAs(TPath p, const char* suffix) { p.AttOffsetSuffix = QLatin1String(suffix); return p; }
// QT_TRANSLATE_NOOP only marks the text for extraction and returns it untranslated, so a
// translation has to be looked up later, under the context "Page".
TStripItem Version()
{
    return {TStripKind::Display, "000A", QT_TRANSLATE_NOOP("Page", "Orbel Software Version"), "", {}};
}
// The caption arrives as a plain pointer that the extraction tool cannot follow, so each caller
// wraps its literal in QT_TRANSLATE_NOOP itself.
TStripItem LampItem(const char* code, const char* caption) { return {TStripKind::Lamp, code, caption, "", {}}; }
TStripItem Connection() { return LampItem("0308", QT_TRANSLATE_NOOP("Page", "Connection Status")); }
TStripItem SumPower() { return {TStripKind::Display, "0510", QT_TRANSLATE_NOOP("Page", "Sum Power"), "W", {}}; }
TStripItem VoLTE() { return {TStripKind::Check, "0170", QT_TRANSLATE_NOOP("Page", "VoLTE"), "", {}}; }
TStripItem PowerSupply(bool keyBlock)
{
    return {TStripKind::Combo, "0318", QT_TRANSLATE_NOOP("Page", "Power Supply"), "", {"ON", "OFF"}, keyBlock};
}
TStripItem SimCard()
{
    // The names of the dictionary's enumeration of 0309, in its order.
    return {TStripKind::Combo, "0309", QT_TRANSLATE_NOOP("Page", "Sim Card"), "",
            {"SW default", "SIM ICCID", "Verizon", "T-Mobile", "US Cellular", "FirstNet", "Telus"}};
}
// The strip keeps the order of this list. With indoor set it holds five lamps, the indoor one
// between the outdoor antenna and the In1 alarm; without it, four.
QList<TStripItem> Antennas(bool indoor)
{
    QList<TStripItem> l{LampItem("030E", QT_TRANSLATE_NOOP("Page", "Device Status")),
                        LampItem("0317", QT_TRANSLATE_NOOP("Page", "Outdoor Antenna"))};
    if (indoor) l << LampItem("0314", QT_TRANSLATE_NOOP("Page", "Indoor Antenna"));
    l << LampItem("031D", QT_TRANSLATE_NOOP("Page", "In1 Alarm"))
      << LampItem("031E", QT_TRANSLATE_NOOP("Page", "In2 Alarm"));
    return l;
}

// ---------------------------------------------------------------------------
// The catalogue
// ---------------------------------------------------------------------------
using C = TCol;

// PCS is a parameter because its range differs by model: type 1 reaches 1915M and 1995M, the
// others built from this stop at 1910M and 1990M. The entries are positional, so they depend on
// the member order of TBand. The LTE-V downlink breaks the slot pattern: it copies slot 0 under
// "ff" while its uplink owns slot 1.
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

// Reuses the five bands for pages without a band selector by taking back the panel number and tab
// name. The loop runs by reference, otherwise it would change copies and the list would keep both.
QList<TBand> FlatFive()
{
    QList<TBand> b = FiveBands("1850-1910M", "1930-1990M");
    for (TBand& x : b) { x.Panel = 0; x.Tab.clear(); }
    return b;
}

const char* const HdtvDown = "54-72,76-88,\n174-216,470-608,\n614-698M";

// Builds the whole catalogue anew on each call. Seventeen descriptions cover eighteen types, as
// one serves both 9 and 11. Members not named in an entry keep their defaults, and designated
// initialisers must follow the declaration order of TPageDesc, so a new member goes in at its
// declared place.
QList<TPageDesc> Descriptions()
{
    const QList<TStripItem> standardStrip{Version(), Connection()};
    // Same names and order as the bands of FiveBands. A selector follows the band names and not
    // the tab names: type 17 lists "EPCS", whose tab is "PCS".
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
    // Rows without a panel number and tab leave off the last two values. Slots follow the band and
    // not the row: Cellular is slot 2 although it comes first. In the number pairs of types 3 to 6
    // the first counts up by row (3, 5, 7), while the second stays with the band, as in FiveBands:
    // 8 for Cellular, 10 for PCS.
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
    // Unlike in FiveBands, the LTE-V downlink owns slot 1 here, so both directions use the same
    // slot without a suffix.
    d << TPageDesc{
        .Types = {6}, .ClassName = "TfrmTolmiV", .UnitName = "TolmiVF", .Model = "TolmiV",
        .Bands = {
            {"LTE-V", "", "776-787M", "746-757M", Own(1), Own(1), 3, 6},
            {"Cellular", "", "824-849M", "869-894M", Own(2), Own(2), 5, 8},
            {"PCS", "", "1850-1910M", "1930-1990M", Own(3), Own(3), 7, 10},
        },
        .Strip = standardStrip,
    };
    // The two extra bands name their members because they skip some in between. WIFI uses slot 5
    // for both directions, the uplink under suffix "b" with CodesUp cleared. HDTV has a downlink
    // only, hence NoRow and no uplink range.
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
    // PS700 already owns slot 0, so the PS800 uplink shares that slot under a suffix while its
    // downlink owns slot 1. Code 0308 is built by hand here, since Connection() would give it
    // another caption.
    d << TPageDesc{
        .Types = {8}, .ClassName = "TfrmSafePublic", .UnitName = "SafePublicF", .Model = "SafePublic",
        .Columns = TColumns::PublicSafety,
        .Bands = {
            {"PS700", "", "788-805M", "758-775M", Own(0), Own(0), 3, 4},
            {"PS800", "", "806-824M", "851-869M", AttOffsetAs(Copy(0, "b"), "ff"), Own(1), 5, 6},
            {"SMR900", "", "896-901M", "935-940M", Own(2), Own(2), 7, 8},
        },
        .Strip = {SumPower(), LampItem("030E", QT_TRANSLATE_NOOP("Page", "Device Status")), Version(),
                  LampItem("0308", QT_TRANSLATE_NOOP("Page", "Booster Connection"))},
    };
    // The same seven bands as type 7 with other columns: WIFI is cut down to status and on/off,
    // and HDTV has no column list at all but does set AgcDl.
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
    // The list type is spelled out because a bare braced list cannot be an operand of +.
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
    // Shared by types 13 and 16. PS800 ends at 817M and 861M here, against 824M and 869M on the
    // three-band pages, so the two tables cannot be merged.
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
    // Panels 4 and 5 are kept although the page has two bands, so a position in the selector is
    // not the panel number. LTE2600 takes the slot, number pair and panel that AWS has in
    // FiveBands.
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
    // The bands of type 2 under another family, with BandCheck and Resize left at their defaults.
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
    // 5G has slot -1, one below LTE-A, so code that computes with a slot must take a negative one.
    // ESMR copies slot 2 in both directions, the slot Cellular owns, and is told apart by "ff" and
    // the mark. 5G, ESMR and WCS have no tab name, and the panels run from 1 to 8 in selector
    // order.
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

}  // namespace PageDescription
