// The expanded pages against the catalogue tables: bands and ranges, the
// code of every column for every band, copies and their suffixes, AGC Tags,
// containers and handlers, and the bundled dictionary's rows for every code.
#include "tests/common/BundledDictionary.h"
#include "protocol/HexText.h"
#include "store/NetD.h"
#include "pages/PageDef.h"
#include "protocol/ParamDictionary.h"
#include "protocol/PublicU.h"
#include "tests/common/QtGTest.h"
#include "protocol/ValueFormat.h"
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace {

using K = TControlKind;
using H = TPageHandler;

// ---------------------------------------------------------------------------
// Walking a tree
// ---------------------------------------------------------------------------
struct TIndex {
    // These are pointers into the tree, not copies: the root given to the constructor must outlive
    // the index, and its Children lists must not change meanwhile. An unknown name yields a null
    // pointer.
    QHash<QString, const TControlDef*> byName;
    // The root is stored with an empty parent name, which is what ends the climb in inside().
    QHash<QString, QString> parent;  // name -> parent name
    QStringList duplicates;
    QList<const TControlDef*> all;

    explicit TIndex(const TControlDef& root) { add(root, QString()); }
    void add(const TControlDef& c, const QString& up)
    {
        // On a repeated name the later control replaces the earlier one in byName and parent, so
        // lookups see only the last. The clash is noted here, while all keeps both controls,
        // parents before children.
        if (byName.contains(c.Name)) duplicates << c.Name;
        byName.insert(c.Name, &c);
        parent.insert(c.Name, up);
        all << &c;
        for (const TControlDef& child : c.Children) add(child, c.Name);
    }
    const TControlDef* operator[](const QString& name) const { return byName.value(name); }
    // Climbs the parent names, so a container is found at any depth, but a control is not inside
    // itself. An unknown name has an empty parent and gives false. On EUCoriol2 the climb from
    // pn42 visits pn4, then pnGrid, then whatever holds that.
    bool inside(const QString& name, const QString& container) const
    {
        for (QString p = parent.value(name); !p.isEmpty(); p = parent.value(p))
            if (p == container) return true;
        return false;
    }
};

// The engine's query walk over what is visible at start under a style:
// hidden controls and Tag 0 skipped, shapes and nine-character names left out.
void QueryWalk(const TControlDef& c, int style, QStringList& codes, bool top = true)
{
    for (const TControlDef& child : c.Children) {
        if (child.Hidden || child.Tag == 0) continue;
        // The style shows pnGrid (1) or pnPage (2), never both.
        if (top && (child.Name == "pnGrid" || child.Name == "pnPage") && child.Tag != style) continue;
        // A lamp's code still gets into the list through its label: shp0354 is passed over here,
        // and lbl0354 gives 0354 further down. Taking both would list such a lamp twice.
        if (child.Kind == K::Shape) continue;
        if (child.Kind == K::Pages) {  // a plain tab control: only the active (first shown) tab
            for (const TControlDef& tab : child.Children)
                if (!tab.Hidden && tab.Tag != 0) {
                    QueryWalk(tab, style, codes, false);
                    break;
                }
            continue;
        }
        // Containers are entered even when childless, so a panel's own name is not read as a code.
        // Below the first level top is false, and a panel's Tag is then tested only against 0, not
        // against the style. Unlike Pages, a CxPages control has all its shown tabs walked.
        if (!child.Children.isEmpty() || child.Kind == K::Panel || child.Kind == K::Tab || child.Kind == K::CxPages ||
            child.Kind == K::Pages || child.Kind == K::ScrollBox) {
            QueryWalk(child, style, codes, false);
            continue;
        }
        // Length alone decides which copies are left out: edt0471ff and cbo02F0A0 have nine
        // characters and drop out, while edt0470b has eight and adds 0470 once more.
        if (child.Name.size() == 9) continue;
        // Characters four to seven are taken without a check against ParamName, so any shown,
        // childless control with a Tag other than 0 adds a piece of its name to the list.
        codes << child.Name.mid(3, 4);
    }
}

// Captures the prefix, the code and the copy suffix: cbo02F0A5 splits into cbo, 02F0 and A5. Hex
// letters must be upper case, as in the control names.
const QRegularExpression ParamName(QStringLiteral("^(edt|cbo|lbl|chk|shp)([0-9A-F]{4})(\\w*)$"));

// ---------------------------------------------------------------------------
// The code plan, written out from the catalogue's table
// ---------------------------------------------------------------------------
enum Col { Att, Man, Agc, Gain, Out, Outside, Status, OnOff, Over, Osc, Shut, OpPow, Cur, Offset, AttOffset };

// A column starts from one code per direction and moves on by its step for each slot. The uplink
// attenuation of slot 3 is 0x0470 + 2 * 3, so 0476; the downlink AGC of slot 2 is 0x054E + 16 * 2,
// so 056E. An empty result means that the column has no code in that direction.
QString PlanCode(Col c, bool up, int s)
{
    struct P { int ul, dl, step; };
    static const std::map<Col, P> plan{
        {Att, {0x0470, 0x0471, 2}},   {Man, {0x054B, 0x054C, 16}},  {Agc, {0x054D, 0x054E, 16}},
        {Gain, {0x0544, 0x0545, 16}}, {Out, {0x0541, -1, 16}},      {Outside, {-1, 0x0542, 16}},
        {Status, {0x054A, 0x0549, 16}}, {OnOff, {0x0410, 0x0418, 1}}, {Over, {0x0354, 0x0350, 16}},
        {Osc, {0x0358, 0x035A, 16}},  {Shut, {0x035C, 0x035D, 16}}, {OpPow, {0x05C0, 0x05C1, 2}},
        {Cur, {0x035E, 0x035F, 16}},  {Offset, {0x0450, 0x0451, 2}}, {AttOffset, {0x0460, 0x0461, 2}},
    };
    const P p = plan.at(c);
    const int base = up ? p.ul : p.dl;
    // Only the base marks an absent direction, so the test must come before the slot is added. A
    // slot may itself be negative: 5G uses slot -1, which puts its uplink attenuation at 0x0470 -
    // 2, so 046E.
    if (base < 0) return QString();
    return HexText::Hex4(base + p.step * s);
}

const int NoRow = 99;

// One band row as its page must show it. BandsColumnsCopiesAndAgcTags turns the slots and suffixes
// into control names and looks each of them up.
struct TBandCase {
    const char* name;
    const char* up;
    const char* down;
    // The row number handed to PlanCode. Uplink and downlink may differ: LTE-V owns uplink slot 1
    // but on the five-band pages shows downlink slot 0, which LTE-A owns, so its downlink names
    // end in ff.
    int ul;
    const char* ulSuffix;  // "" owns, else the copy suffix
    int dl;
    const char* dlSuffix;
    // The Tag expected on the AGC edit of each direction. The downlink value is also expected on
    // the downlink AGC shape and on the label of the downlink status lamp.
    int agcUl;
    int agcDl;
    // On band-grid pages this number names the panel pnN, the selector box chkN and the offset
    // panel pnN2, and is also the Tag of the first two.
    int panel;        // band panel pnN (band-grid pages), 0 flat
    // An empty caption means that the band has no tab, as with 5G, ESMR and WCS on Brava8.
    const char* tab;  // tab caption or ""
};

// Where a page keeps its band rows: Flat has them under pnParam1 with one pnPowerOffset for the
// offsets, Scroll has a pnN panel per band in sbGrid, and Direct has those panels straight in
// pnGrid.
enum Fam { Flat, Scroll, Direct };
// PS pages are checked for three more columns than Std ones; Columns() adds them.
enum Cols { Std, PS };

// Everything expected of one page. The type picks the page through PageForType, while className
// only labels failures here; PageListAndSharedPage is where class names are compared.
struct TPageCase {
    int type;
    const char* className;
    Fam fam;
    Cols cols;
    QList<TBandCase> bands;
    QStringList strip;  // the status strip's parameter controls
};

// The order counts: Brava5Bands changes entry 3 by its index, and on pages with tabs the tab
// captions must follow the order of the bands.
const QList<TBandCase> Five5 = {
    {"LTE-A", "698-716M", "728-746M", 0, "", 0, "", 3, 4, 1, "LTE-A"},
    {"LTE-V", "776-787M", "746-757M", 1, "", 0, "ff", 5, 6, 2, "LTE-V"},
    {"Cellular", "824-849M", "869-894M", 2, "", 2, "", 7, 8, 3, "Cellular"},
    {"PCS", "1850-1910M", "1930-1990M", 3, "", 3, "", 9, 10, 4, "PCS"},
    {"AWS", "1710-1755M", "2110-2155M", 4, "", 4, "", 11, 12, 5, "AWS"},
};

QList<TBandCase> Brava5Bands()
{
    // The copy shares its data with Five5 until the first write through b[3] detaches it, so Five5
    // keeps its own PCS ranges for the other pages.
    QList<TBandCase> b = Five5;
    b[3].up = "1850-1915M";
    b[3].down = "1930-1995M";
    return b;
}

QList<TBandCase> FlatFive()
{
    // Flat pages have neither pnN panels nor tabs, so both fields are cleared; slots, suffixes and
    // AGC Tags stay those of the five-band grid.
    QList<TBandCase> b = Five5;
    for (TBandCase& x : b) { x.panel = 0; x.tab = ""; }
    return b;
}

const QStringList StdStrip{"edt000A", "shp0308", "lbl0308"};
const QStringList AntennaStrip{"edt000A", "shp030E", "lbl030E", "shp0317", "lbl0317", "shp0314", "lbl0314",
                               "shp031D", "lbl031D", "shp031E", "lbl031E"};

// Type 11 has no entry because it shares the page of type 9, and types 18 and 19 are laid out
// differently and have tests of their own.
const QList<TPageCase>& Cases()
{
    // Built on the first call, after the namespace-level lists above it have been constructed. In
    // the TfrmBrava8 entry 5G takes slot -1, and ESMR owns no codes at all: both its directions
    // are copies of Cellular's slot 2.
    static const QList<TPageCase> cases = {
        {1, "TfrmBrava5", Scroll, Std, Brava5Bands(), StdStrip + QStringList{"chk0170"}},
        {2, "TfrmCoriol5", Scroll, Std, Five5, StdStrip},
        {3, "TfrmPaxon", Flat, Std,
         {{"Cellular", "824-849M", "869-894M", 2, "", 2, "", 3, 8, 0, ""},
          {"PCS", "1850-1915M", "1930-1995M", 3, "", 3, "", 5, 10, 0, ""}},
         StdStrip},
        {4, "TfrmTolmiT", Flat, Std,
         {{"Cellular", "824-849M", "869-894M", 2, "", 2, "", 3, 8, 0, ""},
          {"PCS", "1850-1910M", "1930-1990M", 3, "", 3, "", 5, 10, 0, ""},
          {"AWS", "1710-1755M", "2110-2155M", 4, "", 4, "", 7, 12, 0, ""}},
         StdStrip},
        {5, "TfrmTolmiA", Flat, Std,
         {{"LTE-A", "698-716M", "728-746M", 0, "", 0, "", 3, 4, 0, ""},
          {"Cellular", "824-849M", "869-894M", 2, "", 2, "", 5, 8, 0, ""},
          {"PCS", "1850-1910M", "1930-1990M", 3, "", 3, "", 7, 10, 0, ""}},
         StdStrip},
        {6, "TfrmTolmiV", Flat, Std,
         {{"LTE-V", "776-787M", "746-757M", 1, "", 1, "", 3, 6, 0, ""},
          {"Cellular", "824-849M", "869-894M", 2, "", 2, "", 5, 8, 0, ""},
          {"PCS", "1850-1910M", "1930-1990M", 3, "", 3, "", 7, 10, 0, ""}},
         StdStrip},
        {7, "TfrmCoriol7", Flat, Std, FlatFive(), StdStrip},
        {8, "TfrmSafePublic", Flat, PS,
         {{"PS700", "788-805M", "758-775M", 0, "", 0, "", 3, 4, 0, ""},
          {"PS800", "806-824M", "851-869M", 0, "b", 1, "", 5, 6, 0, ""},
          {"SMR900", "896-901M", "935-940M", 2, "", 2, "", 7, 8, 0, ""}},
         {"edt000A", "shp0308", "lbl0308", "edt0510", "shp030E", "lbl030E"}},
        {9, "TfrmBrava7", Flat, Std, FlatFive(), StdStrip},
        {10, "TfrmSafePublicNfpa", Flat, PS,
         {{"PS700", "788-805M", "758-775M", 0, "", 0, "", 3, 4, 0, ""},
          {"PS800", "806-824M", "851-869M", 0, "ff", 1, "", 5, 6, 0, ""},
          {"SMR900", "896-901M", "935-940M", 2, "", 2, "", 7, 8, 0, ""}},
         AntennaStrip + QStringList{"edt0510"}},
        {12, "TfrmSafePublicNfpa2", Flat, PS, {{"PS700", "798-806M", "768-776M", 0, "", 0, "", 3, 4, 0, ""}},
         AntennaStrip},
        {13, "TfrmPublicDouble", Flat, PS,
         {{"PS700", "788-805M", "758-775M", 0, "", 0, "", 3, 4, 0, ""},
          {"PS800", "806-817M", "851-861M", 0, "ff", 1, "", 5, 6, 0, ""}},
         AntennaStrip},
        {14, "TfrmEUCoriol2", Direct, Std,
         {{"PCS", "1850-1915M", "1930-1995M", 3, "", 3, "", 9, 10, 4, "PCS"},
          {"LTE2600", "2500-2570M", "2620-2690M", 4, "", 4, "", 11, 12, 5, "LTE2600"}},
         StdStrip},
        {15, "TfrmCoriol5X", Direct, Std, Five5, StdStrip},
        {16, "TfrmPublicPADouble", Flat, PS,
         {{"PS700", "788-805M", "758-775M", 0, "", 0, "", 3, 4, 0, ""},
          {"PS800", "806-817M", "851-861M", 0, "ff", 1, "", 5, 6, 0, ""}},
         {"edt000A", "cbo0318", "shp030E", "lbl030E", "shp0317", "lbl0317", "shp031D", "lbl031D", "shp031E", "lbl031E"}},
        {17, "TfrmBrava8", Scroll, Std,
         {{"5G", "663-698M", "617-652M", -1, "", -1, "", 11, 12, 1, ""},
          {"LTE-A", "698-716M", "728-746M", 0, "", 0, "", 3, 4, 2, "LTE-A"},
          {"LTE-V", "776-787M", "746-757M", 1, "", 0, "ff", 5, 6, 3, "LTE-V"},
          {"ESMR", "819-824M", "864-869M", 2, "ff", 2, "ff", 11, 12, 4, ""},
          {"Cellular", "824-849M", "869-894M", 2, "", 2, "", 7, 8, 5, "Cellular"},
          {"EPCS", "1850-1915M", "1930-1995M", 3, "", 3, "", 9, 10, 6, "PCS"},
          {"EAWS", "1710-1780M", "2110-2180M", 4, "", 4, "", 11, 12, 7, "AWS"},
          {"WCS", "2305-2315M", "2350-2360M", 5, "", 5, "", 11, 12, 8, ""}},
         StdStrip + QStringList{"chk0170", "cbo0309"}},
    };
    return cases;
}

// A column without a code in one direction may stay in this list, since PlanCode returns an empty
// string for it and the caller moves on.
QList<Col> Columns(Cols cols)
{
    QList<Col> l{Att, Man, Agc, Gain, Out, Outside, Status, OnOff, Over, Osc, Shut, Offset};
    if (cols == PS) l << OpPow << Cur << AttOffset;
    return l;
}

// A missing control counts as having no handler, so a positive check fails cleanly instead of
// crashing. A negative check passes for a missing control too and needs a second check that proves
// the control is there.
bool Has(const TControlDef* c, H h) { return c && c->Handlers.contains(h); }

QSet<QString> Captions(const TControlDef& root)
{
    QSet<QString> s;
    // Naming the member all directly keeps the temporary index alive for the whole loop, because
    // the range reference binds to a part of it. Fetching the list through a function that returns
    // a reference would leave it dangling.
    for (const TControlDef* c : TIndex(root).all) s << c->Caption;
    return s;
}

// ---------------------------------------------------------------------------
// The catalogue and its page list
// ---------------------------------------------------------------------------
TEST(PageCatalogue, PageListAndSharedPage)
{
    const QList<TPageDef>& pages = PageCatalogue();
    ASSERT_EQ(pages.size(), 18);  // 19 entries, types 9 and 11 one page
    const QStringList classes{"TfrmBrava5", "TfrmCoriol5", "TfrmPaxon", "TfrmTolmiT", "TfrmTolmiA", "TfrmTolmiV",
                              "TfrmCoriol7", "TfrmSafePublic", "TfrmBrava7", "TfrmSafePublicNfpa", "TfrmBrava7",
                              "TfrmSafePublicNfpa2", "TfrmPublicDouble", "TfrmEUCoriol2", "TfrmCoriol5X",
                              "TfrmPublicPADouble", "TfrmBrava8", "TfrmVeltra", "TfrmDIFrequency"};
    // The classes list is indexed by type - 1, so it needs an entry for type 11 although the
    // catalogue has no separate page for it.
    for (int type = 1; type <= 19; ++type) {
        const TPageDef* p = PageForType(type);
        ASSERT_NE(p, nullptr) << type;
        EXPECT_EQ(p->ClassName, classes[type - 1]) << type;
        EXPECT_EQ(p->Root.Name, "pnParam1") << type;
        const TIndex idx(p->Root);
        // The other tests find controls by name, and TIndex gives only the last of two equal
        // names, so unique names are the ground they stand on.
        EXPECT_TRUE(idx.duplicates.isEmpty()) << type << ": " << idx.duplicates.join(' ').toStdString();
        const TControlDef* q = idx["btnQuery2"];
        const TControlDef* s = idx["btnSet2"];
        ASSERT_TRUE(q && s) << type;
        EXPECT_EQ(q->Caption, "Refresh");
        EXPECT_EQ(s->Caption, type == 19 ? "Set" : "Apply");
        EXPECT_TRUE(Has(q, H::QueryClick) && Has(s, H::SetClick)) << type;
        // Tag 0 keeps both buttons out of QueryWalk. The nine characters of btnQuery2 would do so
        // anyway, but btnSet2 has seven and would be read as the code Set2.
        EXPECT_EQ(q->Tag, 0);
        EXPECT_EQ(s->Tag, 0);
        const TControlDef* strip = idx["pnQuerySet"];
        ASSERT_TRUE(strip) << type;
        // QueryWalk's style test concerns only pnGrid and pnPage, so a strip with Tag 3 is entered
        // under style 1 and style 2 alike.
        EXPECT_EQ(strip->Tag, 3);
    }
    // This compares pointers: both types must lead to the very same page object, not to two equal
    // ones.
    EXPECT_EQ(PageForType(9), PageForType(11));
    EXPECT_EQ(PageForType(9)->EquipmentTypes, (QList<int>{9, 11}));
    for (int none : {0, 20, -1, 255}) EXPECT_EQ(PageForType(none), nullptr) << none;
}

// Every band, direction and column of the catalogue's tables, on its own page.
TEST(PageCatalogue, BandsColumnsCopiesAndAgcTags)
{
    // The loops run the same lines for hundreds of controls, so the nested traces for page, band
    // and control name are what locates a failure. An ASSERT ends the whole test, so after a
    // missing control the remaining pages go unchecked.
    for (const TPageCase& pc : Cases()) {
        SCOPED_TRACE(pc.className);
        const TPageDef* page = PageForType(pc.type);
        ASSERT_NE(page, nullptr);
        const TIndex idx(page->Root);
        const bool bandPage = pc.fam != Flat;
        for (const TBandCase& b : pc.bands) {
            SCOPED_TRACE(b.name);
            // On flat pages the container is the root panel itself, so the caption and nesting
            // checks below then cover the whole page and not one row.
            const QString panel = bandPage ? QStringLiteral("pn%1").arg(b.panel) : QStringLiteral("pnParam1");
            if (bandPage) {
                const TControlDef* pn = idx[panel];
                ASSERT_NE(pn, nullptr);
                EXPECT_EQ(pn->Tag, b.panel);
                EXPECT_EQ(idx.parent.value(panel), pc.fam == Scroll ? "sbGrid" : "pnGrid");
                const TControlDef* chk = idx[QStringLiteral("chk%1").arg(b.panel)];
                ASSERT_NE(chk, nullptr);
                EXPECT_EQ(chk->Tag, b.panel);
                EXPECT_TRUE(idx.inside(chk->Name, "pnBandSelect"));
                // The three types are exactly the Scroll pages. The Direct pages have the same
                // selector boxes, but without this handler.
                EXPECT_EQ(Has(chk, H::BandCheck), pc.type == 1 || pc.type == 2 || pc.type == 17);
                // Appending the digit 2 names the band's offset panel, so pn4 leads to pn42. Being
                // hidden at start, it keeps its offsets out of QueryWalk.
                const TControlDef* off = idx[panel + "2"];
                ASSERT_NE(off, nullptr);
                EXPECT_TRUE(off->Hidden);
                EXPECT_EQ(idx.parent.value(off->Name), panel);
            }
            const QSet<QString> captions = Captions(*idx[panel]);
            EXPECT_TRUE(captions.contains(b.name));
            EXPECT_TRUE(captions.contains(b.up)) << b.up;
            EXPECT_TRUE(captions.contains(b.down)) << b.down;

            for (bool up : {true, false}) {
                const int slot = up ? b.ul : b.dl;
                if (slot == NoRow) continue;
                const QString sfx = QLatin1String(up ? b.ulSuffix : b.dlSuffix);
                const bool copy = !sfx.isEmpty();
                for (Col c : Columns(pc.cols)) {
                    const QString code = PlanCode(c, up, slot);
                    if (code.isEmpty()) continue;
                    QString suffix = sfx;
                    // The PS800 row uses two suffixes on this page: its other uplink copies end in
                    // b, as in edt0470b, and only the attenuation offset ends in ff.
                    if (c == AttOffset && sfx == "b") suffix = "ff";  // SafePublic's edt0460ff
                    const bool lamp = c == Status || c == Over || c == Osc || c == Shut || c == Cur;
                    // The kind of column picks the prefix. For LTE-V's downlink on Brava5, slot 0
                    // with suffix ff gives edt0471ff for attenuation, cbo0418ff for the switch and
                    // shp0549ff for the status lamp.
                    const QString name = (lamp ? "shp" : c == OnOff ? "cbo" : "edt") + code + suffix;
                    SCOPED_TRACE(name.toStdString());
                    const TControlDef* ctl = idx[name];
                    ASSERT_NE(ctl, nullptr);
                    EXPECT_TRUE(idx.inside(name, panel));
                    if (c == Offset || c == AttOffset) {
                        EXPECT_TRUE(idx.inside(name, bandPage ? panel + "2" : QStringLiteral("pnPowerOffset")));
                    }
                    const int agc = up ? b.agcUl : b.agcDl;
                    if (lamp) {
                        EXPECT_EQ(ctl->Kind, K::Shape);
                        EXPECT_EQ(ctl->Tag, 1);
                        const TControlDef* lbl = idx["lbl" + code + suffix];
                        ASSERT_NE(lbl, nullptr);
                        // The label of the downlink status lamp carries the band's AGC Tag, while
                        // the lamp itself and the uplink label keep 1. For LTE-A on Brava5 that is
                        // Tag 4 on lbl0549 and Tag 1 on lbl054A.
                        EXPECT_EQ(lbl->Tag, c == Status && !up ? agc : 1);
                    } else if (c == OnOff) {
                        EXPECT_EQ(ctl->Kind, K::Combo);
                        EXPECT_EQ(ctl->Items, (QStringList{"ON", "OFF"}));
                        // In these rows a combo is Simple exactly when it is a copy. A copy has no
                        // change mark, yet it still blocks typing like its primary.
                        EXPECT_EQ(ctl->Simple, copy);
                        EXPECT_EQ(Has(ctl, H::ChangeMark), !copy);
                        EXPECT_TRUE(Has(ctl, H::KeyBlock));
                    } else {
                        EXPECT_EQ(ctl->Kind, K::Edit);
                        const bool editable = c == Att || c == Offset || c == AttOffset;
                        // Only attenuation and the two offsets can be typed into, and only in the
                        // row that owns the code. Measured columns are read-only everywhere in
                        // these tables.
                        EXPECT_EQ(ctl->ReadOnly, copy || !editable);
                        // Brava8's ESMR attenuation and offset copies carry the change mark.
                        const bool esmr = pc.type == 17 && b.panel == 4;
                        EXPECT_EQ(Has(ctl, H::ChangeMark), editable && (!copy || esmr));
                        EXPECT_EQ(ctl->Tag, c == Agc ? agc : 1);
                        // The downlink AGC has a shape besides its edit. For 5G the code is 0x054E
                        // - 16, so shp053E must be absent although edt053E exists.
                        if (c == Agc && !up) {
                            const TControlDef* shp = idx["shp" + code + suffix];
                            if (slot == -1) {
                                EXPECT_EQ(shp, nullptr);  // 5G has no downlink AGC lamp
                            } else {
                                ASSERT_NE(shp, nullptr);
                                EXPECT_EQ(shp->Tag, agc);
                            }
                        }
                    }
                    // A copy shows a code whose primary control is elsewhere on the page.
                    if (copy) {
                        // The first seven characters are prefix and code without the suffix, so
                        // edt0471ff needs edt0471 on the same page.
                        EXPECT_NE(idx[name.left(7)], nullptr) << "primary of a copy";
                    }
                }
            }

            // The tab of the band: "b" for own codes, "bf" where the grid shows copies.
            if (bandPage && QLatin1String(b.tab) != "") {
                // This points into the page's own Children list, so it stays valid after the loop
                // over the tabs.
                const TControlDef* tab = nullptr;
                for (const TControlDef& t : idx["cxPageControl1"]->Children)
                    if (t.Caption == b.tab) tab = &t;
                ASSERT_NE(tab, nullptr) << b.tab;
                EXPECT_EQ(tab->Kind, K::Tab);
                const QSet<QString> tabCaptions = Captions(*tab);
                EXPECT_TRUE(tabCaptions.contains(QStringLiteral("Uplink(%1)").arg(b.up)));
                EXPECT_TRUE(tabCaptions.contains(QStringLiteral("Downlink(%1)").arg(b.down)));
                for (bool up : {true, false}) {
                    // The two suffixes keep names unique when two tabs show one code: LTE-A's tab
                    // has edt0471b and LTE-V's has edt0471bf. The extra letter also makes nine
                    // characters, so under style 2 QueryWalk takes 0471 from the first alone.
                    const QString sfx = (QLatin1String(up ? b.ulSuffix : b.dlSuffix) == "") ? "b" : "bf";
                    for (Col c : {Att, Man, Agc, Gain, Out, Outside, Status, OnOff, Over, Osc, Shut}) {
                        const QString code = PlanCode(c, up, up ? b.ul : b.dl);
                        if (code.isEmpty()) continue;
                        const bool lamp = c == Status || c == Over || c == Osc || c == Shut;
                        const QString name = (lamp ? "shp" : c == OnOff ? "cbo" : "edt") + code + sfx;
                        const TControlDef* ctl = idx[name];
                        ASSERT_NE(ctl, nullptr) << name.toStdString();
                        EXPECT_TRUE(idx.inside(name, tab->Name)) << name.toStdString();
                        // The rule for tabs differs from the grid's: every switch combo has the
                        // change mark, the bf copies included, and none of them blocks typing.
                        if (c == OnOff) {
                            EXPECT_TRUE(Has(ctl, H::ChangeMark)) << name.toStdString();
                            EXPECT_FALSE(Has(ctl, H::KeyBlock)) << name.toStdString();
                        }
                    }
                }
            }
        }
        for (const QString& s : pc.strip) {
            ASSERT_NE(idx[s], nullptr) << s.toStdString();
            EXPECT_TRUE(idx.inside(s, "pnQuerySet")) << s.toStdString();
        }
    }
}

TEST(PageCatalogue, ContainersAndHandlersPerFamily)
{
    for (const TPageCase& pc : Cases()) {
        SCOPED_TRACE(pc.className);
        const TIndex idx(PageForType(pc.type)->Root);
        const TControlDef* l74 = idx["Label74"];
        ASSERT_NE(l74, nullptr);
        EXPECT_TRUE(Has(l74, H::OffsetToggle));
        EXPECT_EQ(Has(idx["pnParam1"], H::ParamResize), pc.type == 1 || pc.type == 2 || pc.type == 17);
        // Flat pages end here, since everything after the continue concerns the grid, the tabs and
        // the band selector, which they lack.
        if (pc.fam == Flat) {
            ASSERT_NE(idx["pnPowerOffset"], nullptr);
            EXPECT_TRUE(idx["pnPowerOffset"]->Hidden);
            EXPECT_EQ(idx["pnGrid"], nullptr);
            EXPECT_EQ(idx["pnPage"], nullptr);
            continue;
        }
        EXPECT_EQ(idx["pnPowerOffset"], nullptr);
        // These Tags are the style numbers that QueryWalk compares, 1 for the grid and 2 for the
        // tabs. Other values would leave the band codes out of the query.
        EXPECT_EQ(idx["pnGrid"]->Tag, 1);
        EXPECT_EQ(idx["pnPage"]->Tag, 2);
        EXPECT_EQ(idx.parent.value("pnHead"), "pnGrid");
        EXPECT_TRUE(idx["pnHead2"]->Hidden);
        EXPECT_EQ(idx["sbGrid"] != nullptr, pc.fam == Scroll);
        const TControlDef* tabs = idx["cxPageControl1"];
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->Kind, K::CxPages);
        EXPECT_EQ(idx.parent.value("cxPageControl1"), "pnPage");
        // Whole lists are compared, so order and count are checked as well. Brava8's eight bands
        // shrink to LTE-A, LTE-V, Cellular, PCS and AWS once those without a tab are dropped.
        QStringList tabCaptions;
        for (const TControlDef& t : tabs->Children) tabCaptions << t.Caption;
        QStringList expected;
        for (const TBandCase& b : pc.bands)
            if (QLatin1String(b.tab) != "") expected << b.tab;
        EXPECT_EQ(tabCaptions, expected);
        EXPECT_TRUE(idx["pnBandSelect"]->Hidden);
        // Tag 0 keeps the selector out of QueryWalk even while it is shown. Otherwise a box such
        // as chk1 would add 1 to the codes.
        EXPECT_EQ(idx["pnBandSelect"]->Tag, 0);
        EXPECT_TRUE(Has(idx["sbCheck"], H::BandSelectorShow));
        EXPECT_TRUE(Has(idx["SpeedButton2"], H::BandSelectorHide));
        EXPECT_TRUE(Has(idx["pnQuerySet"], H::BandSelectorHide));
        EXPECT_TRUE(Has(idx["pnParam1"], H::BandSelectorHide));
    }
    // Brava8's selector captions; EUCoriol2's two boxes.
    const TIndex b8(PageForType(17)->Root);
    QStringList sel;
    for (int i = 1; i <= 8; ++i) sel << b8[QStringLiteral("chk%1").arg(i)]->Caption;
    EXPECT_EQ(sel, (QStringList{"5G", "LTE-A", "LTE-V", "ESMR", "Cellular", "EPCS", "EAWS", "WCS"}));
    const TIndex eu(PageForType(14)->Root);
    EXPECT_EQ(eu["chk4"]->Caption, "PCS");
    EXPECT_EQ(eu["chk5"]->Caption, "LTE2600");
    // The two-band page keeps the numbers 4 and 5 of the five-band layout instead of starting at
    // 1.
    EXPECT_EQ(eu["chk1"], nullptr);
    EXPECT_EQ(eu["pn42"]->Name, "pn42");
    // Brava8's second caption lines.
    const QSet<QString> b8caps = Captions(PageForType(17)->Root);
    for (const char* n : {"Band71", "Band12", "Band13", "Band27", "Band5", "Band25", "Band10", "Band30"})
        EXPECT_TRUE(b8caps.contains(n)) << n;
}

