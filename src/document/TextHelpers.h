// Small text and number routines shared by dialogs, text reports and the
// entry code: numbers typed with a decimal comma, IDs cut at their dash, and
// fixed-width fields for reports.
#pragma once

#include <QString>

namespace doc {

// Reads the leading number of a text, accepting a decimal comma: the first
// "," becomes "." in the caller's text, then the runtime's Val rules apply
// (so a second comma ends the number). A text without a number gives 0.
double Val_Komma(QString& text);
// Same for a text the caller does not keep.
double Val_Komma(const QString& text);

// The part of the text before its first "-", trimmed; the whole text trimmed
// when it holds no "-". The caller's text is cut before the "-" (untrimmed).
QString Cut_AtDash(QString& text);

// The trimmed text right-aligned in n characters; a trimmed text of n or more
// characters comes back whole.
QString Align_Right(const QString& text, int n);

// The trimmed text left-aligned in n characters; a longer one is cut to n.
QString Align_Left(const QString& text, int n);

// The value, trimmed, written right-aligned over a field of n characters that
// starts as the template (padded with blanks): ("000", "5", 3) gives "005".
// The caller's value is trimmed too.
QString Put_InField(const QString& fieldTemplate, QString& value, int n);
QString Put_InField(const QString& fieldTemplate, const QString& value, int n);

}  // namespace doc
