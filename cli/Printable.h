#pragma once
// A value as one printable field: control characters (a line break or tab
// in a stored text) would break the line or field structure scripts rely on.
#include "protocol/HexText.h"
#include <QString>

inline QString Printable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\')
            out += QLatin1String("\\\\");
        else if (u < 0x20 || u == 0x7F)
            out += QLatin1String("\\x") + HexText::Byte(quint8(u));
        else
            out += c;
    }
    return out;
}
