/*
 * Keeps the rows of the GPS list and draws them as a flag symbol followed by fixed-pitch text. The
 * model announces each change to its views, and the delegate reads the rows straight from the
 * model to colour part of a line. Painting, size and column positions all rest on the width of "m"
 * in the list font, so a change to that font or to the two-character flag column must reach all of
 * them.
 */
#include "exchange/GpsList.h"

#include "platform/gdi/Fonts.h"

#include <QApplication>
#include <cmath>
#include <QFontMetricsF>
#include <QPainter>

namespace exchange {

namespace {
const QColor kListRed(255, 0, 0);
const QColor kListBlack(0, 0, 0);
}  // namespace

// Where symbolChar yields 0, the code itself is used as a character: 252 becomes U+00FC.
QString wingdingsText(unsigned char code)
{
    const char16_t c = gdi::symbolChar(QStringLiteral("Wingdings"), code);
    return c ? QString(QChar(c)) : QString(QChar(code));
}

QFont wingdingsFont(int pointSize)
{
    QFont f(gdi::drawingFamily(QStringLiteral("Wingdings")));
    f.setPointSize(pointSize);
    return f;
}

// The hint and the fixed pitch steer a substitute font towards equal widths, which the column
// arithmetic needs.
QFont listFont(int pointSize)
{
    QFont f(gdi::drawingFamily(QStringLiteral("Courier New")));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSize(pointSize);
    return f;
}

// Columns count from 1, and column 1 starts behind the flag's two widths. The exact width keeps
// rounding from adding up: at 7.2 pixels, rounded to 7, column 11 starts at 14 + 72 = 86, not 84.
double listColumnX(const QFont& font, int column)
{
    const QFontMetrics fm(font);
    const QFontMetricsF exact(font);
    return 2 * fm.horizontalAdvance(QLatin1Char('m')) + (column - 1) * exact.horizontalAdvance(QLatin1Char('m'));
}

// A valid parent has no children, as the list is flat.
int GpsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant GpsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()))
        return {};
    const GpsRow& r = rows_[size_t(index.row())];
    switch (role) {
    // The display text carries the flag as its first character, so a column in it is one higher
    // than in LineRole.
    case Qt::DisplayRole: return QString(QChar(r.flag)) + r.line;
    case FlagRole: return int(r.flag);
    case LineRole: return r.line;
    case ImportableRole: return r.importable;
    default: return {};
    }
}

void GpsListModel::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void GpsListModel::append(GpsRow row)
{
    const int n = int(rows_.size());
    beginInsertRows({}, n, n);
    rows_.push_back(std::move(row));
    endInsertRows();
}

// Moves the rows in and leaves the caller's vector empty, ready for the next batch.
void GpsListModel::appendAll(std::vector<GpsRow>& rows)
{
    // Without rows the range below would end before it starts. With 5 rows present and 3 new ones
    // it is 5 to 7.
    if (rows.empty())
        return;
    const int n = int(rows_.size());
    beginInsertRows({}, n, n + int(rows.size()) - 1);
    for (GpsRow& r : rows)
        rows_.push_back(std::move(r));
    endInsertRows();
    rows.clear();
}

void GpsRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GpsListModel*>(index.model());
    // An index from another model, such as a proxy, gets the standard painting.
    if (!model)
        return QStyledItemDelegate::paint(painter, option, index);
    const GpsRow& r = model->rows()[size_t(index.row())];
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.highlight());
    // pointSize() is -1 for a font set in pixels; 9 then applies, as in sizeHint.
    const QFont mono = listFont(option.font.pointSize() > 0 ? option.font.pointSize() : 9);
    const QFontMetrics fm(mono);
    // Same width as the offset in listColumnX, so the text starts where the flag's box ends.
    const int flagWidth = 2 * fm.horizontalAdvance(QLatin1Char('m'));
    QRect rect = option.rect;
    painter->setFont(wingdingsFont(mono.pointSize()));
    // Only the flag of a position on the map without conflict is black.
    painter->setPen(r.flag == 252 ? kListBlack : kListRed);
    painter->drawText(QRect(rect.left(), rect.top(), flagWidth, rect.height()), Qt::AlignCenter,
                      wingdingsText(r.flag));
    painter->setFont(mono);
    const QColor normal = selected ? option.palette.highlightedText().color() : kListBlack;
    // Each piece starts at its column, where the window's column heads
    // expect it.
    auto piece = [&](int from, const QString& text, const QColor& colour) {
        if (text.isEmpty())
            return;
        const int x = rect.left() + int(std::lround(listColumnX(mono, from + 1)));
        painter->setPen(colour);
        painter->drawText(QRect(x, rect.top(), rect.right() - x + 1, rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    // The mark is cut to the line: with 20 characters, start 18 and length 5, two characters
    // remain. Limiting start first keeps the upper bound for the length from going negative.
    const int start = std::clamp(r.markStart, 0, int(r.line.size()));
    const int len = std::clamp(r.markLen, 0, int(r.line.size()) - start);
    piece(0, r.line.left(start), normal);
    // The marked part stays red in a selected row too.
    piece(start, r.line.mid(start, len), kListRed);
    piece(start + len, r.line.mid(start + len), normal);
    painter->restore();
}

QSize GpsRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics fm(listFont(option.font.pointSize() > 0 ? option.font.pointSize() : 9));
    const auto* model = qobject_cast<const GpsListModel*>(index.model());
    // Two characters are added for the flag column, so a line of 60 asks for 62 widths.
    const int chars = model ? int(model->rows()[size_t(index.row())].line.size()) + 2 : 40;
    return {chars * fm.horizontalAdvance(QLatin1Char('m')), fm.height() + 2};
}

}  // namespace exchange
