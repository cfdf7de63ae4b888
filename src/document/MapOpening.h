// Opening a map: the image in the map window, its entry database, the load
// journal beside the map that tells an unfinished opening, the safe mode
// that backs up a suspect database first, and the read-error path that
// keeps copies of a database whose entries failed to read.
#pragma once

#include <QString>

#include <functional>

namespace doc {

// How an opening ended. Only Opened is recorded in the recent-maps log.
enum class OpenResult {
    Opened,  // the map is open (also after the 5010 message or a Yes to go on)
    Cancelled,  // the user stopped it: refused to close the open map, or the
                // safe-mode dialog's stop
    Stopped,  // it could not start or go on: write-protected folder, no entry table
    Failed,  // an error ended it (reported); the previous map may be offered
};

// Opens the map image at the path (BMP, RLE, JPG, GIF or WMF) with its entry
// database. Closes the open map first; an error while that map is closed
// reaches the caller.
OpenResult Open_Karte(const QString& strPath);

// Opens a map again by its path after a tool had it (the paint program, a
// grid tool), or at start-up: it keeps its number in the recent-maps log and
// with it the list of its entry databases ("zuletzt geladen").
OpenResult Reopen_Karte(const QString& strPath);

// The command "Karte laden": the file dialog, the file-name check, the
// opening and the recent-maps log; after a failed opening it offers the
// previous map. Returns the last opening's result (Cancelled when the
// dialog was cancelled).
OpenResult Choose_Karte();

// The notice that the entries of the given database are being loaded,
// painted on the map window's panel.
void Show_Ladehinweis(const QString& strMdbPath);

// Shared state of the opening.
extern bool bEintraegeOk;  // cleared by an error while the entries are read
extern float dMapWidthMM;  // the map's size in millimetres at the screen's resolution
extern float dMapHeightMM;  // -1 after an opening that an error ended
extern qint16 SafeModeChoice;  // what the safe-mode dialog left (1-4, 13)

namespace detail {
// Test seam: runs right before the opening asks whether the entries read
// well (a test may clear bEintraegeOk to take the read-error path).
extern std::function<void()> beforeEntriesCheck;
}  // namespace detail

}  // namespace doc