// Coriol7's and Brava7's WIFI and HDTV rows carry only some columns.
TEST(PageCatalogue, WifiAndHdtvRows)
{
    // The codes follow PlanCode with downlink slots 5 and 6: 0x0471 + 2 * 5 gives 047B, and 0x054C
    // + 16 * 6 gives 05AC. Uplink codes of slot 5, such as 047A and 0591, must be absent.
    const TIndex c7(PageForType(7)->Root);
    for (const char* n : {"edt047B", "edt059C", "edt059E", "shp059E", "edt0595", "edt0592", "edt045B", "edt047Bb",
                          "edt059Cb", "edt047D", "edt05AC"})
        EXPECT_NE(c7[n], nullptr) << n;
    EXPECT_FALSE(c7["edt047B"]->ReadOnly);
    EXPECT_TRUE(c7["edt047Bb"]->ReadOnly && c7["edt059Cb"]->ReadOnly);
    EXPECT_FALSE(c7["edt047D"]->ReadOnly);
    // Tags 14 and 16 carry on the even downlink AGC Tags, which run from 4 to 12 over the five
    // bands.
    EXPECT_EQ(c7["edt059E"]->Tag, 14);
    for (const char* n : {"cbo041D", "shp0599", "edt05AE", "edt047A", "edt0591", "cbo041E"}) EXPECT_EQ(c7[n], nullptr) << n;

    const TIndex b7(PageForType(9)->Root);
    for (const char* n : {"shp0599", "shp0599b", "lbl0599b", "cbo041Db", "edt047D", "edt05AC", "shp05AE", "edt05A5",
                          "edt05A2", "shp05A9", "shp03B0", "shp03BA", "shp03BD", "edt045D"})
        EXPECT_NE(b7[n], nullptr) << n;
    // Slot 5 has no AGC edit on this page, as the absence of edt059E below confirms, yet its
    // status label still carries the AGC Tag.
    EXPECT_EQ(b7["lbl0599"]->Tag, 14);
    EXPECT_EQ(b7["edt05AE"]->Tag, 16);
    // These two are Simple and carry the change mark at once, a pairing that the five band rows
    // never have, where Simple marks an unmarked copy.
    for (const char* n : {"cbo041D", "cbo041E"}) {
        EXPECT_TRUE(b7[n]->Simple) << n;
        EXPECT_TRUE(Has(b7[n], H::ChangeMark)) << n;
    }
    EXPECT_TRUE(b7["cbo041Db"]->Simple);
    EXPECT_FALSE(Has(b7["cbo041Db"], H::ChangeMark));
    for (const char* n : {"edt047B", "edt059E", "edt0592"}) EXPECT_EQ(b7[n], nullptr) << n;
}

