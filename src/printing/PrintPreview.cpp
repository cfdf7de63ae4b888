#include "printing/PrintPreview.h"

#include "common/PictureBox.h"
#include "coordinates/GridPrint.h"
#include "document/CurrentRow.h"
#include "document/EntryDatabase.h"
#include "document/MapOpening.h"
#include "analysis/ScaleEntry.h"
#include "printing/ScaleValues.h"
#include "document/TextHelpers.h"
#include "exchange/BitmapExport.h"
#include "exchange/ExportValues.h"
#include "mainwindow/frmMDI.h"
#include "mapview/Map.h"
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Image.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/FormGeometry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/UiHost.h"
#include "platform/ui/WindowSystem.h"
#include "printing/PageSetup.h"
#include "printing/PageValues.h"
#include "printing/Printer.h"
#include "printing/frmSeiten.h"

#include <QComboBox>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace printing {

QString tempBitmapPath()
{
    return vb::inProgramFolder(QStringLiteral("Temp.bmp"));
}

namespace {

constexpr int kInvalidPropertyValue = 380;
constexpr int kObjectAlreadyLoaded = 360;
const gdi::VbColor kBlue = gdi::vbRGB(0, 0, 255);
const gdi::VbColor kBlack = gdi::vbRGB(0, 0, 0);

// The run ends here, with the finishing steps.
struct EndRun {};

// A part of the work bitmap painted smaller onto a page: every source pixel
// counts towards the preview pixel it falls in, so a one-pixel grid line the
// print shows whole stays whole (a sampling filter would skip it on most
// preview rows). Coordinates in the page's scale, as PaintPicture takes them.
void paintPagePicture(gdi::Surface& pg, const QImage& bitmap, double x, double y, double w, double h, double srcX,
                      double srcY, double srcW, double srcH)
{
    const gdi::ScaleMode unit = pg.scaleMode();
    const gdi::ScaleMode px = gdi::ScaleMode::Pixels;
    const QRectF src(pg.ScaleX(srcX, unit, px), pg.ScaleY(srcY, unit, px), pg.ScaleX(srcW, unit, px),
                     pg.ScaleY(srcH, unit, px));
    const QRectF dst(pg.ScaleX(x, unit, px), pg.ScaleY(y, unit, px), pg.ScaleX(w, unit, px), pg.ScaleY(h, unit, px));
    if (bitmap.isNull() || src.width() <= 0 || src.height() <= 0 || dst.width() >= src.width() ||
        dst.height() >= src.height()) {
        pg.PaintPicture(bitmap, x, y, w, h, srcX, srcY, srcW, srcH);
        return;
    }
    // Whole source pixels; the target moves and grows with them. Outside the
    // bitmap nothing is painted, as PaintPicture leaves it.
    const QRect whole = src.toAlignedRect();
    const double fx = dst.width() / src.width();
    const double fy = dst.height() / src.height();
    const QRectF target(dst.left() + (whole.left() - src.left()) * fx, dst.top() + (whole.top() - src.top()) * fy,
                        whole.width() * fx, whole.height() * fy);
    const QSize size(std::max(1, int(std::lround(target.width()))), std::max(1, int(std::lround(target.height()))));
    QImage part(whole.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    {
        QPainter copy(&part);
        copy.drawImage(-whole.topLeft(), bitmap);
    }
    part = part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pg.PaintPicture(part, pg.ScaleX(target.left(), px, unit), pg.ScaleY(target.top(), px, unit),
                    pg.ScaleX(size.width(), px, unit), pg.ScaleY(size.height(), px, unit));
}

// The window, reached anew each time: events may have closed it.
bool windowOpen()
{
    return ::frmMDI.loaded() && ::frmMDI->Seitenfrm() && ::frmSeiten.loaded();
}

// A failing step, by kind: an invalid property value ends the run; an
// object already loaded or an invalid call skips the step; anything else is
// reported, OK goes on, Cancel ends the run with the tag "Del".
void step(const std::function<void()>& body)
{
    try {
        body();
    } catch (const vb::VbError& e) {
        if (e.number() == kInvalidPropertyValue)
            throw EndRun{};
        if (e.number() == kObjectAlreadyLoaded || e.number() == vb::err::InvalidCall)
            return;
        const QString message = QString::number(e.number()) + QStringLiteral(", ") + e.description();
        const int answer = vb::MsgBox(message, ui::vbOKCancel + ui::vbInformation,
                                      vb::LoadResString(87) + vb::Str(367) + vb::LoadResString(367));
        if (answer == ui::vbCancel) {
            if (windowOpen())
                ::frmSeiten->Tag = QStringLiteral("Del");
            throw EndRun{};
        }
    }
}

QList<QWidget*> busyButtons(forms::frmSeiten& f)
{
    return {f.btnRAND, f.Ok_Butt, f.btnDruck, f.btnDF, f.btnHelp, f.btnClose};
}

void finish()
{
    if (gdi::Surface* page = gdi::drawTarget(gdi::target::PageView))
        gdi::unregisterDrawTarget(page);
    ui::setScreenMousePointer(0);
    if (!windowOpen())
        return;
    forms::frmSeiten& f = *::frmSeiten;
    for (QWidget* b : busyButtons(f))
        b->setEnabled(true);
    f.Set_btnShow(false);
    f.Halt = false;
    ui::setMousePointer(&f, 0);
    ui::setMousePointer(f.Picture1, 0);
    f.Repaint = false;
}

// Window millimetres of the screen's pixels (96 dpi in tests).
double screenPixelsToMm(double pixels)
{
    return pixels * vb::TwipsPerPixelX() / 1440.0 * 25.4;
}

// The resize handle: a yellow square with a blue double arrow from the
// top-left to the bottom-right corner, 18 × 18 pixels.
constexpr int kHandlePixels = 18;

QImage resizeHandle()
{
    QImage img(kHandlePixels, kHandlePixels, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 0));
    QPainter p(&img);
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.drawLine(3, 3, 14, 14);
    p.drawLine(3, 3, 3, 8);
    p.drawLine(3, 3, 8, 3);
    p.drawLine(14, 14, 14, 9);
    p.drawLine(14, 14, 9, 14);
    p.setPen(QColor(0, 0, 0));
    p.drawRect(0, 0, 17, 17);
    return img;
}

// The window, frame included, fills the work area. A window manager frames
// a window only once it is shown, so the frame is known after waiting for
// it; the pages are then laid out in the inner size the window really got.
void fillWorkArea(forms::frmSeiten& f)
{
    ui::setWindowState(&f, ui::vbNormal);
    ui::awaitWindowSystem(&f);
    const QRect area = previewWorkArea.value_or(ui::workArea(&f));
    const double tx = ui::twipsPerPixelX(&f);
    const double ty = ui::twipsPerPixelY(&f);
    const QRect before = f.frameGeometry();
    ui::setFormLeft(&f, area.x() * tx);
    ui::setFormTop(&f, area.y() * ty);
    ui::setFormWidth(&f, area.width() * tx);
    ui::setFormHeight(&f, area.height() * ty);
    ui::awaitWindowSystem(&f, f.frameGeometry() != before ? before : QRect());
}

void layout(forms::frmSeiten& f)
{
    fillWorkArea(f);
    f.sheet().resize(ui::innerPixels(&f));
    const double xc = std::round(f.sheet().ScaleWidth() - 40) + 2;
    auto place = [&](QWidget* w, double top, double left) {
        w->move(int(std::lround(f.mmToPx(left))), int(std::lround(f.mmToPx(top))));
        w->setVisible(true);
    };
    auto top = [&](QWidget* w) { return f.pxToMm(w->y()); };
    auto left = [&](QWidget* w) { return f.pxToMm(w->x()); };
    auto height = [&](QWidget* w) { return f.pxToMm(w->height()); };
    auto right = [&](QWidget* w) { return f.pxToMm(w->x() + w->width()); };
    auto bottom = [&](QWidget* w) { return top(w) + height(w); };
    const double H = height(f.btnDF);
    // The column is 38 mm wide: the hint and the heading of the page-count
    // list wrap their lines within it, and the list stands beside the
    // heading (beside the button it would pass the window's edge).
    const int column = int(f.mmToPx(f.sheet().ScaleWidth() - 1 - xc));
    f.Label->setWordWrap(true);
    f.Label->resize(column, f.Label->heightForWidth(column));
    f.Label2->setText(vb::LoadResString(156) + vb::Str(::Map->Seitenzahl));
    f.Label2->setWordWrap(true);
    f.Label2->setMinimumWidth(0);
    const int headingWidth = std::max(1, column - f.cmbPages->width() - int(f.mmToPx(1)));
    int headingHeight = 0;
    for (const QString& text : {f.Label2->text(), vb::LoadResString(157), vb::LoadResString(156)}) {
        QLabel probe(text);
        probe.setFont(f.Label2->font());
        probe.setWordWrap(true);
        headingHeight = std::max(headingHeight, probe.heightForWidth(headingWidth));
    }
    f.Label2->resize(headingWidth, headingHeight);
    // "Vorschau neu erstellen" needs the column's width.
    f.btnShow->setFixedWidth(std::max(f.btnShow->width(), column));
    for (QLabel* l : {f.lblMass, f.lblDrucker}) {
        l->setMinimumWidth(0);
        l->resize(column, l->height());
    }
    place(f.Label, 1, xc);
    place(f.txtFaktor, bottom(f.Label) + 1, xc);
    place(f.lblFaktor, top(f.txtFaktor) + 0.6, right(f.txtFaktor) + 0.5);
    place(f.txtHoehe, bottom(f.txtFaktor) + 0.5, xc);
    place(f.lblHoehe, top(f.txtHoehe) + 0.6, left(f.lblFaktor));
    place(f.txtBreite, bottom(f.txtHoehe) + 0.3, xc);
    place(f.lblBreite, top(f.txtBreite), left(f.lblFaktor));
    double x = xc;
    for (int i = 3; i >= 0; --i) {
        place(f.btnSpin[std::size_t(i)], bottom(f.txtBreite) + 2, x);
        x = right(f.btnSpin[std::size_t(i)]);
    }
    place(f.lblgross, top(f.btnSpin[2]), right(f.btnSpin[0]) + 1);
    place(f.lblklein, bottom(f.btnSpin[2]) - height(f.lblklein), left(f.lblgross));
    place(f.lblMass, bottom(f.btnSpin[0]) + 5, xc);
    place(f.Label2, bottom(f.lblMass) + 5, xc);
    place(f.btnShow, bottom(f.Label2) + 3, xc);
    place(f.cmbPages, top(f.Label2), right(f.Label2) + 1);
    place(f.Ok_Butt, top(f.btnShow) + H + 2, xc);
    place(f.btnDruck, top(f.Ok_Butt) + H + 2, xc);
    place(f.btnDF, top(f.btnDruck) + H + 3, xc);
    place(f.btnRAND, top(f.btnDF) + H + 2, xc);
    ui::fitToText(f.btnFtSize);
    place(f.btnFtSize, bottom(f.btnRAND) + 2, xc);
    place(f.lblFtSizeFak, top(f.btnFtSize), xc + f.pxToMm(f.btnFtSize->width()));
    place(f.txtFtSize, bottom(f.lblFtSizeFak) + 1, left(f.lblFtSizeFak));
    f.txtFtSize->setVisible(false);
    // "Hilfe" below the font factor's box, which shows under its label.
    place(f.btnHelp, std::max(top(f.btnFtSize) + H + 3, bottom(f.txtFtSize) + 2), xc);
    place(f.btnClose, top(f.btnHelp) + H + 2, xc);
    place(f.lblDrucker, top(f.btnClose) + H + 2, xc);
}

// The scale values from the scale-bar entry. A look at the preview chooses
// no entry: the entry the user chose stays the active one.
void readScale(forms::frmSeiten& f)
{
    doc::CurrentRowGuard keepCurrentRow;
    dao::Recordset& rs = doc::rsMapData;
    rs.MoveFirst();
    while (!rs.Eof()) {
        if (rs.Fields(QStringLiteral("Typ")).Value().toInt() == doc::TypMassstab) {
            printing::nMassKarte = std::int16_t(rs.Fields(QStringLiteral("RA")).Value().toInt());
            printing::dMassNatur = float(doc::Val_Komma(rs.Fields(QStringLiteral("Schrift")).Value().toString()));
            printing::strMassEinheit = rs.Fields(QStringLiteral("Eintrag")).Value().toString().trimmed();
            f.lblMass->setText(analysis::Get_Massstab_Text(printing::strMassEinheit, printing::nMassKarte, printing::dMassNatur));
            return;
        }
        rs.MoveNext();
    }
    f.lblMass->setText(QStringLiteral("Maßstab = 1: ?"));
}

void drawPages()
{
    forms::frmSeiten* fp = &*::frmSeiten;
    step([&] {
        fp->Set_btnShow(true);
        fp->btnShow->setText(QStringLiteral("Abbrechen"));
        for (QWidget* b : busyButtons(*fp))
            b->setEnabled(false);
        fp->show();
    });
    Printer.setScale(PrinterScale::Millimetres);
    const double pageW = Printer.ScaleWidth();
    const double pageH = Printer.ScaleHeight();
    const double r = pageW / pageH;
    gdi::Surface& sheet = fp->sheet();
    common::PictureBox* pic = fp->Picture1;
    // Below the last row stays room for the resize handle at the map's
    // corner, which may lie at the last page's bottom.
    double h = (sheet.ScaleHeight() - 2 - fp->pxToMm(kHandlePixels)) / std::max(1, ::Map->Y_Seiten);
    double w = h * r;
    const double c = std::round(sheet.ScaleWidth() - 40);
    if (::Map->X_Seiten * w > c) {
        w = c / std::max(1, ::Map->X_Seiten);  // the page surface has no border
        h = w / r;
    }
    SX_Fak = float(w / (pageW + nRandLinks + nRandRechts));
    SY_Fak = float(h / pageH);
    Start_PageWalk();

    gdi::Surface& page = pic->surface();
    step([&] {
        pic->setVisible(false);
        pic->move(int(fp->mmToPx(2)), int(fp->mmToPx(2)));
        const QSize px(std::max(1, int(std::lround(fp->mmToPx(w)))), std::max(1, int(std::lround(fp->mmToPx(h)))));
        if (px.width() > 30000 || px.height() > 30000)
            vb::raise(kInvalidPropertyValue);
        pic->setFixedSize(px);
        // The resize handle's picture goes: a page surface clears to its
        // picture, which would sit in the corner of every page.
        page.setPicture(QImage());
        page.resize(px);
        page.setScaleMode(gdi::ScaleMode::Millimetres);
        page.setFontTransparent(false);
    });
    const double cx = std::round(w / 2);
    const double cy = std::round(h / 2);
    dPrtMinY = 0;
    Next_Seite(QStringLiteral("Y"));
    sheet.setAutoRedraw(true);
    sheet.Cls();
    // The pages drawn from here on are current: no ruling over them yet.
    fp->Lined = false;
    sheet.setForeColor(kBlue);
    double x = 1;
    double y = 1;
    fp->update();

    // The page picture: the work bitmap, read once per run.
    QImage bitmap;
    step([&] { bitmap = gdi::loadMapPicture(tempBitmapPath()); });
    dPrtStepY *= dPrintZoom;
    dSeiteKartenHoehe = float(h * dSeiteDruckHoehe / pageH);
    gdi::registerDrawTarget(gdi::target::PageView, &page);
    if (::Map->Grid > 0 && doc::bGridShow)
        step([&] { coordinates::Set_Gitter_Schrift(); });

    int column = 0;
    const int pages = ::Map->Seitenzahl;
    for (int k = 1; k <= pages; ++k) {
        ++column;
        vb::DoEvents();
        // Only the registry tells whether the window is still there.
        if (!windowOpen())
            return;
        fp = &*::frmSeiten;
        if (fp->Halt) {
            fp->sheet().setCurrentX(0);
            fp->sheet().setCurrentY(0);
            fp->sheet().Print(QStringLiteral("Vorschau abgebrochen"));
            fp->update();
            return;
        }
        pic = fp->Picture1;
        gdi::Surface& pg = pic->surface();
        gdi::Surface& win = fp->sheet();
        const double outerW = fp->pxToMm(pic->width());
        const double outerH = fp->pxToMm(pic->height());
        if (column > ::Map->X_Seiten) {
            column = 1;
            x = 1;
            y += std::round(outerH);
            dPrtMinX = 0;
            Next_Seite(QStringLiteral("Y"));
            dPrtStepY *= dPrintZoom;
        }
        Next_Seite(QStringLiteral("X"));
        dSeiteKartenBreite = float(outerW * dSeiteDruckBreite / pageW);
        dSeiteKartenHoehe = float(outerH * dSeiteDruckHoehe / pageH);
        dPrtStepX *= dPrintZoom;
        if (dRestBreite > 0.1f)
            dSeiteKartenBreite = float(outerW - (nRandLinks + nRandRechts) * SX_Fak);
        if (dRestHoehe > 0.1f)
            dSeiteKartenHoehe = float(outerH - (nRandOben + nRandUnten) * SY_Fak);
        const float s = dSeiteKartenBreite / float(dPrtStepX);
        step([&] {
            pg.Cls();
            pic->setVisible(true);
            paintPagePicture(pg, bitmap, nRandLinks * SX_Fak, nRandOben * SY_Fak, dSeiteKartenBreite,
                             dSeiteKartenHoehe, dPrtMinX, dPrtMinY, dPrtStepX, dPrtStepY);
        });
        if (::Map->Grid >= 18)
            step([&] { coordinates::Draw_Gitter_Seite(float(dPrtMinX), float(dPrtMinY), s); });
        step([&] {
            const double o = k < 10 ? 3 : 6;
            pg.setForeColor(kBlue);
            pg.setFontSize(h / 8);
            pg.setCurrentX(cx - o);
            pg.setCurrentY(cy - pg.FontSize());
            pg.Print(QStringLiteral("Seite"));
            pg.setFontSize(h / 4);
            pg.setCurrentX(cx - o);
            pg.setCurrentY(cy - 3);
            pg.setFontTransparent(false);
            pg.Print(vb::Str(k));
        });
        step([&] {
            win.PaintPicture(pg.Image(), x, y, outerW, outerH);
            win.Line(x - 0.2, y - 0.2, x + outerW - 1, y + outerH - 1, kBlack, gdi::LineBox::B);
            fp->update();
        });
        x = std::round(column * w + 1);
        pic->setVisible(false);
    }
    // The page surface becomes the resize handle at the printed map's
    // bottom-right corner on the last page.
    step([&] {
        const QImage handle = resizeHandle();
        pic->setFixedSize(handle.size());
        pic->surface().resize(handle.size());
        pic->surface().setPicture(handle);
        const double top = y + dSeiteKartenHoehe + nRandOben * SY_Fak;
        const double left = x - w + dSeiteKartenBreite + nRandLinks * SX_Fak;
        pic->move(int(std::lround(fp->mmToPx(left))), int(std::lround(fp->mmToPx(top))));
        pic->setVisible(true);
        pic->raise();
        pic->update();
    });
}

}  // namespace

