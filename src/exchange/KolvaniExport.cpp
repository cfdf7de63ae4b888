/*
 * Writes the entries of the open map to a Kolvani file and supplies the code conversions and the
 * file dialog for it. Export_Kolv gets a path, reads each table row into a KolvExportRecord
 * through recordOf, then lets entryLines turn the records into text, and writes the bytes in one
 * step at the end. Typ, colour, font and line-end codes are translated on the way, in forms that
 * the import functions declared in the same header turn back. One serial number runs through all
 * entries, so the records must be written in table order. The dialog askKolvFile also serves the
 * import.
 */
#include "exchange/KolvaniFile.h"

#include "common/SplitPath.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/FileUtils.h"
#include "document/MapDocument.h"
#include "document/TypCode.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Cp1252.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/FileOps.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/UiHost.h"
#include "table/Tbl.h"

#include <QVector>
#include <array>
#include <cmath>

namespace exchange {

namespace {

const QString kExportTitle = QStringLiteral("Karteneinträge in eine Kolvani-Datei exportieren");

// A whole number with at least three digits, the sign in front ("#000").
QString threeDigits(long long v)
{
    // The width is a minimum, since rightJustified does not cut: 7 gives "007", -45 gives "-045"
    // and 1234 stays "1234".
    const QString digits = QString::number(std::llabs(v)).rightJustified(3, u'0');
    return v < 0 ? QStringLiteral("-") + digits : digits;
}

// A number as the file writes it: a point as decimal separator.
QString plainNumber(double v)
{
    // The 'g' format drops trailing zeros, so a doubled size of 16.0 is written as "16".
    return QString::number(v, 'g', 15);
}

// A number with one leading blank when it is not negative.
QString blankNumber(long long v)
{
    return v < 0 ? QString::number(v) : QStringLiteral(" ") + QString::number(v);
}

// One table row between reading and writing. recordOf fills the strings in the file's form;
// entryLines then changes some of them, so the numbers of the box are kept apart: a figure's xline
// and yline become "0" while wi and hi still hold its extent.
struct KolvExportRecord {
    QString key, text, font, size, fore, back, frame, opacity, x, y, xline, yline, type;
    int serial = 0;
    QString code;
    QString fill;  // a figure's fill digit
    int xi = 0, yi = 0, wi = 0, hi = 0;  // the figure's box
};

// Failure during the export: OK goes on (true), Cancel ends it.
bool goesOn(const vb::VbError& error)
{
    return vb::MsgBox(error.description() + QStringLiteral("\rFehler 173 in Module 15."),
                      ui::vbOKCancel + ui::vbQuestion, kExportTitle) == ui::vbOK;
}

// The file's type code of a Typ. Every case here has its counterpart in kolvEntryType, so a change
// on one side needs the same change on the other.
QString typeCode(int typ, int xline)
{
    // A hidden entry is its kind's code negated, as the import reads it back.
    if (doc::typHidden(typ)) {
        const QString shown = typeCode(doc::typKind(typ), xline);
        return shown.isEmpty() ? shown : QLatin1Char('-') + shown;
    }
    switch (typ) {
    case 0:
        // The import reads 10 as kind 0 and 11 as kind 1, so a kind 0 with a positive Xline comes
        // back as kind 1.
        return xline > 0 ? QStringLiteral("11") : QStringLiteral("10");
    case 1:
        return QStringLiteral("11");
    case 2:
        return QStringLiteral("13");
    case 3:
        return QStringLiteral("12");
    case 5:
        return QStringLiteral("50");
    case 11:
        return QStringLiteral("60");
    // The file has the figure kinds 20 and 21 changed over, and likewise 22 and 23; the import
    // changes them back.
    case 20:
        return QStringLiteral("21");
    case 21:
        return QStringLiteral("20");
    case 22:
        return QStringLiteral("23");
    case 23:
        return QStringLiteral("22");
    default:
        // Kinds without a code of their own keep their number, among them 4 and 40, which
        // entryLines gives a point line, and 15, which it leaves out.
        return QString::number(typ);
    }
}

KolvExportRecord recordOf(dao::Recordset& rs)
{
    KolvExportRecord r;
    const QString id = rs.Fields("ID").Value().toString();
    // Any ID containing "Text" becomes plain "Text", which entryLines later replaces by a numbered
    // tag.
    r.key = id.contains(QLatin1String("Text")) ? QStringLiteral("Text") : id;
    r.text = rs.Fields("Eintrag").Value().toString();
    int typ = rs.Fields("Typ").Value().toInt();
    // Marked entries are written as their base kind.
    typ = doc::unmarkTyp(typ);
    const int size = rs.Fields("Größe").Value().toInt();
    r.size = QString::number(size);
    r.fore = KolvColor(rs.Fields("VG").Value().toInt());
    r.back = KolvColor(rs.Fields("HG").Value().toInt());
    // The frame code by the same colour-number table, which the import
    // reads back: left empty, every frame came back shown.
    r.frame = KolvColor(rs.Fields("RA").Value().toInt());
    r.opacity = QStringLiteral("1.0");
    r.xi = rs.Fields("Xmap").Value().toInt();
    r.yi = rs.Fields("Ymap").Value().toInt();
    r.wi = rs.Fields("Xline").Value().toInt();
    r.hi = rs.Fields("Yline").Value().toInt();
    r.x = QString::number(r.xi);
    r.y = QString::number(r.yi);
    r.xline = QString::number(r.wi);
    r.yline = QString::number(r.hi);
    // Must start as false, because kolvFontCode only ever sets it and never clears it.
    bool transparent = false;
    r.font = kolvFontCode(rs.Fields("Schrift").Value().toString(), transparent);
    if (transparent)
        r.opacity = QStringLiteral("0.5");
    // A negative Yline of a line or area marks it as transparent. The sign travels as opacity 0.5:
    // entryLines writes the style without it, and the import puts the minus back when the opacity
    // is below 0.6.
    if ((r.key.contains(QLatin1String("Linie")) || r.key.contains(QLatin1String("Flaeche"))) && r.hi < 0)
        r.opacity = QStringLiteral("0.5");
    // The import halves the size over the same range 0 to 4, so a size of 8 is written as "16" and
    // comes back as 8. A Typ outside the range keeps its size in both directions.
    if (typ >= 0 && typ <= 4)
        r.size = plainNumber(2.0 * size);
    r.type = typeCode(typ, r.wi);
    // The scale bar carries its length and unit in the text, as the import's scaleBarText takes it
    // apart: Schrift "200" and Eintrag "Meter" give "200 - Meter - 5". This replaces the font and
    // size set above, so it has to come last.
    if (doc::typKind(typ) == 11) {
        r.key = QStringLiteral("Skala");
        r.text = rs.Fields("Schrift").Value().toString() + QStringLiteral(" - ") + r.text + QStringLiteral(" - 5");
        r.font = QStringLiteral("Arial");
        r.size = QStringLiteral("12");
    }
    return r;
}

// The point line of a line or area: its vertices up to the end mark.
QString pointLine(const QString& id)
{
    // The table name is the ID without a leading minus and without the line-end suffix: "Linie3 -
    // P0110L005B003" opens the table "Linie3".
    QString name = id.trimmed();
    if (name.startsWith(u'-'))
        name.remove(0, 1);
    const int dash = name.indexOf(u'-');
    if (dash >= 0)
        name.truncate(dash);
    name = name.trimmed();
    QString line;
    dao::Recordset points = doc::dbMap.OpenRecordset(name, dao::dbOpenTable);
    for (points.MoveFirst(); !points.Eof(); points.MoveNext()) {
        const int x = points.Fields("xf").Value().toInt();
        // An xf of -16000 is the end mark and no vertex; rows behind it are not written. Without a
        // mark the loop runs to the end of the table.
        if (x == -16000)
            break;
        line += QString::number(x) + u',' + QString::number(points.Fields("yf").Value().toInt()) + u'/';
    }
    points.Close();
    return line;
}

// The four corners of the box, beginning at its reference point. The import takes the position
// from the first and the extent from the third minus the first, so their order matters: x 10, y
// 20, width 30, height 40 gives " 10.0, 20.0/ 40.0, 20.0/ 40.0, 60.0/ 10.0, 60.0/".
QString cornerLine(const KolvExportRecord& r)
{
    const auto corner = [](long long x, long long y) {
        return blankNumber(x) + QStringLiteral(".0,") + blankNumber(y) + QStringLiteral(".0/");
    };
    return corner(r.xi, r.yi) + corner(r.xi + r.wi, r.yi) + corner(r.xi + r.wi, r.yi + r.hi) +
           corner(r.xi, r.yi + r.hi);
}

bool isFigureCode(const QString& code)
{
    return code == u"20" || code == u"21" || code == u"22" || code == u"23";
}

// The lines of one entry, or "" when it is not written.
QString entryLines(KolvExportRecord& r, int& serial)
{
    static const QString kIcoText = QStringLiteral(
        "<BR>Bitte wandeln Sie diese ICO-Bilddatei<BR>in ein anderes Bildformat um,<BR>z.B. in gif- oder "
        "png-Format.");
    // The kind's code, also of a hidden entry (its code negated).
    const QString kindCode = r.type.startsWith(u'-') ? r.type.mid(1) : r.type;
    // An empty type comes from the blank record that Export_Kolv puts in for an unreadable row;
    // kind 15 is not exported.
    if (kindCode.isEmpty() || kindCode == u"15")
        return {};
    QString tag = r.key;
    // Draws the next serial number and makes the tag from it. The count is shared by all prefixes,
    // so a text, a picture and a line in a row become T-1, B-2 and L-3. An entry that matches no
    // prefix, such as "Skala", keeps its key as tag and serial 0.
    const auto next = [&](const char* prefix) {
        r.serial = ++serial;
        tag = QLatin1String(prefix) + QString::number(r.serial);
    };
    if (r.key.contains(QLatin1String("Text")))
        next("T-");
    if (r.key.contains(QLatin1String("Bild"))) {
        next("B-");
        r.size = QStringLiteral("12");
        QString file = r.text.trimmed();
        // With two or more backslashes the text is taken as a full path and only the part after
        // the last one is tested for ".ico".
        if (r.text.count(u'\\') >= 2)
            file = r.text.mid(r.text.lastIndexOf(u'\\') + 1).trimmed();
        if (file.contains(QLatin1String(".ico"), Qt::CaseInsensitive)) {
            r.text = QStringLiteral("<HTML>") + r.text + kIcoText;
            r.font = QStringLiteral("Arial");
            // Only the written type changes to a text; kindCode keeps the kind found at the start.
            r.type = r.type.startsWith(u'-') ? QStringLiteral("-10") : QStringLiteral("10");
        }
    }
    bool figure = false;
    if (r.key.contains(QLatin1String("Figur"))) {
        const QString font = r.font.trimmed();
        // The fill digit is the last character of the font code, so it must be taken before the
        // font is overwritten with Arial. It goes out in the attribute line, from which the import
        // builds "F" plus the digit again.
        r.fill = font.isEmpty() ? QString() : font.right(1);
        next("G-");
        r.text = QStringLiteral("Figur-") + QString::number(r.serial);
        r.font = QStringLiteral("Arial");
        r.xline = QStringLiteral("0");
        r.yline = QStringLiteral("0");
        figure = isFigureCode(kindCode);
    }
    if (!figure) {
        if (r.key.contains(QLatin1String("Linie"))) {
            next("L-");
            r.code = kolvLineEndCode(r.key);
        }
        if (r.key.contains(QLatin1String("Flaeche")))
            next("F-");
    }
    const QString text = getEintrag(r.text);
    // An entry without text is dropped after its number was drawn, so the numbers in the file can
    // have gaps.
    if (text.isEmpty())
        return {};
    const QString crcrlf = QStringLiteral("\r\r\n");
    // Thirteen fields, each closed by a semicolon, so that a split gives 14 pieces. The import
    // relies on this final semicolon to count the fields back when the text itself contains one.
    QString out = tag + u';' + text + u';' + r.font + u';' + r.size.trimmed() + u';' + r.fore.trimmed() + u';' +
                  r.back.trimmed() + u';' + r.frame.trimmed() + u';' + r.opacity + u';' + r.x.trimmed() + u';' +
                  r.y.trimmed() + u';' + r.xline.trimmed() + u';' + r.yline.trimmed() + u';' + r.type + u';' +
                  crcrlf;
    const QString number = QString::number(r.serial);
    if (kindCode == u"4" || kindCode == u"40") {
        QString points;
        try {
            points = pointLine(r.key);
        } catch (const vb::VbError& error) {
            // OK writes the entry with an empty point line, and the import then reports its
            // vertices as missing. Cancel passes the error on to Export_Kolv.
            if (!goesOn(error))
                throw;
        }
        QString style = r.yline.trimmed();
        if (style.startsWith(u'-'))
            style.remove(0, 1);
        const QString kind = tag.contains(u'L') ? QStringLiteral("L") : tag.contains(u'F') ? QStringLiteral("F")
                                                                                              : QString();
        // The import finds the values by position between the "#" signs: 1 is the kind, 3 and 4
        // are Xline and Yline, 6 is the line-end code. An empty value therefore keeps its "#", as
        // the code of an area does.
        out += points + crcrlf + tag + u'#' + kind + u'#' + number + u'#' + r.xline.trimmed() + u'#' + style +
               u'#' + (kindCode == u"40" ? u'1' : u'0') + u'#' + (kind == u"F" ? QString() : r.code) +
               QStringLiteral("#\r\n");
    } else if (isFigureCode(kindCode)) {
        // Same layout as for a line, with the fill digit at position 4, where the import looks for
        // it.
        out += cornerLine(r) + crcrlf + tag + QStringLiteral("#G#") + number + QStringLiteral("#2#") + r.fill +
               QStringLiteral("#0#0#\r\n");
    }
    return out;
}

struct ExportCancelled {};

}  // namespace

QString KolvColor(int index)
{
    // Each number from 1 to 16 occurs exactly once, so the mapping can be undone. Index 2 gives
    // "7" and index 12 gives "10".
    static constexpr std::array<int, 16> kNumber = {1, 2, 7, 4, 5, 6, 11, 13, 9, 3, 8, 14, 10, 12, 15, 16};
    if (index >= 0 && index <= 15)
        return QString::number(kNumber[std::size_t(index)]);
    // The leading blank of a value above 15 does not reach the file, since entryLines trims the
    // colour fields.
    return index < 0 ? QString::number(index) : QStringLiteral(" ") + QString::number(index);
}

QString getEintrag(const QString& text)
{
    if (!text.contains(u'\r'))
        return text;
    QStringList pieces = text.split(u'\r');
    for (QString& piece : pieces) {
        int from = 0, to = int(piece.size());
        // Only blanks are trimmed, so the line feed of a CR LF stays at the start of its piece:
        // "a", CR LF, "b" becomes "<HTML>a<BR>", a line feed and "b</HTML>". The import takes that
        // line feed together with the "<BR>".
        while (from < to && piece[from] == u' ')
            ++from;
        while (to > from && piece[to - 1] == u' ')
            --to;
        piece = piece.mid(from, to - from);
    }
    return QStringLiteral("<HTML>") + pieces.join(QStringLiteral("<BR>")) + QStringLiteral("</HTML>");
}

QString kolvLineEndCode(const QString& id)
{
    // The search starts at index 1, so that a leading minus of the ID is not taken for the dash
    // before the suffix.
    const int dash = id.indexOf(u'-', 1);
    if (dash < 0)
        return QStringLiteral("-");
    const QString suffix = id.mid(dash + 1).trimmed();
    // A position behind the end gives a null character, which equals no '1', so a short suffix
    // leaves the later flags off.
    const auto at = [&](int i) { return i < suffix.size() ? suffix[i] : QChar(); };
    // Position 0 of the suffix is the shape, with C written as O; positions 2, 4 and 3 switch on
    // A, T and E, and position 1 chooses s or f. "C1001L012B020" gives "OTs>L120B100".
    QString code = at(0) == u'C' ? QStringLiteral("O") : QString(at(0));
    if (at(2) == u'1')
        code += u'A';
    if (at(4) == u'1')
        code += u'T';
    if (at(3) == u'1')
        code += u'E';
    code += at(1) == u'1' ? u's' : u'f';
    const auto numberAfter = [&](QChar letter) {
        // Starts behind the shape letter, so that the shape is never read as the L or B of a
        // measure. A missing letter gives 0, and at most three digits are read.
        const int i = suffix.indexOf(letter, 1);
        if (i < 0)
            return 0;
        QString digits;
        for (int k = i + 1; k < suffix.size() && k <= i + 3 && suffix[k].isDigit(); ++k)
            digits += suffix[k];
        return digits.toInt();
    };
    // The file counts L in tenths and B in fifths of the stored unit, so 12 becomes 120 and 20
    // becomes 100; kolvLineEndSuffix divides by the same factors.
    code += QStringLiteral(">L") + threeDigits(numberAfter(u'L') * 10LL) + u'B' + threeDigits(numberAfter(u'B') * 5LL);
    return code;
}

QString kolvFontCode(const QString& schrift, bool& transparent)
{
    QString font = schrift;
    // "-T" has to go first, because the rotation step below replaces everything after "<" and
    // would lose it: "Arial<45-T" gives "Arial<-045" with transparent set.
    const int t = font.indexOf(QLatin1String("-T"));
    if (t >= 0) {
        transparent = true;
        font.remove(t, 2);
    }
    const int lt = font.indexOf(u'<');
    if (lt >= 0) {
        const long long a = std::llround(vb::Val(font.mid(lt + 1)));
        font = font.left(lt) + u'<' + threeDigits(-a);
    }
    return font;
}

QString detail::askKolvFile(bool forExport)
{
    QString file = ::Tbl->Data1->DatabaseName();
    QString folder;
    paths::Split_Path(file, folder);
    ui::FileDialogRequest request;
    request.mode = forExport ? ui::FileDialogRequest::Save : ui::FileDialogRequest::Open;
    request.title = forExport ? QStringLiteral("Name der Exportdatei:") : QStringLiteral("Name der Importdatei:");
    request.flags = 9;
    request.initDir = folder;
    // Suggests the name of the open database without its last four characters, the dot and a
    // three-letter extension.
    request.fileName = file.left(file.size() - 4);
    request.defaultExt = QStringLiteral("kvx");
    request.filter = QStringLiteral("Kolvani-Datei (*.kvx)|*.kvx");
    // The export asks its own question before an existing file is replaced.
    request.confirmOverwrite = false;
    for (;;) {
        QString path;
        try {
            path = ui::host().fileDialog(request).fileName;
        } catch (const vb::VbError& error) {
            if (error.number() == vb::err::DialogCancel)
                return {};
            const QString number = forExport ? QStringLiteral("174") : QStringLiteral("176");
            if (vb::MsgBox(error.description() + QStringLiteral("\rFehler ") + number + QStringLiteral(" in Module 15."),
                           ui::vbOKCancel + ui::vbQuestion,
                           forExport ? QStringLiteral("Name für Exportdatei auswählen")
                                     : QStringLiteral("Name für Importdatei auswählen")) != ui::vbOK)
                return {};
        }
        if (forExport && doc::isOwnFileOfOpenMap(path)) {
            // The entries in use are never replaced by their export: the dialog again.
            vb::MsgBox(doc::ownFileRefusal(path), ui::vbExclamation,
                       QStringLiteral("Datenbank in eine Kolvani-Datei exportieren"));
            request.fileName = path;
            continue;
        }
        // One test for both uses: an export is done when the file does not exist, an import when
        // it does. An empty path, also the one left after OK on a dialog error, goes back as
        // cancelled.
        if (path.isEmpty() || doc::File_Exists(path) != forExport)
            return path;
        if (forExport) {
            // Yes replaces the file, No shows the dialog again.
            if (vb::MsgBox(path + QStringLiteral("\rDiese Datei existiert bereits.\rSoll sie überschrieben werden?"),
                           ui::vbYesNo + ui::vbInformation,
                           QStringLiteral("Datenbank in eine Kolvani-Datei exportieren")) == ui::vbYes)
                return path;
        } else if (vb::MsgBox(path + QStringLiteral("\rDiese Datei existiert nicht.\rBitte wählen Sie eine andere "
                                                    "Datei mit der Endung *.kvx für den Import aus"),
                              ui::vbYesNo + ui::vbInformation,
                              QStringLiteral("Karteneinträge aus einer Kolvani-Datei importieren")) != ui::vbYes) {
            // No returns the missing file: the import then reports it.
            return path;
        }
        // The dialog opens again with the path just chosen.
        request.fileName = path;
    }
}

QString Get_Kolv_ExportName()
{
    return detail::askKolvFile(true);
}

void Export_Kolv()
{
    // Created before the first move in the shared rsMapData and alive until the method ends, so
    // every early return is covered too.
    doc::CurrentRowGuard keepCurrentRow;
    const QString path = Get_Kolv_ExportName();
    if (path.isEmpty())
        return;
    try {
        dao::Recordset& rs = doc::rsMapData;
        // Without an open table the count is 0 and the export ends with the same message as for an
        // empty one.
        const int count = rs ? rs.RecordCount() : 0;
        // The first row is never written, so a table needs at least two rows to have something to
        // export.
        if (count < 2) {
            vb::MsgBox(::Tbl->Data1->DatabaseName() +
                           QStringLiteral("\rDiese Datei ist leer.\rDer Export dieser Datei wird abgebrochen."),
                       ui::vbOKOnly, kExportTitle);
            return;
        }
        QVector<KolvExportRecord> records;
        records.reserve(count);
        rs.MoveFirst();
        for (int i = 0; i < count && !rs.Eof(); ++i, rs.MoveNext()) {
            try {
                records.push_back(recordOf(rs));
            } catch (const vb::VbError& error) {
                if (!goesOn(error))
                    return;
                // A blank record holds the place of the unreadable row. Without it a failure in
                // the first row would move the second to index 0, where the loop below does not
                // write it.
                records.push_back(KolvExportRecord());
            }
        }
        // The import recognises this heading by "Map =" and skips it.
        QByteArray bytes = vb::cp1252::encode(QStringLiteral("Map = ") + doc::strMapPath +
                                              QStringLiteral(",  Overlay = ") + path + QStringLiteral(",  Import = ") +
                                              doc::Get_MdbName() + QStringLiteral("\r\r\n\r\n"));
        int serial = 0;
        for (int i = 1; i < records.size(); ++i) {
            try {
                // The bytes grow only once entryLines has returned, so an entry that fails leaves
                // no partial lines behind.
                bytes += vb::cp1252::encode(entryLines(records[i], serial));
            } catch (const vb::VbError& error) {
                if (!goesOn(error))
                    return;
            }
        }
        // A temporary file and a rename: a failed export leaves an earlier file whole.
        // A failed write is no question of going on: it says which file and why.
        if (const auto failure = vb::attempt([&] { vb::writeFileBytes(path, bytes); })) {
            vb::MsgBox(failure->description() + QStringLiteral("\rDie Kolvani Exportdatei wurde nicht geschrieben."),
                       ui::vbOKOnly + ui::vbExclamation, kExportTitle);
            return;
        }
        vb::MsgBox(QStringLiteral("Die Kolvani Exportdatei\r") + path + QStringLiteral("\rwurde geschrieben."),
                   ui::vbOKOnly + ui::vbInformation, QStringLiteral("Karteinträge in eine Kolvani-Datei exportieren"));
    } catch (const vb::VbError& error) {
        // The answer is not used: either button ends the export here.
        goesOn(error);
    }
}

}  // namespace exchange