TEST(PageCatalogue, VeltraAndCaptionVariants)
{
    const TIndex v(PageForType(18)->Root);
    // One combo covers both directions here, so the uplink switch cbo0410 of the other pages must
    // be absent further down.
    EXPECT_EQ(v["cbo0404"]->Items, (QStringList{"Uplink On", "Downlink On", "Off", "Auto"}));
    EXPECT_TRUE(Has(v["cbo0404"], H::ChangeMark));
    EXPECT_TRUE(v["cbo0404ff"]->Simple);
    // 054B and 054C are read-only on the band pages but can be edited here, inside the hidden
    // offset panel. This is what makes them settable in the dictionary test below.
    for (const char* n : {"edt054B", "edt054C", "edt0450", "edt0451", "edt05A3", "edt05A4", "edt05A6", "edt05A7"}) {
        ASSERT_NE(v[n], nullptr) << n;
        EXPECT_TRUE(v.inside(n, "pnPowerOffset")) << n;
        EXPECT_FALSE(v[n]->ReadOnly) << n;
        EXPECT_TRUE(Has(v[n], H::ChangeMark)) << n;
    }
    for (const char* n : {"edt0470", "edt0471", "edt054D", "edt054E", "edt0544", "edt0545", "edt0541", "edt0542",
                          "shp054A", "shp0549", "shp0354", "shp0350", "shp0358", "shp035A", "edt000A", "cbo0309"})
        EXPECT_NE(v[n], nullptr) << n;
    for (const char* n : {"shp035C", "shp035D", "shp0308", "cbo0410"}) EXPECT_EQ(v[n], nullptr) << n;
    EXPECT_EQ(v["edt054D"]->Tag, 3);
    EXPECT_EQ(v["edt054E"]->Tag, 4);
    const QSet<QString> vc = Captions(PageForType(18)->Root);
    for (const char* c : {"28G", "2750-2835M", "Power Bais", "Gain Bais", "Power AGC", "Vol Bais",
                          "Automatic Gain Control Attenuation", "Sim Card"})
        EXPECT_TRUE(vc.contains(c)) << c;
    // The item order is part of the check, and Brava8 must offer the same list in the same order.
    const QStringList sim{"SW default", "SIM ICCID", "Verizon", "T-Mobile", "US Cellular", "FirstNet", "Telus"};
    EXPECT_EQ(v["cbo0309"]->Items, sim);
    EXPECT_EQ(TIndex(PageForType(17)->Root)["cbo0309"]->Items, sim);

    // The set holds whole captions, so Oscillation AGC does not stand in for AGC. Coriol5X and
    // Coriol5 share the same band table but differ in their column headings.
    const QSet<QString> x = Captions(PageForType(15)->Root);
    for (const char* c : {"Oscillation AGC", "Automatic Gain Control Attenuation", "AGC"}) EXPECT_TRUE(x.contains(c)) << c;
    EXPECT_FALSE(x.contains("Manual Attenuation"));
    EXPECT_TRUE(Captions(PageForType(2)->Root).contains("Manual Attenuation"));

    // The power supply combo: typing blocked on the DI page, not on PublicPADouble.
    EXPECT_FALSE(Has(TIndex(PageForType(16)->Root)["cbo0318"], H::KeyBlock));
    EXPECT_TRUE(Has(TIndex(PageForType(16)->Root)["cbo0318"], H::ChangeMark));
    EXPECT_TRUE(Has(TIndex(PageForType(19)->Root)["cbo0318"], H::KeyBlock));
    const TIndex b5(PageForType(1)->Root);
    EXPECT_EQ(b5.parent.value("chk0170"), "pn0170");
    EXPECT_EQ(b5["chk0170"]->Caption, "VoLTE");
    EXPECT_TRUE(Has(b5["chk0170"], H::ChangeMark));
}

