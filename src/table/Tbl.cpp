#include "table/Tbl.h"

#include "table/CellCheck.h"

#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/ToolWindows.h"
#include "document/TypCode.h"
#include "entries/Activation.h"
#include "entries/DeleteEntry.h"
#include "entries/FieldValues.h"
#include "entries/GotoEntry.h"
#include "mainwindow/PopupMenus.h"
#include "mainwindow/WindowArrangement.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Handles.h"
#include "mapview/Map.h"
#include "mapview/Redraw.h"
#include "mapview/TextStore.h"
#include "mapview/ViewRebuild.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/ErrorReport.h"
#include "platform/runtime/MsgAnswer.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MdiChild.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/UiHost.h"
#include "table/CellCheck.h"
#include "table/ColumnDialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPointer>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QMetaProperty>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace table {

namespace {

// Cell texts laid out for the grids, by text, size and layout options: a
// value that repeats down a column (font, size, colour, kind) is shaped
// once. A text that does not fit is cut as the style cuts it: its lines as
// far as the row shows them, the last one shown ending in "…".
struct CellTextKey {
    QString text;
    int width;
    int height;
    int options;
    bool operator==(const CellTextKey& other) const
    {
        return width == other.width && height == other.height && options == other.options && text == other.text;
    }
};

size_t qHash(const CellTextKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.width, key.height, key.options);
}

struct LaidCellText {
    std::shared_ptr<QTextLayout> layout;  // null: left to the style
    double top = 0;  // where it is drawn, below the text rectangle's top
};

std::shared_ptr<QTextLayout> cellLayout(const QString& text, const QStyleOptionViewItem& opt, bool wrap)
{
    auto layout = std::make_shared<QTextLayout>(text, opt.font);
    QTextOption textOption;
    textOption.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    layout->setTextOption(textOption);
    layout->setCacheEnabled(true);  // keeps the glyphs: drawing shapes nothing again
    return layout;
}

LaidCellText layOutCellText(const QStyleOptionViewItem& opt, const QRect& textRect)
{
    const bool wrap = opt.features & QStyleOptionViewItem::WrapText;
    const int width = textRect.width();
    auto layout = cellLayout(opt.text, opt, wrap);
    // Lines as long as the width, stopping where the next would not show.
    int lastShown = -1;
    layout->beginLayout();
    qreal height = 0;
    for (int i = 0;; ++i) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (height + line.height() > textRect.height()) {
            lastShown = layout->createLine().isValid() ? i : -1;
            break;
        }
    }
    layout->endLayout();
    const QRect box(0, 0, width, textRect.height());
    const QRect laid =
        QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, layout->boundingRect().size().toSize(), box);
    LaidCellText result{nullptr, double(laid.top())};
    const int lines = layout->lineCount();
    if (lines == 1 && lastShown < 0 && layout->lineAt(0).naturalTextWidth() <= width) {
        result.layout = layout;
        return result;
    }
    // The text as shown: the visible lines, cut where they do not fit.
    QString shown;
    height = 0;
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout->lineAt(i);
        height += line.height();
        if (height + laid.top() <= 0) {
            result.top += line.height();
            continue;
        }
        const bool tooWide = line.naturalTextWidth() > width;
        bool cutHere = lastShown == i;
        if (!tooWide && i + 1 < lines) {
            const int nextHeight = int(height + layout->lineAt(i + 1).height() / 2);
            if (nextHeight + laid.top() > textRect.height())
                cutHere = true;
        }
        QString part = opt.text.mid(line.textStart(), line.textLength());
        if (tooWide || cutHere) {
            if (cutHere) {
                if (part.endsWith(QChar::LineSeparator))
                    part.chop(1);
                part += QChar(0x2026);
            }
            shown += QFontMetrics(opt.font).elidedText(part, opt.textElideMode, width);
            if (i < lines - 1 && !shown.endsWith(QChar::LineSeparator))
                shown += QChar::LineSeparator;
        } else {
            shown += part;
        }
        if (height + laid.top() >= textRect.height() - 1 || (lastShown >= 0 && lastShown == i))
            break;
    }
    result.layout = cellLayout(shown, opt, wrap);
    result.layout->beginLayout();
    height = 0;
    for (QTextLine line = result.layout->createLine(); line.isValid(); line = result.layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    result.layout->endLayout();
    return result;
}

const LaidCellText& laidOutCellText(const QStyleOptionViewItem& opt, const QRect& textRect)
{
    struct Cache {
        QFont font;
        QHash<CellTextKey, LaidCellText> layouts;
    };
    static Cache cache;
    if (cache.layouts.size() >= 4096 || !(cache.font == opt.font)) {
        cache.layouts.clear();
        cache.font = opt.font;
    }
    const bool wrap = opt.features & QStyleOptionViewItem::WrapText;
    const CellTextKey key{opt.text, textRect.width(), textRect.height(),
                          int(opt.displayAlignment) | int(opt.textElideMode) << 16 | (wrap ? 1 << 24 : 0)};
    if (const auto found = cache.layouts.constFind(key); found != cache.layouts.cend())
        return *found;
    return *cache.layouts.insert(key, layOutCellText(opt, textRect));
}

// Draws a cell as the Fusion style's item view drawing does, with its text
// laid out once; false (nothing drawn) for a cell that needs more than that.
bool drawPlainCell(QPainter* painter, const QStyleOptionViewItem& opt, QStyle* style)
{
    using Item = QStyleOptionViewItem;
    if (qstrcmp(style->metaObject()->className(), "QFusionStyle") != 0
        || (opt.features & (Item::HasCheckIndicator | Item::HasDecoration)) || opt.decorationPosition != Item::Left
        || opt.direction != Qt::LeftToRight || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)))
        return false;
    const QWidget* widget = opt.widget;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const QTextLayout* layout = nullptr;
    double top = 0;
    if (!opt.text.isEmpty()) {
        // The style centres cut texts on their first lines: other alignments are its own.
        if (!(opt.displayAlignment & Qt::AlignVCenter))
            return false;
        const LaidCellText& laid = laidOutCellText(opt, textRect);
        layout = laid.layout.get();
        top = laid.top;
        if (!layout)
            return false;
    }
    painter->save();
    painter->setClipRect(opt.rect);
    // A cell that is neither selected, hovered nor filled has no panel: the view's base shows.
    if ((opt.state & (QStyle::State_Selected | QStyle::State_MouseOver)) || opt.backgroundBrush.style() != Qt::NoBrush
        || (opt.features & Item::Alternate))
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (layout) {
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                      : QPalette::Text));
        layout->draw(painter, QPointF(textRect.x(), textRect.top() + top));
    }
    painter->restore();
    return true;
}

// True while a key typed in a grid moves its current row: the table window
// then keeps the keyboard in the grid.
bool choosingByKeys = false;

// Marks what runs inside it as the user's doing (nested uses keep the mark).
class ByUser {
public:
    explicit ByUser(bool& flag) : flag_(flag), outer_(!flag) { flag_ = true; }
    ~ByUser()
    {
        if (outer_)
            flag_ = false;
    }
    ByUser(const ByUser&) = delete;
    ByUser& operator=(const ByUser&) = delete;

private:
    bool& flag_;
    bool outer_;
};

// The same mouse event at another point of the widget.
std::unique_ptr<QMouseEvent> movedEvent(const QMouseEvent& event, QPoint to)
{
    const QPointF by = QPointF(to) - event.position();
    auto moved = std::make_unique<QMouseEvent>(event.type(), QPointF(to), event.scenePosition() + by,
                                               event.globalPosition() + by, event.button(), event.buttons(),
                                               event.modifiers(), event.pointingDevice());
    moved->setTimestamp(event.timestamp());
    return moved;
}

// A press as the user saw it: the row (by its bookmark) and the column under
// the pointer, and the point inside that cell, noted before the press's focus
// change. That change may swap a maximised window for the table's, or read
// the table again, and so move another row under the pointer: the press then
// goes to the cell the user saw wherever it lies.
class SeenPress {
public:
    explicit SeenPress(const dao::DataControl* control) : control_(control) {}

