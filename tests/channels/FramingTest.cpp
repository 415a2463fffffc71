/*
 * Exercises two separate ways of cutting a stream into units. On the text side, bytes are decoded
 * through a code page, a stream decoder holds back a character whose bytes have not all arrived,
 * and the server buffer hands out one star-delimited message per Take. On the binary side, chunks
 * go through Feed, which returns the frames completed so far, each bounded by 0x7E. Decoder,
 * buffer and assembler keep state between calls, so the tests feed input in arrival order and use
 * a fresh object for each case.
 */
#include "channels/CodePage.h"
#include "channels/FrameAssembler.h"
#include "channels/MessageFraming.h"
#include "tests/common/QtGTest.h"
#include <gtest/gtest.h>

namespace {

// Runs the dispatcher step until the buffer holds no complete message.
QStringList drain(const QString& text)
{
    TServerBuffer buffer;
    buffer.Append(text);
    QStringList out;
    // The bound turns a Take that consumes nothing into a failed comparison instead of an endless
    // loop. It also limits a table entry to 100 steps, discarded garbage included.
    for (int guard = 0; guard < 100; ++guard) {
        int code = -1;
        QString payload;
        const TTakeResult r = buffer.Take(code, payload);
        if (r == TTakeResult::Incomplete) break;
        // The code is written back as two hex digits, so code 0x0A with payload "name" becomes
        // "0A:name". Any other result adds nothing and the loop goes on.
        if (r == TTakeResult::Message) out << QString::asprintf("%02X:", code) + payload;
    }
    return out;
}

TEST(ServerFraming, TakesOneMessagePerStep)
{
    TServerBuffer buffer;
    buffer.Append("*0901*\r\n*10 a;@b *");
    int code = 0;
    QString payload;
    ASSERT_EQ(buffer.Take(code, payload), TTakeResult::Message);
    EXPECT_EQ(code, 0x09);
    EXPECT_EQ(payload, "01");
    // The line break between the messages is already gone here, while the spaces inside the second
    // one stay until it is taken and its payload trimmed.
    EXPECT_EQ(buffer.Text(), "*10 a;@b *");
    ASSERT_EQ(buffer.Take(code, payload), TTakeResult::Message);
    EXPECT_EQ(code, 0x10);
    EXPECT_EQ(payload, "a;@b");
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.Take(code, payload), TTakeResult::Incomplete);
}

