// The model pages as data: the descriptions (PageDescriptions.cpp) expanded
// into control trees; the DI page is in PageCatalogueDi.cpp. CodeOf() is the
// one place that knows the band code plan.
#include "pages/PageCatalogueParts.h"
#include "pages/PageDescription.h"
#include "protocol/HexText.h"

#include <initializer_list>
#include <utility>

namespace {

using namespace PageDescription;
using H = TPageHandler;
using K = TControlKind;
using C = TCol;

// ---------------------------------------------------------------------------
// Columns of a band row and the code plan
// ---------------------------------------------------------------------------

enum class TCell { Editable, Display, Lamp, Combo };

// The look of one column, shared by the grid and the tabs; its code comes from CodeOf() instead.
// Header holds one entry per stacked line, so a two-line caption takes two of the three header
// rows.
struct TColInfo {
    QStringList Header;  // stacked grid caption, top to bottom
    // Empty for the columns that BandTab() does not list. On a Veltra page HeaderOf() also tests
    // it, to choose between this one line and the stacked Header.
    QString TabCaption;  // row caption on a tab
    QString Unit;
    // Decides which controls Cells() makes and, through Width(), how many grid columns the cell
    // takes. A new kind needs both places to agree, or the headers drift away from their cells.
    TCell Cell;
};

// Header lines and tab captions are marked for translation; units are not.
TColInfo InfoOf(TCol c)
{
    switch (c) {
    case TCol::Att:
        return {{QT_TRANSLATE_NOOP("Page", "Attenuation")},
                QT_TRANSLATE_NOOP("Page", "Attenuation"), "dB", TCell::Editable};
    case TCol::Man:
        return {{QT_TRANSLATE_NOOP("Page", "Manual"), QT_TRANSLATE_NOOP("Page", "Attenuation")},
                QT_TRANSLATE_NOOP("Page", "Manual Attenuation"), "dB", TCell::Display};
    case TCol::Agc:
        return {{QT_TRANSLATE_NOOP("Page", "Automatic"), QT_TRANSLATE_NOOP("Page", "Gain Control"),
                 QT_TRANSLATE_NOOP("Page", "Attenuation")},
                QT_TRANSLATE_NOOP("Page", "AGC Attenuation"),
                "dB",
                TCell::Display};
    case TCol::Gain:
        return {{QT_TRANSLATE_NOOP("Page", "Gain")},
                QT_TRANSLATE_NOOP("Page", "Gain"), "dB", TCell::Display};
    case TCol::Out:
        return {{QT_TRANSLATE_NOOP("Page", "Output"), QT_TRANSLATE_NOOP("Page", "Power")},
                QT_TRANSLATE_NOOP("Page", "Output Power"), "dBm", TCell::Display};
    case TCol::Outside:
        return {{QT_TRANSLATE_NOOP("Page", "Outside"), QT_TRANSLATE_NOOP("Page", "Signal"),
                 QT_TRANSLATE_NOOP("Page", "Strength")},
                QT_TRANSLATE_NOOP("Page", "Outside Signal Strength"),
                "dBm",
                TCell::Display};
    case TCol::Status:
        // The trailing slash matters: SetCellLabel() adds no space after it, so the three lines
        // join to "Uplink/Downlink Status".
        return {{QT_TRANSLATE_NOOP("Page", "Uplink/"), QT_TRANSLATE_NOOP("Page", "Downlink"),
                 QT_TRANSLATE_NOOP("Page", "Status")},
                QT_TRANSLATE_NOOP("Page", "Uplink/Downlink Status"),
                "",
                TCell::Lamp};
    case TCol::OnOff:
        return {{QT_TRANSLATE_NOOP("Page", "Band"), QT_TRANSLATE_NOOP("Page", "On/Off")},
                QT_TRANSLATE_NOOP("Page", "Band On/Off"), "", TCell::Combo};
    case TCol::Over:
        return {{QT_TRANSLATE_NOOP("Page", "Over"), QT_TRANSLATE_NOOP("Page", "Power")},
                QT_TRANSLATE_NOOP("Page", "Over Power"), "", TCell::Lamp};
    case TCol::Osc:
        return {{QT_TRANSLATE_NOOP("Page", "Oscillation")},
                QT_TRANSLATE_NOOP("Page", "Oscillation"), "", TCell::Lamp};
    case TCol::Shut:
        return {{QT_TRANSLATE_NOOP("Page", "Manual"), QT_TRANSLATE_NOOP("Page", "Shut Off")},
                QT_TRANSLATE_NOOP("Page", "Manual Shut Off"), "", TCell::Lamp};
    case TCol::OpPow:
        return {{QT_TRANSLATE_NOOP("Page", "Operation"), QT_TRANSLATE_NOOP("Page", "Power")},
                "", "W", TCell::Display};
    case TCol::Cur:
        return {{QT_TRANSLATE_NOOP("Page", "Current"), QT_TRANSLATE_NOOP("Page", "Status")},
                "", "", TCell::Lamp};
    case TCol::Offset:
        return {{QT_TRANSLATE_NOOP("Page", "Power"), QT_TRANSLATE_NOOP("Page", "Offset")},
                "", "dB", TCell::Editable};
    case TCol::AttOffset:
        return {{QT_TRANSLATE_NOOP("Page", "ATT"), QT_TRANSLATE_NOOP("Page", "Offset")},
                "", "dB", TCell::Editable};
    case TCol::BandMode:
        return {{QT_TRANSLATE_NOOP("Page", "Band On/Off")},
                "", "", TCell::Combo};
    case TCol::PowerBias:
        return {{QT_TRANSLATE_NOOP("Page", "Power Bais")},
                "", "mV", TCell::Editable};
    case TCol::GainBias:
        return {{QT_TRANSLATE_NOOP("Page", "Gain Bais")},
                "", "mV", TCell::Editable};
    case TCol::PowerAgc:
        return {{QT_TRANSLATE_NOOP("Page", "Power AGC")},
                "", "dBm", TCell::Editable};
    case TCol::VolBias:
        return {{QT_TRANSLATE_NOOP("Page", "Vol Bais")},
                "", "mV", TCell::Editable};
    }
    // Reached for a column with no case above: the texts are empty and Cell takes the first value
    // of TCell, which is Editable.
    return {};
}

using HexText::Hex4;

// The band code plan: the code of a column in one direction of slot s, or
// empty where the column has no control in that direction.
QString CodeOf(TCol c, bool up, int s)
{
    // Steps from the slot 0 code of the wanted direction. Attenuation in slot 3 is 0x0470 + 2 * 3
    // = 0476 for the uplink and 0477 for the downlink; with a step of 2 the directions alternate,
    // with 0x10 each slot has a block of its own.
    auto pair = [&](int ul, int dl, int step) { return Hex4((up ? ul : dl) + step * s); };
    switch (c) {
    case TCol::Att: return pair(0x0470, 0x0471, 2);
    // Two columns share these codes. No column set holds both: Man is a visible column of other
    // sets, PowerBias a hidden one of Veltra.
    case TCol::Man: case TCol::PowerBias: return pair(0x054B, 0x054C, 0x10);
    case TCol::Agc: return pair(0x054D, 0x054E, 0x10);
    case TCol::Gain: return pair(0x0544, 0x0545, 0x10);
    // Output power exists for the uplink only and outside signal strength for the downlink only.
    // The empty string makes Cells() leave the place blank.
    case TCol::Out: return up ? Hex4(0x0541 + 0x10 * s) : QString();
    case TCol::Outside: return up ? QString() : Hex4(0x0542 + 0x10 * s);
    // The uplink has the higher code here, as it does for Over, so the arguments are not in
    // numeric order. Swapping them would exchange the two directions.
    case TCol::Status: return pair(0x054A, 0x0549, 0x10);
    // Uplink codes run upwards from 0410 and downlink codes from 0418, which leaves room for slots
    // 0 to 7. Slot 8 of the uplink would already be 0418, the downlink code of slot 0.
    case TCol::OnOff: return pair(0x0410, 0x0418, 1);
    case TCol::Over: return pair(0x0354, 0x0350, 0x10);
    case TCol::Osc: return pair(0x0358, 0x035A, 0x10);
    case TCol::Shut: return pair(0x035C, 0x035D, 0x10);
    case TCol::OpPow: return pair(0x05C0, 0x05C1, 2);
    case TCol::Cur: return pair(0x035E, 0x035F, 0x10);
    // Slots 0 to 7 fill 0450 to 045F. Slot 8 would give 0460, where the codes of AttOffset begin;
    // those in turn end before the attenuation codes at 0470.
    case TCol::Offset: case TCol::GainBias: return pair(0x0450, 0x0451, 2);
    case TCol::AttOffset: return pair(0x0460, 0x0461, 2);
    case TCol::BandMode: return QStringLiteral("0404");  // the downlink row shows a copy
    // Fixed codes, as for VolBias: the slot is ignored, so two bands showing this column would get
    // the same code.
    case TCol::PowerAgc: return up ? QStringLiteral("05A3") : QStringLiteral("05A4");
    case TCol::VolBias: return up ? QStringLiteral("05A6") : QStringLiteral("05A7");
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// Expansion
// ---------------------------------------------------------------------------
namespace PageCatalogueParts {

// Sets the fields that nearly every control needs and leaves the others at the defaults of
// TControlDef; callers add captions, handlers and flags afterwards.
TControlDef Ctl(const QString& name, K kind, int tag, int row, int col)
{
    TControlDef c;
    c.Name = name;
    c.Kind = kind;
    c.Tag = tag;
    c.Row = row;
    c.Column = col;
    return c;
}

// Stores the pattern and its arguments next to the filled text, so that the label can be built
// again from a translated pattern. simplified() removes the double or trailing blanks an empty
// argument leaves behind.
void SetLabel(TControlDef& c, const char* pattern, const QStringList& args)
{
    c.LabelSource = QString::fromUtf8(pattern);
    c.LabelArgs = args;
    c.Label = FillPattern(c.LabelSource, args).simplified();
}

// Gives the lamp and, one column to the right, its text label, so a caller has to move on by two
// columns. Both names carry the item's code and differ in their prefix.
QList<TControlDef> StripLamp(const TStripItem& s, int row, int col)
{
    TControlDef lamp = Ctl("shp" + s.Code, K::Shape, 1, row, col);
    SetLabel(lamp, QT_TRANSLATE_NOOP("Page", "%1 lamp"), {s.Caption});
    TControlDef text = Ctl("lbl" + s.Code, K::Label, 1, row, col + 1);
    text.Label = s.Caption;
    return {lamp, text};
}

}  // namespace PageCatalogueParts

namespace {

using namespace PageCatalogueParts;

// The order is the order on screen, left to right. Header() and Row() must be given the same list,
// since each works out its column positions by adding up the widths.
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

// The columns that go into the offset panels, which start hidden. They are kept apart from the
// visible ones because those panels count their own columns from 0.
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

// Expands one description into one control tree. Page() picks the layout, the layout methods place
// bands and strips, and Cells() makes the controls of a single column. Use a new object for each
// page, because the label counter is never reset.
class TExpander {
public:
    // Keeps a reference, not a copy, so the description must outlive the expander.
    explicit TExpander(const TPageDesc& d) : m_d(d) {}

    TControlDef Page();
    // The flat grid (also the DI page's RF State grid) into a panel; gives
    // the first row below it and the first column right of it.
    std::pair<int, int> FlatGrid(TControlDef& into, int firstRow);

private:
    // Names captions in the order they are made, starting at Label1. Label73 is followed by
    // Label75, as the layout methods make Label74 themselves. Adding a caption somewhere shifts
    // the number of each unnamed label made after it on that page.
    QString NextLabel()
    {
        ++m_label;
        while (m_label == 74 || m_label == 425 || m_label == 433) ++m_label;  // named labels of their own
        return QStringLiteral("Label%1").arg(m_label);
    }
    // For fixed texts and plain values. A call such as Caption("Band", 2, 0) lands here, because
    // the overload for patterns needs four arguments.
    TControlDef Caption(const QString& text, int row = -1, int col = -1)
    {
        TControlDef c = Ctl(NextLabel(), K::Label, 0, row, col);
        c.Caption = text;
        return c;
    }
    // A caption built around a value: the builder translates the pattern.
    TControlDef Caption(const char* pattern, const QString& arg, int row, int col)
    {
        // Shows the filled text at once, while the two fields set below keep the pattern and the
        // value apart for translation. "Uplink(%1)" would otherwise reach the translator with a
        // band's range already in it.
        TControlDef c = Caption(FillPattern(QString::fromUtf8(pattern), {arg}), row, col);
        c.CaptionSource = QString::fromUtf8(pattern);
        c.CaptionArg = arg;
        return c;
    }
    QStringList HeaderOf(TCol c) const;
    QString TabCaptionOf(TCol c) const;
    void SetCellLabel(TControlDef& into, const TBand& b, bool up, TCol c, bool onTab, bool lamp) const;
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

// Gives the stacked header lines of a column for this page. The checks run from the most special
// to the general, so the Coriol5XCaptions case wins over whatever the column set would say.
QStringList TExpander::HeaderOf(TCol c) const
{
    if (m_d.Coriol5XCaptions && c == C::Man)
        return {QT_TRANSLATE_NOOP("Page", "Oscillation"), QT_TRANSLATE_NOOP("Page", "AGC")};
    // Standard and Veltra are settled inside this block; only PublicSafety and DiRf get past it to
    // the "Power Th" header below.
    if (m_d.Columns != TColumns::PublicSafety && m_d.Columns != TColumns::DiRf) {
        if (m_d.Columns == TColumns::Veltra && c == C::Agc)
            return {QT_TRANSLATE_NOOP("Page", "Automatic Gain Control Attenuation")};
        // Veltra shows the tab caption as a single header line: "Output Power" in one row instead
        // of "Output" above "Power". Columns without a tab caption, such as BandMode, fall through
        // to their Header.
        if (m_d.Columns == TColumns::Veltra && !InfoOf(c).TabCaption.isEmpty()) return {InfoOf(c).TabCaption};
        return InfoOf(c).Header;
    }
    if (c == C::Offset) return {QT_TRANSLATE_NOOP("Page", "Power"), QT_TRANSLATE_NOOP("Page", "Th")};
    return InfoOf(c).Header;
}

// Row captions on a tab. The long AGC text depends on Coriol5XCaptions here, whereas in the grid
// header it belongs to Veltra, so the two methods cannot share one table.
QString TExpander::TabCaptionOf(TCol c) const
{
    if (m_d.Coriol5XCaptions && c == C::Man) return QStringLiteral(QT_TRANSLATE_NOOP("Page", "Oscillation AGC"));
    if (m_d.Coriol5XCaptions && c == C::Agc)
        return QStringLiteral(QT_TRANSLATE_NOOP("Page", "Automatic Gain Control Attenuation"));
    return InfoOf(c).TabCaption;
}

// A cell's name from the captions a reader sees around it: in the grid the
// band, the direction and the column header; on a band's tab the tab, the
// direction with its range, and the row caption.
void TExpander::SetCellLabel(TControlDef& into, const TBand& b, bool up, TCol c, bool onTab, bool lamp) const
{
    if (onTab) {
        // Indexed by the two flags as 0 or 1: the first index picks downlink or uplink, the second
        // the plain name or the one for a lamp. The downlink row therefore has to come first.
        const char* const patterns[2][2] = {
            {QT_TRANSLATE_NOOP("Page", "%1 Downlink(%2) %3"), QT_TRANSLATE_NOOP("Page", "%1 Downlink(%2) %3 lamp")},
            {QT_TRANSLATE_NOOP("Page", "%1 Uplink(%2) %3"), QT_TRANSLATE_NOOP("Page", "%1 Uplink(%2) %3 lamp")}};
        SetLabel(into, patterns[up][lamp], {b.Tab, up ? b.Up : b.Down, TabCaptionOf(c)});
        return;
    }
    // The column names that are no caption of their own elsewhere.
    static const char* const kJoined[] = {
        QT_TRANSLATE_NOOP("Page", "Operation Power"), QT_TRANSLATE_NOOP("Page", "Current Status"),
        QT_TRANSLATE_NOOP("Page", "Power Offset"), QT_TRANSLATE_NOOP("Page", "Power Th"),
        QT_TRANSLATE_NOOP("Page", "ATT Offset")};
    // The list is never read. It lets Qt's lupdate find the joined names as whole texts, since the
    // headers hold them only in pieces.
    Q_UNUSED(kJoined);
    QString column;
    // Joins the header lines with single spaces: "Manual" and "Attenuation" become "Manual
    // Attenuation".
    for (const QString& line : HeaderOf(c))
        column += (column.isEmpty() || column.endsWith(QLatin1Char('/')) ? "" : " ") + line;
    const char* const patterns[2][2] = {
        {QT_TRANSLATE_NOOP("Page", "%1 Downlink %2"), QT_TRANSLATE_NOOP("Page", "%1 Downlink %2 lamp")},
        {QT_TRANSLATE_NOOP("Page", "%1 Uplink %2"), QT_TRANSLATE_NOOP("Page", "%1 Uplink %2 lamp")}};
    SetLabel(into, patterns[up][lamp], {b.Name + (b.Name2.isEmpty() ? "" : " " + b.Name2), column});
}

// Stacked captions, bottom-aligned over rows 0..2; returns the next column.
int TExpander::Header(TControlDef& into, const QList<TCol>& cols, int col)
{
    for (TCol c : cols) {
        const QStringList lines = HeaderOf(c);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Counts up from the bottom row: one line goes to row 2, two lines to rows 1 and 2,
            // three to rows 0 to 2. More than three lines would start at a negative row.
            TControlDef l = Caption(lines[i], int(3 - lines.size() + i), col);
            l.ColumnSpan = Width(c);
            into.Children << l;
        }
        // Row() advances by the same Width(), which keeps each caption above its cells.
        col += Width(c);
    }
    return col;
}

// Writes the first three grid columns: band name, direction and range. A negative row stands for a
// direction the band does not have.
void TExpander::BandLabels(TControlDef& into, const TBand& b, int ulRow, int dlRow)
{
    // A single name sits in the first row present and spans two rows only when both directions are
    // there.
    if (b.Name2.isEmpty()) {
        TControlDef n = Caption(b.Name, ulRow >= 0 ? ulRow : dlRow, 0);
        if (ulRow >= 0 && dlRow >= 0) n.RowSpan = 2;
        into.Children << n;
    } else {
        // The second name takes the downlink row, so a band with two names needs both rows.
        into.Children << Caption(b.Name, ulRow, 0) << Caption(b.Name2, dlRow, 0);
    }
    if (ulRow >= 0) into.Children << Caption(QT_TRANSLATE_NOOP("Page", "Uplink"), ulRow, 1) << Caption(b.Up, ulRow, 2);
    if (dlRow >= 0)
        into.Children << Caption(QT_TRANSLATE_NOOP("Page", "Downlink"), dlRow, 1) << Caption(b.Down, dlRow, 2);
}

// The controls of one column in one row (grid or tab).
void TExpander::Cells(TControlDef& into, const TBand& b, bool up, TCol c, int row, int col, bool onTab)
{
    const TPath& p = up ? b.Ul : b.Dl;
    // Leaving early, here and in the next checks, adds nothing to the tree. The caller still moves
    // past the column, so the cells after it keep their places.
    if (!p.Present) return;
    // An empty Only list means no restriction.
    if (!p.Only.isEmpty() && !p.Only.contains(c)) return;
    // CodesUp can give a row the codes of the other direction: negative follows the row, 1 takes
    // the uplink codes, 0 the downlink codes. A downlink row with CodesUp 1 in slot 0 shows
    // attenuation 0470, not 0471. Labels and AGC Tags still follow the row itself.
    const bool codesUp = p.CodesUp < 0 ? up : p.CodesUp == 1;
    const QString code = CodeOf(c, codesUp, p.Slot);
    if (code.isEmpty()) return;
    // Grid suffix: none for the row's own codes, else the copy's; the tab
    // shows own codes as "b" and copies as "bf".
    QString suffix = p.Suffix;
    // Both directions have code 0404, so the suffix keeps the names apart: cbo0404 and cbo0404ff.
    // It also turns the downlink combo into a copy in the lines below.
    if (c == C::BandMode && !up) suffix = QStringLiteral("ff");  // Veltra's downlink mode is a copy
    if (c == C::AttOffset && !p.AttOffsetSuffix.isEmpty()) suffix = p.AttOffsetSuffix;
    // Must be worked out before the tab changes the suffix, as from then on it is never empty. For
    // code 0470 the grid has edt0470 and the tab edt0470b, or edt0470bf for a copy.
    const bool copy = !suffix.isEmpty();
    if (onTab) suffix = copy ? QStringLiteral("bf") : QStringLiteral("b");

    // The AGC cells carry the band's AGC Tags; so does the downlink status label.
    const int agcTag = up ? b.AgcUl : b.AgcDl;
    // An AGC Tag of 0 means the band names none, and the usual Tag 1 is used.
    const int tagAgc = agcTag ? agcTag : 1;
    const TColInfo info = InfoOf(c);
    switch (info.Cell) {
    case TCell::Editable:
    case TCell::Display: {
        TControlDef e = Ctl("edt" + code + suffix, K::Edit, c == C::Agc ? tagAgc : 1, row, col);
        // A copy cannot be typed into even where its column is editable. With CopiesMark it still
        // gets the change handler, so being read-only and having no handler are separate matters.
        e.ReadOnly = info.Cell == TCell::Display || copy;
        if (info.Cell == TCell::Editable && (!copy || p.CopiesMark)) e.Handlers << H::ChangeMark;
        SetCellLabel(e, b, up, c, onTab, false);
        into.Children << e;
        if (!info.Unit.isEmpty()) into.Children << Caption(info.Unit, row, col + 1);
        // The lamp fills the third column that Width() reserves for AGC, after the edit and its
        // unit. It shares code and suffix with the edit, so only the prefix differs.
        if (c == C::Agc && !up && p.AgcLamp) {
            into.Children << Ctl("shp" + code + suffix, K::Shape, tagAgc, row, col + 2);
            SetCellLabel(into.Children.last(), b, up, c, onTab, true);
        }
        break;
    }
    case TCell::Lamp: {
        TControlDef lamp = Ctl("shp" + code + suffix, K::Shape, 1, row, col);
        SetCellLabel(lamp, b, up, c, onTab, true);
        TControlDef text = Ctl("lbl" + code + suffix, K::Label, c == C::Status && !up ? tagAgc : 1, row, col + 1);
        SetCellLabel(text, b, up, c, onTab, false);
        into.Children << lamp << text;
        break;
    }
    case TCell::Combo: {
        TControlDef cb = Ctl("cbo" + code + suffix, K::Combo, 1, row, col);
        cb.Items = c == C::BandMode ? QStringList{"Uplink On", "Downlink On", "Off", "Auto"} : QStringList{"ON", "OFF"};
        // Copies are simple combos in any case; SimpleOnOff asks for the same on a row's own
        // combos.
        cb.Simple = copy || p.SimpleOnOff;
        SetCellLabel(cb, b, up, c, onTab, false);
        if (onTab) {
            cb.Handlers << H::ChangeMark;  // tab combos mark but do not block keys
        } else {
            // In the grid a copy blocks keys but does not mark a change, while a tab combo marks
            // even when it is a copy.
            if (!copy) cb.Handlers << H::ChangeMark;
            cb.Handlers << H::KeyBlock;
        }
        into.Children << cb;
        break;
    }
    }
}

// Moves on by the full width even when Cells() added nothing. On a downlink row the output power
// cell stays empty, and outside signal strength still lands under its header.
int TExpander::Row(TControlDef& into, const TBand& b, bool up, const QList<TCol>& cols, int row, int col)
{
    for (TCol c : cols) {
        Cells(into, b, up, c, row, col, false);
        col += Width(c);
    }
    return col;
}

// Lays out one band as two blocks side by side, with the columns as rows. The lists are fixed here
// and do not depend on the column set of the page.
TControlDef TExpander::BandTab(const TBand& b, int index)
{
    TControlDef tab = Ctl(QStringLiteral("cxTabSheet%1").arg(index), K::Tab, 1);
    tab.Caption = b.Tab;
    const QList<TCol> left{C::Att, C::Man, C::Agc, C::Gain, C::Out, C::Outside};
    const QList<TCol> right{C::Status, C::OnOff, C::Over, C::Osc, C::Shut};
    int blockCol = 0;
    for (const QList<TCol>& block : {left, right}) {
        tab.Children << Caption(QT_TRANSLATE_NOOP("Page", "Uplink(%1)"), b.Up, 0, blockCol + 1)
                     << Caption(QT_TRANSLATE_NOOP("Page", "Downlink(%1)"), b.Down, 0, blockCol + 4);
        int row = 1;
        for (TCol c : block) {
            // The caption is written even if neither direction gets a control, so the rows stay in
            // step across the block.
            tab.Children << Caption(TabCaptionOf(c), row, blockCol);
            Cells(tab, b, true, c, row, blockCol + 1, true);
            Cells(tab, b, false, c, row, blockCol + 4, true);
            ++row;
        }
        // A block is seven columns wide: the caption, three for the uplink and three for the
        // downlink. Three is the most a cell needs, for AGC with unit and lamp.
        blockCol += 7;
    }
    return tab;
}

// Builds the strip as a single row; col always names the next free column, and each item moves it
// on by as many cells as it used. The buttons come last and so end up right of whatever items the
// page has.
TControlDef TExpander::QuerySet(bool bandPage)
{
    TControlDef strip = Ctl("pnQuerySet", K::Panel, 3);
    // Only band pages have a band list to hide.
    if (bandPage) strip.Handlers << H::BandSelectorHide;
    int col = 0;
    for (const TStripItem& s : m_d.Strip) {
        // The check box carries its own caption.
        if (s.Kind != TStripKind::Check) strip.Children << Caption(s.Caption, 0, col++);
        switch (s.Kind) {
        case TStripKind::Display: {
            TControlDef e = Ctl("edt" + s.Code, K::Edit, 1, 0, col++);
            e.ReadOnly = true;
            e.Label = s.Caption;
            if (s.Code == QLatin1String("000A")) e.Width = 96;  // a version text such as "ORB-3.2.7"
            strip.Children << e;
            if (!s.Unit.isEmpty()) strip.Children << Caption(s.Unit, 0, col++);
            break;
        }
        case TStripKind::Lamp:
            strip.Children << StripLamp(s, 0, col);
            col += 2;
            break;
        case TStripKind::Check: {
            // The panel hides the box when the unit does not know the code.
            TControlDef pn = Ctl("pn" + s.Code, K::Panel, 1, 0, col++);
            // The box sits inside a panel of its own, and that panel is what takes the place in
            // the strip.
            TControlDef chk = Ctl("chk" + s.Code, K::Check, 1);
            chk.Caption = s.Caption;
            chk.Label = s.Caption;
            chk.Handlers << H::ChangeMark;
            pn.Children << chk;
            strip.Children << pn;
            break;
        }
        case TStripKind::Combo: {
            TControlDef cb = Ctl("cbo" + s.Code, K::Combo, 1, 0, col++);
            cb.Items = s.Items;
            cb.Label = s.Caption;
            cb.Handlers << H::ChangeMark;
            // Blocking keys is a choice of each strip item, unlike in the grid, where the combos
            // always do it.
            if (s.KeyBlock) cb.Handlers << H::KeyBlock;
            strip.Children << cb;
            break;
        }
        }
    }
    TControlDef q = Ctl("btnQuery2", K::Button, 0, 0, col++);
    q.Caption = QStringLiteral(QT_TRANSLATE_NOOP("Page", "Refresh"));
    q.Handlers << H::QueryClick;
    TControlDef s = Ctl("btnSet2", K::Button, 0, 0, col++);
    s.Caption = QStringLiteral(QT_TRANSLATE_NOOP("Page", "Apply"));
    s.Handlers << H::SetClick;
    strip.Children << q << s;
    return strip;
}

// Builds the hidden list with one check box per band, in the order of the bands. Captions are
// matched by position, so Selector needs its entries in that same order.
TControlDef TExpander::BandSelector()
{
    TControlDef sel = Ctl("pnBandSelect", K::Panel, 0);
    sel.Hidden = true;
    for (qsizetype i = 0; i < m_d.Bands.size(); ++i) {
        const int band = m_d.Bands[i].Panel;
        // Name and Tag carry the panel number, not the position in the list; BandPage() gives the
        // band's panel the same Tag.
        TControlDef chk = Ctl(QStringLiteral("chk%1").arg(band), K::Check, band, int(i), 0);
        chk.Caption = m_d.Selector.value(i);
        chk.Checked = true;  // every band is shown at start
        if (m_d.BandCheck) chk.Handlers << H::BandCheck;
        sel.Children << chk;
    }
    TControlDef x = Ctl("SpeedButton2", K::Button, 0, 0, 1);
    x.Caption = QStringLiteral("X");
    x.Label = x.ToolTip = QStringLiteral(QT_TRANSLATE_NOOP("Page", "Close the band list"));
    x.Handlers << H::BandSelectorHide;
    sel.Children << x;
    return sel;
}

// Builds the header, one panel per band, the tabs, the strip and the band list. Header and panels
// are separate grids, so they line up only because both start their columns at 3 and use the same
// list.
TControlDef TExpander::BandPage()
{
    const QList<TCol> cols = VisibleColumns(m_d.Columns);
    TControlDef root = Ctl("pnParam1", K::Panel, 1);
    if (m_d.Resize) root.Handlers << H::ParamResize;
    root.Handlers << H::BandSelectorHide;

    TControlDef grid = Ctl("pnGrid", K::Panel, 1);
    TControlDef head = Ctl("pnHead", K::Panel, 0);
    head.Children << Caption(QT_TRANSLATE_NOOP("Page", "Band"), 2, 0);
    TControlDef sb = Ctl("sbCheck", K::Button, 0, 1, 0);
    sb.Caption = QStringLiteral(QT_TRANSLATE_NOOP("Page", "Bands"));
    sb.Width = 56;  // no wider than the band names below it
    // Where the boxes only mirror the grid, ticking them hides nothing.
    sb.ToolTip =
        m_d.BandCheck
            ? QStringLiteral(QT_TRANSLATE_NOOP("Page", "Choose the bands the grid shows"))
            : QStringLiteral(QT_TRANSLATE_NOOP("Page", "List the bands of this page and which of them the grid shows"));
    sb.Handlers << H::BandSelectorShow;
    head.Children << sb << Caption(QT_TRANSLATE_NOOP("Page", "Channel"), 2, 1);
    // The first three columns hold name, direction and range. The Standard columns add up to 22,
    // which puts the offset column at 3 + 22 = 25.
    const int offsetCol = Header(head, cols, 3);
    TControlDef l74 = Ctl("Label74", K::Label, 0, 0, offsetCol);
    l74.Handlers << H::OffsetToggle;
    // Takes the same cell as Label74 and starts hidden.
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
        // The 2 is appended separately because arg() would read "%12" as place marker 12. Panel 3
        // gets the offset panel pn32.
        TControlDef off = Ctl(QStringLiteral("pn%1").arg(b.Panel) + QLatin1Char('2'), K::Panel, 1, 0, offsetCol);
        off.Hidden = true;
        off.RowSpan = 2;
        // Rows and columns restart at 0 inside this panel. Both rows are filled so that they stand
        // beside the band's uplink and downlink.
        Row(off, b, true, HiddenColumns(m_d.Columns), 0, 0);
        Row(off, b, false, HiddenColumns(m_d.Columns), 1, 0);
        pn.Children << off;
        panels << pn;
    }
    // Only the band panels go into the scroll box; the header is added to the grid before it and
    // stays outside.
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
    // Counts only the bands that have a tab, so the sheet numbers run from 1 without gaps.
    int index = 0;
    for (const TBand& b : m_d.Bands)
        if (!b.Tab.isEmpty()) tabs.Children << BandTab(b, ++index);
    page.Children << tabs;
    root.Children << page << QuerySet(true) << BandSelector();
    return root;
}

// Puts the bands straight into one grid instead of a panel each. Rows are handed out as the bands
// are met, and a direction that is not present takes none.
std::pair<int, int> TExpander::FlatGrid(TControlDef& into, int firstRow)
{
    const QList<TCol> cols = VisibleColumns(m_d.Columns);
    into.Children << Caption(QT_TRANSLATE_NOOP("Page", "Band"), firstRow + 2, 0)
                  << Caption(QT_TRANSLATE_NOOP("Page", "Channel"), firstRow + 2, 1);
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
            // The offset panel counts rows from its own top, hence the subtraction. With firstRow
            // 4 the first band row is 7 in the outer grid and 3 in the panel, below its three
            // header rows.
            Row(off, b, true, HiddenColumns(m_d.Columns), ul - firstRow, 0);
        }
        if (dl >= 0) {
            Row(into, b, false, cols, dl, 3);
            Row(off, b, false, HiddenColumns(m_d.Columns), dl - firstRow, 0);
        }
    }
    // Covers the header and all band rows: two bands with both directions give 3 + 4 = 7.
    off.RowSpan = row - firstRow;
    // A DiRf grid gets the hidden panel but no Label74 to switch it.
    if (m_d.Columns != TColumns::DiRf) {
        TControlDef l74 = Ctl("Label74", K::Label, 0, firstRow, offsetCol);
        l74.Handlers << H::OffsetToggle;
        into.Children << l74;
    }
    // Added last because the list stores a copy; rows put into off after this would not reach the
    // tree.
    into.Children << off;
    return {row, offsetCol + 1};
}

// The grid and the strip are all there is: no tabs and no band list, which is why the strip is
// asked for without the hide handler.
TControlDef TExpander::FlatPage()
{
    TControlDef root = Ctl("pnParam1", K::Panel, 1);
    FlatGrid(root, 0);
    root.Children << QuerySet(false);
    return root;
}

TControlDef TExpander::Page() { return m_d.Family == TFamily::Flat ? FlatPage() : BandPage(); }

}  // namespace