// A reply for 0471 reaches nine-character copies on the pages with a shared
// LTE-A downlink; the query lists it once. SafePublic's eight-character PS800
// copies put the PS700 uplink codes into the query twice.
TEST(PageCatalogue, QueryListsCopiesAsTheEngineWould)
{
    for (int type : {1, 2, 15, 7, 9, 17}) {
        const TIndex idx(PageForType(type)->Root);
        EXPECT_NE(idx["edt0471"], nullptr) << type;
        EXPECT_NE(idx["edt0471ff"], nullptr) << type;
        EXPECT_EQ(idx["edt0471bf"] != nullptr, type == 1 || type == 2 || type == 15 || type == 17) << type;
        for (int style : {1, 2}) {
            QStringList q;
            QueryWalk(PageForType(type)->Root, style, q);
            // Under style 1 edt0471 counts and edt0471ff is too long; under style 2 edt0471b
            // counts and edt0471bf is too long. Types 7 and 9 have neither pnGrid nor pnPage, so
            // both styles walk the same controls.
            EXPECT_EQ(q.count("0471"), 1) << type << " style " << style;
        }
    }
    // These are PlanCode's uplink codes for slot 0. The two offset codes 0450 and 0460 are left
    // out because their panel is hidden at start. Lamp codes such as 054A are counted through
    // their labels.
    const QStringList psUplink{"0470", "054B", "054D", "0544", "0541", "054A", "0410", "0354", "0358", "035C", "05C0", "035E"};
    for (int type : {8, 10, 13, 16}) {
        QStringList q;
        QueryWalk(PageForType(type)->Root, 1, q);
        // Type 8 shows edt0470 and edt0470b, and both are short enough to count. The other three
        // pages use the suffix ff, so each copy has nine characters and the code is listed once.
        for (const QString& c : psUplink) EXPECT_EQ(q.count(c), type == 8 ? 2 : 1) << type << " " << c.toStdString();
    }
    // Hidden offset cells drop out; the 700 MHz tab lists 02F0 twice.
    QStringList q;
    QueryWalk(PageForType(1)->Root, 1, q);
    EXPECT_FALSE(q.contains("0450"));
    QStringList di;
    QueryWalk(PageForType(19)->Root, 1, di);
    // edt02F0 and cbo02F0 both have seven characters, while the bandwidth combos of the same code,
    // such as cbo02F0A0, have nine. 0600 belongs to the second tab, which QueryWalk does not
    // enter, and edt0470ff is too long.
    EXPECT_EQ(di.count("02F0"), 2);
    EXPECT_FALSE(di.contains("0600"));
    EXPECT_FALSE(di.contains("0470"));
}