void Druck_Vorschau(int mode)
{
    if (mode != 1 && mode != 2 && mode != 9)
        return;
    try {
        if (mode == 1) {
            step([] { ::frmSeiten->Tag = QStringLiteral("No"); });
            step([] { Get_Druckeinstellung(); });
            step([] {
                ui::setMousePointer(&*::frmSeiten, 11);
                ui::setMousePointer(::frmSeiten->Picture1, 11);
                ::frmSeiten->Tag = QStringLiteral("No");
                ::frmSeiten->show();
            });
        }
        if (!::frmSeiten.loaded())
            return;
        forms::frmSeiten& f = *::frmSeiten;
        // The page picture holds the texts at a font factor: another one
        // (the font size set and taken over) composes it anew.
        if (mode != 1 && doc::dSchriftFaktor != exchange::previewFontFactor)
            step([] {
                int composed = 2;
                exchange::Export_Bitmap(composed);
            });
        step([&] { f.Picture1->surface().Cls(); });
        step([&] {
            dPrintZoom = float(screenPixelsToMm(exchange::nBildBreite) / doc::dMapWidthMM);
        });
        if (doc::dDruckfaktor < 0.01)
            doc::dDruckfaktor = 1.0;
        step([] { Set_Druckseite(); });
        step([&] {
            // The nested change handling (mode 2) ends before this run goes on.
            f.Tag = QStringLiteral("Ok");
            f.txtFaktor->setText(vb::Format(doc::dDruckfaktor, QStringLiteral("0.000")).replace(u',', u'.'));
        });
        if (!windowOpen() && mode != 1)
            return;
        // The page list shows the count drawn without taking it as a choice;
        // afterwards it answers the user again (after every mode, "Druckformat"
        // included).
        f.Tag = QStringLiteral("No");
        step([&] { f.showPageCount(); });
        f.Tag = QStringLiteral("Ok");
        step([&] { f.lblMass->setText(analysis::Get_Massstab_Text(printing::strMassEinheit, printing::nMassKarte, printing::dMassNatur)); });
        if (mode == 1) {
            step([&] { layout(f); });
            step([&] { readScale(f); });
            step([&] {
                f.lblDrucker->setText(QStringLiteral("Drucker:") + QChar(u'\n') + Printer.DeviceName());
            });
            f.Tag = QStringLiteral("Ok");
            Printer.KillDoc();
        }
        if (mode == 2) {
            f.Dirty = true;
        } else {
            // The count beside the page list follows the pages drawn now
            // (another paper, orientation or factor), unless fitting pages
            // was chosen.
            step([&] { f.showPageCountHeading(); });
            drawPages();
        }
    } catch (const EndRun&) {
    }
    finish();
}

}  // namespace printing
