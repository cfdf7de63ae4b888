/*
 * Keeps sheets and their cells in memory and writes them all to an .xlsx file through
 * libxlsxwriter. Callers get a Worksheet from Workbook and fill it through cell(), which creates
 * what is missing, while the const find() leaves the sheet as it is. The sheets sit behind
 * unique_ptr, so a reference to one survives adding, moving or removing others; the active sheet
 * is an index, which removing and moving must correct. Save walks the sheets in order, passes each
 * to writeSheet, which takes its cell formats from one Formats cache per book, and touches the
 * target path last.
 */
#include "platform/sheet/Workbook.h"

#include "platform/runtime/FileOps.h"
#include "platform/runtime/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace sheet {

// Asking for a missing cell inserts it, and it then counts for lastRow and is visited by the
// writer; use find to look without that. The reference stays valid while other cells are added,
// but not after clear.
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
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as "0.3".
    return QString::number(c->value.toDouble(), 'g', 15);
}

void Worksheet::clear()
{
    cells_.clear();
    widths_.clear();
    page = PageSetup();
}

// Cells that carry only a format, or an empty text, do not count. A sheet touched only by
// setRangeItalic is therefore empty here although lastRow is above 0.
bool Worksheet::isEmpty() const
{
    return std::none_of(cells_.begin(), cells_.end(), [](const auto& entry) {
        const Cell& c = entry.second;
        return !c.formula.isEmpty() ||
               (c.value.isValid() && !(c.value.typeId() == QMetaType::QString && c.value.toString().isEmpty()));
    });
}

int Worksheet::lastRow() const
{
    // The map is ordered by row first, then column, so its last key has the highest row.
    return cells_.empty() ? 0 : cells_.rbegin()->first.first;
}

// Cells missing in the range are created, so that the colour also holds for values written later.
// A reversed range does nothing.
void Worksheet::setRangeFontColour(int row1, int column1, int row2, int column2, std::uint32_t rgb)
{
    for (int r = row1; r <= row2; ++r)
        for (int c = column1; c <= column2; ++c)
            cell(r, c).fontColour = rgb;
}

void Worksheet::setRangeItalic(int row1, int column1, int row2, int column2, bool italic)
{
    for (int r = row1; r <= row2; ++r)
        for (int c = column1; c <= column2; ++c)
            cell(r, c).italic = italic;
}

void Worksheet::setColumnWidth(int column, double width)
{
    if (width > 0)
        widths_[column] = width;
    else
        widths_.erase(column);
}

double Worksheet::columnWidth(int column) const
{
    const auto it = widths_.find(column);
    return it == widths_.end() ? kDefaultColumnWidth : it->second;
}

Worksheet* Workbook::find(const QString& name)
{
    for (const auto& s : sheets_)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

Worksheet& Workbook::add(const QString& name)
{
    sheets_.push_back(std::make_unique<Worksheet>(name));
    return *sheets_.back();
}

bool Workbook::remove(const QString& name)
{
    auto it = std::find_if(sheets_.begin(), sheets_.end(),
                           [&name](const auto& s) { return s->name().compare(name, Qt::CaseInsensitive) == 0; });
    if (it == sheets_.end())
        return false;
    const int index = int(it - sheets_.begin());
    sheets_.erase(it);
    // With sheets A, B, C and C active (2), removing A leaves C at 1. Removing the active sheet
    // itself makes the first one active.
    if (active_ == index)
        active_ = 0;
    else if (active_ > index)
        --active_;
    return true;
}

void Workbook::moveToEnd(Worksheet& sheet)
{
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [&sheet](const auto& s) { return s.get() == &sheet; });
    if (it == sheets_.end())
        return;
    // The active sheet is remembered by address, since erasing and appending shift the indices:
    // moving A behind B and C turns B's index from 1 to 0.
    const Worksheet* active = activeSheet();
    std::unique_ptr<Worksheet> moved = std::move(*it);
    sheets_.erase(it);
    sheets_.push_back(std::move(moved));
    if (active)
        setActive(*active);
}

// An existing sheet keeps its object, its stored name and its active state, so pointers to it stay
// valid; only its contents and its place change.
Worksheet& Workbook::replaceSheet(const QString& name)
{
    Worksheet* sheet = find(name);
    if (sheet)
        sheet->clear();
    else
        sheet = &add(name);
    moveToEnd(*sheet);
    return *sheet;
}

Worksheet* Workbook::activeSheet()
{
    if (sheets_.empty())
        return nullptr;
    // The clamp keeps the index inside the list, and the check above keeps count() - 1 from being
    // negative.
    return sheets_.at(std::size_t(std::clamp(active_, 0, count() - 1))).get();
}

// A sheet that is not in this workbook leaves the active one unchanged.
void Workbook::setActive(const Worksheet& sheet)
{
    for (int i = 0; i < count(); ++i)
        if (sheets_.at(std::size_t(i)).get() == &sheet)
            active_ = i;
}

