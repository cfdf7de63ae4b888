// Loading the calibration file and coordinate grid of the open map.
#pragma once

// Finds and reads the calibration file of the open map and sets up its
// coordinate grid; true when a grid was loaded. It starts from no grid: the
// map window's grid kind 0 and the position read-out in pixels. Reading
// calibration files comes with the coordinate grid: until then no grid is
// loaded.
bool Load_CalFile();
