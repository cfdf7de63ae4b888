// The entries table window as the entry database binds it.

#include "document/EntryDatabase.h"
#include "document/EntryDbFixture.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "table/Tbl.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace fixture;
using ui::vbOK;

TEST(TableWindow, StartsCleanWithItsDesignCaptions)
{
    EXPECT_EQ(Tbl->Tag, QStringLiteral("Clean"));
    EXPECT_EQ(Tbl->windowTitle(), QStringLiteral("Tabelle der Einträge"));
    EXPECT_EQ(Tbl->DBGrid1->Caption(), QStringLiteral("Karteneinträge"));
    EXPECT_EQ(Tbl->Data1->RecordSource(), QStringLiteral("MapData"));
}

TEST(TableWindow, OpeningTheTableBindsGridAndSharedRecordset)
{
    installTemplate();
    const QString dir = testenv::tempDir();
    const QString mdb = useMap(dir);
    makeEntryDb(mdb, {header(mdb), text(QStringLiteral("Text1"), QStringLiteral("Eiche"), 10, 20)});
    exec(mdb, QStringLiteral("ALTER TABLE MapData ADD COLUMN Anzahl SMALLINT"));

    doc::Open_Tabelle(1);

    ASSERT_TRUE(Map->DF);
    EXPECT_TRUE(doc::rsMapData == Tbl->Data1->recordset());
    EXPECT_EQ(Tbl->Data1->DatabaseName(), mdb);
    EXPECT_EQ(Tbl->DBGrid1->Caption(), mdb);
    QStringList columns;
    for (int i = 0; i < Tbl->DBGrid1->columnCount(); ++i)
        columns << Tbl->DBGrid1->columnCaption(i);
    EXPECT_EQ(columns, (QStringList{"ID", "Eintrag", "Schrift", "Größe", "VG", "HG", "RA", "Xmap", "Ymap", "Xline",
                                    "Yline", "Typ", "Anzahl"}));
    EXPECT_EQ(Tbl->DBGrid1->model()->rowCount(), 2);
    EXPECT_TRUE(Tbl->DBGrid1->AllowUpdate);
    EXPECT_TRUE(Tbl->DBGrid1->AllowAddNew);
    EXPECT_TRUE(Tbl->DBGrid1->AllowDelete);
    EXPECT_TRUE(Tbl->Data1Visible());
    // The window is a child of the main window, and shown.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(Tbl->parentWidget()), nullptr);
    EXPECT_FALSE(Tbl->isHidden());

    // Closing releases the shared objects; the grid shows nothing then.
    doc::Close_Tabelle(1);
    EXPECT_FALSE(doc::rsMapData.isOpen());
    EXPECT_FALSE(doc::dbMap.isOpen());
}

namespace {

class CentredStyledDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    }
};

}  // namespace

// The grid draws plain cells itself (one text layout each, repeated values
// laid out once): every cell must look exactly as the style draws it, in
// every state a cell can be in: selected and current, right-aligned numbers,
// a centred column, texts that wrap or are cut, empty cells, repeated values.
TEST(TableWindow, GridCellsLookAsTheStyleDrawsThem)
{
    ASSERT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    installTemplate();
    const QString dir = testenv::tempDir();
    const QString mdb = useMap(dir);
    QVector<Row> rows{header(mdb)};
    const QStringList texts{QStringLiteral("Eiche"), QStringLiteral("Eintrag 1000"), QString(),
                            QStringLiteral("Ein sehr langer Eintrag, der nicht in die Spalte passt"),
                            QStringLiteral("Übergröße"), QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), QStringLiteral("Eiche"),
                            QStringLiteral("Zeile 1\nZeile 2"), QStringLiteral("Eintrag 1000")};
    for (int i = 0; i < texts.size(); ++i)
        rows << text(QStringLiteral("Text%1").arg(i + 1), texts[i], 10 * i, 12345 + i);
    // A path cut in a narrow centred column (the header row's kind of text).
    rows << Row{QStringLiteral("Text99"), QStringLiteral("/work/Beispiele/Karte.bmp"),
                QStringLiteral("/work/wt/build/bin/Beispiele/Karte.bmp"), 12, 0, 15, 0, 1, 2, 0, 0, 1};
    makeEntryDb(mdb, rows);
    doc::Open_Tabelle(1);
    Tbl->showInMainWindow();
    Tbl->parentWidget()->setGeometry(0, 0, 1200, 400);
    table::DBGrid* grid = Tbl->DBGrid1;
    grid->setColumnWidth(1, 900);  // "Eintrag 1000" wraps, the long text is cut
    grid->setColumnWidth(0, 400);
    grid->setFieldAlignment(QStringLiteral("Schrift"), 2);
    QTableView* view = grid->view();
    view->setCurrentIndex(view->model()->index(2, 1));
    view->selectRow(2);
    QApplication::processEvents();

    const QImage drawn = view->viewport()->grab().toImage();
    // The style's own drawing: plain delegates everywhere, the centred column centred.
    view->setItemDelegate(new QStyledItemDelegate(view));
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->columnAlignment(c) == 2)
            view->setItemDelegateForColumn(c, new CentredStyledDelegate(view));
    const QImage styled = view->viewport()->grab().toImage();
    ASSERT_FALSE(drawn.isNull());
    ASSERT_EQ(drawn.size(), styled.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != styled.pixel(x, y);
    EXPECT_EQ(differing, 0);
    doc::Close_Tabelle(1);
}
