#pragma once
// Reply resolution and value formatting: a data unit of monitoring objects
// becomes a list of named, displayable parameters; a typed text becomes the
// value bytes of a set. The parameter's data type chooses the conversion
// (its row in DataType.h); its unit-and-scale code the scaling. Every
// function reads the dictionary it is given, never a global one.
#include "protocol/DataType.h"
#include "protocol/HexText.h"
#include <QList>
#include <QString>

class TDictionaries;
struct TParameterRecord;

// What the readers of a reply use of each object.
struct TCommPackInfo {
    QString Value;          // the object's own hex text, header included (the data-unit analyzer shows it)
    QString Len;            // object length L, decimal
    QString ParamCode;      // four hex digits, error digit replaced by "0"
    QString Name;
    QString SourceContent;  // value bytes as received
    QString DestContent;    // display text; "!" appended on an error code
    quint8 AlertLevel = 0;
    QString ErrorHint;
};

using TCommPackList = QList<TCommPackInfo>;

// Where a walk over a data unit ended before its end, for tools that say
// so: the byte of the object it could not take (counted from 1) and why.
struct TResolveStop {
    qsizetype Byte = 0;  // 0: the walk took the whole data unit
    QString Reason;
};

// Never throws: a malformed data unit gives a shorter or empty list. With
// `stop`, also tells where and why the walk ended early (a last object cut
// short counts, though what it holds is still resolved).
TCommPackList ResolveCommPack(const TDictionaries& dict, const QString& s, const QString& equipmentType,
                              TResolveStop* stop = nullptr);

// Display text of a value. Throws TConvertError for a scaled value that is
// not a number and a type 66 value beyond 32 bits.
QString FromAscToNormal(const TDictionaries& dict, const QString& code, const QString& paramSetValue,
                        TDataType dataType, const QString& proportional, quint8& alertLevel);
// The same with the type and scale of the parameter's record.
QString FromAscToNormal(const TDictionaries& dict, const TParameterRecord& rec, const QString& code,
                        const QString& paramSetValue, quint8& alertLevel);
// Value hex text for a set. Throws TConvertError for a text that does not
// convert, and for a number outside what the type's value bytes carry (the
// range after scaling; the message gives it in the units shown); the caller
// shows the message.
QString FromNormalToASC(const TDictionaries& dict, const QString& code, const QString& paramSetValue,
                        TDataType dataType, const QString& proportional, int len);
// The same with the type, scale and length of the parameter's record.
QString FromNormalToASC(const TDictionaries& dict, const TParameterRecord& rec, const QString& code,
                        const QString& paramSetValue);

// The label a data type is known by in the analyzers; empty for types
// without one. Type 49 lists the parameter's enumeration names instead.
QString DataTypeLabel(const TDictionaries& dict, TDataType dataType, const QString& code);