    // Before the focus change: the cell under the pointer at `at`.
    void note(QPoint at, int row, int column, const QRect& cell)
    {
        *this = SeenPress(control_);
        if (row < 0)
            return;
        bookmark_ = bookmarkOf(row);
        at_ = at;
        column_ = column;
        inside_ = at - cell.topLeft();
    }
    // Where the press at `at` lands now: `at` itself while the cell seen is
    // still under it (cellAt gives the row and column at a point), or for a
    // press not seen (one the program sent) or not on a cell; else inside
    // the cell seen (cellRect gives a cell's place), brought into the
    // visible `area` by `show` when it left it; none when its row is gone.
    std::optional<QPoint> aim(QPoint at, const std::function<std::pair<int, int>(QPoint)>& cellAt,
                              const std::function<QRect(int, int)>& cellRect,
                              const std::function<void(int, int)>& show, const QRect& area)
    {
        if (bookmark_.isEmpty() || at != at_)
            return at;
        const auto [hitRow, hitColumn] = cellAt(at);
        if (hitRow >= 0 && hitColumn == column_ && bookmarkOf(hitRow) == bookmark_)
            return at;
        const int row = control_->rowOf(bookmark_);
        if (row < 0)
            return std::nullopt;
        if (!area.contains(cellRect(row, column_).topLeft() + inside_))
            show(row, column_);
        const QRect cell = cellRect(row, column_);
        const QRect seen = cell & area;
        QPoint p = cell.topLeft() + inside_;
        if (!seen.isEmpty())
            p = QPoint(std::clamp(p.x(), seen.left(), seen.right()), std::clamp(p.y(), seen.top(), seen.bottom()));
        shift_ = p - at;
        return p;
    }
    // A release, or a move with the button down, goes where its press went.
    QPoint follow(QPoint at) const { return at + shift_; }
    void done() { *this = SeenPress(control_); }

    // Delivers the press aimed at `at` through `deliver` and answers the
    // point it went to; none (the press taken, nothing chosen) when the row
    // pressed is gone.
    static std::optional<QPoint> press(QMouseEvent* event, std::optional<QPoint> at,
                                       const std::function<void(QMouseEvent*)>& deliver)
    {
        if (!at) {
            event->accept();
            return std::nullopt;
        }
        const auto moved = movedEvent(*event, *at);
        deliver(moved.get());
        event->setAccepted(moved->isAccepted());
        return at;
    }
    // Delivers a release where its press went, and forgets the press.
    void release(QMouseEvent* event, const std::function<void(QMouseEvent*)>& deliver)
    {
        const auto moved = movedEvent(*event, follow(event->position().toPoint()));
        done();
        deliver(moved.get());
        event->setAccepted(moved->isAccepted());
    }

private:
    QString bookmarkOf(int row) const
    {
        QString bookmark;
        vb::ignoreErrors([&] { bookmark = control_->bookmarkAt(row); });
        return bookmark;
    }

    const dao::DataControl* control_;
    QString bookmark_;
    QPoint at_;
    int column_ = -1;
    QPoint inside_;
    QPoint shift_;
};


// The record selectors on the grid's left margin: a row picked there is the
// user's choice as much as a cell is.
class RowSelectors : public QHeaderView {
public:
    // pressed(before, row): the current row before the press, the row pressed.
    RowSelectors(bool& byUser, std::function<void(int, int)> pressed, QAbstractItemView* view,
                 const dao::DataControl* control)
        : QHeaderView(Qt::Vertical, view), byUser_(byUser), pressed_(std::move(pressed)), view_(view), seen_(control)
    {
        // As the view's own row header.
        setSectionsClickable(true);
        setHighlightSections(true);
        ui::watchPressBeforeFocus(viewport(), [this](QPoint at) {
            const int row = logicalIndexAt(at);
            seen_.note(at, row, 0, selectorRect(row));
        });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const int before = view_->currentIndex().row();
        const QPointer<RowSelectors> self(this);
        const std::optional<QPoint> at = SeenPress::press(
            event,
            seen_.aim(
                event->position().toPoint(), [this](QPoint p) { return std::pair(logicalIndexAt(p), 0); },
                [this](int row, int) { return selectorRect(row); },
                [this](int row, int) { view_->scrollTo(view_->model()->index(row, 0)); }, viewport()->rect()),
            [this](QMouseEvent* moved) {
                ByUser mark(byUser_);
                QHeaderView::mousePressEvent(moved);
            });
        // The row the user pressed is gone: nothing is chosen.
        if (!at)
            seen_.done();
        else if (self)
            pressed_(before, logicalIndexAt(*at));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        ByUser mark(byUser_);
        QHeaderView::mouseMoveEvent(movedEvent(*event, seen_.follow(event->position().toPoint())).get());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        seen_.release(event, [this](QMouseEvent* moved) { QHeaderView::mouseReleaseEvent(moved); });
    }

private:
    QRect selectorRect(int row) const
    {
        return QRect(0, sectionViewportPosition(row), viewport()->width(), sectionSize(row));
    }

    bool& byUser_;
    std::function<void(int, int)> pressed_;
    QAbstractItemView* view_;
    SeenPress seen_;
};

// Whether the map shows the entry of this row as the active one: its box,
// picture or frame shown, or its line or area taken up.
bool entryShownActive(const forms::Map& map, const QString& bookmark)
{
    if (bookmark.isEmpty() || map.Lesezeichen != bookmark)
        return false;
    return map.Text2->isVisible() || map.imgBild->isVisible() || map.lblShape->isVisible() || map.PolyAkt;
}

// The grid's view: a row the user picks (a cell or a record selector with
// the mouse, or the keys) is reported as chosen; a current row moved by the
// program (rows deleted or read again) is not.
class GridView : public QTableView {
public:
    GridView(DBGrid* grid, const dao::DataControl* control, QWidget* parent)
        : QTableView(parent), grid_(grid), seen_(control)
    {
        setVerticalHeader(new RowSelectors(
            byUser_, [this](int before, int row) { pressedRow(before, row); }, this, control));
        ui::watchPressBeforeFocus(viewport(), [this](QPoint at) {
            const QModelIndex cell = indexAt(at);
            seen_.note(at, cell.row(), cell.column(), visualRect(cell));
        });
    }

    // Where a press on the cells at `at` lands: in the cell the user saw
    // there, wherever the press's focus change moved it; none when its row
    // is gone.
    std::optional<QPoint> aimedPress(QPoint at)
    {
        return seen_.aim(
            at,
            [this](QPoint p) {
                const QModelIndex cell = indexAt(p);
                return std::pair(cell.row(), cell.column());
            },
            [this](int row, int column) { return visualRect(model()->index(row, column)); },
            [this](int row, int column) { scrollTo(model()->index(row, column)); }, viewport()->rect());
    }

    // The cell's editor stores its value and closes, as when it loses the
    // keyboard; false when no editor is open.
    bool storeOpenEditor()
    {
        if (state() != EditingState)
            return false;
        QWidget* editor = indexWidget(currentIndex());
        if (!editor)
            return false;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
    }

    // Opens the cell's editor again; false where the cell takes none now (the
    // grid turned read-only, another editor open), which Qt's public edit()
    // would only complain of on stderr.
    bool reopenEditor(const QModelIndex& index) { return edit(index, AllEditTriggers, nullptr); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const int before = currentIndex().row();
        const QPointer<GridView> self(this);
        const std::optional<QPoint> at =
            SeenPress::press(event, aimedPress(event->position().toPoint()), [this](QMouseEvent* moved) {
                ByUser mark(byUser_);
                QTableView::mousePressEvent(moved);
            });
        // The row the user pressed is gone: nothing is chosen.
        if (!at)
            seen_.done();
        else if (self)
            pressedRow(before, indexAt(*at).row());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QTableView::mouseMoveEvent(movedEvent(*event, seen_.follow(event->position().toPoint())).get());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        seen_.release(event, [this](QMouseEvent* moved) { QTableView::mouseReleaseEvent(moved); });
    }
    // A press on the entry table's current row, by a cell or by its record
    // selector, chooses it again when the map no longer shows its entry as
    // the active one (a command let it go meanwhile).
    void pressedRow(int before, int row)
    {
        if (handling_ || row < 0 || row != before || currentIndex().row() != before || !::Tbl.loaded()
            || grid_ != ::Tbl->DBGrid1 || !::Map.loaded())
            return;
        if (!entryShownActive(*::Map, ::Tbl->Data1->bookmarkAt(before)))
            Q_EMIT grid_->rowChosen(before);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        ByUser mark(byUser_);
        ByUser keys(choosingByKeys);
        QTableView::keyPressEvent(event);
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTableView::currentChanged(current, previous);
        if (!byUser_ || !current.isValid() || current.row() == previous.row())
            return;
        // One handling per pick, never one inside another: a row a pick
        // made while a handler runs (in events it lets run) is handled once
        // it has returned.
        if (handling_) {
            pendingRow_ = current.row();
            return;
        }
        const QPointer<GridView> self(this);
        int row = current.row();
        while (row >= 0) {
            pendingRow_ = -1;
            handling_ = true;
            // What the handler's own work moves (the table read again after
            // its write) is no pick.
            byUser_ = false;
            Q_EMIT grid_->rowChosen(row);
            if (!self)
                return;
            byUser_ = true;
            handling_ = false;
            const int next = pendingRow_;
            row = next != row && next >= 0 && currentIndex().row() == next ? next : -1;
        }
    }

private:
    DBGrid* grid_;
    SeenPress seen_;
    bool byUser_ = false;
    bool handling_ = false;
    int pendingRow_ = -1;
};

