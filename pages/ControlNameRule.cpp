// The naming rule of page controls, on plain names: the page descriptions
// (Qt Core only) and the engine's walks over built pages read it alike.
#include "pages/ControlName.h"

TControlName ParseControlName(QStringView name, TNameOf of)
{
    TControlName out;
    if (of == TNameOf::Container) {
        // A container stands for a parameter only as its panel.
        if (name.startsWith(u"pn")) {
            out.Prefix = TNamePrefix::Panel;
            out.Code = name.mid(2).toString();
        }
        return out;
    }
    static constexpr struct {
        char16_t Text[4];
        TNamePrefix Prefix;
    } kPrefixes[] = {{u"edt", TNamePrefix::Edit},  {u"cbo", TNamePrefix::Combo}, {u"lbl", TNamePrefix::Label},
                     {u"chk", TNamePrefix::Check}, {u"shp", TNamePrefix::Shape}};
    for (const auto& p : kPrefixes)
        if (name.startsWith(QStringView(p.Text))) out.Prefix = p.Prefix;
    out.Code = name.mid(3, 4).toString();
    out.DisplayCopy = name.size() == 9;
    return out;
}
