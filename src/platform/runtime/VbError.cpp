/*
 * Builds the runtime's errors and throws them by value. raise with only a number goes through
 * makeError and takes its text from errorText; raise with a description bypasses that table. In
 * both cases the source stays empty.
 */
#include "platform/runtime/VbError.h"

namespace vb {

// The parameters are moved from, so the body must read the members and not the parameters.
VbError::VbError(int number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source))
{
    // Built once here because what() is noexcept and returns a pointer that has to live as long as
    // the error. The description is inserted last, so a percent sign with a digit in it is not
    // taken for a placeholder.
    what_ = QStringLiteral("error %1: %2").arg(number_).arg(description_).toStdString();
}

QString errorText(int number)
{
    // The German runtime's texts, since the reports show them to the user.
    switch (number) {
    case 5: return QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument");
    case 6: return QStringLiteral("Überlauf");
    case 7: return QStringLiteral("Nicht genügend Speicher");
    case 9: return QStringLiteral("Index außerhalb des gültigen Bereichs");
    case 11: return QStringLiteral("Division durch Null");
    case 13: return QStringLiteral("Typen unverträglich");
    case 51: return QStringLiteral("Interner Fehler");
    case 52: return QStringLiteral("Dateiname oder -nummer falsch");
    case 53: return QStringLiteral("Datei nicht gefunden");
    case 54: return QStringLiteral("Dateimodus falsch");
    case 55: return QStringLiteral("Datei bereits geöffnet");
    case 57: return QStringLiteral("Geräte-E/A-Fehler");
    case 58: return QStringLiteral("Datei existiert bereits");
    case 61: return QStringLiteral("Datenträger voll");
    case 62: return QStringLiteral("Einlesen hinter Dateiende");
    case 67: return QStringLiteral("Zu viele Dateien");
    case 70: return QStringLiteral("Zugriff verweigert");
    case 71: return QStringLiteral("Datenträger nicht bereit");
    case 75: return QStringLiteral("Fehler beim Zugriff auf Pfad/Datei");
    case 76: return QStringLiteral("Pfad nicht gefunden");
    case 91: return QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt");
    case 94: return QStringLiteral("Unzulässige Verwendung von Null");
    case 326: return QStringLiteral("Ressource mit diesem Bezeichner nicht gefunden");
    case 380: return QStringLiteral("Ungültiger Eigenschaftswert");
    case 480: return QStringLiteral("AutoRedraw-Bild kann nicht erstellt werden");
    case 32755: return QStringLiteral("Abbrechen wurde gewählt.");
    // Numbers without a case end here, DialogInvalidName (20477) among them, so a caller who wants
    // a specific text for one passes its own description.
    default: return QStringLiteral("Anwendungs- oder objektdefinierter Fehler");
    }
}

VbError makeError(int number)
{
    return VbError(number, errorText(number));
}

void raise(int number)
{
    throw makeError(number);
}

// For texts that carry details, as LoadResString does when it names the number it could not find.
void raise(int number, const QString& description)
{
    throw VbError(number, description);
}

}  // namespace vb
