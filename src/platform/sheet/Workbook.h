// Spreadsheet workbooks as .xlsx files: a model of sheets (in order, one of
// them active) and their cells (a value, or a formula with its last value,
// and a format), column widths and page setup. Written whole through
// libxlsxwriter; read back through minizip and QXmlStreamReader.
//
// The reader knows what it carries. A workbook holding anything else
// (charts, pictures, comments, merged cells, conditional formats, hidden
// rows, rich text in a cell, a part or element the reader does not know) is
// loaded as "not carriable": it must never be rewritten, since writing the
// model would drop what the model does not hold.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sheet {

// Horizontal alignment codes of the spreadsheet: 1 general, 2 left,
// 3 centred, 4 right.
enum Alignment : int { General = 1, Left = 2, Centred = 3, Right = 4 };

struct Cell {
    QVariant value;  // a number (double or integer) or a text; invalid: empty
    QString formula;  // without the leading "="; value holds its last result
    QString numberFormat;
    int alignment = 0;  // 0: none set
    QString fontName;
    double fontSize = 0;  // points; 0: the workbook's default
    // Colours as plain RGB (0xRRGGBB).
    std::optional<std::uint32_t> fontColour, fill, border;
    bool bold = false;
    bool italic = false;
    bool operator==(const Cell&) const = default;
};

// What the writer can write of a sheet's page setup.
struct PageSetup {
    double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75;  // inches
    double header = 0.3, footer = 0.3;
    bool landscape = false;
    int paper = 0;  // 0: the printer's default
    int scale = 100;  // percent
    bool operator==(const PageSetup&) const = default;
};

class Worksheet {
public:
    explicit Worksheet(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    // The cell at row and column (both from 1); made empty when missing.
    Cell& cell(int row, int column);
    // The cell, or nullptr when nothing was written there.
    const Cell* find(int row, int column) const;
    // Its value as a text (a number in the C locale's shortest form); empty
    // for a missing cell.
    QString text(int row, int column) const;
    void clear();
    // No cell holds a value or a formula.
    bool isEmpty() const;
    int lastRow() const;
    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }

    // The font colour or italic flag of every cell of a range (rows and
    // columns from 1, both ends included).
    void setRangeFontColour(int row1, int column1, int row2, int column2, std::uint32_t rgb);
    void setRangeItalic(int row1, int column1, int row2, int column2, bool italic);

    // Column widths in characters of the default font. A width of 0 or less
    // gives the column back its default width, which columnWidth reports for
    // a column never set (as a spreadsheet does).
    static constexpr double kDefaultColumnWidth = 8.43;
    void setColumnWidth(int column, double width);
    double columnWidth(int column) const;
    const std::map<int, double>& columnWidths() const { return widths_; }

    PageSetup page;

private:
    QString name_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::map<int, double> widths_;
};

class Workbook {
public:
    explicit Workbook(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }
    // The sheet of that name (any letter case), or nullptr.
    Worksheet* find(const QString& name);
    // A new empty sheet behind all others.
    Worksheet& add(const QString& name);
    // Removes the sheet of that name; false when there is none.
    bool remove(const QString& name);
    // The sheet of that name, emptied and moved behind all others; a new one
    // there when there is none.
    Worksheet& replaceSheet(const QString& name);
    // Moves a sheet behind all others.
    void moveToEnd(Worksheet& sheet);
    int count() const { return int(sheets_.size()); }
    Worksheet& at(int index) { return *sheets_.at(std::size_t(index)); }
    const Worksheet& at(int index) const { return *sheets_.at(std::size_t(index)); }
    // The active sheet (the one a spreadsheet program shows first); nullptr
    // for a workbook without sheets.
    Worksheet* activeSheet();
    void setActive(const Worksheet& sheet);

    // Writes the whole workbook to its path through vb::writeFileBytes (a
    // link is followed, a protected file refused). A failure is a
    // vb::VbError (75: the path cannot be written; the writer's numbers).
    void Save() const;

    enum class Loaded { Whole, NotCarriable, Unreadable };
    struct LoadResult {
        Loaded state = Loaded::Unreadable;
        QString reason;  // what made it not carriable or unreadable
    };
    // Reads an .xlsx file into this workbook (its sheets replaced; the path
    // stays). Not carriable: the model holds what could be read (values of
    // the sheets), but the file must not be rewritten.
    LoadResult load(const QString& file);

private:
    QString path_;
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    int active_ = 0;
};

// A column number (from 1) as the letters of a cell reference, and back.
QString columnLetters(int column);
int columnNumber(const QString& letters);

}  // namespace sheet
