#pragma once
// What the two halves of the page catalogue share: the model pages expanded
// from their descriptions (PageCatalogue.cpp) and the DI frequency page
// written out by hand (PageCatalogueDi.cpp), which reuses the flat grid.
#include "pages/PageDescription.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace PageCatalogueParts {

TControlDef Ctl(const QString& name, TControlKind kind, int tag, int row = -1, int col = -1);
// A name put together from captions: the pattern and the captions are kept
// beside the English name, so the builder can translate each.
void SetLabel(TControlDef& c, const char* pattern, const QStringList& args);
// A strip lamp and its state text, named by the strip caption before them.
QList<TControlDef> StripLamp(const PageDescription::TStripItem& s, int row, int col);
// The flat grid of a description into a panel; gives the first row below it
// and the first column right of it.
std::pair<int, int> FlatGrid(const PageDescription::TPageDesc& d, TControlDef& into, int firstRow);
// The DI frequency page.
TPageDef DiPage();

}  // namespace PageCatalogueParts
