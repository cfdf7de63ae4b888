// The walk's round trip through a Kolvani file: the rows of the map's entry
// table before the export, and what must hold after the export's own file
// is imported onto a copy of the map. The rule reads the two tables, not
// the file: what the user had and what came back.
#pragma once

#include "document/TypCode.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace kvxtrip {

// MapData's cells in table order: ID, Eintrag, Schrift, Größe, VG, HG, RA,
// Xmap, Ymap, Xline, Yline, Typ.
enum Cell { Id = 0, Eintrag = 1, Groesse = 3, Vg = 4, Hg = 5, Xmap = 7, Ymap = 8, Typ = 11 };

// The format's known limits, each said where the file is described: grid
// rows and entries without text are no entries of the file (nor, for the
// walk, drafts); the north arrow
// comes back as a text of kind 3, an icon picture as a text naming it, a
// figure with a numbered name for its text; a picture's size is the file's
// fixed one; a text of several lines comes back with its lines trimmed
// (linesTrimmed).
// A line or area still being drawn ("Entwurf") is no finished entry: the
// program finishes or drops it, on either side of the trip.
inline bool isDraft(const QStringList& row)
{
    return doc::isPolyKind(doc::typKind(row.value(Typ).toInt())) && row.value(Eintrag) == QLatin1String("Entwurf");
}

inline bool travels(const QStringList& row)
{
    const int kind = doc::typKind(row.value(Typ).toInt());
    return kind != 15 && !isDraft(row) && !row.value(Eintrag).isEmpty();
}

inline bool isIcon(const QStringList& row)
{
    return doc::typKind(row.value(Typ).toInt()) == 5 && row.value(Eintrag).contains(QLatin1String(".ico"), Qt::CaseInsensitive);
}

// A text of several lines as it comes back: every line without the blanks
// at its end, the first also without those at its start (a line's
// indentation stays).
inline QString linesTrimmed(const QString& text)
{
    if (!text.contains(QLatin1String("\r\n")))
        return text;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        while (line.endsWith(u' '))
            line.chop(1);
    while (lines.first().startsWith(u' '))
        lines.first().remove(0, 1);
    return lines.join(QStringLiteral("\r\n"));
}

// Empty when `back` is `source` come back; else what differs.
inline QString difference(const QStringList& source, const QStringList& back)
{
    const int kind = doc::typKind(source.value(Typ).toInt());
    const int kindBack = doc::typKind(back.value(Typ).toInt());
    const bool hidden = doc::typHidden(source.value(Typ).toInt());
    int expectedKind = kind;
    if (kind == 12)
        expectedKind = 3;
    else if (isIcon(source))
        expectedKind = 0;
    if (kindBack != expectedKind || doc::typHidden(back.value(Typ).toInt()) != hidden)
        return QStringLiteral("Typ %1 came back as %2").arg(source.value(Typ), back.value(Typ));
    const QPoint at(source.value(Xmap).toInt(), source.value(Ymap).toInt());
    const QPoint atBack(back.value(Xmap).toInt(), back.value(Ymap).toInt());
    if (std::abs(at.x() - atBack.x()) > 1 || std::abs(at.y() - atBack.y()) > 1)
        return QStringLiteral("its place %1,%2 came back as %3,%4").arg(at.x()).arg(at.y()).arg(atBack.x()).arg(atBack.y());
    if (!doc::isFigureKind(kind) && !isIcon(source) && linesTrimmed(source.value(Eintrag)) != back.value(Eintrag))
        return QStringLiteral("its text came back as \"%1\"").arg(back.value(Eintrag));
    if (doc::isTextKind(kind) || doc::isPolyKind(kind)) {
        for (const Cell c : {Groesse, Vg, Hg}) {
            const int v = source.value(c).toInt();
            // Colours travel as the palette's 16 numbers.
            if (c != Groesse && (v < 0 || v > 15))
                continue;
            if (back.value(c).toInt() != v)
                return QStringLiteral("field %1 (%2) came back as %3").arg(int(c)).arg(v).arg(back.value(c));
        }
    }
    return {};
}

