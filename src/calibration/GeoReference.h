// The geographic reference lines of a calibration: their fit through the
// reference points (straight or as circular arcs), their pixel courses, the
// distance checks with the check log, and locating a position by them. The
// records they work on are the model's (calibration/CalibrationModel.h).
//
// Kinds are the character codes 'B' (latitude line, a row of points) and
// 'L' (longitude line, a column). Feedback marks go on the map window's
// surface at the window position of their map pixel and vanish with the
// next redraw.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class QFile;

namespace tiklon {

// --- state --------------------------------------------------------------------------
// The common lead of the straight lines of each family (steps from the
// first sample to the middle point's sample).
inline std::int16_t nBCourseLead = 0;
inline std::int16_t nLCourseLead = 0;
// The "Testen" button may be used: set by the line completion also while
// the dialog is closed; the dialog applies it when it loads.
inline bool bGeoTestEnabled = false;

// --- the line fit ---------------------------------------------------------------------
// Whether the line through three map pixels is straight (nKind becomes 1,
// T and R of line n become 1) or curved (nKind -1, T 2). A failed check
// shows its message and leaves nKind as it was.
void Check_Gerade(float x1, float y1, float x2, float y2, float x3, float y3, std::int16_t n,
                  std::int16_t& nKind);
// The circle through three points (the shared arithmetic), drawn in light
// red on the map window; the coordinate box is hidden.
void Kreis_3Punkte(float x1, float y1, float x2, float y2, float x3, float y3, float& cx, float& cy, float& r);

// --- the courses ------------------------------------------------------------------------
// Chooses one sampling step for the family nKind and rebuilds every line
// whose step changed.
void Check_Sehne(std::int16_t nKind);
// The course of a straight latitude (longitude) line i through its middle
// point (x2, y2) with the slopes of its halves.
void Set_BrGradPoints(std::int16_t i, float x2, float y2, float s12, float s23, float step);
void Set_LgGradPoints(std::int16_t i, float x2, float y2, float s12, float s23, float step);
// The course of a latitude (longitude) arc i from its circle.
void Set_BrKreisPoints(std::int16_t i);
void Set_LgKreisPoints(std::int16_t i);

// --- the check log and the distance checks -------------------------------------------------
// The open check log: one file written line by line (Windows-1252, CR LF),
// open from Open_CheckLog until the test button closes it; or, for the
// test button, lines collected in memory and written whole at the end, so
// that a check cancelled or failed leaves the previous log as it was.
class GeoCheckLog {
public:
    GeoCheckLog();
    ~GeoCheckLog();
    // A file is open or lines are being collected.
    bool isOpen() const;
    // Creates the file anew; a failure is raised with the runtime's numbers.
    void create(const QString& path);
    // Starts collecting the lines of a log for path; the file is not touched.
    void collect(const QString& path);
    // Appends one line; nothing while the log is not open.
    void writeLine(const QString& line);
    // Writes the collected lines as the whole file (replacing it) and
    // closes; a failure is raised and the old file stays.
    void commit();
    // Closes the file; collected lines are dropped; a given-up log is tried again.
    void close();
    // A log that could not be written (a full disk) is given up for the
    // rest of the map's opening: one message, not one per line.
    void giveUp() { close(); givenUp_ = true; }
    bool givenUp() const { return givenUp_; }
    // A map is being opened: its log is tried afresh (as after close()).
    void startOpening() { close(); }

private:
    bool givenUp_ = false;
    std::unique_ptr<QFile> file_;
    QString filePath_;  // of file_
    std::optional<QStringList> pending_;
    QString pendingPath_;
};
inline GeoCheckLog checkLog;
inline QString strCheckLogFile;

// Creates the check log beside the map (its name up to the first "." of
// the file name, then "log") with its header; `collect` only gathers its
// lines until checkLog.commit(). A map without "." in its file name, and
// the main program's recent-maps log in the program folder, are refused
// with a failure.
void Open_CheckLog(bool collect = false);
// Appends the distances of line k of kind nKind to the log; while the
// dialog is open also the verdict, in the log and in the dialog's label.
void Schreib_Distanz(std::int16_t k, std::int16_t nKind);
// Whether the two intervals of column (row) k have the same pixels per
// degree within 5 %: 1 go on, -1 an error was shown and confirmed, -2 the
// user cancelled.
std::int16_t Check_BreitenDistanz(std::int16_t k);
std::int16_t Check_LaengenDistanz(std::int16_t k);

// --- locating a position ---------------------------------------------------------------------
// The crossing (px, py) of the line through a and b with the line through c
// and d; false for parallel lines (px, py unchanged).
bool Get_GeradenSchnitt(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy, float& px,
                        float& py);
// The map pixel of (lon, lat) by the fitted lines and their courses; false
// when the lines do not cross within the courses or after Cancel.
bool Find_GeoPosition(float lon, float lat, float& px, float& py);

// --- feedback marks ---------------------------------------------------------------------
// Drawn at the window position of a map pixel ((map - SX) / Bzf), in one of
// the 16 standard colours; a width of 0 keeps the width in effect. Nothing
// while the map window is not loaded.
namespace feedback {
// The window position of a map pixel; false while the map window is not
// loaded or has no zoom yet. Every map-to-window step of the feedback and
// of the graticule goes through here.
bool toWindow(float x, float y, float& wx, float& wy);
void dot(float x, float y, int colour, int width = 0);
void line(float x1, float y1, float x2, float y2, int colour, int width = 0);
// A circle of radius r map pixels.
void circle(float x, float y, float r, int colour);
void setWidth(int width);
}  // namespace feedback

}  // namespace tiklon
