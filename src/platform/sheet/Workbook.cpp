#include "platform/sheet/Workbook.h"

#include "platform/runtime/VbError.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace sheet {

Cell& Worksheet::cell(int row, int column)
{
    return cells_[{row, column}];
}

const Cell* Worksheet::find(int row, int column) const
{
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? nullptr : &it->second;
}

QString Worksheet::text(int row, int column) const
{
    const Cell* c = find(row, column);
    if (!c || !c->value.isValid())
        return QString();
    if (c->value.typeId() == QMetaType::QString)
        return c->value.toString();
    return QString::number(c->value.toDouble(), 'g', 15);
}

double Worksheet::columnWidth(int column) const
{
    const auto it = widths_.find(column);
    return it == widths_.end() ? kDefaultColumnWidth : it->second;
}

int Worksheet::lastRow() const
{
    return cells_.empty() ? 0 : cells_.rbegin()->first.first;
}

Worksheet* Workbook::find(const QString& name)
{
    for (const auto& s : sheets_)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

Worksheet& Workbook::replaceSheet(const QString& name)
{
    auto it = std::find_if(sheets_.begin(), sheets_.end(),
                           [&name](const auto& s) { return s->name().compare(name, Qt::CaseInsensitive) == 0; });
    std::unique_ptr<Worksheet> sheet;
    if (it != sheets_.end()) {
        sheet = std::move(*it);
        sheets_.erase(it);
        sheet->clear();
    } else {
        sheet = std::make_unique<Worksheet>(name);
    }
    sheets_.push_back(std::move(sheet));
    return *sheets_.back();
}

namespace {

lxw_format* formatOf(lxw_workbook* book, const Cell& c)
{
    if (c.numberFormat.isEmpty() && c.alignment == 0 && c.fontName.isEmpty() && !c.fontColour && !c.fill &&
        !c.border && !c.bold && !c.italic)
        return nullptr;
    lxw_format* f = workbook_add_format(book);
    if (!c.numberFormat.isEmpty())
        format_set_num_format(f, c.numberFormat.toUtf8().constData());
    switch (c.alignment) {
    case Left:
        format_set_align(f, LXW_ALIGN_LEFT);
        break;
    case Centred:
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
    case Right:
        format_set_align(f, LXW_ALIGN_RIGHT);
        break;
    default:
        break;
    }
    if (!c.fontName.isEmpty())
        format_set_font_name(f, c.fontName.toUtf8().constData());
    if (c.fontColour)
        format_set_font_color(f, lxw_color_t(*c.fontColour));
    if (c.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, lxw_color_t(*c.fill));
    }
    if (c.border) {
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, lxw_color_t(*c.border));
    }
    if (c.bold)
        format_set_bold(f);
    if (c.italic)
        format_set_italic(f);
    return f;
}

}  // namespace

void Workbook::Save() const
{
    const QFileInfo info(path_);
    const QString temp = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp");
    QFile::remove(temp);
    lxw_workbook* book = workbook_new(QFile::encodeName(temp).constData());
    if (!book)
        throw vb::VbError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
    for (const auto& s : sheets_) {
        lxw_worksheet* ws = workbook_add_worksheet(book, s->name().toUtf8().constData());
        if (!ws)
            continue;
        for (const auto& [column, width] : s->columnWidths())
            worksheet_set_column(ws, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr);
        for (const auto& [at, c] : s->cells()) {
            const lxw_row_t row = lxw_row_t(at.first - 1);
            const lxw_col_t col = lxw_col_t(at.second - 1);
            lxw_format* f = formatOf(book, c);
            if (!c.value.isValid() || (c.value.typeId() == QMetaType::QString && c.value.toString().isEmpty()))
                worksheet_write_blank(ws, row, col, f);
            else if (c.value.typeId() == QMetaType::QString)
                worksheet_write_string(ws, row, col, c.value.toString().toUtf8().constData(), f);
            else
                worksheet_write_number(ws, row, col, c.value.toDouble(), f);
        }
    }
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(temp);
        throw vb::VbError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
    }
    // rename(2) replaces the target in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path_).constData()) != 0) {
        QFile::remove(temp);
        throw vb::VbError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
    }
}

}  // namespace sheet