// The entries left out as the import's summary lists them ("Nicht
// importiert:" and one line each).
inline QStringList leftOut(const QStringList& said)
{
    for (const QString& text : said) {
        const qsizetype at = text.indexOf(QLatin1String("Nicht importiert:"));
        if (at < 0)
            continue;
        QString rest = text.mid(at + 17);
        rest.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        return rest.split(u'\r', Qt::SkipEmptyParts);
    }
    return {};
}

// The redraw's questions after an import whose "Ja" deletes an entry: a
// picture it cannot read, an area with fewer than three corners (one that
// was being drawn as it was exported).
inline bool asksToDelete(const QString& question)
{
    return question.contains(QStringView(u"gelöscht werden")) || question.contains(QStringView(u"Karteneintrag löschen"));
}

// The source's rows (header row excluded) against the copy's rows after the
// import: each row that travels comes back in order as itself (see
// difference), or the summary names one more entry left out, in order, or
// the user agreed to delete it on the way (`deletions`: the questions
// answered "Ja", see asksToDelete);
// nothing else comes, and the summary's count is the rows that came, less
// those deleted.
inline QString roundTripFault(const QList<QStringList>& source, const QList<QStringList>& importedRows,
                              const QStringList& said, const QStringList& deletions = {})
{
    QList<QStringList> imported;
    for (const QStringList& row : importedRows)
        if (!isDraft(row))
            imported << row;
    const QStringList skipped = leftOut(said);
    // A draft came in, counts, and the redraw asks about its corners, naming
    // it by its name in the copy (renamed where the name was taken): such a
    // question deletes a draft first.
    qsizetype drafts = 0;
    for (const QStringList& row : source)
        drafts += isDraft(row) ? 1 : 0;
    QStringList named;
    qsizetype gone = 0;
    for (const QString& question : deletions) {
        if (question.contains(QLatin1String("Eckpunkte")) && gone < drafts)
            ++gone;
        else
            named << question;
    }
    // The other questions name an entry by its text (a picture's file) or
    // its name.
    const auto deleted = [&named](const QStringList& row) {
        for (const QString& question : named)
            if ((!row.value(Eintrag).isEmpty() && question.contains(row.value(Eintrag)))
                || (!row.value(Id).isEmpty() && question.contains(row.value(Id))))
                return true;
        return false;
    };
    qsizetype next = 0;
    qsizetype nextSkipped = 0;
    for (const QStringList& row : source) {
        if (!travels(row))
            continue;
        if (deleted(row) && (next >= imported.size() || !difference(row, imported[next]).isEmpty())) {
            ++gone;
            continue;
        }
        if (next < imported.size()) {
            const QString why = difference(row, imported[next]);
            if (why.isEmpty()) {
                ++next;
                continue;
            }
            if (nextSkipped >= skipped.size())
                return QStringLiteral("the entry %1 did not come back as itself: %2 (%3)")
                    .arg(row.join(u'|'), why, imported[next].join(u'|'));
        }
        if (nextSkipped >= skipped.size())
            return QStringLiteral("the entry %1 neither came back nor was named by the import: %2")
                .arg(row.join(u'|'), said.join(QStringLiteral(" / ")));
        ++nextSkipped;
    }
    if (next < imported.size())
        return QStringLiteral("the import wrote an entry the map did not have: %1").arg(imported[next].join(u'|'));
    const QString count = QString::number(importedRows.size() + gone) + QStringLiteral(" Einträge wurden importiert.");
    bool counted = false;
    for (const QString& text : said)
        counted = counted || text.trimmed().startsWith(count);
    if (!counted)
        return QStringLiteral("the import's count does not say %1: %2").arg(count, said.join(QStringLiteral(" / ")));
    return {};
}

}  // namespace kvxtrip
