// The GPS window's list: one row per point line of the file read, with its
// flag (a character of the symbol font "Wingdings"), the line exactly as
// read, the stretch of it written in red, its line number in the file and
// whether the import may take it. The fields the reader cut from the line
// ride along, so the import converts what the reader converted.
#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <vector>

namespace exchange {

struct GpsRow {
    unsigned char flag = 252;
    QString line;  // the file line as read
    int markStart = 0;  // red stretch: first character (from 0) and length
    int markLen = 0;
    int fileLine = 0;  // from 1
    bool importable = false;
    QString id, x, y;  // name, x and y field as the reader cut them
};

class GpsListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { FlagRole = Qt::UserRole + 1, LineRole, ImportableRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void clear();
    void append(GpsRow row);
    // Many rows at once (a reading collects them and shows them in one go).
    void appendAll(std::vector<GpsRow>& rows);
    const std::vector<GpsRow>& rows() const { return rows_; }

private:
    std::vector<GpsRow> rows_;
};

// Draws a row: its flag through the drawing layer's look-alike of the
// Wingdings character (red on every flag but 252), then the
// line in the monospace face with its red stretch.
class GpsRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The character that draws a Wingdings code, and the font that draws it.
QString wingdingsText(unsigned char code);
QFont wingdingsFont(int pointSize);
// The list's monospace face ("Courier New" as the drawing layer draws it).
QFont listFont(int pointSize = 9);
// Where column `column` (from 1) of a list line begins, in pixels from the
// left of its row: after the flag cell of two whole characters, at the
// face's true (fractional) advance per character, as the row is drawn.
double listColumnX(const QFont& font, int column);

}  // namespace exchange
