// The full redraw of the map window: the visible part of the map image, the
// page-cut lines and the coordinate grid, then every entry of the open map
// in record order (later rows on top), each through the drawing of its kind,
// with its hit region and, when marked, its marking frame. The end brings
// the tool windows, the entry table and the status bar in line.
//
// The redraw asks no question while it walks the rows: what a row needs to
// ask is queued with its bookmark and asked after the walk (RedrawQuestions).
// A redraw asked for while one runs, or by an answer that changed the
// entries, follows once the running one has ended.
#pragma once

#include "mapview/EntryRegions.h"

namespace mapview {

// Redraws the whole map window from the entry table over its background
// picture. Does nothing while no map is open; a minimised map window is
// made normal and not drawn.
void Redraw_Map();

// Stores the figure the shape frame shows being placed or resized.
void Make_Figur();

}  // namespace mapview
