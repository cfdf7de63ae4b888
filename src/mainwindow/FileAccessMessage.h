// The message for a file or folder that the system does not let the program
// read or write.
#pragma once

#include <QString>

// Appends the explanation to text (the caller's string then holds the whole
// message) and shows it: exclamation icon, OK only.
void Msg_Kein_Dateizugriff(QString& text);
