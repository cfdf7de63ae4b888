// The result workbook of the reports, in its least form: a model of sheets
// and cells (value, number format, alignment, font, colours) written as an
// .xlsx file through libxlsxwriter. The model cannot read a workbook back, so
// whoever keeps a workbook across program starts must not overwrite a file
// it did not write itself (see exchange::Open_EXCEL).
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
    QString numberFormat;
    int alignment = 0;  // 0: none set
    QString fontName;
    // Colours as plain RGB (0xRRGGBB).
    std::optional<std::uint32_t> fontColour, fill, border;
    bool bold = false;
    bool italic = false;
};

class Worksheet {
public:
    explicit Worksheet(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    // The cell at row and column (both from 1); made empty when missing.
    Cell& cell(int row, int column);
    // The cell, or nullptr when nothing was written there.
    const Cell* find(int row, int column) const;
    // Its value as a text (a number in the C locale's shortest form); empty
    // for a missing cell.
    QString text(int row, int column) const;
    void clear()
    {
        cells_.clear();
        widths_.clear();
    }
    int lastRow() const;
    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }

    // Column widths in characters (the spreadsheet's default 8.43 where none
    // is set). Least form for the reports that widen a column; waits for the
    // spreadsheet link, which reads widths back too.
    static constexpr double kDefaultColumnWidth = 8.43;
    double columnWidth(int column) const;
    void setColumnWidth(int column, double width) { widths_[column] = width; }
    const std::map<int, double>& columnWidths() const { return widths_; }

private:
    QString name_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::map<int, double> widths_;
};

class Workbook {
public:
    explicit Workbook(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }
    // The sheet of that name, or nullptr.
    Worksheet* find(const QString& name);
    // The sheet of that name, emptied and moved behind all others; a new one
    // there when there is none.
    Worksheet& replaceSheet(const QString& name);
    int count() const { return int(sheets_.size()); }
    Worksheet& at(int index) { return *sheets_.at(std::size_t(index)); }
    // Writes the whole workbook to its path through a temporary file beside
    // it. A failure is a vb::VbError (75: the path cannot be written).
    void Save() const;

private:
    QString path_;
    std::vector<std::unique_ptr<Worksheet>> sheets_;
};

}  // namespace sheet