// Lets another page take in the flat grid. Each call uses a new expander, so its labels start
// again at Label1, and two such grids on one page would repeat names.
std::pair<int, int> PageCatalogueParts::FlatGrid(const TPageDesc& d, TControlDef& into, int firstRow)
{
    TExpander x(d);
    return x.FlatGrid(into, firstRow);
}

namespace {


// The offset switch follows the page's family: the engine's columns on a
// band grid in a scroll box, the band panels' own columns on one without.
TOffsetToggle OffsetsOf(const TPageDesc& d)
{
    switch (d.Family) {
    case TFamily::BandScroll: return TOffsetToggle::Engine;
    case TFamily::BandDirect: return TOffsetToggle::BandColumns;
    case TFamily::Flat: break;
    }
    // Only flat pages get here; among them the Veltra column set has a mode of its own.
    return d.Columns == TColumns::Veltra ? TOffsetToggle::PanelCleared : TOffsetToggle::Panel;
}

// Expands the descriptions in their order and puts the DI page last. That order counts, since
// PageForType() takes the first match.
QList<TPageDef> BuildCatalogue()
{
    QList<TPageDef> pages;
    for (const TPageDesc& d : Descriptions()) {
        TExpander x(d);
        // Designated initialisers have to follow the order in which TPageDef declares its members.
        pages << TPageDef{.EquipmentTypes = d.Types, .ClassName = d.ClassName, .UnitName = d.UnitName,
                          .Model = d.Model, .Offsets = OffsetsOf(d),
                          .SelectorMirrorsBands = d.Family == TFamily::BandDirect, .Root = x.Page()};
    }
    pages << DiPage();
    return pages;
}

}  // namespace

// Builds the list on the first call and keeps it until the program ends, so references and
// pointers to its pages stay valid. C++ guarantees that the static is initialised once even if
// several threads call at the same time.
const QList<TPageDef>& PageCatalogue()
{
    static const QList<TPageDef> pages = BuildCatalogue();
    return pages;
}

// Gives the first page that lists the type, or nullptr when none does, so callers must check. The
// pointer leads into the catalogue and must not be deleted.
const TPageDef* PageForType(int equipmentType)
{
    for (const TPageDef& p : PageCatalogue())
        if (p.EquipmentTypes.contains(equipmentType)) return &p;
    return nullptr;
}
