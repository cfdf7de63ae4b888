// The entry register (sheet "Kataster").
#include "analysis/AssignedEntries.h"
#include "analysis/LineAreaReports.h"
#include "analysis/Measuring.h"
#include "analysis/ReportText.h"
#include "common/StandardColours.h"
#include "document/EntryDatabase.h"
#include "document/MapDocument.h"
#include "document/TextHelpers.h"
#include "document/TypCode.h"
#include "entries/EntryAttributes.h"
#include "entries/LinesAreas.h"
#include "exchange/ResultWorkbook.h"
#include "mapview/Map.h"
#include "platform/dao/JetText.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/sheet/Workbook.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// One record of MapData held in memory. values follows the order of the column names read with it,
// so an index into that list fits both. id is the ID column as text, kept apart because grouping
// and assignment test it repeatedly.
struct Entry {
    QString id;
    QVariantList values;
};

// Fields that get no column of their own.
bool hasColumn(const QString& field)
{
    // A name in this list only loses its column. Kataster_XL() still reads VG, HG and RA to colour
    // the Eintrag cell, and Typ to group an entry whose ID names no kind.
    static const QStringList none = {QStringLiteral("VG"),    QStringLiteral("HG"),    QStringLiteral("RA"),
                                     QStringLiteral("Xmap"),  QStringLiteral("Ymap"),  QStringLiteral("Xline"),
                                     QStringLiteral("Yline"), QStringLiteral("Typ")};
    return !none.contains(field, Qt::CaseInsensitive);
}

// The open length of the loaded point list, segment by segment as the line
// report sums it.
float openLength()
{
    // Works on whatever list is loaded, so Calc_Punkttabelle() must have run for the line first.
    // Points count from index 1 to nXlsRow, and the end is not joined to the start. With nXlsRow =
    // 3 and the points (0,0), (3,4), (3,10) the sum is 5 + 6 = 11. The size test guards against a
    // shorter list.
    const std::vector<QPoint>& p = entries::arrPunkte;
    float length = 0;
    for (int i = 1; i < nXlsRow && std::size_t(i + 1) < p.size(); ++i) {
        const QPoint d = p[std::size_t(i + 1)] - p[std::size_t(i)];
        // The conversion to double comes before the product, so large differences cannot overflow
        // int.
        length += float(std::sqrt(double(d.x()) * d.x() + double(d.y()) * d.y()));
    }
    return length;
}

}  // namespace