// ---------------------------------------------------------------------------
// The DI frequency page
// ---------------------------------------------------------------------------
TEST(PageCatalogue, DiFrequencyPage)
{
    const TIndex idx(PageForType(19)->Root);
    EXPECT_EQ(idx["PageControl1"]->Kind, K::Pages);
    QStringList tabs;
    for (const TControlDef& t : idx["PageControl1"]->Children) tabs << t.Caption;
    EXPECT_EQ(tabs, (QStringList{" 700MHz ", " 800MHz ", "DIF State", "RF State"}));
    EXPECT_TRUE(idx["TabSheet3"]->Hidden);
    for (int p = 0; p < 2; ++p) {
        // The two panels use the same layout 0x0400 apart, in blocks of 32 codes, one per channel.
        // For the 800 MHz panel, block 0x40 and channel 5, the edit is 0x0600 + 0x40 + 5, so
        // edt0645.
        const int B = 0x0200 + 0x400 * p;
        const auto hex = HexText::Hex4;
        const QString panel = p ? "pn800MHz" : "pn700MHz";
        for (int i = 0; i < 32; ++i) {
            for (int off : {0x00, 0x40, 0x60}) {
                const TControlDef* e = idx["edt" + hex(B + off + i)];
                ASSERT_NE(e, nullptr);
                EXPECT_TRUE(Has(e, H::ChangeMark));
                EXPECT_EQ(Has(e, H::KeyBlock), off == 0);  // the frequency key filter
                EXPECT_TRUE(idx.inside(e->Name, panel));
            }
            EXPECT_EQ(idx["cbo" + hex(B + 0x20 + i)]->Items, (QStringList{"ON", "OFF"}));
            for (int off : {0x80, 0xA0}) {
                const TControlDef* pin = idx["edt" + hex(B + off + i)];
                ASSERT_NE(pin, nullptr);
                // The last two blocks are read-only on the 700 MHz panel only, but carry no change
                // mark on either panel.
                EXPECT_EQ(pin->ReadOnly, p == 0);
                EXPECT_FALSE(Has(pin, H::ChangeMark));
            }
            // All 32 combos of a panel share one code and differ only in the suffix: channel 5 is
            // cbo02F0A5, which ParamName reads as code 02F0. The nine characters keep them out of
            // the query.
            const TControlDef* bw = idx["cbo" + hex(B + 0xF0) + hex(0xA0 + i).right(2)];
            ASSERT_NE(bw, nullptr);
            EXPECT_TRUE(bw->Simple);
            EXPECT_EQ(bw->Items.size(), p ? 3 : 4);
        }
        EXPECT_TRUE(Has(idx["cbo" + hex(B + 0xF0)], H::DiDefault));
        for (const char* sfx : {"E0", "E1", "E2", "E3"}) EXPECT_NE(idx["edt" + hex(B).left(2) + sfx], nullptr);
        EXPECT_NE(idx["edt" + hex(B + 0xE4) + "a"], nullptr);
        EXPECT_NE(idx["shp" + hex(B + 0xE6)], nullptr);
    }
    // Centre frequencies in the order the spacing check walks them.
    QStringList order;
    // Only direct children count, in their stored order, so moving a field in the catalogue
    // changes the result. Comparing text works because the codes are all four upper-case hex
    // digits; the limit keeps 0200 to 021F and drops the blocks after them.
    for (const TControlDef& c : idx["pn700MHz"]->Children)
        if (c.Name.startsWith("edt02") && c.Name.size() == 7 && c.Name.mid(3, 4) < "0220") order << c.Name.mid(5, 2);
    // The order is not numeric: after 1D comes 10, so sorting the fields by code would break the
    // walk.
    EXPECT_EQ(order.mid(16, 8), (QStringList{"17", "18", "19", "1A", "1B", "1C", "1D", "10"}));
    EXPECT_EQ(idx["edt02F0"]->Tag, 11);
    // Tag 0 takes this combo out of ForEachParam as well as QueryWalk. The enumeration test below
    // does not look at Tags and still checks its items.
    EXPECT_EQ(idx["cbo02F0C0"]->Tag, 0);
    // The codes ending in ff are uplink slot 0, and 0473, 055C, 0419 and 0463 are downlink slot 1.
    // That is the pairing of the PS800 row on SafePublicNfpa.
    for (const char* n : {"edt0470ff", "edt054Bff", "edt054Dff", "cbo0410ff", "lbl054Aff", "lbl0354ff", "lbl0358ff",
                          "lbl035Cff", "edt0473", "edt055C", "edt055E", "shp0559", "cbo0419", "shp0360", "shp036A",
                          "shp036D", "edt0450ff", "edt0460ff", "edt0453", "edt0463", "cbo0318", "shp031E"})
        EXPECT_NE(idx[n], nullptr) << n;
    EXPECT_TRUE(idx.inside("edt0463", "pnPowerOffset"));
    EXPECT_EQ(idx["shp0308"], nullptr);
    EXPECT_EQ(idx["btnDefaultValue"]->Caption, "Default Value");
    EXPECT_TRUE(Has(idx["Label425"], H::DiDefault) && Has(idx["Label433"], H::DiDefault));
}