// Writes a cell through the model; a value the table refused is handed to
// the grid, which opens the cell again with it, as the grid kept a refused
// edit in its cell.
class EditKeepingDelegate : public QStyledItemDelegate {
public:
    EditKeepingDelegate(DBGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

    // The style lays a cell's text out five times (three for its rectangles,
    // two to draw it). A plain cell (one line that fits, no icon, check or
    // focus frame) is drawn here with one layout, in the same steps and with
    // the same layout settings, so it looks the same; anything else is left
    // to the style.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        if (!drawPlainCell(painter, opt, style))
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        if (grid_->cellLocked && grid_->cellLocked(index.row(), index.column()))
            return nullptr;
        if (!grid_->TextEditors)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QByteArray property = editor->metaObject()->userProperty().name();
        if (const std::optional<QVariant> kept = grid_->takeRefusedEdit(index); kept && !property.isEmpty()) {
            editor->setProperty(property.constData(), *kept);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QByteArray property = editor->metaObject()->userProperty().name();
        if (property.isEmpty()) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        const QVariant value = editor->property(property.constData());
        const QVariant before = index.data(Qt::EditRole);
        if (grid_->valueRefusal) {
            const QString refusal = grid_->valueRefusal(index.row(), index.column(), value.toString());
            if (!refusal.isEmpty()) {
                // Shown once the editor has closed, which then opens again
                // with what the user typed.
                grid_->keepRefusedEdit(index, value);
                QTimer::singleShot(0, grid_, [grid = grid_, refusal] {
                    vb::MsgBox(refusal, ui::vbExclamation, QStringLiteral("Fehler in der Tabelle"));
                    grid->reopenRefusedEdit();
                });
                return;
            }
        }
        if (!model->setData(index, value, Qt::EditRole))
            grid_->keepRefusedEdit(index, value);
        // As the cell editor's value in the map's entry table: nothing is
        // offered to undo any more. Another grid (the import window's copy
        // of its source) leaves the map's undo alone.
        else if (index.data(Qt::EditRole) != before && ::Tbl.loaded() && grid_ == ::Tbl->DBGrid1)
            doc::withdrawUndo();
    }

private:
    DBGrid* grid_;
};

// Draws a column's cells with an alignment of its own.
class AlignedDelegate : public EditKeepingDelegate {
public:
    AlignedDelegate(Qt::Alignment alignment, DBGrid* grid, QObject* parent)
        : EditKeepingDelegate(grid, parent), alignment_(alignment)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = alignment_ | Qt::AlignVCenter;
    }

private:
    Qt::Alignment alignment_;
};

// Gives the columns the widths the program set them to again (a copy: the
// setting writes the same list).
void keepColumnWidths(DBGrid& grid, QVector<int> twips)
{
    for (int i = 0; i < std::min(int(twips.size()), grid.columnCount()); ++i)
        if (twips[i] > 0)
            grid.setColumnWidth(i, twips[i]);
}

}  // namespace

DBGrid::DBGrid(dao::DataControl* control, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBGrid1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_ = new QLabel(QStringLiteral("Karteneinträge"), this);
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption_);
    view_ = new GridView(this, control, this);
    view_->setObjectName(QStringLiteral("view"));
    view_->setFont(QFont(QStringLiteral("Arial")));
    view_->verticalHeader()->setVisible(true);
    // Rows as tall as their text, as the original's grids: the style's taller
    // default leaves the small vertex editor two rows.
    const int rowHeight = view_->fontMetrics().height() + 4;
    view_->verticalHeader()->setMinimumSectionSize(rowHeight);
    view_->verticalHeader()->setDefaultSectionSize(rowHeight);
    layout->addWidget(view_);
    model_ = new dao::TableModel(control, this);
    view_->setModel(model_);
    view_->setItemDelegate(new EditKeepingDelegate(this, view_));
    applyPermissions();
    // Shown once the editor has closed: a modal box inside the commit would
    // take the editor's focus and commit again.
    connect(control, &dao::DataControl::dataError, this,
            [this, control](int number, const QString& description) {
                QTimer::singleShot(0, this, [this, path = control->DatabaseName(), number, description] {
                    showDataError(number, description, path);
                });
            });
    // The grid shows the control's current row wherever the program moved it
    // (a vertex picked on the map, an entry found): what a deletion or an
    // edit will act on stays in sight.
    auto follow = [this, control] {
        const QModelIndex index = model_->index(control->currentRow(), std::max(0, view_->currentIndex().column()));
        if (!index.isValid() || index.row() == view_->currentIndex().row())
            return;
        view_->setCurrentIndex(index);
        view_->scrollTo(index);
    };
    connect(control, &dao::DataControl::currentRowChanged, this, follow);
    connect(model_, &QAbstractItemModel::modelReset, this, follow);
    connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::applyAlignments);
    // The header forgets its sections' sizes when the model resets.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { keepColumnWidths(*this, widthTwips_); });
    connect(model_, &QAbstractItemModel::columnsInserted, this, &DBGrid::applyAlignments);
    connect(model_, &QAbstractItemModel::columnsRemoved, this, &DBGrid::applyAlignments);
    connect(model_, &QAbstractItemModel::headerDataChanged, this, &DBGrid::applyAlignments);
}

bool DBGrid::storeEditing()
{
    return static_cast<GridView*>(view_)->storeOpenEditor();
}

void DBGrid::applyPermissions()
{
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    if (AllowUpdate) {
        triggers = QAbstractItemView::DoubleClicked;
        if (KeysEditCells)
            triggers |= QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
    }
    view_->setEditTriggers(triggers);
    view_->setTabKeyNavigation(AllowArrows);
}

void DBGrid::ReBind()
{
    // The model takes its columns from the bound recordset's fields and
    // follows every rebinding of the data control. Columns of a new binding
    // start at the default width.
    applyPermissions();
    widthTwips_.clear();
}

void DBGrid::Refresh()
{
    applyPermissions();
    if (DefColWidth <= 0)
        view_->resizeColumnsToContents();
    else
        view_->horizontalHeader()->setDefaultSectionSize(DefColWidth);
    // Rows read again keep the widths their columns were given.
    keepColumnWidths(*this, widthTwips_);
    view_->viewport()->update();
}

void DBGrid::keepRefusedEdit(const QModelIndex& index, const QVariant& value)
{
    refusedIndex_ = index;
    refusedValue_ = value;
}

std::optional<QVariant> DBGrid::takeRefusedEdit(const QModelIndex& index)
{
    if (!refusedIndex_.isValid() || refusedIndex_ != index)
        return std::nullopt;
    refusedIndex_ = QPersistentModelIndex();
    return std::exchange(refusedValue_, QVariant());
}

void DBGrid::showDataError(int number, const QString& description, const QString& path)
{
    // The layer's type conversion error is the grid's wrong data type.
    const int code = number == dao::err::TypeConversion ? kWrongDataType : number;
    int response = 1;
    Q_EMIT Error(code, description, &response);
    if (response == 0)
        return;
    const QChar cr(u'\r');
    const bool keep = refusedIndex_.isValid();
    vb::MsgBox(QStringLiteral("Die Änderung konnte nicht in die Tabelle der Karteneinträge geschrieben werden:")
                   + cr + path + cr + QStringLiteral("Fehler") + vb::Str(number) + QStringLiteral(": ") + description
                   + (keep ? QString(cr) + cr
                             + QStringLiteral("Die Eingabe bleibt im Feld: Bitte korrigieren Sie sie, oder verwerfen "
                                              "Sie sie mit Esc.")
                           : QString()),
               ui::vbExclamation, QStringLiteral("Tabelle der Einträge"));
    reopenRefusedEdit();
}

void DBGrid::reopenRefusedEdit()
{
    if (!refusedIndex_.isValid())
        return;
    const QModelIndex index = refusedIndex_;
    view_->setCurrentIndex(index);
    // The editor that opens takes the refused value; one that cannot open
    // keeps nothing.
    static_cast<GridView*>(view_)->reopenEditor(index);
    dropRefusedEdit();
}

