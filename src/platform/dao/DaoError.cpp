/*
 * Turns an error number of the database layer into a German sentence and throws it as a
 * vb::VbError. errorText picks the sentence for the number and fills in up to two arguments; raise
 * throws the result, while raiseText throws a sentence the caller has made. Both give DAO as the
 * source and pass the number on unchanged, so a handler can branch on it.
 */
#include "platform/dao/DaoError.h"

namespace dao {

// The switch chooses a pattern; the arguments go in after it, according to the markers the pattern
// holds. A new case needs no more than its text, as long as that uses %1 alone or %1 and %2
// together.
QString errorText(int number, const QString& arg1, const QString& arg2)
{
    QString text;
    switch (number) {
    case err::OutOfMemory: text = QStringLiteral("Nicht genügend Speicher."); break;
    case err::ObjectNotSet: text = QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt."); break;
    case err::ObjectExists: text = QStringLiteral("Das Objekt '%1' ist bereits vorhanden."); break;
    case err::TableExists: text = QStringLiteral("Die Tabelle '%1' ist bereits vorhanden."); break;
    case err::UpdateWithoutEdit: text = QStringLiteral("Aktualisieren oder Abbrechen ohne Hinzufügen oder Bearbeiten."); break;
    case err::NoCurrentRecord: text = QStringLiteral("Kein aktueller Datensatz."); break;
    case err::DuplicateValue:
        text = QStringLiteral("Die Änderungen wurden nicht durchgeführt, weil sie doppelte Werte in einem "
                              "eindeutigen Feld erzeugen würden.");
        break;
    case err::FileNotFound: text = QStringLiteral("Datei '%1' nicht gefunden."); break;
    case err::DiskFull:
        // Without a name the sentence ends before the "von" part, so no empty quotes appear. That
        // shorter text has no marker and is returned as it stands.
        text = arg1.isEmpty() ? QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger.")
                              : QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger von '%1'.");
        break;
    case err::ReadOnly:
        text = QStringLiteral("Aktualisieren nicht möglich. Die Datenbank oder das Objekt ist schreibgeschützt.");
        break;
    case err::NoPermission: text = QStringLiteral("Sie haben nicht die nötigen Berechtigungen für '%1'."); break;
    case err::NotInTransaction: text = QStringLiteral("Es wurde keine Transaktion begonnen."); break;
    case err::DiskError: text = QStringLiteral("Datenträger- oder Netzwerkfehler (%1)."); break;
    case err::InvalidPath:
        text = QStringLiteral("'%1' ist kein zulässiger Pfad. Überprüfen Sie, ob der Pfad richtig geschrieben ist "
                              "und ob der Ordner vorhanden ist.");
        break;
    case err::Corrupt:
        text = QStringLiteral("Die Datenbank '%1' ist beschädigt und kann nicht geöffnet werden.");
        break;
    case err::CannotOpen:
        text = QStringLiteral("Die Datei '%1' kann nicht geöffnet werden: Sie ist schreibgeschützt oder gesperrt, "
                              "oder Sie haben keine Berechtigung, sie zu ändern.");
        break;
    case err::TooFewParameters: text = QStringLiteral("Zu wenige Parameter. Unbekannter Name: %1."); break;
    case err::CannotExecuteSelect: text = QStringLiteral("Eine Auswahlabfrage kann nicht ausgeführt werden."); break;
    case err::SyntaxError: text = QStringLiteral("Syntaxfehler in der SQL-Anweisung (%1)."); break;
    case err::TableNotFound: text = QStringLiteral("Die Tabelle oder Abfrage '%1' wurde nicht gefunden."); break;
    case err::AmbiguousField:
        text = QStringLiteral("Das Feld '%1' kann sich auf mehr als eine Tabelle beziehen.");
        break;
    case err::UndefinedFunction: text = QStringLiteral("Undefinierte Funktion '%1' in Ausdruck."); break;
    case err::InvalidName: text = QStringLiteral("'%1' ist kein zulässiger Name."); break;
    case err::CharactersAfterEnd: text = QStringLiteral("Zeichen am Ende der SQL-Anweisung gefunden."); break;
    case err::InvalidBookmark: text = QStringLiteral("Kein gültiges Lesezeichen."); break;
    case err::FieldTooSmall:
        text = QStringLiteral("Das Feld '%1' ist zu klein für die Datenmenge, die Sie hinzufügen wollten "
                              "(höchstens %2 Zeichen).");
        break;
    case err::RecordDeleted: text = QStringLiteral("Der Datensatz ist gelöscht."); break;
    case err::DuplicateField: text = QStringLiteral("Das Feld '%1' kann nicht mehrfach definiert werden."); break;
    case err::InUse:
        text = QStringLiteral("Die Datenbank '%1' wird bereits von einem anderen Benutzer oder Vorgang verwendet.");
        break;
    case err::DatabaseExists: text = QStringLiteral("Die Datenbank '%1' ist bereits vorhanden."); break;
    case err::TableInUse:
        text = QStringLiteral("Die Tabelle '%1' wird gerade verwendet und kann nicht geändert werden.");
        break;
    case err::InvalidOperation: text = QStringLiteral("Ungültige Operation."); break;
    case err::ItemNotFound: text = QStringLiteral("Das Element '%1' wurde in dieser Auflistung nicht gefunden."); break;
    case err::NullNotAllowed: text = QStringLiteral("Das Feld '%1' darf keinen Nullwert enthalten."); break;
    case err::ValidationRule: text = QStringLiteral("Eine Gültigkeitsregel verhindert die Änderung (%1)."); break;
    case err::UnrecognizedFormat: text = QStringLiteral("Nicht erkanntes Datenbankformat '%1'."); break;
    case err::ObjectInvalid: text = QStringLiteral("Das Objekt ist ungültig oder nicht mehr festgelegt."); break;
    case err::TypeConversion:
        // The markers follow the German sentence, not the order of the arguments: the field is
        // arg1, the value arg2. Menge and abc give "Der Wert 'abc' passt nicht in das Feld
        // 'Menge'."
        text = QStringLiteral("Datentypkonvertierungsfehler: Der Wert '%2' passt nicht in das Feld '%1'.");
        break;
    // Numbers without a case of their own, such as err::Reserved, end here. The brackets show
    // arg1, not the number.
    default: text = QStringLiteral("Unerwarteter Datenbankfehler (%1)."); break;
    }
    // Both arguments go in with one call, so a %2 that happens to be part of arg1 stays as text.
    // With two calls in a row the second would replace it.
    if (text.contains(QLatin1String("%2")))
        return text.arg(arg1, arg2);
    // QString::arg prints a warning when the text has no marker to fill, so patterns without one
    // skip it.
    if (text.contains(QLatin1String("%1")))
        return text.arg(arg1);
    return text;
}

void raise(int number, const QString& arg1, const QString& arg2)
{
    throw vb::VbError(number, errorText(number, arg1, arg2), QStringLiteral("DAO"));
}

// The text is used unchanged: a %1 in it is not filled in, and the number needs no case in
// errorText.
void raiseText(int number, const QString& text)
{
    throw vb::VbError(number, text, QStringLiteral("DAO"));
}

}  // namespace dao
