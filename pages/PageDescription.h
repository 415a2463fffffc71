#pragma once
// The model pages as their descriptions: bands as rows, the status strip,
// the selector. Written with field names, so a page reads like its entry in
// the catalogue. Private to pages/: the catalogue expands them into control
// trees (PageCatalogue.cpp); the descriptions live in PageDescriptions.cpp.
#include "pages/PageDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace PageDescription {

// Columns of a band row; the code plan that names their codes is the
// catalogue's.
enum class TCol {
    Att, Man, Agc, Gain, Out, Outside, Status, OnOff, Over, Osc, Shut,  // standard
    OpPow, Cur,                                                          // public safety, visible
    Offset, AttOffset,                                                   // hidden offset cells
    BandMode,                                                            // Veltra's on/off
    PowerBias, GainBias, PowerAgc, VolBias,                              // Veltra's hidden cells
};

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

TPath Own(int s);
TPath Copy(int s, const char* suffix);
TPath NoRow();
TPath With(TPath p, std::initializer_list<TCol> only);
TPath DownCodes(TPath p);
TPath SimpleOnOff(TPath p);
TPath Marked(TPath p);
TPath NoAgcLamp(TPath p);
TPath AttOffsetAs(TPath p, const char* suffix);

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

TStripItem Version();
TStripItem LampItem(const char* code, const char* caption);
TStripItem Connection();
TStripItem SumPower();
TStripItem VoLTE();
TStripItem PowerSupply(bool keyBlock);
TStripItem SimCard();
QList<TStripItem> Antennas(bool indoor);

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

// Every page of the catalogue but the DI page, in catalogue order.
QList<TPageDesc> Descriptions();

}  // namespace PageDescription