void DBGrid::dropRefusedEdit()
{
    refusedIndex_ = QPersistentModelIndex();
    refusedValue_ = QVariant();
}

int DBGrid::columnWidth(int index) const
{
    const double perPixel = ui::twipsPerPixelX(view_);
    const int pixels = view_->horizontalHeader()->sectionSize(index);
    if (index < widthTwips_.size() && widthTwips_[index] > 0 && vb::CInt(widthTwips_[index] / perPixel) == pixels)
        return widthTwips_[index];
    return int(pixels * perPixel);
}

void DBGrid::setColumnWidth(int index, int twips)
{
    if (index < 0 || index >= columnCount())
        return;
    if (widthTwips_.size() <= index)
        widthTwips_.resize(index + 1);
    widthTwips_[index] = twips;
    view_->horizontalHeader()->resizeSection(index, std::max(0, int(vb::CInt(twips / ui::twipsPerPixelX(view_)))));
}

bool DBGrid::columnVisible(int index) const
{
    return !view_->isColumnHidden(index);
}

void DBGrid::setColumnVisible(int index, bool visible)
{
    view_->setColumnHidden(index, !visible);
}

std::optional<QPoint> DBGrid::aimedPress(QPoint at) const
{
    return static_cast<GridView*>(view_)->aimedPress(at);
}

int DBGrid::columnCount() const
{
    return model_->columnCount();
}

QString DBGrid::columnCaption(int index) const
{
    return model_->headerData(index, Qt::Horizontal).toString();
}

void DBGrid::setFieldAlignment(const QString& field, int alignment)
{
    if (alignment == 1 || alignment == 2)
        alignments_.insert(field.toLower(), alignment);
    else
        alignments_.remove(field.toLower());
    applyAlignments();
}

int DBGrid::columnAlignment(int index) const
{
    return alignments_.value(columnCaption(index).toLower(), 0);
}

void DBGrid::applyAlignments()
{
    for (int i = 0; i < model_->columnCount(); ++i) {
        QAbstractItemDelegate* old = view_->itemDelegateForColumn(i);
        const int alignment = columnAlignment(i);
        if (alignment == 0 && !old)
            continue;
        view_->setItemDelegateForColumn(
            i, alignment == 0
                ? nullptr
                : new AlignedDelegate(alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter, this, view_));
        delete old;
    }
    // Columns that are gone keep no delegate.
    for (int i = model_->columnCount(); i < model_->columnCount() + 64; ++i) {
        QAbstractItemDelegate* old = view_->itemDelegateForColumn(i);
        if (!old)
            continue;
        view_->setItemDelegateForColumn(i, nullptr);
        delete old;
    }
}

QString headerRowLockedText()
{
    return QStringLiteral("Die Kopfzeile der Tabelle beschreibt die Karte und kann hier nicht verändert werden.");
}

}  // namespace table

namespace {

// The table window's resize handling: while a map is open (and the table
// was not found minimised) a new size fits the windows again. And when the
// user restores the minimised window from its icon, that shows the table,
// docked below the map, as the menu command would; the state change is
// still under way then, so showing follows right after it.
class TableWindowWatch : public QObject {
public:
    explicit TableWindowWatch(forms::Tbl* tbl) : QObject(tbl), tbl_(tbl)
    {
        setObjectName(QStringLiteral("tableWindowWatch"));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == tbl_ && event->type() == QEvent::Resize) {
            if (::frmMDI->Karte && tbl_->TblWinState != -1)
                vb::ignoreErrors([] { Fenster_Einpassen(); });
        } else if (watched == tbl_->parentWidget() && event->type() == QEvent::WindowStateChange) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const bool restored = (change->oldState() & Qt::WindowMinimized) &&
                                  !(tbl_->parentWidget()->windowState() & Qt::WindowMinimized);
            // The new layout draws the map view afresh, which takes the
            // text box down: typing waiting in it goes to its own entry
            // first, as "Ok" would store it (the active entry stays).
            if (restored && ::frmMDI->Karte)
                vb::ignoreErrors([] { mapview::Store_WaitingText(); });
            if (restored && ::frmMDI->Karte && tbl_->TblWinState != 0)
                QMetaObject::invokeMethod(
                    this, [] { vb::ignoreErrors([] { Tabelle_EinAus(QStringLiteral("On")); }); },
                    Qt::QueuedConnection);
            // Minimised by the user (not hidden by the command): a minimised
            // window gets no new size here, so the fitting is started as
            // its resize would have; the map takes the freed height above
            // the row of the icons, the table's among them.
            const bool minimised = !(change->oldState() & Qt::WindowMinimized) &&
                                   (tbl_->parentWidget()->windowState() & Qt::WindowMinimized);
            if (minimised && ::frmMDI->Karte && tbl_->TblWinState != 1)
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!ui::formFrame(tbl_)->isMinimized())
                            return;
                        vb::ignoreErrors([] { Fenster_Einpassen(); });
                        vb::ignoreErrors([this] { ui::formFrame(tbl_)->lower(); });
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }

private:
    forms::Tbl* tbl_;
};

void watchTableWindow(forms::Tbl* tbl)
{
    QObject* watch = tbl->findChild<QObject*>(QStringLiteral("tableWindowWatch"), Qt::FindDirectChildrenOnly);
    if (!watch) {
        watch = new TableWindowWatch(tbl);
        tbl->installEventFilter(watch);
    }
    if (QWidget* frame = tbl->parentWidget())
        frame->installEventFilter(watch);
}

}  // namespace

namespace forms {

namespace {

using vb::CR;

// The kinds of entry the program draws or keeps (Typ without its mark, +100
// or +200, and without the minus of a hidden entry); the repair leaves them.
bool knownKind(int typ)
{
    switch (doc::typKind(typ)) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 7: case 9: case 11: case 12:
    case 15: case 16: case 17: case 18: case 20: case 21: case 22: case 23: case 40:
        return true;
    default:
        return false;
    }
}

// The frame code is decoded for every value but -32768, whose magnitude has
// no 16-bit value.
bool decodableFrame(short ra)
{
    return ra != -32768;
}

// The message refusing a value typed into a column; `correctable` asks for
// the correction in the open editor.
QString refusedPrompt(const QString& column, const QString& reason, bool correctable)
{
    return QStringLiteral("Der Wert kann nicht in die Spalte '") + column + QStringLiteral("' geschrieben werden:\n")
        + reason + QStringLiteral("\n\nDer Eintrag bleibt unverändert.")
        + (correctable ? QStringLiteral(" Bitte korrigieren Sie den Wert.") : QString());
}

// The map a typed value's row lies on, for its check.
table::CellRow mapCellRow()
{
    table::CellRow row;
    row.mapWidth = doc::nMapWidth;
    row.mapHeight = doc::nMapHeight;
    return row;
}

// The current row of the recordset, for the check of a value typed into it.
table::CellRow cellRowOf(dao::Recordset& rs)
{
    table::CellRow row = mapCellRow();
    vb::ignoreErrors([&] { row.typ = entries::int16Of(rs.Fields("Typ").Value()); });
    return row;
}

QString withLeadingBlank(short value)
{
    return vb::Str(double(value));
}

// The cell editor's top left corner in the window for a pointer in the
// grid's cell area: at the pointer, but raised on the last rows so that the
// editor ends inside the cell area rather than below the grid.
QPoint editorCorner(forms::Tbl* tbl, QPoint pointer)
{
    const QWidget* area = tbl->DBGrid1->view()->viewport();
    QPoint at = area->mapTo(tbl, pointer);
    const int top = area->mapTo(tbl, QPoint(0, 0)).y();
    const int bottom = area->mapTo(tbl, QPoint(0, area->height())).y();
    at.setY(std::max(top, std::min(at.y(), bottom - tbl->Text1->height())));
    return at;
}

// Keeps the cell editor over its cell: it follows the grid's scrolling and
// rows that come and go, and closes the editor when the cell leaves the view
// (storing the typing waiting in it) or its row is gone.
class EditorPlace : public QObject {
public:
    explicit EditorPlace(forms::Tbl* tbl) : QObject(tbl), tbl_(tbl)
    {
        setObjectName(QStringLiteral("editorPlace"));
        QTableView* view = tbl->DBGrid1->view();
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow(); });
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow(); });
        connect(tbl->DBGrid1->model(), &QAbstractItemModel::rowsRemoved, this, [this] { follow(); });
        connect(tbl->DBGrid1->model(), &QAbstractItemModel::rowsInserted, this, [this] { follow(); });
    }

    static EditorPlace& of(forms::Tbl* tbl)
    {
        return *static_cast<EditorPlace*>(
            tbl->findChild<QObject*>(QStringLiteral("editorPlace"), Qt::FindDirectChildrenOnly));
    }

    // The editor opened at a point (of the grid's cell area) in this cell.
    void opened(const QModelIndex& cell, QPoint pointer)
    {
        cell_ = cell;
        offset_ = pointer - tbl_->DBGrid1->view()->visualRect(cell).topLeft();
    }

