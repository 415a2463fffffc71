// The control tree as text, so a reader can check a page against the
// catalogue line by line.
#include "pages/PageDef.h"

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new kind. A value outside the enumeration gives a null string.
QString KindName(TControlKind kind)
{
    switch (kind) {
    case TControlKind::Panel: return QStringLiteral("panel");
    case TControlKind::Edit: return QStringLiteral("edit");
    case TControlKind::Combo: return QStringLiteral("combo");
    case TControlKind::Label: return QStringLiteral("label");
    case TControlKind::Check: return QStringLiteral("check");
    case TControlKind::Shape: return QStringLiteral("shape");
    case TControlKind::CxPages: return QStringLiteral("cxpages");
    case TControlKind::Pages: return QStringLiteral("pages");
    case TControlKind::Tab: return QStringLiteral("tab");
    case TControlKind::Button: return QStringLiteral("button");
    case TControlKind::ScrollBox: return QStringLiteral("scrollbox");
    }
    return QString();
}

namespace {

// Writes the control before its children, two blanks deeper per level. A combo at depth 1 might
// print as "  cb combo Tag=3 items=ON|OFF"; flags that are not set leave no trace.
void PrintOne(const TControlDef& c, int depth, QStringList& out)
{
    QString line = QString(2 * depth, QLatin1Char(' ')) + c.Name + QLatin1Char(' ') + KindName(c.Kind) +
                   QStringLiteral(" Tag=") + QString::number(c.Tag);
    if (c.ReadOnly) line += QStringLiteral(" readonly");
    if (c.Simple) line += QStringLiteral(" simple");
    if (c.Hidden) line += QStringLiteral(" hidden");
    if (!c.Items.isEmpty()) line += QStringLiteral(" items=") + c.Items.join(QLatin1Char('|'));
    out << line;
    for (const TControlDef& child : c.Children) PrintOne(child, depth + 1, out);
}

}  // namespace

QStringList PrintControlTree(const TControlDef& root)
{
    QStringList out;
    PrintOne(root, 0, out);
    return out;
}

// Replaces %1 to %9 in one pass, so a percent sign inside an argument is never expanded again.
// Only one digit is read: "%12" gives the first argument followed by "2". A number without an
// argument stays as written: with two arguments "%3" remains "%3".
QString FillPattern(const QString& pattern, const QStringList& args)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const int n = pattern[i + 1].digitValue();
            if (n >= 1 && n <= args.size()) {
                out += args[n - 1];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
