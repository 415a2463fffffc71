#pragma once
// Messages travel as single-byte text in the client's ANSI code page
// (Windows-1252 by default); both ends must use the same one.
#include <QByteArray>
#include <QString>

QString WireDecode(const QByteArray& bytes);
QByteArray WireEncode(const QString& text);