private:
    void follow()
    {
        if (tbl_->Text1->isHidden())
            return;
        QTableView* view = tbl_->DBGrid1->view();
        const QRect cell = cell_.isValid() ? view->visualRect(cell_) : QRect();
        const QPoint pointer = cell.topLeft() + offset_;
        if (cell.isEmpty() || !view->viewport()->rect().contains(pointer)) {
            // Scrolled out of sight, the typing waiting goes into its row
            // (the user went on elsewhere); a row gone takes it along.
            if (cell_.isValid())
                tbl_->storeWaitingEdit();
            tbl_->hideEditor();
            return;
        }
        const QPoint at = editorCorner(tbl_, pointer);
        tbl_->Text1->move(at);
        tbl_->btnTake->move(std::max(0, at.x() - tbl_->btnTake->width()), at.y());
    }

    forms::Tbl* tbl_;
    QPersistentModelIndex cell_;
    QPoint offset_;
};

// Shows a row written in the grid on the map at once. The active entry's
// in-place box still holds the old values, and a store from it would write
// them back: it is filled from the row again, the keyboard left where it was.
void showEditedEntry(forms::Tbl& tbl, const QString& bookmark)
{
    vb::ignoreErrors([] { mapview::Redraw_Map(); });
    if (!::Map.loaded() || ::Map->Text2->isHidden() || bookmark.isEmpty() || ::Map->Lesezeichen != bookmark)
        return;
    QWidget* focus = QApplication::focusWidget();
    const bool here = focus && tbl.isAncestorOf(focus);
    vb::ignoreErrors([&] {
        doc::rsMapData.setBookmark(bookmark);
        entries::Activate_Rect();
    });
    if (here)
        focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace

Tbl::Tbl()
{
    setObjectName(QStringLiteral("Tbl"));
    setWindowTitle(QStringLiteral("Tabelle der Einträge"));
    Data1 = new dao::DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setRecordSource(QStringLiteral("MapData"));
    // The grid is sized to the window's inner area on every resize (a layout
    // lost the size when the window fitting resized the window from within
    // its own resize).
    DBGrid1 = new table::DBGrid(Data1, this);
    DBGrid1->TextEditors = true;
    // Typing waiting in a cell is stored before a command from the menus or
    // the toolbar acts on the table: written after it, it would overwrite
    // what the command wrote into the same row (a deactivation undone).
    ui::storeTypingBeforeCommands(this, [this] {
        vb::ignoreErrors([this] {
            storeWaitingEdit();
            DBGrid1->storeEditing();
        });
    });
    // Keys typed while the table has the focus (after a message, say) never
    // write into the current row: a cell is edited in the cell editor.
    DBGrid1->KeysEditCells = false;
    DBGrid1->cellLocked = [this](int row, int column) { return idLocked(row, column); };
    DBGrid1->valueRefusal = [this](int row, int column, const QString& typed) {
        QString message;
        vb::ignoreErrors([&] {
            const QAbstractItemModel* model = DBGrid1->model();
            table::CellRow cell = mapCellRow();
            for (int c = 0; c < model->columnCount(); ++c)
                if (DBGrid1->columnCaption(c) == QLatin1String("Typ"))
                    cell.typ = model->data(model->index(row, c), Qt::EditRole).toInt();
            const QString name = Data1->recordset().Fields(column).Name();
            // Letters in a number column are the grid's own data error
            // ("Falscher Datentyp"), as before.
            static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+([.,]\\d*)?\\s*$"));
            static const QStringList numbers = {QStringLiteral("größe"), QStringLiteral("vg"), QStringLiteral("hg"),
                                                QStringLiteral("ra"), QStringLiteral("xmap"), QStringLiteral("ymap"),
                                                QStringLiteral("xline"), QStringLiteral("yline"), QStringLiteral("typ")};
            if (numbers.contains(name.toLower()) && !number.match(typed).hasMatch())
                return;
            const QString refusal = table::cellRefusal(name, typed, cell);
            if (!refusal.isEmpty())
                message = refusedPrompt(DBGrid1->columnCaption(column), refusal, true);
        });
        return message;
    };
    // The editor belongs to the row it was opened on: another row chosen
    // stores its typing there and closes it (a click's release opens it
    // again on the new cell).
    connect(DBGrid1, &table::DBGrid::rowChosen, this, [this] {
        storeWaitingEdit();
        hideEditor();
    });
    connect(DBGrid1, &table::DBGrid::rowChosen, this, &Tbl::DBGrid1_SelChange);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    btnTake = new QPushButton(QStringLiteral("Ok"), this);
    btnTake->setObjectName(QStringLiteral("btnTake"));
    btnTake->hide();
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(btnTake, &QPushButton::clicked, this, [this] { btnTake_Click(); });

    QTableView* view = DBGrid1->view();
    QHeaderView* header = view->horizontalHeader();
    // A header click chooses a column for the column dialogs; it never moves
    // the grid's current row, which Esc and "Ok" act on.
    disconnect(header, &QHeaderView::sectionPressed, view, &QTableView::selectColumn);
    // Each header click is followed by one selection change, which the click
    // tells the grid to ignore: the user's next row click is never swallowed.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        DBGrid1_HeadClick(column);
        DBGrid1_SelChange(Data1->currentRow());
    });
    connect(DBGrid1, &table::DBGrid::Error, this,
            [this](int number, const QString& description, int* response) {
                DBGrid1_Error(number, description, *response);
            });
    connect(Data1, &dao::DataControl::userChanged, this, [this] { DBGrid1_Change(); });
    // The table read again or replaced: the row the editor was opened on may
    // be another entry now, or gone.
    connect(Data1, &dao::DataControl::reset, this, [this] {
        if (!taking_)
            hideEditor();
    });
    new EditorPlace(this);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    view->viewport()->setMouseTracking(true);
    Text1->installEventFilter(this);
    Text1->setMouseTracking(true);
    btnTake->installEventFilter(this);
    btnTake->setMouseTracking(true);
    setMouseTracking(true);

    // A child window of the main window from its loading on, as the map
    // window places itself above it.
    ui::addMdiChild(::frmMDI->mdiArea, this);
    watchTableWindow(this);
}

Tbl::~Tbl()
{
    ui::releaseMdiFrame(this);
}

bool Tbl::eventFilter(QObject* watched, QEvent* event)
{
    QTableView* view = DBGrid1->view();
    if (watched == Text1 && event->type() == QEvent::KeyPress && Text1->isVisible()) {
        // Enter stores the value as "Ok" does; Esc gives the typing up. The
        // keyboard goes back to the grid either way.
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (takeEdit(false))
                ui::focusInMdiChild(view, Qt::OtherFocusReason);
            return true;
        }
        if (k == Qt::Key_Escape) {
            refusedShown_ = false;
            hideEditor();
            ui::focusInMdiChild(view, Qt::OtherFocusReason);
            return true;
        }
    }
    if (watched == view && event->type() == QEvent::ShortcutOverride) {
        // F2 in the grid is the cell editor's, not the main window's fitting.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    if (watched == view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F2 opens the cell editor on the current cell; a character typed
        // opens it too and replaces the value.
        const bool typed = !key->text().isEmpty() && key->text().front().isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if ((key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) || typed) {
            const QModelIndex cell = view->currentIndex();
            if (cell.isValid()) {
                openEditor(cell, QPoint(2, 2));
                if (Text1->isVisible()) {
                    if (typed)
                        Text1->setText(key->text());
                    else
                        Text1->end(false);
                }
            }
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            int KeyAscii = 27;
            DBGrid1_KeyPress(KeyAscii);
            return KeyAscii == 0;
        }
    } else if (watched == view->viewport()) {
        const auto button = [event] {
            switch (static_cast<QMouseEvent*>(event)->button()) {
            case Qt::LeftButton:
                return 1;
            case Qt::RightButton:
                return 2;
            case Qt::MiddleButton:
                return 4;
            default:
                return 0;
            }
        };
        // The hints follow the grid's own handling of the press, whose row
        // change activates an entry and writes that entry's hints.
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const std::optional<QPoint> aimed = DBGrid1->aimedPress(at);
            const QModelIndex cell = aimed ? view->indexAt(*aimed) : QModelIndex();
            pressLost_ = !aimed;
            pressedBookmark_.clear();
            if (cell.isValid())
                vb::ignoreErrors([&] { pressedBookmark_ = Data1->bookmarkAt(cell.row()); });
            pressedColumn_ = cell.column();
            pressedOffset_ = cell.isValid() ? *aimed - view->visualRect(cell).topLeft() : QPoint();
            QMetaObject::invokeMethod(this, [this, b = button()] { DBGrid1_MouseDown(b); }, Qt::QueuedConnection);
        }
        else if (event->type() == QEvent::MouseButtonRelease)
            DBGrid1_MouseUp(button(), static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseMove)
            Info();
    } else if ((watched == Text1 || watched == btnTake) && event->type() == QEvent::MouseMove) {
        Info();
    } else if ((watched == Text1 || watched == btnTake) && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window in front (a message, a menu) keeps the editor;
        // the user going on elsewhere in the main window closes it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, [this] { closeEditorIfLeft(); }, Qt::QueuedConnection);
    }
    return ui::Form<QWidget>::eventFilter(watched, event);
}