namespace {

// libxlsxwriter reads colour 0 as "no colour set": black has its own value.
lxw_color_t lxwColour(std::uint32_t rgb)
{
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// One libxlsxwriter format per distinct look: a format per cell would make
// a 10,000-row sheet slow to write and its styles part huge.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}
    lxw_format* of(const Cell& c)
    {
        // A cell without any format setting gets nullptr, which libxlsxwriter takes as the default
        // look.
        if (c.numberFormat.isEmpty() && c.alignment == 0 && c.fontName.isEmpty() && c.fontSize <= 0 &&
            !c.fontColour && !c.fill && !c.border && !c.bold && !c.italic)
            return nullptr;
        // The key must hold every field that make() uses, or two different looks would share one
        // format. An absent colour is -1, because 0 is black.
        const QString key = QStringList{c.numberFormat,
                                        QString::number(c.alignment),
                                        c.fontName,
                                        QString::number(c.fontSize),
                                        QString::number(c.fontColour ? qint64(*c.fontColour) : -1),
                                        QString::number(c.fill ? qint64(*c.fill) : -1),
                                        QString::number(c.border ? qint64(*c.border) : -1),
                                        QString::number(int(c.bold)),
                                        QString::number(int(c.italic))}
                                .join(QChar(0x1f));
        // A new key starts as nullptr, and the reference lets make()'s result go straight into the
        // cache.
        lxw_format*& f = cache_[key];
        if (!f)
            f = make(c);
        return f;
    }

private:
    // The workbook owns the format and frees it in workbook_close, so the cache must not be used
    // after that.
    lxw_format* make(const Cell& c)
    {
        lxw_format* f = workbook_add_format(book_);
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
        if (c.fontSize > 0)
            format_set_font_size(f, c.fontSize);
        if (c.fontColour)
            format_set_font_color(f, lxwColour(*c.fontColour));
        if (c.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColour(*c.fill));
        }
        if (c.border) {
            format_set_border(f, LXW_BORDER_THIN);
            format_set_border_color(f, lxwColour(*c.border));
        }
        if (c.bold)
            format_set_bold(f);
        if (c.italic)
            format_set_italic(f);
        return f;
    }
    lxw_workbook* book_;
    QHash<QString, lxw_format*> cache_;
};

[[noreturn]] void writeFailed()
{
    throw vb::VbError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
}

void writeSheet(lxw_worksheet* ws, const Worksheet& s, Formats& formats)
{
    // The model counts rows and columns from 1, libxlsxwriter from 0.
    for (const auto& [column, width] : s.columnWidths())
        worksheet_set_column(ws, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr);
    const PageSetup& p = s.page;
    worksheet_set_margins(ws, p.left, p.right, p.top, p.bottom);
    // Set directly in the struct, as the library's functions take these margins only along with a
    // header or footer text.
    ws->margin_header = p.header;
    ws->margin_footer = p.footer;
    if (p.landscape)
        worksheet_set_landscape(ws);
    if (p.paper > 0)
        worksheet_set_paper(ws, std::uint8_t(p.paper));
    if (p.scale != 100)
        worksheet_set_print_scale(ws, std::uint16_t(p.scale));
    for (const auto& [at, c] : s.cells()) {
        const lxw_row_t row = lxw_row_t(at.first - 1);
        const lxw_col_t col = lxw_col_t(at.second - 1);
        lxw_format* f = formats.of(c);
        const bool isText = c.value.typeId() == QMetaType::QString;
        if (!c.formula.isEmpty()) {
            // The last result goes in beside the formula, so that a program that does not
            // recalculate still has a value to show.
            const QByteArray formula = c.formula.toUtf8();
            if (isText)
                worksheet_write_formula_str(ws, row, col, formula.constData(), f,
                                            c.value.toString().toUtf8().constData());
            else
                worksheet_write_formula_num(ws, row, col, formula.constData(), f, c.value.toDouble());
        } else if (!c.value.isValid() || (isText && c.value.toString().isEmpty())) {
            // A blank cell is written for the sake of its format; without one the library leaves
            // it out.
            worksheet_write_blank(ws, row, col, f);
        } else if (isText) {
            worksheet_write_string(ws, row, col, c.value.toString().toUtf8().constData(), f);
        } else {
            worksheet_write_number(ws, row, col, c.value.toDouble(), f);
        }
    }
}

}  // namespace

// Builds the book in a hidden temporary file beside the target, reads it back and only then writes
// the target. A failure before that last step leaves the old file as it was.
void Workbook::Save() const
{
    const QFileInfo info(path_);
    const QString temp = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp");
    QFile::remove(temp);
    lxw_workbook* book = workbook_new(QFile::encodeName(temp).constData());
    if (!book)
        writeFailed();
    Formats formats(book);
    const Worksheet* active = const_cast<Workbook*>(this)->activeSheet();
    for (const auto& s : sheets_) {
        lxw_worksheet* ws = workbook_add_worksheet(book, s->name().toUtf8().constData());
        if (!ws)
            continue;
        writeSheet(ws, *s, formats);
        if (s.get() == active)
            worksheet_activate(ws);
    }
    // This call does the actual writing, and it frees the book and its formats on failure too.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(temp);
        writeFailed();
    }
    // The finished file goes to its place through the program's one writer:
    // a link stays a link, and a file the program works in is never reached.
    QByteArray bytes;
    try {
        bytes = vb::readFileBytes(temp);
    } catch (const vb::VbError&) {
        QFile::remove(temp);
        writeFailed();
    }
    // Removed before the last write, so that an error thrown there leaves no temporary file
    // behind.
    QFile::remove(temp);
    vb::writeFileBytes(path_, bytes);
}

// Letters have no zero digit, hence n - 1 in both steps. For 28, 27 % 26 = 1 gives B and 27 / 26 =
// 1 gives A in front: "AB". Zero or less gives an empty text.
QString columnLetters(int column)
{
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// The inverse of columnLetters, in either letter case: "XFD" is (24 * 26 + 6) * 26 + 4 = 16384. An
// empty text or a character outside A to Z gives 0, which is no valid column.
int columnNumber(const QString& letters)
{
    int n = 0;
    for (const QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u - u'A' + 1);
    }
    return n;
}

}  // namespace sheet