// ---------------------------------------------------------------------------
// The bundled dictionary against every page: the pages' codes come from the
// expanded catalogue, so the dictionary is checked against the one code plan.
// ---------------------------------------------------------------------------
class PageDictionary : public ::testing::Test {
protected:
    // Runs once before the first test of this fixture and fills the shared dictionary behind
    // Public(). The tests here only read it, so they do not depend on each other's order.
    static void SetUpTestSuite() { LoadBundledDictionary(); }
    static const QHash<QString, TParameterRecord>& Dict() { return Public().Dict.lstParamProperty; }
    // The text key of an equipment type; NameForType and lstTypeParameterString are both asked
    // with this same form.
    static QString Tt(int type) { return HexText::Fixed(quint64(type), 2); }
    // The parameter controls of a page: name, control, code.
    template <typename F>
    static void ForEachParam(const TPageDef& page, F&& f)
    {
        // Unlike QueryWalk this visits the whole tree, with hidden panels, unselected tabs and
        // nine-character copies. One code can therefore arrive several times, from a shape, its
        // label and their copies, and callers collect codes in sets where that matters.
        for (const TControlDef* c : TIndex(page.Root).all) {
            const auto m = ParamName.match(c->Name);
            if (m.hasMatch() && c->Tag != 0) f(*c, m.captured(2));
        }
    }
};