void Tbl::resizeEvent(QResizeEvent* event)
{
    ui::Form<QWidget>::resizeEvent(event);
    DBGrid1->setGeometry(rect());
}

void Tbl::showEvent(QShowEvent* event)
{
    ui::Form<QWidget>::showEvent(event);
    DBGrid1->setGeometry(rect());
}

void Tbl::mousePressEvent(QMouseEvent* event)
{
    ui::Form<QWidget>::mousePressEvent(event);
    Form_Click();
}

void Tbl::mouseMoveEvent(QMouseEvent* event)
{
    ui::Form<QWidget>::mouseMoveEvent(event);
    Form_MouseMove();
}

void Tbl::paintEvent(QPaintEvent* event)
{
    ui::Form<QWidget>::paintEvent(event);
    Form_Paint();
}

void Tbl::Set_Spalten_Breite()
{
    // The grid fills the window's inner area through the layout.
    const int n = DBGrid1->columnCount();
    const int units = 15 + 2 * (n - 12);
    if (n == 0 || units <= 0)
        return;
    const int u = vb::CInt(double(ui::innerWidthTwips(this)) / units);
    // A number cut to "…" says nothing: the number columns (Größe to Typ)
    // stay wide enough for the widest value a field holds; a narrow window
    // scrolls instead.
    QTableView* view = DBGrid1->view();
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;
    const int numberPixels = QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("-32768")) + margin;
    const int numberTwips = int(std::ceil(numberPixels * ui::twipsPerPixelX(view)));
    for (int i = 0; i < n; ++i) {
        const int width = (i <= 1 || i >= 13) ? 2 * u : u;
        DBGrid1->setColumnWidth(i, i >= 3 && i <= 11 ? std::max(width, numberTwips) : width);
    }
}

void Tbl::Info()
{
    vb::ignoreErrors([] {
        forms::frmMDI& mdi = *::frmMDI;
        if (mdi.InfoBar->Tag == QLatin1String("Ct"))
            return;
        mdi.HelpContextID = 50;
        mdi.InfoBar->setPanelText(1, QStringLiteral("Vorsicht! - Veränderungen in der Tabelle können Fehler verursachen."));
        mdi.InfoBar->setPanelText(2, QStringLiteral("Erstellen Sie eine Sicherungskopie (Menue 'Einträge sichern als "
                                                    "...'), bevor Sie die Tabelle ändern."));
        mdi.InfoBar->setPanelText(3, QString());
        mdi.InfoBar->Tag = QStringLiteral("Ct");
    });
}

void Tbl::DBGrid1_MouseDown(int /*Button*/)
{
    vb::ignoreErrors([] {
        forms::frmMDI& mdi = *::frmMDI;
        if (mdi.InfoBar->Tag == QLatin1String("Tb"))
            return;
        if (mdi.SpalteDelfrm())
            doc::raiseToolWindow(doc::ToolWindow::frmSpalteDel);
        if (mdi.SpltHidefrm())
            doc::raiseToolWindow(doc::ToolWindow::frmSpltHide);
        mdi.HelpContextID = 50;
        mdi.InfoBar->setPanelText(1, QStringLiteral("linke Maustaste:  "));
        mdi.InfoBar->setPanelText(2, QStringLiteral("Randleiste links: Eintrag auswählen"));
        mdi.InfoBar->setPanelText(3, QStringLiteral("Randleiste oben: Tabelle verschieben"));
        mdi.InfoBar->Tag = QStringLiteral("Tb");
    });
}

void Tbl::DBGrid1_MouseUp(int Button, QPoint /*pos*/)
{
    // The row pressed went away before the press arrived: no cell is chosen.
    const bool lost = std::exchange(pressLost_, false);
    if (Button == 2) {
        vb::ignoreErrors([] { mainwindow::Show_TextPopup(); });
        return;
    }
    if (Button != 1 && Button != 4)
        return;
    // The cell pressed (none below the last row or right of the last
    // column), followed by its row wherever the grid moved it since the
    // press; none when that row is gone.
    const QString bookmark = std::exchange(pressedBookmark_, QString());
    const int row = lost || bookmark.isEmpty() ? -1 : Data1->rowOf(bookmark);
    openEditor(DBGrid1->model()->index(row, pressedColumn_), pressedOffset_);
}

void Tbl::openEditor(QPersistentModelIndex pressed, QPoint offset)
{
    QTableView* view = DBGrid1->view();
    QPoint pos;
    // Typing waiting for the cell left is stored before the editor opens
    // on the new one.
    storeWaitingEdit();
    // The header row gets no editor: what it holds is the map's, not an entry's.
    if (!pressed.isValid() || headerRowAt(pressed.row())) {
        hideEditor();
        return;
    }
    const int column = pressed.column();
    refusedShown_ = false;
    // The table's window is made the active one before the editor is
    // placed: with another window maximised the area swaps them now (the
    // row's activation brought the map forward), which moves the cell, and
    // the editor opened after it keeps the keyboard. The cell pressed is
    // brought back into sight when the swap left it outside.
    ui::activateMdiFrame(this);
    if (!pressed.isValid()) {
        hideEditor();
        return;
    }
    if (!view->viewport()->rect().contains(view->visualRect(pressed).topLeft() + offset))
        view->scrollTo(pressed);
    const QRect shown = view->visualRect(pressed) & view->viewport()->rect();
    if (shown.isEmpty()) {
        hideEditor();
        return;
    }
    pos = view->visualRect(pressed).topLeft() + offset;
    pos = QPoint(std::clamp(pos.x(), shown.left(), shown.right()), std::clamp(pos.y(), shown.top(), shown.bottom()));
    const auto failure = vb::attempt([&] {
        filling_ = true;
        editColumn_ = column;
        editBookmark_ = Data1->bookmarkAt(pressed.row());
        const QModelIndex cell = pressed;
        EditorPlace::of(this).opened(cell, pos);
        const QVariant value = DBGrid1->model()->data(cell, Qt::EditRole);
        Text1->setText(value.isValid() ? value.toString() : QString());
        // The whole value is selected: what is typed replaces it.
        Text1->selectAll();
        Text1->resize(Text1->fontMetrics().horizontalAdvance(QStringLiteral("MM") + Text1->text())
                          + Text1->sizeHint().height(),
                      Text1->sizeHint().height());
        const QPoint at = editorCorner(this, pos);
        Text1->move(at);
        Text1->show();
        Text1->raise();
        // The button's right edge at the pointer, kept inside the window.
        btnTake->move(std::max(0, at.x() - btnTake->width()), at.y());
        btnTake->hide();
        filling_ = false;
        // Typing goes into the editor, not into the map's box that the
        // row's activation gave the focus.
        ui::focusInMdiChild(Text1, Qt::MouseFocusReason);
        Text1->selectAll();
    });
    if (failure) {
        filling_ = false;
        vb::reportError(*failure, 146, ui::vbOKOnly + ui::vbExclamation);
        hideEditor();
    }
}

void Tbl::hideEditor()
{
    Text1->hide();
    btnTake->hide();
}

void Tbl::closeEditorIfLeft()
{
    if (Text1->isHidden())
        return;
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == Text1 || focus == btnTake || focus->window() != Text1->window())
        return;
    storeWaitingEdit();
    hideEditor();
}