TEST(ServerFraming, StreamTable)
{
    // Adjacent literals join, so the fourth entry is "*1*0901*": "*1" is too short to hold a
    // two-digit code, and its closing star must then serve as the opening star of "*0901*". A
    // non-hex code such as "ZZ" drops only its own message.
    struct Case {
        const char* stream;
        QStringList messages;
    } cases[] = {
        {"**" "*0901*", {"09:01"}},
        {"garbage*0901*", {"09:01"}},
        {"*ZZ01**0902*", {"09:02"}},
        {"*1*" "0901*", {"09:01"}},  // a one-character message resynchronises
        {"*0901", {}},
        {"*12a@01&01,#500*", {"12:a@01&01,#500"}},
        {"*0Aname*x*0B01*", {"0A:name", "0B:01"}},
        {"*41*", {"41:"}},
        {"  *21 hello *  ", {"21:hello"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(drain(c.stream), c.messages) << c.stream;
}

TEST(ServerFraming, HalfMessageWaits)
{
    TServerBuffer buffer;
    buffer.Append("*09");
    int code = 0;
    QString payload;
    EXPECT_EQ(buffer.Take(code, payload), TTakeResult::Incomplete);
    // An incomplete message must stay in the buffer untouched, or the "01*" appended next would
    // have nothing to complete.
    EXPECT_EQ(buffer.Text(), "*09");
    buffer.Append("01*");
    EXPECT_EQ(buffer.Take(code, payload), TTakeResult::Message);
    EXPECT_EQ(payload, "01");
}

TEST(ServerFraming, DropUnendedKeepsEveryCompleteMessage)
{
    // Whitespace after a complete message survives, but a lone star after one is cut. For "*1*"
    // the last star remains, since it may open the next message.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"*0901**10a;@", "*0901*"},
        {"*0901*  *1", "*0901*  "},
        {"*0901*", "*0901*"},
        {"junk", ""},
        {"*1*", "*"},
        {"*0901**", "*0901*"},
    };
    for (const auto& c : cases) {
        TServerBuffer buffer;
        buffer.Append(c.before);
        buffer.DropUnended();
        EXPECT_EQ(buffer.Text(), c.after) << c.before;
    }
}

TEST(ServerFraming, LongStreamsStayLinear)
{
    TServerBuffer buffer;
    QString text;
    for (int i = 0; i < 20000; ++i) text += QString::asprintf("*21m%d*", i);
    buffer.Append(text);
    int code = 0, taken = 0;
    QString payload;
    while (buffer.Take(code, payload) == TTakeResult::Message) ++taken;
    EXPECT_EQ(taken, 20000);
    // The last Take returned Incomplete, so this also requires that such a call leaves the payload
    // of the previous message alone.
    EXPECT_EQ(payload, "m19999");
    EXPECT_TRUE(buffer.IsEmpty());
}

TEST(CodePage, Windows1252RoundTripAndRefusal)
{
    const TCodePage cp;
    const QString text = QString::fromUtf8("Caf\u00e9 \u20ac5 \u2013 O'Neil");
    const auto bytes = cp.Encode(text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->at(3), char(0xE9));
    EXPECT_EQ(bytes->at(5), char(0x80));
    EXPECT_EQ(cp.Decode(*bytes), text);
    EXPECT_FALSE(cp.Encode(QString::fromUtf8("\u4e2d")).has_value()) << "never sent as '?'";
    // Windows-1252 assigns no character to five byte values, 0x81 among them; Decode must still
    // map these to something Encode can turn back.
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(cp.Encode(cp.Decode(all)), all) << "every byte survives a round trip";
    EXPECT_FALSE(TCodePage("klingon").Known());
    EXPECT_FALSE(TCodePage("latin1").Encode(QString::fromUtf8("\u20ac")).has_value());
    EXPECT_EQ(TCodePage("UTF-8").Decode(QByteArray("\xc3\xa9")), QString::fromUtf8("\u00e9"));
}

TEST(CodePage, AStreamKeepsCharactersSplitBetweenReads)
{
    const QString text = QString::fromUtf8("*10Caf\u00e9;@\u20ac5;@\u4e2d\u6587 \U0001F4E1*");
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype cut = 1; cut < utf8.size(); ++cut) {
        TStreamDecoder d(TCodePage("UTF-8"));
        // The first half is decoded in its own statement because the operands of + have no fixed
        // order of evaluation, and the decoder must see the bytes in sequence.
        const QString first = d.Decode(utf8.left(cut));
        EXPECT_EQ(first + d.Decode(utf8.mid(cut)), text) << "cut at byte " << cut;
    }
    // A new connection starts clean: half a character left over is dropped.
    TStreamDecoder d(TCodePage("UTF-8"));
    // E2 82 are the first two of the euro sign's three UTF-8 bytes, so only "*21" may come out.
    EXPECT_EQ(d.Decode("*21\xE2\x82"), "*21");
    d.Reset();
    EXPECT_EQ(d.Decode("*2101*"), "*2101*");
    // The single-byte pages decode every byte at once.
    TStreamDecoder cp1252;
    EXPECT_EQ(cp1252.Decode("\x80\xE9"), QString::fromUtf8("\u20ac\u00e9"));

    EXPECT_EQ(TCodePage::KnownNames(), (QStringList{"Windows-1252", "ISO-8859-1", "UTF-8"}));
    for (const QString& name : TCodePage::KnownNames()) EXPECT_TRUE(TCodePage(name).Known()) << name.toStdString();
}

// The code pages a setting may name beyond the usual three, each with a text
// it carries and one it cannot; a stream cut anywhere decodes whole.
TEST(CodePage, EveryCodePageTheConvertersKnow)
{
    // The setting is the spelling given and the name is what Name() must report for it, so "936"
    // and "GBK" both yield "GBK". In the Shift_JIS entry only the euro sign is missing from the
    // code page, which shows that one such character refuses the whole text.
    struct Case {
        const char* setting;
        const char* name;
        const char* text;
        const char* refused;  // nullptr: the code page carries every character
    } cases[] = {
        {"Windows-1252", "Windows-1252", "Caf\u00e9 \u20ac5", "\u4e2d"},
        {"1252", "Windows-1252", "\u2013", "\u0416"},
        {"cp1251", "windows-1251", "\u041f\u0440\u0438\u0432\u0435\u0442", "\u00e9"},
        {"ISO-8859-5", "ISO-8859-5", "\u0416\u0436", "\u20ac"},
        {"KOI8-R", "KOI8-R", "\u0416\u0436", "\u00e9"},
        {"GBK", "GBK", "\u4e2d\u6587;@\u7f16\u7801", "\u0e01"},
        {"936", "GBK", "\u4e2d\u6587", "\u0e01"},
        {"Shift_JIS", "Shift_JIS", "\u65e5\u672c\u8a9e\uff71", "\u4e2d\u0416\u20ac"},
        {"Big5", "Big5", "\u4e2d\u6587", "\u0e01"},
        {"UTF-8", "UTF-8", "\u4e2d \U0001F4E1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const TCodePage cp(QString::fromLatin1(c.setting));
        EXPECT_TRUE(cp.Known());
        EXPECT_EQ(cp.Name(), c.name);
        const QString text = QStringLiteral("*10") + QString::fromUtf8(c.text) + QStringLiteral("*");
        const auto bytes = cp.Encode(text);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(cp.Decode(*bytes), text);
        EXPECT_TRUE(bytes->startsWith("*10") && bytes->endsWith("*"));
        if (c.refused) {
            EXPECT_FALSE(cp.Encode(QString::fromUtf8(c.refused)).has_value()) << "never sent as '?'";
        }
        for (qsizetype cut = 1; cut < bytes->size(); ++cut) {
            TStreamDecoder d(cp);
            const QString first = d.Decode(bytes->left(cut));
            EXPECT_EQ(first + d.Decode(bytes->mid(cut)), text) << "cut at byte " << cut;
        }
        // A new connection drops half a character left over.
        TStreamDecoder d(cp);
        // left(1) takes one UTF-16 unit, so each text in the table must start with a character
        // outside the surrogate range.
        const auto first = cp.Encode(QString::fromUtf8(c.text).left(1));
        ASSERT_TRUE(first.has_value());
        // A character of one byte has no half to leave over, as with the "C" of the first entry.
        if (first->size() > 1) {
            EXPECT_EQ(d.Decode("*21" + first->left(1)), "*21");
            d.Reset();
            EXPECT_EQ(d.Decode("*2101*"), "*2101*");
        }
    }
    // Names no converter knows, the machine's own encoding, and code pages
    // that do not write the messages' ASCII as itself are refused.
    for (const char* name : {"klingon", "Locale", "System", "UTF-16", "UTF-32", "IBM037", "UTF-7", "99999", "Caf\u00e9"}) {
        const TCodePage cp(QString::fromUtf8(name));
        EXPECT_FALSE(cp.Known()) << name;
        // An unknown name still gives a working Windows-1252 page; Known() is what tells the
        // caller that the setting was not accepted.
        EXPECT_EQ(cp.Name(), "Windows-1252") << name;
        EXPECT_EQ(cp.Encode(QString::fromUtf8("\u20ac")), QByteArray("\x80")) << name;
    }
    EXPECT_FALSE(TCodePage("UTF-8").Encode(QString(QChar(0xD800))).has_value()) << "a lone surrogate";
    EXPECT_TRUE(TCodePage(" windows-1252 ").Known());
    EXPECT_EQ(TCodePage("").Name(), "Windows-1252");
    EXPECT_EQ(TCodePage("latin1").Name(), "ISO-8859-1");
}

QByteArray bytes(const char* hex) { return QByteArray::fromHex(hex); }

TEST(FrameAssembler, ChunkTable)
{
    // 0x7E both opens and closes a frame. In "garbage before" the bytes are A7 E1 FF, so the
    // digits "7E" there are no delimiter. In "tail then frame" the first 7E ends a frame whose
    // start was missed, and the pair 7E 7E must not yield an empty frame. In "noise between" a
    // closing 7E must not open the next frame, or 7E0000117E would be returned too.
    struct Case {
        const char* what;
        QList<QByteArray> chunks;
        QList<QByteArray> frames;
    } cases[] = {
        {"one frame", {bytes("7E0102037E")}, {bytes("7E0102037E")}},
        {"split over chunks", {bytes("7E0102"), bytes("037E")}, {bytes("7E0102037E")}},
        {"two in one chunk", {bytes("7E017E7E027E")}, {bytes("7E017E"), bytes("7E027E")}},
        {"garbage before", {bytes("A7E1FF7E017E")}, {bytes("7E017E")}},
        {"tail then frame", {bytes("03047E7E01027E")}, {bytes("7E01027E")}},
        {"noise between", {bytes("7E017E0000117E027E")}, {bytes("7E017E"), bytes("7E027E")}},
    };
    for (const Case& c : cases) {
        TFrameAssembler a;
        QList<QByteArray> got;
        for (const QByteArray& chunk : c.chunks) got << a.Feed(chunk);
        EXPECT_EQ(got, c.frames) << c.what;
    }
}

TEST(FrameAssembler, BoundsAnUnendedFrame)
{
    TFrameAssembler a;
    EXPECT_TRUE(a.Feed("\x7E" + QByteArray(5000, '\x11')).isEmpty());
    EXPECT_LT(a.Pending(), TFrameAssembler::MaxFrameBytes);
    // Had the overlong frame been kept open, the first 7E here would close it and the result would
    // be wrong; it must open a new frame instead.
    EXPECT_EQ(a.Feed(bytes("7E01027E")), QList<QByteArray>{bytes("7E01027E")});
}

}  // namespace
