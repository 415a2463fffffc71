#pragma once
// The small builders both tabs of the history window share.
#include <QString>

class QCheckBox;
class QDateTime;
class QLabel;
class QPushButton;
class QStatusBar;
class TCheckStringGrid;

namespace HistoryTab {

QCheckBox* Check(const char* name);
// Never the default button: Enter does not press it.
QPushButton* Button(const char* name);
// The given widths were chosen for a smaller font: a column grows to show
// its header and its texts whole, never below its width.
void FitColumns(TCheckStringGrid* grid, const int* widths);
// A status bar whose first panel is `panel`.
QStatusBar* StatusBar(const char* name, const char* panelName, const QString& accessibleName, QLabel*& panel);
// A time as the history file writes it.
QString Stamp(const QDateTime& at);

} // namespace HistoryTab
