// The original runtime's text functions: character codes are Windows-1252
// codes, positions count characters from 1.
#pragma once

#include <QString>

namespace vb {

// The character of a Windows-1252 code 0..255 (Chr(128) is "€"); any other
// code is error 5.
QString Chr(int code);

// The Windows-1252 code of the first character; an empty text, or a first
// character the code page lacks, is error 5.
int Asc(const QString& text);

// The first n characters (all when the text is shorter); n < 0 is error 5.
QString Left(const QString& text, int n);

// The last n characters (all when the text is shorter); n < 0 is error 5.
QString Right(const QString& text, int n);

// From character start (1-based) to the end, or at most length characters.
// start < 1 or length < 0 is error 5; a start beyond the end gives "".
QString Mid(const QString& text, int start);
QString Mid(const QString& text, int start, int length);

// The text without leading and trailing blanks; other white space (tabs,
// line breaks) stays, as the runtime's Trim kept it.
QString Trim(const QString& text);

// The carriage return that message texts and report lines are joined with.
inline const QString CR = QStringLiteral("\r");
// The line feed that labels and notices break their lines with.
inline const QString LF = QStringLiteral("\n");

enum class Compare { Binary, Text };

// The 1-based position of what in text, searching from start; 0 when it is
// not there. An empty what is found at start (0 when start lies beyond the
// end + 1); an empty text gives 0; start < 1 is error 5. Text comparison
// ignores letter case.
int InStr(const QString& text, const QString& what, Compare compare = Compare::Binary);
int InStr(int start, const QString& text, const QString& what, Compare compare = Compare::Binary);

}  // namespace vb
