#pragma once
// Reply resolution and value formatting: a data unit of monitoring objects
// becomes a list of named, displayable parameters; a typed text becomes the
// value bytes of a set. Conversions are chosen by the parameter's data type
// and its unit-and-scale code.
#include <QList>
#include <QString>

struct TCommPackInfo {
    QString Value;          // the whole object, hex text
    QString Len;            // object length L, decimal
    QString ParamCode;      // four hex digits, error digit replaced by "0"
    QString Name;
    QString SourceContent;  // value bytes as received
    QString DestContent;    // display text; "!" appended on an error code
    quint8 AlertLevel = 0;
    QString ErrorHint;
};

using TCommPackList = QList<TCommPackInfo>;

// Never throws: a malformed data unit gives a shorter or empty list.
TCommPackList ResolveCommPack(const QString& s, const QString& equipmentType);

// Display text of a value. Throws TConvertError for a scaled value that is
// not a number and a type 66 value beyond 32 bits.
QString FromAscToNormal(const QString& code, const QString& paramSetValue, int dataType, const QString& proportional,
                        quint8& alertLevel);
// Value hex text for a set. Throws TConvertError for a text that does not
// convert, and for a number outside what the type's value bytes carry (the
// range after scaling; the message gives it in the units shown); the caller
// shows the message.
QString FromNormalToASC(const QString& code, const QString& paramSetValue, int dataType, const QString& proportional,
                        int len);

QString HexDelLeft0(const QString& hexStr);
QString FloatToHex(float f, int k);
QString HexToFloat(const QString& s, int p);
int GetDecimalPlaces(const QString& s);

// The label a data type is known by in the analyzers; empty for types
// without one. Type 49 lists the parameter's enumeration names instead.
QString DataTypeLabel(int dataType, const QString& code);
