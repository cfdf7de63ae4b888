/*
 * Builds the notice about missing access rights behind the caller's text and shows it in a message
 * box.
 */
#include "mainwindow/FileAccessMessage.h"

#include "platform/runtime/Numbers.h"
#include "platform/ui/UiHost.h"

void Msg_Kein_Dateizugriff(QString& text)
{
    // The original advised the Explorer's security tab; the advice here is
    // for Linux file permissions, in the same form.
    const QChar cr(u'\r');
    // The wording speaks of the files and folders "named above", so the caller must already have
    // put their paths into text. The two leading breaks set the explanation apart with a blank
    // line. Each call appends again, so a string should not be passed twice.
    text += QString(cr) + cr + QStringLiteral("Linux - Dateirechte:") + cr
        + QStringLiteral("Der Zugriff auf diese Ordner und/oder Dateien ist nicht erlaubt.") + cr
        + QStringLiteral("Wahrscheinlich gehören sie einem anderen Benutzer oder sind schreibgeschützt.") + cr
        + QStringLiteral("Bitte ändern Sie die Zugriffsrechte auf die oben genannten Dateien und Ordner.") + cr
        + QStringLiteral("Sie benötigen Lese- und Schreibrechte.") + cr + cr
        + QStringLiteral("Klicken Sie im Dateimanager mit der rechten Maustaste auf diese Dateien") + cr
        + QStringLiteral("und geben Sie unter 'Eigenschaften - Zugriffsrechte' diese Ordner und Dateien "
                         "zum Lesen und Schreiben frei.");
    vb::MsgBox(text, ui::vbExclamation + ui::vbOKOnly,
               QStringLiteral("Windows: Kein Dateizugriff erlaubt  ") + vb::Str(224));
}
