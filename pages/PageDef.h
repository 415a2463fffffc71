#pragma once
// pages/: every model's page as data (this header, on Qt Core and protocol/
// only, so fmtool can use it), the builder that turns a page into widgets
// (widgets/), and the page behaviours that register by class name.
//
// Captions, tooltips and group titles are English source texts marked for
// translation in the "Page" context; the page builder translates them.
//
// The device pages as plain data: each page is a tree of control
// descriptions (name, kind, Tag, flags, caption, items, handlers) expanded
// from one short declarative description per model. No widgets here, so
// fmtool can print a page and tests can check it against the catalogue; the
// page builder turns a tree into widgets.
#include <QList>
#include <QString>
#include <QStringList>

enum class TControlKind { Panel, Edit, Combo, Label, Check, Shape, CxPages, Pages, Tab, Button, ScrollBox };

// The behaviours a control's events are wired to. Names follow the handler
// names most pages give them.
enum class TPageHandler {
    QueryClick,          // btnQuery2Click: OperateQueryParameter(pnParam1)
    SetClick,            // btnSet2Click: OperateSetParameter(pnParam1)
    ChangeMark,          // edt0470Change / cbo0410Change / chk0170Click: font colour clBlue
    KeyBlock,            // cbo0410KeyPress: typing discarded
    BandCheck,           // chk1Click: ChkToShowBand(pnGrid, sender)
    OffsetToggle,        // Label74DblClick: offsets shown or hidden (per page family)
    ParamResize,         // pnParam1Resize: pnAlignSize(pnParam1)
    BandSelectorShow,    // sbCheckClick
    BandSelectorHide,    // SpeedButton2Click, pnQuerySetMouseEnter
    DiDefault,           // DI page handlers (see DIFrequency): defaults, spacing check, switches
};

struct TControlDef {
    QString Name;
    TControlKind Kind = TControlKind::Panel;
    int Tag = 0;
    bool ReadOnly = false;  // read-only edits (grey)
    bool Simple = false;    // simple-style combos (no drop-down, grey)
    bool Hidden = false;    // not visible at start
    bool Checked = false;   // check boxes ticked at start
    int Width = 0;          // edits: 0 is the standard width of a number; buttons: 0 is their own
    QString Caption;        // labels, buttons, check boxes, tabs
    // A caption built around a value ("Uplink(%1)" and "698-716M"): the text
    // the builder translates and its value; Caption holds them put together.
    QString CaptionSource;
    QString CaptionArg;
    QString ToolTip;        // what a button without a self-explaining caption does
    QString Label;          // what a person calls a control they read or edit, from the captions around it
    // A label put together from captions: its pattern ("%1 Uplink %2") and
    // the captions that fill it, so the builder can translate each.
    QString LabelSource;
    QStringList LabelArgs;
    QStringList Items;      // combo items
    QList<TPageHandler> Handlers;
    // Place in the parent's grid; -1 = laid out in order.
    int Row = -1;
    int Column = -1;
    int RowSpan = 1;
    int ColumnSpan = 1;
    QList<TControlDef> Children;
};

// What the offset switch of a page (Label74) shows or hides.
enum class TOffsetToggle {
    Panel,         // pnPowerOffset
    PanelCleared,  // pnPowerOffset, which the engine empties each time (Veltra)
    Engine,        // the engine's offset columns of pnGrid (band grids in a scroll box)
    BandColumns,   // pnHead2 and every band's pnN2 (band grids without a scroll box)
};

struct TPageDef {
    QList<int> EquipmentTypes = {};  // the types that select this page (9 and 11 share one)
    QString ClassName = {};          // "TfrmBrava5"
    QString UnitName = {};           // "BRAVA5F"
    QString Model = {};              // "Brava5"
    QString Behaviour = {};          // the page's own behaviour class ("TDIFrequencyF"), empty for none
    TOffsetToggle Offsets = TOffsetToggle::Panel;
    bool SelectorMirrorsBands = false;  // the band selector ticks the bands shown as it opens
    TControlDef Root = {};           // pnParam1
};

// Every page, in the order of the page list; one entry per page object.
const QList<TPageDef>& PageCatalogue();
// The page of an equipment type (1..19), or nullptr.
const TPageDef* PageForType(int equipmentType);

// One line per control, indented two blanks per depth:
// "NAME KIND Tag=N" then "readonly", "simple", "hidden", and last
// "items=A|B|C". KIND is panel, edit, combo, label, check, shape, cxpages,
// pages, tab, button or scrollbox.
QStringList PrintControlTree(const TControlDef& root);
// A pattern with %1..%9 filled in one pass (a filled-in text is never read
// again for markers).
QString FillPattern(const QString& pattern, const QStringList& args);
QString KindName(TControlKind kind);
