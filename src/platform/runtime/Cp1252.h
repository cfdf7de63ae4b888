// Windows-1252, the code page of every text file the original read or wrote
// (settings, logs, calibration files, palette, exchange and report files).
//
// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) decode to the C1 control characters of the same number and encode
// back to them, so every byte sequence survives a read and a write unchanged.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vb::cp1252 {

// The character of one byte.
QChar toUnicode(unsigned char byte);

// The byte of a character, or -1 when Windows-1252 has none for it.
int fromUnicode(char16_t ch);

QString decode(QByteArrayView bytes);

// Raises error 5 naming the first character that has no byte; a file never
// gets a silent "?" in its place.
QByteArray encode(QStringView text);

// Whether every character has a byte; firstBad gets the index of the first
// one that has none (-1 when all have).
bool canEncode(QStringView text, qsizetype* firstBad = nullptr);

}  // namespace vb::cp1252
