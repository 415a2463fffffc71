// The server link's receive side: bytes in the message code page, appended
// to the receive buffer in pieces, taken off one message at a time. Every
// step that takes something must shorten the buffer, and a buffer without a
// complete message must stay as it is.
#include "channels/CodePage.h"
#include "channels/MessageFraming.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 8192) return 0;
    static const TCodePage pages[] = {TCodePage(QStringLiteral("Windows-1252")), TCodePage(QStringLiteral("UTF-8")),
                                      TCodePage(QStringLiteral("Latin1"))};
    const TCodePage& page = pages[data[0] % 3];
    const size_t piece = 1 + (data[0] >> 2);  // reads of varying size

    TServerBuffer buffer;
    for (size_t at = 1; at < size; at += piece) {
        const QByteArray bytes(reinterpret_cast<const char*>(data + at), qsizetype(qMin(piece, size - at)));
        buffer.Append(page.Decode(bytes));
        for (;;) {
            const QString before = buffer.Text();
            int code = -1;
            QString payload;
            const TTakeResult r = buffer.Take(code, payload);
            if (r == TTakeResult::Incomplete) {
                if (buffer.Text() != before) std::abort();
                break;
            }
            if (buffer.Text().size() >= before.size()) std::abort();
            if (r == TTakeResult::Message && (code < 0 || code > 0xFF || payload.contains(QLatin1Char('*'))))
                std::abort();
        }
    }
    return 0;
}
