// The original runtime's error: a number that callers branch on and a text.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace vb {

class VbError : public std::exception {
public:
    VbError(int number, QString description, QString source = {});

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString description_;
    QString source_;
    std::string what_;
};

// Error numbers that callers of the platform layers branch on.
namespace err {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int InternalError = 51;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int DiskFull = 61;
inline constexpr int TooManyFiles = 67;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int ResourceNotFound = 326;
inline constexpr int CantCreateAutoRedraw = 480;
inline constexpr int DialogInvalidName = 20477;
inline constexpr int DialogCancel = 32755;
}  // namespace err

// The runtime's own German description of an error number ("Datei nicht
// gefunden" for 53); an unknown number gives "Anwendungs- oder objektdefinierter Fehler".
QString errorText(int number);

// A VbError with the runtime's description of the number.
VbError makeError(int number);

// Throws makeError(number).
[[noreturn]] void raise(int number);

// Throws a VbError with the number and a description of the caller's.
[[noreturn]] void raise(int number, const QString& description);

}  // namespace vb
