#pragma once
// The human name of a page control: what the captions around it call it
// ("LTE-A Downlink Attenuation" in a band grid, "LTE-A Downlink(728-746M)
// Attenuation" on a band's tab, "Sum Power" in the button strip). Messages
// that speak of a control and the accessible names use this one name.
#include <QString>

class QWidget;

// The name the page description gave the control; for a check box without
// one its caption; empty for a control a user neither reads nor edits.
QString ControlLabel(const QWidget* control);

// Where the builder keeps the name on the widget; an empty label drops it.
void SetControlLabel(QWidget* control, const QString& label);
