#include "peers/server/WireText.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr char CodePage[] = "windows-1252";
}

QString WireDecode(const QByteArray& bytes)
{
    // Every byte is one character in this code page, so pieces of a stream
    // decode on their own.
    QStringDecoder decoder(CodePage);
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray WireEncode(const QString& text)
{
    QStringEncoder encoder(CodePage);
    if (!encoder.isValid()) return text.toLatin1();
    return encoder.encode(text);
}