// Reads MapData into entries, gives each one a group, then writes up to four sections: areas,
// lines, texts, pictures. Texts and pictures assigned to an area or line follow directly below it,
// and listed keeps them from appearing again in their own section. row is the shared write
// position that title and the loops move on. The loops that write check step.left(), so a
// cancelled run goes on to the clean-up.
void Kataster_XL()
{
    // Has to come before the query: the table is read only once, so anything stored later would be
    // missing from the sheet.
    Store_TypingBeforeReport();
    vb::Steps step = reportSteps(426);
    forms::Map& m = *::Map;
    vb::ignoreErrors([&] {
        if (m.Text2)
            m.Text2->setEnabled(false);
    });
    vb::ignoreErrors([&] { m.Lesezeichen = doc::rsMapData.Bookmark(); });

    // The entries sorted by Eintrag (German collation), read once.
    QStringList fields;
    QVector<Entry> entries;
    step([&] {
        // A recordset of its own, so reading to the end does not move doc::rsMapData.
        dao::Recordset sorted = doc::dbMap.OpenRecordset(QStringLiteral("SELECT * FROM MapData ORDER BY [Eintrag]"),
                                                         dao::dbOpenSnapshot);
        for (int i = 0; i < sorted.FieldCount(); ++i)
            fields << sorted.Fields(i).Name();
        for (; !sorted.Eof(); sorted.MoveNext()) {
            Entry e;
            for (int i = 0; i < fields.size(); ++i)
                e.values << sorted.Fields(i).Value();
            e.id = sorted.Fields("ID").Value().toString();
            entries.push_back(e);
        }
        sorted.Close();
        // MapData's text columns may lack the layer's German collation (maps
        // made before it): the order is made German here, ties as read.
        const int text = int(fields.indexOf(QStringLiteral("Eintrag")));
        std::stable_sort(entries.begin(), entries.end(), [text](const Entry& a, const Entry& b) {
            // value() gives an empty variant for an index that does not exist, so without an
            // Eintrag column all texts compare equal and the stable sort keeps the order as read.
            return dao::compareGerman(a.values.value(text).toString(), b.values.value(text).toString()) < 0;
        });
    });
    // Gives -1 for a column the table does not have.
    auto fieldIndex = [&fields](const char* name) { return int(fields.indexOf(QString::fromUtf8(name), 0)); };
    const int idField = fieldIndex("ID"), textField = fieldIndex("Eintrag"), fontField = fieldIndex("Schrift"),
              sizeField = fieldIndex("Größe"), vgField = fieldIndex("VG"), hgField = fieldIndex("HG"),
              raField = fieldIndex("RA");
    // Turns -1, or an index past the end, into an empty variant, so callers need no check for a
    // missing column.
    auto value = [](const Entry& e, int field) { return field >= 0 && field < e.values.size() ? e.values[field] : QVariant(); };

    sheet::Worksheet* ws = nullptr;
    // Takes ws by reference because the sheet is opened only below; cell must not be called before
    // that.
    auto cell = [&ws](int r, int c) -> sheet::Cell& { return reportCell(ws, r, c); };
    int row = 3;
    step([&] { ws = openReportSheet(QStringLiteral("Kataster")); });
    step([&] { cell(1, 1).value = vb::LoadResString(427); });
    step([&] { cell(2, 1).value = doc::strMapPath; });
    const QString unit = m.MASSEINHT;

    // One entry row; kind is the listing's kind word, measures what the
    // area or line measured (areas: area and perimeter; lines: length).
    auto entryRow = [&](const Entry& e, const QString& kind, const QVariant& measure3, const QVariant& measure4) {
        int column = 0;
        // column counts only the fields that pass hasColumn(), so the sheet has no gaps. title
        // counts the same way, which keeps headings above their values; change both together.
        for (int f = 0; f < fields.size() && !step.left(); ++f) {
            if (!hasColumn(fields[f]))
                continue;
            ++column;
            const int c = column;
            if (f == idField) {
                step([&] {
                    QString id = e.id;
                    cell(row, c).alignment = sheet::Centred;
                    // Only lines get the shortened ID. It is worked out on a copy, so the entry
                    // keeps its full one.
                    cell(row, c).value = kind == QLatin1String("Linie") ? doc::Cut_AtDash(id) : e.id;
                });
            } else if (f == textField) {
                // Each property has a step of its own, so an error in a colour or font does not by
                // itself cost the cell its text.
                step([&] { cell(row, c).fontColour = sheetColour(wholeValue(value(e, vgField))); });
                step([&] { cell(row, c).fill = sheetColour(wholeValue(value(e, hgField))); });
                step([&] { cell(row, c).fontName = value(e, fontField).toString(); });
                step([&] {
                    const int ra = wholeValue(value(e, raField));
                    // An RA from 0 to 15 takes the place of the background colour: RA 4 gives
                    // frameIndex(4, 4), while RA 20 with HG 7 gives frameIndex(20, 7).
                    const int hg = ra >= 0 && ra <= 15 ? ra : wholeValue(value(e, hgField));
                    cell(row, c).border = sheetColour(frameIndex(ra, hg));
                });
                step([&] { cell(row, c).alignment = sheet::Centred; });
                step([&] { cell(row, c).value = value(e, textField).toString(); });
            } else if (f == fontField) {
                // The Schrift column is reused for an area's size or a line's length. Texts and
                // pictures, also those passed as "Text>" and "Bild>", leave it empty.
                step([&] {
                    if (kind == QLatin1String("Flaeche") || kind == QLatin1String("Linie"))
                        cell(row, c).value = measure3;
                });
            } else if (f == sizeField) {
                step([&] {
                    // The Größe column carries an area's perimeter. Lines leave it empty, so their
                    // measure4 is not written.
                    if (kind == QLatin1String("Flaeche"))
                        cell(row, c).value = measure4;
                });
            } else {
                step([&] {
                    cell(row, c).alignment = sheet::Centred;
                    cell(row, c).value = value(e, f);
                });
            }
        }
    };

    // Leaves row on the last line it used. From row 3, an area section has its title on 5,
    // headings on 6 and units on 7, and the caller's ++row puts the first entry on 8. A text or
    // picture section returns after the title on 5, so its first entry goes to 6.
    auto title = [&](const QString& kind) {
        row += 2;
        step([&] {
            cell(row, 1).bold = true;
            cell(row, 1).value = kind == QLatin1String("Flaeche") ? QStringLiteral("Flächen:")
                                 : kind == QLatin1String("Linie") ? QStringLiteral("Linien:")
                                 : kind == QLatin1String("Text")  ? QStringLiteral("Texteinträge:")
                                                                  : QStringLiteral("Bildeinträge:");
        });
        const bool area = kind == QLatin1String("Flaeche");
        if (!area && kind != QLatin1String("Linie"))
            return;
        ++row;
        int column = 0;
        for (int f = 0; f < fields.size() && !step.left(); ++f) {
            if (!hasColumn(fields[f]))
                continue;
            const int c = ++column;
            step([&] {
                QString head, units;
                if (f == idField)
                    head = QStringLiteral("ID");
                else if (f == textField)
                    head = QStringLiteral("Eintrag");
                else if (f == fontField) {
                    // Renames the two reused columns to match what entryRow puts in them.
                    head = area ? QStringLiteral("Flächengröße") : QStringLiteral("Länge");
                    units = area ? unit + QStringLiteral("^2") : unit;
                } else if (f == sizeField) {
                    head = area ? QStringLiteral("Umfang") : QString();
                    units = area ? unit : QString();
                } else
                    head = fields[f];
                cell(row, c).alignment = sheet::Centred;
                cell(row, c).value = head;
                cell(row + 1, c).alignment = sheet::Centred;
                cell(row + 1, c).value = units;
            });
        }
        ++row;
    };

    // Each entry in one group. The ID's kind word decides, as it always did;
    // an entry whose ID names no kind (an imported "T-3", a text whose ID an
    // exchange made its former text) takes the kind the map draws it as.
    enum Group { Unlisted, Area, Line, Text, Picture };
    const int typField = fieldIndex("Typ");
    auto groupOf = [&](const Entry& e) {
        // The search starts at 1, so a leading ">" does not count. The split matters because an
        // assigned entry's ID also names its target: "Text>Flaeche2" contains "Flaeche" but must
        // become a text.
        const bool assigned = e.id.indexOf(QLatin1Char('>'), 1) >= 0;
        if (!assigned) {
            if (e.id.contains(QLatin1String("Flaeche")))
                return Area;
            if (e.id.contains(QLatin1String("Linie")))
                return Line;
            if (e.id.contains(QLatin1String("Text")))
                return Text;
            if (e.id.contains(QLatin1String("Bild")))
                return Picture;
        } else if (e.id.contains(QLatin1String("Text>"))) {
            return Text;
        } else if (e.id.contains(QLatin1String("Bild>"))) {
            return Picture;
        }
        // The header row ("!" and the source file) is no entry.
        const QVariant typ = value(e, typField);
        if (typ.isNull() || !typ.isValid() || e.id.startsWith(QLatin1Char('!')))
            return Unlisted;
        const int kind = doc::typKind(typ.toInt());
        if (doc::isTextKind(kind))
            return Text;
        if (kind == doc::TypBild)
            return Picture;
        if (doc::isPolyKind(kind) && !assigned)
            return Line;
        return Unlisted;
    };
    // Shares its indexes with entries, as listed does, so entries must not be reordered from here
    // on.
    QVector<Group> groups;
    for (const Entry& e : entries)
        groups << groupOf(e);
    // Listed once: under the first area or line it is assigned to, else in
    // its own group (also when that area was deleted or is a figure).
    QVector<bool> listed(entries.size(), false);

    // Areas and lines come first so that they can claim their assigned entries; the last two
    // sections list what is left.
    for (const Group group : {Area, Line, Text, Picture}) {
        const QString kind = group == Area   ? QStringLiteral("Flaeche")
                             : group == Line ? QStringLiteral("Linie")
                             : group == Text ? QStringLiteral("Text")
                                             : QStringLiteral("Bild");
        const bool measured = group == Area || group == Line;
        bool started = false;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (step.left())
                break;
            const Entry& e = entries[i];
            if (groups[i] != group || listed[i])
                continue;
            listed[i] = true;
            QString target = e.id;
            // target both names the point table to measure and is the key isAssignedTo() compares
            // the other entries with.
            if (group == Line)
                target = entries::polyTableName(target);
            else
                target = target.trimmed();
            // Written with the first entry found, so an empty group gets no title.
            if (!started) {
                started = true;
                title(kind);
            }
            QVariant measure3 = 0.0, measure4 = 0.0;
            if (measured) {
                QString table = target;
                std::int32_t area = 0, outline = 0;
                double areaUnits = 0, outlineUnits = 0;
                // A missing point table does not drop the entry: its row shows this text instead
                // of a measure, and its assigned entries still follow.
                if (!Calc_Punkttabelle(table, area, areaUnits, outline, outlineUnits)) {
                    measure3 = QStringLiteral("Punkttabelle fehlt");
                    measure4 = QVariant();
                } else if (group == Area) {
                    measure3 = areaUnits;
                    measure4 = outlineUnits;
                } else {
                    // A line's length is its open path, as the line report sums it.
                    measure3 = double(openLength()) * double(sMassFaktor);
                }
            }
            ++row;
            entryRow(e, kind, measure3, measure4);
            if (!measured)
                continue;
            // Texts come before pictures, each in the sorted order.
            for (const Group assignedGroup : {Text, Picture})
                for (qsizetype a = 0; a < entries.size(); ++a) {
                    // Leaves only the inner loop; the section loop tests step.left() again before
                    // its next entry.
                    if (step.left())
                        break;
                    if (groups[a] != assignedGroup || listed[a] || !isAssignedTo(entries[a].id, target))
                        continue;
                    listed[a] = true;
                    ++row;
                    // The zeros are not written, since entryRow puts out measures for "Flaeche"
                    // and "Linie" only.
                    entryRow(entries[a], assignedGroup == Text ? QStringLiteral("Text>") : QStringLiteral("Bild>"), 0, 0);
                }
        }
    }

    // Clean-up, also after Cancel.
    vb::ignoreErrors([&] { doc::rsMapData.setBookmark(m.Lesezeichen); });
    // The run may have ended before a workbook was opened, hence the test. Saving must come before
    // Release_Workbook().
    vb::ignoreErrors([] {
        if (exchange::objWorkbook)
            exchange::Save_Workbook();
    });
    exchange::Release_Workbook();
}

}  // namespace analysis
