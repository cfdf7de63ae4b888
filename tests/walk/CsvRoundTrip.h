// The walk's round trip through a CSV list: the rows the program's export
// wrote, read by the walk on its own (not by the import it checks), and
// what must hold after the import of that file onto a copy of the map.
#pragma once

#include <QList>
#include <QMap>
#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <vector>
#include "exchange/CsvFiles.h"

namespace roundtrip {

// One row of the export: "Nr ; Eintrag ; x ; y ; Rechtswert ; Hochwert" (or
// "… ; Koordinaten nicht gefunden"); a text with line breaks runs over the
// next lines.
struct ExportedRow {
    int nr = 0;
    int fileLine = 0;  // 1-based, the row's first line
    QString firstLine;
    QString text;
    QPoint at;
    bool located = false;  // the export named coordinates
};

// The rows of the export's file (its lines as read); rows follow each other
// numbered from 1, up to the line "Ende".
inline std::vector<ExportedRow> exportedRows(const QStringList& lines)
{
    static const QString sep = QStringLiteral(" ; ");
    static const QString none = QStringLiteral(" ; Koordinaten nicht gefunden");
    int end = int(lines.lastIndexOf(QStringLiteral("Ende")));
    if (end < 0)
        end = int(lines.size());
    int first = 2;  // after the head line and a blank one
    for (int i = 0; i < end; ++i)
        if (lines[i].startsWith(QLatin1String("Nr ; Eintrag ; ")))
            first = lines.value(i + 1).startsWith(QLatin1String(";  ; Pixel")) ? i + 2 : i + 1;
    const bool quotedTexts = !lines.isEmpty() && lines.first().endsWith(QString::fromUtf8(exchange::kCsvQuotedNote));
    std::vector<ExportedRow> rows;
    QStringList texts;
    const auto startsRow = [](const QString& line, int nr) {
        return line.startsWith(QString::number(nr) + sep);
    };
    for (int i = first; i < end; ++i) {
        if (startsRow(lines[i], int(rows.size()) + 1)) {
            ExportedRow r;
            r.nr = int(rows.size()) + 1;
            r.fileLine = i + 1;
            r.firstLine = lines[i];
            rows.push_back(r);
            texts << lines[i];
        } else if (!texts.isEmpty()) {
            texts.last() += QStringLiteral("\r\n") + lines[i];
        }
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        QString row = texts[qsizetype(k)].mid(QString::number(rows[k].nr).size() + sep.size());
        rows[k].located = !row.endsWith(none);
        if (rows[k].located) {
            for (int cut = 0; cut < 2 && row.lastIndexOf(sep) >= 0; ++cut)
                row.truncate(row.lastIndexOf(sep));
        } else {
            row.chop(none.size());
        }
        const qsizetype ySep = row.lastIndexOf(sep);
        const qsizetype xSep = ySep > 0 ? row.lastIndexOf(sep, ySep - 1) : -1;
        if (xSep < 0) {
            rows[k].located = false;
            rows[k].text = row;
            continue;
        }
        rows[k].at = QPoint(row.mid(xSep + sep.size(), ySep - xSep - sep.size()).toInt(), row.mid(ySep + sep.size()).toInt());
        rows[k].text = row.left(xSep);
        // A file whose head says so writes texts that would not read back
        // bare in quotes, each quote inside doubled.
        QString& text = rows[k].text;
        if (quotedTexts && text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
            text = text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return rows;
}

// Whether a message of the import names the row: its file line ("Zeile 12:")
// or its line as written.
inline bool named(const ExportedRow& row, const QStringList& said)
{
    const QRegularExpression line(QStringLiteral("\\bZeile %1\\b").arg(row.fileLine));
    for (const QString& text : said)
        if (text.contains(line) || text.contains(row.firstLine))
            return true;
    return false;
}

// The entries the import wrote (cells of MapData: Eintrag at 1, the place at
// Xline/Yline 9 and 10) against the export's rows: each row comes back in
// order with its text at its pixel within 1 px, or a message of the import
// names it; nothing else comes. `said` holds the import's messages and its
// window's lines; `refusedWhole` the file was not taken at all (then a
// message must say why). Empty when all holds.
inline QString roundTripFault(const std::vector<ExportedRow>& rows, const QList<QStringList>& imported,
                              const QStringList& said, bool refusedWhole)
{
    const auto shown = [&said] { return said.join(QStringLiteral(" / ")).replace(QLatin1Char('\r'), QLatin1Char(' ')); };
    if (refusedWhole) {
        if (!imported.isEmpty())
            return QStringLiteral("the import refused the file but wrote %1 entries").arg(imported.size());
        if (!rows.empty() && said.join(QString()).trimmed().isEmpty())
            return QStringLiteral("the import refused the export's file of %1 rows without a word").arg(rows.size());
        return {};
    }
    qsizetype next = 0;
    for (const ExportedRow& r : rows) {
        if (next < imported.size()) {
            const QStringList& c = imported[next];
            const QPoint at(c.value(9).toInt(), c.value(10).toInt());
            if (c.value(1) == r.text && std::abs(at.x() - r.at.x()) <= 1 && std::abs(at.y() - r.at.y()) <= 1) {
                ++next;
                continue;
            }
        }
        if (!named(r, said))
            return QStringLiteral("row %1 of the export (file line %2, \"%3\" at %4,%5) neither came back "
                                  "(next imported: %6) nor was named by the import: %7")
                .arg(r.nr).arg(r.fileLine).arg(r.text).arg(r.at.x()).arg(r.at.y())
                .arg(next < imported.size() ? imported[next].join(QLatin1Char('|')) : QStringLiteral("none"), shown());
    }
    if (next < imported.size())
        return QStringLiteral("the import wrote an entry the export does not name: %1")
            .arg(imported[next].join(QLatin1Char('|')));
    return {};
}

}  // namespace roundtrip
