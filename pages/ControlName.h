#pragma once
// What a page control's name says: the parameter it stands for and how the
// engine treats it (ParseControlName), and the human name of the control:
// what the captions around it call it ("LTE-A Downlink Attenuation" in a
// band grid, "LTE-A Downlink(728-746M) Attenuation" on a band's tab, "Sum
// Power" in the button strip). Messages that speak of a control and the
// accessible names use this one name.
#include <QString>
#include <QStringView>

class QWidget;

// The prefix of a control's name.
enum class TNamePrefix {
    Other,  // no parameter prefix (Label12, btnQuery2, ...)
    Edit,   // edt
    Combo,  // cbo
    Label,  // lbl
    Check,  // chk
    Shape,  // shp
    Panel,  // pn, on a container only
};

// Is the name on a control or on a container? Only a container is a panel.
enum class TNameOf { Control, Container };

struct TControlName {
    TNamePrefix Prefix = TNamePrefix::Other;
    // The parameter code as written: characters 4 to 7 of the name (fewer
    // when the name is shorter), whatever its prefix; for a panel all that
    // follows "pn"; none for another container. Whether it is a code at all
    // is the dictionary's word.
    QString Code;
    // A name of exactly nine characters (code + two-character suffix): a copy
    // that is displayed but never queried. Eight characters (one-character
    // suffix) count as the first control.
    bool DisplayCopy = false;
};

TControlName ParseControlName(QStringView name, TNameOf of = TNameOf::Control);

// The name the page description gave the control; for a check box without
// one its caption; empty for a control a user neither reads nor edits.
QString ControlLabel(const QWidget* control);

// Where the builder keeps the name on the widget; an empty label drops it.
void SetControlLabel(QWidget* control, const QString& label);