void Tbl::storeWaitingEdit()
{
    // "Ok" is shown once the user typed: only then does a value wait.
    // A value already refused and not corrected since is not offered again.
    if (taking_ || refusedShown_ || Text1->isHidden() || btnTake->isHidden())
        return;
    takeEdit(true);
}

void Tbl::Text1_Change()
{
    if (filling_)
        return;
    refusedShown_ = false;
    Info();
    btnTake->show();
    btnTake->raise();
}

namespace {
// A line's, an area's or a figure's ID, inactive ("-") or not.
bool namesPointTable(QString id)
{
    if (id.startsWith(QLatin1Char('-')))
        id.remove(0, 1);
    return id.startsWith(QLatin1String("Linie")) || id.startsWith(QLatin1String("Flaeche"))
        || id.startsWith(QLatin1String("Figur"));
}
}  // namespace

bool Tbl::headerRowAt(int row) const
{
    QString bookmark;
    vb::ignoreErrors([&] { bookmark = Data1->bookmarkAt(row); });
    return isHeaderRow(bookmark);
}

bool Tbl::isHeaderRow(const QString& bookmark) const
{
    bool header = false;
    vb::ignoreErrors([&] { header = !bookmark.isEmpty() && bookmark == Data1->bookmarkAt(0); });
    return header;
}

bool Tbl::idLocked(int row, int column) const
{
    if (headerRowAt(row))
        return true;
    if (column != 0)
        return false;
    QString id;
    vb::ignoreErrors([&] { id = DBGrid1->model()->data(DBGrid1->model()->index(row, 0), Qt::EditRole).toString(); });
    return namesPointTable(id);
}

void Tbl::btnTake_Click()
{
    takeEdit(false);
}

bool Tbl::takeEdit(bool leaving)
{
    dao::Recordset rs = Data1->recordset();
    if (isHeaderRow(editBookmark_)) {
        hideEditor();
        vb::MsgBox(table::headerRowLockedText(), ui::vbInformation, vb::LoadResString(784));
        return false;
    }
    if (editColumn_ == 0) {
        QString id;
        vb::ignoreErrors([&] {
            if (!editBookmark_.isEmpty())
                rs.setBookmark(editBookmark_);
            id = rs.Fields("ID").Value().toString();
        });
        if (namesPointTable(id)) {
            hideEditor();
            vb::MsgBox(vb::LoadResString(782), ui::vbInformation, vb::LoadResString(784));
            return false;
        }
    }
    // The value goes into the row the editor was opened on, even when the
    // grid's current row moved since.
    // Leaving, the row the user went on to stays the current one.
    QString back;
    if (leaving)
        vb::ignoreErrors([&] { back = rs.Bookmark(); });
    taking_ = true;
    QVariant before;
    QVariant after;
    QString refusal;
    const auto failure = vb::attempt([&] {
        if (!editBookmark_.isEmpty())
            rs.setBookmark(editBookmark_);
        // A value the drawing cannot use is refused before it is stored: it
        // would make every redraw ask to delete the entry.
        refusal = table::cellRefusal(rs.Fields(editColumn_).Name(), Text1->text(), cellRowOf(rs));
        if (!refusal.isEmpty())
            vb::raise(vb::err::InvalidCall, refusal);
        before = rs.Fields(editColumn_).Value();
        rs.Edit();
        rs.Fields(editColumn_).setValue(Text1->text());
        rs.Update();
        after = rs.Fields(editColumn_).Value();
    });
    if (failure)
        vb::ignoreErrors([&] { rs.CancelUpdate(); });
    // The cell takes no undo copy of its own: "Rückgängig" would take the
    // value back with the command it names, so nothing is offered any more.
    else if (before != after)
        doc::withdrawUndo();
    if (!back.isEmpty() && back != editBookmark_)
        vb::ignoreErrors([&] { rs.setBookmark(back); });
    if (failure) {
        QString column;
        vb::ignoreErrors([&] { column = DBGrid1->columnCaption(editColumn_); });
        // Only a value the column refuses can be corrected; a full disk or a
        // replaced file cannot.
        const int n = failure->number();
        // The user leaving the editor cannot correct it there.
        prompt_ = refusedPrompt(column, failure->description(),
                                !leaving
                                    && (!refusal.isEmpty() || n == dao::err::FieldTooSmall
                                        || n == dao::err::TypeConversion || n == table::DBGrid::kWrongDataType));
        if (leaving)
            hideEditor();
        refusedShown_ = true;
        vb::MsgBox(prompt_, ui::vbExclamation, QStringLiteral("Fehler in der Tabelle"));
        taking_ = false;
        // The editor keeps the focus with the value selected, so the user
        // corrects it at once; going on elsewhere closes it.
        if (!leaving && Text1->isVisible()) {
            ui::focusInMdiChild(Text1, Qt::OtherFocusReason);
            Text1->selectAll();
        }
        return false;
    }
    taking_ = false;
    hideEditor();
    showEditedEntry(*this, editBookmark_);
    Tag = QStringLiteral("Dirty");
    return true;
}

void Tbl::DBGrid1_SelChange(int row)
{
    if (HeadClick) {
        HeadClick = false;
        return;
    }
    // The typing waiting in the map's box belongs to the entry it was typed
    // for: it is stored there before another row becomes the active entry.
    mapview::Store_WaitingText();
    if (!vb::ignoreErrors([&] { Data1->setCurrentRow(row); }) || !::Map.loaded())
        return;
    forms::Map& map = *::Map;
    forms::frmMDI& mdi = *::frmMDI;
    dao::Recordset rs = Data1->recordset();
    vb::ignoreErrors([&] { map.Lesezeichen = rs.Bookmark(); });
    // Items are only enabled here, never disabled.
    vb::ignoreErrors([&] {
        mdi.mnuObjVis->setEnabled(true);
        const QVariant typ = rs.Fields("Typ").Value();
        (!typ.isNull() && doc::typHidden(typ.toInt()) ? mdi.mnuObjVisJa : mdi.mnuObjVisNo)->setEnabled(true);
    });
    vb::ignoreErrors([&] {
        mdi.mnuObjActiv->setEnabled(true);
        const QVariant id = rs.Fields("ID").Value();
        (id.toString().startsWith(u'-') ? mdi.mnuObjActJa : mdi.mnuObjActNo)->setEnabled(true);
    });
    entries::Goto_Eintrag();
    // A row chosen with the keys keeps the keyboard in the grid, so the next
    // key moves on through the table (the activation gave it to the map).
    if (table::choosingByKeys)
        ui::focusInMdiChild(DBGrid1->view(), Qt::OtherFocusReason);
    vb::ignoreErrors([&] { rs.setBookmark(map.Lesezeichen); });
    if (Data1->Tag == QLatin1String("Del")) {
        entries::Delete_Eintrag();
        Data1->Tag.clear();
    }
}

void Tbl::DBGrid1_HeadClick(int ColIndex)
{
    HeadClick = true;
    // A failure ends the handling without a message.
    vb::attempt([&] {
        forms::frmMDI& mdi = *::frmMDI;
        if (mdi.SpalteDelfrm() && ::frmSpalteDel.loaded())
            ::frmSpalteDel->HeadClick(ColIndex);
        if (mdi.SpltHidefrm()) {
            DBGrid1->setColumnVisible(ColIndex, false);
            mdi.mnuSpaltShow->setEnabled(true);
        }
    });
}

void Tbl::DBGrid1_KeyPress(int& KeyAscii)
{
    doc::WriteWithoutUndo noUndo;
    if (KeyAscii != 27)
        return;
    // The header row describes the map: Esc never deletes it.
    if (Data1->currentRow() <= 0)
        return;
    dao::Recordset rs = Data1->recordset();
    vb::Steps step(145, ui::vbOKOnly + ui::vbExclamation);
    step([&] {
        const QVariant eintrag = rs.Fields(QStringLiteral("Eintrag")).Value();
        prompt_ = (eintrag.isNull() ? QString() : eintrag.toString()) + QStringLiteral(" löschen ?");
    });
    vb::nMsgAnswer = ui::vbNo;
    step([&] {
        vb::nMsgAnswer = vb::MsgBox(prompt_, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                    QStringLiteral("Karteneintrag"));
    });
    if (vb::nMsgAnswer != ui::vbYes)
        return;
    step([&] { rs.Delete(); });
    // The deleted row was the active entry: its handles go with it, and the
    // recordset stands on a row again (the last) before the map is redrawn.
    step([] {
        if (!::Map.loaded())
            return;
        ::Map->Text2->hide();
        ::Map->PolyAkt = false;
        mapview::Show_Handles(0);
    });
    doc::restoreCurrentRow();
    step([] { mapview::Update_MapView(); });
    // The status bar named the entry being edited: it is gone.
    step([] { ::frmMDI->InfoBar->clearEntryPanels(); });
}

