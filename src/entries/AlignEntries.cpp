/*
 * Lines up the marked map entries with one reference entry, or spreads them evenly between the
 * topmost and the bottommost. Eintraege_Justieren makes the undo offer, looks for the reference
 * row and hands its bookmark to alignEdges or spaceEvenly, which store new Xmap or Ymap values row
 * by row before the map is redrawn. The helpers take no row argument: they work on whichever row
 * of the shared record set is current, so a row must be positioned before they are called.
 */
#include "entries/MarkedEntries.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/TypCode.h"
#include "entries/EntryCommands.h"
#include "entries/FieldValues.h"
#include "entries/MarkedGroup.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Figures.h"
#include "mapview/Redraw.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <algorithm>

namespace entries {

namespace {

using doc::rs;

// Strips spaces at the end only; leading spaces and other trailing whitespace stay in the text
// that extent measures.
QString trimmedRight(const char* field)
{
    QString text = rs().Fields(field).Value().toString();
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// Stores one coordinate in the current row. An error between Edit and Update leaves the row in
// edit mode, which the handler in Eintraege_Justieren ends.
void write(const char* field, int value)
{
    rs().Edit();
    rs().Fields(field) = value;
    rs().Update();
    setTableDirty();
    // A figure's stored texture goes where the figure went.
    if (doc::isFigureKind(doc::typKind(doc::rsTyp())))
        mapview::refreshFigure(false);
}

// Width or height of the current row in map pixels, rounded.
int extent(int typ, bool width)
{
    const QSize size = markedEntrySize(typ, trimmedRight("Eintrag"), trimmedRight("Schrift"),
                                       rs().Fields("Größe").Value().toInt());
    return width ? size.width() : size.height();
}

// Modes 1 to 4: every marked entry takes the reference entry's edge.
void alignEdges(int nMode, const QString& reference)
{
    doc::CurrentRowGuard keepCurrentRow;
    // Modes 1 and 2 work on Xmap and widths, 3 and 4 on Ymap and heights; the even modes align the
    // far edge, right or bottom.
    const bool horizontal = nMode == 1 || nMode == 2;
    const char* field = horizontal ? "Xmap" : "Ymap";
    const bool farEdge = nMode == 2 || nMode == 4;
    rs().setBookmark(reference);
    int edge = rs().Fields(field).Value().toInt();
    if (farEdge)
        edge = vb::CInt(double(edge) + extent(doc::rsTyp(), horizontal));
    for (rs().MoveFirst(); !rs().Eof(); rs().MoveNext()) {
        const int t = doc::rsTyp();
        if (!doc::typMarked(t) || doc::typReference(t))
            continue;
        int value = edge;
        // Rows store their left or top edge, so each entry's own extent is taken off the shared
        // far edge. With a reference at 100 that is 40 wide, the edge is 140, and an entry 25 wide
        // goes to 115.
        if (farEdge)
            value = vb::CInt(double(edge) - extent(t, horizontal));
        write(field, value);
    }
}

// Mode 5: the marked entries between the topmost and the bottommost take
// even steps, in the order of their old places.
void spaceEvenly(const QString& reference)
{
    doc::CurrentRowGuard keepCurrentRow;
    rs().setBookmark(reference);
    // Starts from a real place, since a start of 0 would win over every positive one in the
    // minimum below.
    int low = rs().Fields("Ymap").Value().toInt();
    int high = 0;
    QVector<int> places;
    places.reserve(10);
    for (rs().MoveFirst(); !rs().Eof(); rs().MoveNext()) {
        if (!doc::typMarked(doc::rsTyp()))
            continue;
        const int y = rs().Fields("Ymap").Value().toInt();
        high = std::max(high, y);
        low = std::min(low, y);
        places.append(y);
    }
    // With fewer than three places nothing lies between the ends, and a single one would make the
    // divisor below zero.
    if (places.size() < 3)
        return;
    std::sort(places.begin(), places.end());
    // Places 100, 130, 190 and 400 give a step of 300 / 3 = 100, so the middle two go to 200 and
    // 300. The step is a whole number, so any rounding difference ends up in the last gap.
    const int step = vb::CInt(static_cast<double>(high - low) / static_cast<double>(places.size() - 1));
    for (rs().MoveFirst(); !rs().Eof(); rs().MoveNext()) {
        if (!doc::typMarked(doc::rsTyp()))
            continue;
        const int y = rs().Fields("Ymap").Value().toInt();
        if (y == high || y == low)
            continue;
        const auto last = places.begin() + (places.size() - 1);
        // The index in the sorted old places gives the new one. Entries with equal Ymap find the
        // same first index and so stay level with each other.
        const auto at = std::find(places.begin(), last, y);
        if (at == last)
            continue;
        write("Ymap", vb::CInt(static_cast<double>(low) + static_cast<double>(at - places.begin()) * step));
    }
}

}  // namespace

void Eintraege_Justieren(int nMode)
{
    doc::CurrentRowGuard keepCurrentRow;
    // Without a reference entry nothing moves: the undo before stays.
    doc::UndoOfferScope undo;
    try {
        int snapshot = 0;
        Move_Eintrag(snapshot);
        doc::offerUndo(QStringLiteral("Justieren"));

        QString reference;
        for (rs().MoveFirst(); !rs().Eof(); rs().MoveNext()) {
            if (doc::typReference(doc::rsTyp())) {
                reference = rs().Bookmark();
                break;
            }
        }
        // An empty bookmark means that the loop met no reference row.
        if (reference.isEmpty()) {
            vb::MsgBox(QStringLiteral("Es wurde kein maßgebender Eintrag\n"
                                      "für die Ausrichtung der Einträge gefunden.\n"
                                      "Hinweis: Der maßgebende Eintrag für die Justierung\n"
                                      "der übrigen markierten Einträge\n"
                                      "ist doppelt umrandet.\n"
                                      "Bitte den maßgebenden Eintrag markieren\n"
                                      "und dann justieren."),
                       ui::vbInformation, QStringLiteral("Einträge justieren"));
            return;
        }
        if (nMode >= 1 && nMode <= 4)
            alignEdges(nMode, reference);
        else if (nMode == 5)
            spaceEvenly(reference);
        mapview::Redraw_Map();
    } catch (const vb::VbError& e) {
        // A row whose update failed is given up, never left open.
        vb::ignoreErrors([] {
            // Errors while cancelling are swallowed so that the message below still reports the
            // first failure.
            if (rs().EditMode() != 0)
                rs().CancelUpdate();
        });
        vb::MsgBox(e.description() + QLatin1Char('\n') +
                       QStringLiteral("Die markierten Einträge können nicht justiert werden."),
                   ui::vbExclamation, QStringLiteral("Justierfehler"));
    }
}

}  // namespace entries
