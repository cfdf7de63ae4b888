// The version record of a program file, as the update command lists it.
#pragma once

#include <QString>

// What Get_FileVersion gives, in this order.
struct FileVersionRecord {
    QString FileName;  // the part of the path after its last "/"
    QString FileType;  // "Anwendung", "Unbekannt" ...
    QString FileVersion;  // four 16-bit words, most significant first: "0.1.0.0"
    QString FullPath;  // the path as passed in
};

// The German name of a version record's file-type value; "" for 6 and values
// above 7.
QString fileTypeName(quint32 fileType);

// Reads the version record that the build embeds in both programs. A missing
// file or one without a record gives the type "Unbekannt" and "0.0.0.0",
// without a message.
FileVersionRecord Get_FileVersion(const QString& path);
