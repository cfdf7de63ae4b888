// The recent-maps log Map.log in the program folder: which map images, entry
// databases and text files were used last. It fills the main window's three
// recent lists and links every database and text file to the map that was
// open when it was recorded.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace doc {

// Kinds of records.
enum RecentKind : qint16 {
    RecentMap = 1,  // a map image
    RecentTable = 2,  // an entry database
    RecentText = 3,  // a text file
    RecentDeleted = -2,  // an entry database that was deleted (never listed)
};

// One record of the log: 206 bytes, three signed 16-bit little-endian
// integers, then the path in 200 Windows-1252 bytes padded with blanks.
struct RecentMapRecord {
    qint16 nKind = 0;
    qint16 nNummer = 0;  // order: higher is more recent, within one kind
    qint16 nMapId = 0;  // the map's own number, or the map open when recorded
    QString strPath;  // trimmed of blanks at both ends

    bool operator==(const RecentMapRecord&) const = default;
};

inline constexpr int kRecentRecordSize = 206;
inline constexpr int kRecentPathSize = 200;

// Why a path cannot be kept in a record (longer than 200 bytes, or a
// character Windows-1252 lacks); "" when it can.
QString unstorableReason(const QString& path);

// The record's bytes; the path must be storable (else error 5).
QByteArray encodeRecord(const RecentMapRecord& record);
// The record of 206 bytes at data.
RecentMapRecord decodeRecord(const char* data);

// The whole log; a length that is not a multiple of 206, or a kind other
// than 1, 2, 3 and -2, is a damaged log (raised as an error with a German
// description).
QList<RecentMapRecord> decodeLog(const QByteArray& bytes);
QByteArray encodeLog(const QList<RecentMapRecord>& records);

// Files of the program folder.
QString mapLogPath();  // Map.log

// The map number of the open map in the log (the map window's `id`): the
// recent-map command sets it before opening, recording a new map gives it.
int openMapId();
void setOpenMapId(int id);
// The number the log holds for a map at this path (its first map record),
// 0 for a map it does not know or a log that cannot be read.
int loggedMapId(const QString& path);
// Whether the log lists this entry database under the open map (it was
// loaded or saved with that map, in this run or an earlier one).
bool loggedWithOpenMap(const QString& path);

// Fills the recent list of a kind (1 maps, 2 entry databases of the open
// map, 3 text files) from the log; seeds a new log.
void Read_MapLog(qint16 nKind);

// The check mark of the recent-map list on the item of the open map, none
// when no map is open or the open map is in no item.
void tickOpenMap(bool mapOpen);

// Records a path as the most recent of its kind (1, 2 or 3); kind -2 marks
// an entry database of the open map as deleted and deletes its file.
void Write_MapLog(const QString& strPath, qint16 nKind);

}  // namespace doc
