// Errors of the entry database layer. Callers branch on the Jet engine's
// numbers, so every failure is a vb::VbError with the number Jet gave for it
// and a German text.
#pragma once

#include "platform/runtime/VbError.h"

#include <QString>

namespace dao {

namespace err {
inline constexpr int OutOfMemory = 7;
inline constexpr int ObjectNotSet = 91;
inline constexpr int Reserved = 3000;
inline constexpr int ObjectExists = 3012;
inline constexpr int TableExists = 3010;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateValue = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int DiskFull = 3026;
inline constexpr int ReadOnly = 3027;
inline constexpr int NoPermission = 3033;
inline constexpr int NotInTransaction = 3034;
inline constexpr int DiskError = 3043;
inline constexpr int InvalidPath = 3044;
inline constexpr int Corrupt = 3049;
inline constexpr int CannotOpen = 3051;
inline constexpr int TooFewParameters = 3061;
inline constexpr int CannotExecuteSelect = 3065;
inline constexpr int SyntaxError = 3075;
inline constexpr int TableNotFound = 3078;
inline constexpr int AmbiguousField = 3079;
inline constexpr int UndefinedFunction = 3085;
inline constexpr int InvalidName = 3125;
inline constexpr int CharactersAfterEnd = 3142;
inline constexpr int InvalidBookmark = 3159;
inline constexpr int FieldTooSmall = 3163;
inline constexpr int RecordDeleted = 3167;
inline constexpr int DuplicateField = 3191;
inline constexpr int InUse = 3196;
inline constexpr int DatabaseExists = 3204;
inline constexpr int TableInUse = 3211;
inline constexpr int InvalidOperation = 3219;
inline constexpr int ItemNotFound = 3265;
inline constexpr int NullNotAllowed = 3314;
inline constexpr int ValidationRule = 3317;
inline constexpr int UnrecognizedFormat = 3343;
inline constexpr int ObjectInvalid = 3420;
inline constexpr int TypeConversion = 3421;
}  // namespace err

// The German text of an error number; %1, %2 take the arguments.
QString errorText(int number, const QString& arg1 = {}, const QString& arg2 = {});

// Raises the error with its text.
[[noreturn]] void raise(int number, const QString& arg1 = {}, const QString& arg2 = {});

// Raises the error with a text of the caller's own.
[[noreturn]] void raiseText(int number, const QString& text);

}  // namespace dao
