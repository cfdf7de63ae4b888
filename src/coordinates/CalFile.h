// Loading the calibration file of the open map into the grid state and
// building its coordinate grid.
#pragma once

#include <QString>

#include <cstdint>

// Finds the calibration file of the open map (one, several or none) and has
// the one file read; true when a file was found, also when its read was
// cancelled. Starts from no grid: Map.Grid 0 and the read-out in pixels.
bool Load_CalFile();

// Reads the calibration file strCalFile line by line into the grid state,
// builds the grid at its end and sets the grid menus. False when the user
// cancelled a failure message or the file could not be read. The state is
// not cleared before: a key the file lacks keeps an earlier read's value.
bool Read_CalFile();

namespace coordinates {

// Read_CalFile for the open map (its loading and the chooser): a file
// without a grid line (random bytes, an empty file) is said so and gives
// no grid; false then, as for a read that was cancelled.
bool readCalFileOfMap();

// The zone number from the digits among the first three characters of a
// zone text ("32 Mittelmeridian:9", "U32", "3 2" give 32); without a digit
// the message "Keine Zonennummer gefunden." and -1.
std::int16_t getZoneNumber(const QString& zone);
// True when the first character is a digit 0..9.
bool isDigit(const QString& text);

}  // namespace coordinates
