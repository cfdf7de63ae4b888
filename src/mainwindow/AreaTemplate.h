// The area template: one stored set of area attributes (foreground, fill
// colour, frame code, fill pattern, line width) in the settings file's "FL:"
// line, taken from one area and applied to others.
#pragma once

#include <QString>
#include <QStringList>

namespace mainwindow {

struct AreaTemplate {
    int vg = 0;
    int hg = 15;
    int ra = 13;
    int tx = -3;  // Yline: the fill pattern
    int sb = 2;  // Xline: the line width
};

// "FL: |VG= 3|HG= 15|RA= 13|TX=-3|SB= 2|": a value not negative is written
// with a leading blank.
QString areaTemplateLine(const AreaTemplate& t);

// The template of the settings file's lines: the first comma-separated field
// that begins with "FL:"; a missing line or sub-key keeps the default, a
// sub-key without a number gives 0.
AreaTemplate parseAreaTemplate(const QStringList& lines);

// True when the current row of rsMapData is an area (Typ 4 or 40 and an ID
// containing "Flaeche"); otherwise the notice "Es ist keine Fläche
// ausgewählt ..." is shown and false comes back.
bool Check_FlaecheAktiv();

// Reads the template into nVG, nHG, nRA, nLinienStil and Map.DrawBreite;
// nothing (after the notice) when the current row is no area.
void Get_FlTemplate();

// Writes those five values into the current row, its Eintrag becomes its
// ID, and the table is marked "Dirty" (no undo copy).
void Set_FlTemplate();

// The "&Template" commands of the area menu.
void mnuFlTemplateSave_Click();
void mnuFlTemplateGet_Click();

}  // namespace mainwindow
