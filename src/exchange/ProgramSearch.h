// The program search: walks folders breadth first for paint programs (by
// fragments of their file names) or for one named program, and reports to
// the paint-program search window or, while the GPS window is open, to that.
#pragma once

#include <QString>
#include <QStringList>

namespace exchange {

// Where a search writes while the GPS window is open (frmMDI.GPSfrm()). The
// GPS window implements it once its program start lands; until then nothing
// is registered and such a search writes nowhere.
class GpsSearchLabels {
public:
    virtual ~GpsSearchLabels() = default;
    virtual void setHeader(const QString& text) = 0;  // lblHeader
    virtual void setInfo(const QString& text) = 0;  // lblInfo
};
void setGpsSearchLabels(GpsSearchLabels* labels);

// The folders searched when the folder box holds no folder (empty, or a
// drive letter such as "C"): the folders of PATH, joined by ":".
QString defaultSearchFolders();

// True when the file name marks a paint program: one of the name fragments
// in any letter case, and none of the excluded ones.
bool isPaintProgramName(const QString& fileName);
// A file name that is never recorded ("IMAGEWIN", "Photonet").
bool isExcludedProgramName(const QString& fileName);

// The list line of a program: name + " =" in a field of 15 characters (cut
// when longer), then the full path.
QString paintProgramEntry(const QString& fileName, const QString& path);

// Searches for programs. `folders`: a folder, or a drive letter / nothing for
// the PATH folders; it comes back as the folder list searched. `program`: a
// name containing "All" asks for every paint program, any other name for
// that one program file; it is emptied when the whole walk added nothing.
// Runs while frmMDI.Malprog is set or frmMDI.GPSfrm() holds, serving the event
// queue at its check points. Returns how many finds it added to the list.
int Suche_Programm(QString& folders, QString& program);

}  // namespace exchange