TEST_F(PageDictionary, EveryCodeHasARowAndANameForEachTypeOfItsPage)
{
    for (const TPageDef& page : PageCatalogue()) {
        ForEachParam(page, [&](const TControlDef& c, const QString& code) {
            // Inside a lambda an ASSERT returns from that one call only, so the walk goes on with
            // the next control. It also keeps the name check from reporting a code that has no row
            // at all.
            ASSERT_TRUE(Dict().contains(code)) << page.Model.toStdString() << " " << c.Name.toStdString();
            for (int type : page.EquipmentTypes)
                EXPECT_FALSE(Dict()[code].NameForType(Tt(type)).isEmpty())
                    << c.Name.toStdString() << " has no name for type " << Tt(type).toStdString();
        });
    }
}

// CanSet is 01 exactly for what a page edits or a window writes.
TEST_F(PageDictionary, CanSetExactlyForWhatIsSet)
{
    // Written by the add-booster window and the main window's commands.
    QSet<QString> settable{"0101", "0130", "0131", "0133", "0134", "0135", "0136",
                           "0137", "0138", "0139", "013A", "0180", "0181"};
    QSet<QString> shown;
    // A code can land in both sets, because one page may edit what another merely shows. 054B is
    // read-only on the band pages and editable on Veltra, so being set on one page decides.
    for (const TPageDef& page : PageCatalogue())
        ForEachParam(page, [&](const TControlDef& c, const QString& code) {
            // Brava8's ESMR attenuation copy has the change mark but is read-only, so on its own
            // it does not make its code settable.
            const bool sets = c.Handlers.contains(H::ChangeMark) && !(c.Kind == K::Edit && c.ReadOnly);
            (sets ? settable : shown) << code;
        });
    for (const QString& code : settable) EXPECT_TRUE(Dict().value(code).CanSet) << code.toStdString();
    // Subtracting settable leaves the codes that no page edits and no window writes. A code
    // without a row reads as a default record here; the previous test is the one that reports it.
    for (const QString& code : shown - settable) EXPECT_FALSE(Dict().value(code).CanSet) << code.toStdString();
    // The reverse direction: a row marked CanSet needs an editable control on some page or an
    // entry in the starting set above, so a new command written by a window has to be added there.
    for (auto it = Dict().cbegin(); it != Dict().cend(); ++it)
        if (it->CanSet) { EXPECT_TRUE(settable.contains(it.key())) << it.key().toStdString() << ": nothing sets it"; }
    // Two known codes, one for each set, show that the walk really filled them and the loops above
    // did not run over nothing.
    EXPECT_TRUE(settable.contains("054B"));  // Veltra's power bias
    EXPECT_TRUE(shown.contains("0541"));
}