void Tbl::DBGrid1_Change()
{
    Tag = QStringLiteral("Dirty");
    if (::Map.loaded())
        ::Map->Neu = true;
    // Drawn once the grid's editor has closed.
    QString row;
    vb::ignoreErrors([&] { row = Data1->recordset().Bookmark(); });
    QMetaObject::invokeMethod(this, [this, row] { showEditedEntry(*this, row); }, Qt::QueuedConnection);
}

Tbl::RowValues Tbl::repairedRow(RowValues v, int eintragweite)
{
    v.ID = vb::Trim(v.ID).left(79);
    v.Eintrag = vb::Trim(v.Eintrag).left(std::max(0, eintragweite));
    if (v.Schrift.isEmpty() || v.Schrift.size() > 79)
        v.Schrift = QStringLiteral("Arial");
    if (v.Groesse > 80)
        v.Groesse = 10;
    if (v.VG < 0 || v.VG > 16)
        v.VG = 0;
    if (v.HG < 0 || v.HG > 16)
        v.HG = 12;
    if (!decodableFrame(v.RA))
        v.RA = 0;
    // Positions below 0 are reset (a 16-bit value never exceeds the limit of 64000).
    for (short* p : {&v.Xmap, &v.Ymap, &v.Xline, &v.Yline})
        if (*p < 0)
            *p = 10;
    if (!knownKind(v.Typ))
        v.Typ = 0;
    return v;
}

void Tbl::DBGrid1_Error(int DataError, const QString& description, int& Response)
{
    doc::WriteWithoutUndo noUndo;
    Response = 0;
    dao::Recordset rs = Data1->recordset();
    RowValues v;
    const auto text = [&](const char* name, QString& out) {
        vb::ignoreErrors([&] { out = entries::textOf(rs.Fields(QString::fromUtf8(name)).Value()); });
    };
    const auto number = [&](const char* name, short& out) {
        vb::ignoreErrors([&] { out = entries::int16Of(rs.Fields(QString::fromUtf8(name)).Value()); });
    };
    text("ID", v.ID);
    text("Eintrag", v.Eintrag);
    text("Schrift", v.Schrift);
    number("Größe", v.Groesse);
    number("VG", v.VG);
    number("HG", v.HG);
    number("RA", v.RA);
    number("Xmap", v.Xmap);
    number("Ymap", v.Ymap);
    number("Xline", v.Xline);
    number("Yline", v.Yline);
    number("Typ", v.Typ);

    const QString title = QStringLiteral("Fehler in der Tabelle");
    for (;;) {
        if (DataError == table::DBGrid::kWrongDataType) {
            vb::MsgBox(QStringLiteral("Falscher Datentyp in der Tabelle.\nBitte ändern!"), ui::vbOKOnly, title);
            DBGrid1->reopenRefusedEdit();
            return;
        }
        DBGrid1->dropRefusedEdit();
        const QChar tab(u'\t');
        prompt_ = description + CR + CR + QStringLiteral("ID:      ") + tab + v.ID + CR + QStringLiteral("Eintrag: ")
            + tab + v.Eintrag + CR + QStringLiteral("Schrift: ") + tab + v.Schrift + CR + QStringLiteral("Größe:   ")
            + tab + withLeadingBlank(v.Groesse) + CR + QStringLiteral("VG-Farbe:") + tab + withLeadingBlank(v.VG) + CR
            + QStringLiteral("HG-Farbe:") + tab + withLeadingBlank(v.HG) + CR + QStringLiteral("RA-Farbe:") + tab
            + withLeadingBlank(v.RA) + CR + QStringLiteral("Xmap:    ") + tab + withLeadingBlank(v.Xmap) + CR
            + QStringLiteral("Ymap:    ") + tab + withLeadingBlank(v.Ymap) + CR + QStringLiteral("Xline:   ") + tab
            + withLeadingBlank(v.Xline) + CR + QStringLiteral("Yline:   ") + tab + withLeadingBlank(v.Yline) + CR
            + QStringLiteral("Typ:     ") + tab + withLeadingBlank(v.Typ)
            + QStringLiteral("\n\nSoll VELKOR den fehlerhaften Datensatz reparieren?");
        vb::nMsgAnswer = vb::MsgBox(prompt_, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, title);
        if (vb::nMsgAnswer != ui::vbYes) {
            // The refused input is gone already; the grid shows the stored rows.
            vb::ignoreErrors([&] { DBGrid1->Refresh(); });
            vb::ignoreErrors([] { dao::RepairDatabase(doc::strMdbPath); });
            return;
        }
        if (vb::MsgBox(QStringLiteral("Fehlerhafter Datensatz wird reparier\nund auf Standartwerte gesetzt."),
                       ui::vbOKCancel + ui::vbInformation, title)
            != ui::vbCancel)
            break;
    }

    v = repairedRow(v, Eintragweite);
    const auto failure = vb::attempt([&] {
        rs.Edit();
        rs.Fields(0).setValue(v.ID);
        rs.Fields(1).setValue(v.Eintrag);
        rs.Fields(2).setValue(v.Schrift);
        const short values[] = {v.Groesse, v.VG, v.HG, v.RA, v.Xmap, v.Ymap, v.Xline, v.Yline, v.Typ};
        for (int i = 0; i < 9; ++i)
            rs.Fields(3 + i).setValue(int(values[i]));
        rs.Update();
    });
    if (!failure) {
        Tag = QStringLiteral("Dirty");
        return;
    }
    vb::ignoreErrors([&] { rs.CancelUpdate(); });
    vb::MsgBox(failure->description()
                   + QStringLiteral("\nDer Datensatz kann nicht wiederhergestellt werden.\n\nVELKOR versucht die "
                                    "Tabelle zu reparieren."),
               ui::vbExclamation, title);
    // The table is closed, its file repaired and opened again at once, so
    // no one meets a closed recordset.
    vb::ignoreErrors([] { doc::Close_Tabelle(1); });
    vb::ignoreErrors([] { doc::strMdbPath = doc::Get_MdbName(); });
    vb::ignoreErrors([] { dao::RepairDatabase(doc::strMdbPath); });
    vb::ignoreErrors([] { doc::Open_Tabelle(1); });
}

void Tbl::Form_Click()
{
    // The main window's area for its children lies below the toolbar already.
    vb::ignoreErrors([this] {
        if (!::Map.loaded())
            return;
        const int mapHeight = ui::formHeight(::Map.get());
        ui::setFormTop(this, mapHeight);
        ui::setFormHeight(this, ui::innerHeightTwips(::frmMDI->mdiArea) - mapHeight);
    });
}

void Tbl::Form_MouseMove()
{
    vb::ignoreErrors([] {
        if (::frmMDI->SpalteDelfrm())
            doc::raiseToolWindow(doc::ToolWindow::frmSpalteDel);
        if (::frmMDI->SpltHidefrm())
            doc::raiseToolWindow(doc::ToolWindow::frmSpltHide);
    });
}

void Tbl::Form_Paint()
{
    vb::ignoreErrors([] {
        if (::frmMDI->SpalteDelfrm())
            doc::raiseToolWindow(doc::ToolWindow::frmSpalteDel);
    });
}

void Tbl::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The user's close switches the table off while a map is open. The
    // engine keeps no lock files ("*.ldb" in the folder may be another
    // program's): nothing is deleted.
    if (UnloadMode == ui::vbFormControlMenu && ::frmMDI->Karte) {
        vb::ignoreErrors([] { Tabelle_EinAus(QStringLiteral("Off")); });
        Cancel = 1;
    }
}

void Tbl::showInMainWindow()
{
    if (!parentWidget()) {
        ui::addMdiChild(::frmMDI->mdiArea, this);
        watchTableWindow(this);
    }
    if (QWidget* frame = parentWidget())
        frame->show();
    show();
}

}  // namespace forms

namespace table {

QuietGrid::QuietGrid()
{
    if (::Tbl.loaded() && ::Tbl->DBGrid1)
        model_ = ::Tbl->DBGrid1->model();
    if (model_)
        wasBlocked_ = model_->blockSignals(true);
}

QuietGrid::~QuietGrid()
{
    if (!model_)
        return;
    model_->blockSignals(wasBlocked_);
    if (!wasBlocked_)
        Q_EMIT model_->control()->reset();
}

}  // namespace table