// A combo sends the value its text has in the code's enumeration: each item
// must be one of its names, and the combos of a code (the DI channel
// bandwidths show parts of 02F0's list) together offer every name.
TEST_F(PageDictionary, CombosOfferExactlyTheirEnumeration)
{
    QHash<QString, QSet<QString>> offered;
    for (const TPageDef& page : PageCatalogue())
        for (const TControlDef* c : TIndex(page.Root).all) {
            const auto m = ParamName.match(c->Name);
            if (c->Kind != K::Combo || !m.hasMatch()) continue;
            const QString code = m.captured(2);
            QSet<QString> names;
            // An empty enumeration leaves names empty, so every fixed item of such a combo is
            // reported. A combo without items passes and offers nothing.
            for (const TEnumEntry& e : Public().Dict.Enumeration(code)) names << e.Name;
            for (const QString& item : c->Items) {
                EXPECT_TRUE(names.contains(item)) << page.Model.toStdString() << " " << c->Name.toStdString() << " '"
                                                  << item.toStdString() << "' is not a value of " << code.toStdString();
                offered[code] << item;
            }
        }
    // Guards against passing on too little: if ParamName or the tree walk stopped matching, the
    // loop below would have nothing to check.
    EXPECT_GT(offered.size(), 50);
    for (auto it = offered.cbegin(); it != offered.cend(); ++it) {
        if (it->isEmpty()) continue;  // filled at run time
        QSet<QString> names;
        for (const TEnumEntry& e : Public().Dict.Enumeration(it.key())) names << e.Name;
        // Completeness is judged over all pages together: a combo may show only part of its
        // enumeration as long as the other combos of that code supply the rest.
        EXPECT_TRUE((names - *it).isEmpty()) << it.key().toStdString() << " offers no combo item for "
                                             << QStringList((names - *it).values()).join(' ').toStdString();
    }
}

// A type's alarm list is the lamps of its page whose values raise an alert
// (an AGC lamp shows a number and is left out).
TEST_F(PageDictionary, AlarmListsAreTheAlertLampsOfEachPage)
{
    for (const TPageDef& page : PageCatalogue()) {
        QSet<QString> lamps;
        ForEachParam(page, [&](const TControlDef& c, const QString& code) {
            if (c.Kind != K::Shape) return;
            const TParameterRecord r = Dict().value(code);
            quint8 alert = 0;
            FromAscToNormal(Public().Dict, r, code, "01", alert);
            if (alert != 0) lamps << code;
        });
        for (int type : page.EquipmentTypes) {
            const QStringList listed =
                Public().Dict.lstTypeParameterString.value(Tt(type)).section(';', 0, 0).split(':', Qt::SkipEmptyParts);
            const QSet<QString> list(listed.begin(), listed.end());
            EXPECT_TRUE((list - lamps).isEmpty()) << type << " lists codes its page has no lamp for: "
                                                  << QStringList((list - lamps).values()).join(' ').toStdString();
            EXPECT_TRUE((lamps - list).isEmpty()) << type << " does not list the lamps "
                                                  << QStringList((lamps - list).values()).join(' ').toStdString();
        }
    }
}

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------
TEST(PagePrint, OneLinePerControlWithFlagsInOrder)
{
    // The root is given no Kind and prints as panel, so this also pins down the default.
    TControlDef root;
    root.Name = "pnParam1";
    root.Tag = 1;
    TControlDef cbo;
    cbo.Name = "cbo0418ff";
    cbo.Kind = K::Combo;
    cbo.Tag = 1;
    // The flags are set in the order simple, readonly, hidden but must print as readonly, simple,
    // hidden, so the output follows a fixed order.
    cbo.Simple = true;
    cbo.ReadOnly = true;
    cbo.Hidden = true;
    cbo.Items = QStringList{"SW default", "SIM ICCID"};
    TControlDef pn;
    pn.Name = "pn12";
    pn.Tag = 1;
    pn.Hidden = true;
    TControlDef e;
    e.Name = "edt0450";
    e.Kind = K::Edit;
    e.Tag = 11;
    // Children are held by value, so the edit has to be added before pn is copied into the root; a
    // later change to pn would not reach the tree.
    pn.Children << e;
    root.Children << cbo << pn;
    // Each level indents by two spaces, and flags appear only when set. Items are joined by a bar
    // without quotes, so the spaces inside SW default stay as they are. A hidden panel still has
    // its children printed.
    EXPECT_EQ(PrintControlTree(root),
              (QStringList{"pnParam1 panel Tag=1", "  cbo0418ff combo Tag=1 readonly simple hidden items=SW default|SIM ICCID",
                           "  pn12 panel Tag=1 hidden", "    edt0450 edit Tag=11"}));
    QStringList kinds;
    for (K k : {K::Panel, K::Edit, K::Combo, K::Label, K::Check, K::Shape, K::CxPages, K::Pages, K::Tab, K::Button,
                K::ScrollBox})
        kinds << KindName(k);
    EXPECT_EQ(kinds.join(' '), "panel edit combo label check shape cxpages pages tab button scrollbox");
}

// A translated pattern may put its markers in any order; a filled-in text
// is never read for markers again.
TEST(PagePrint, FillPatternTakesEachMarkerOnce)
{
    struct Case { const char* pattern; QStringList args; const char* filled; };
    const Case cases[] = {
        {"%1 Uplink %2", {"LTE-A", "Gain"}, "LTE-A Uplink Gain"},
        {"%2 / %1", {"LTE-A", "Gain"}, "Gain / LTE-A"},
        {"%1 lamp", {"50%2 off"}, "50%2 off lamp"},
        {"%1 and %3", {"a"}, "a and %3"},  // a marker without its argument stays
        {"100% %1", {"x"}, "100% x"},
    };
    for (const Case& c : cases) EXPECT_EQ(FillPattern(c.pattern, c.args), c.filled) << c.pattern;
}

}  // namespace
