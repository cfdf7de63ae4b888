// The calibration dialog's tests share this: the tool with a pattern map
// and the dialog opened through its menu, and filling a corner row.
#pragma once

#include "ToolFixture.h"

#include "calibration/CalibrationModel.h"
#include "calibration/DegreeTexts.h"
#include "calibration/frmGrid.h"
#include "calibration/frmInfo.h"
#include "common/ViewMapping.h"
#include "platform/runtime/Numbers.h"
#include "support/WindowEnds.h"

#include <QTimer>
#include <QTest>
#include <QLineEdit>
#include <QFocusEvent>

#include <functional>
#include <memory>

namespace tooltest {

inline QString res(int n)
{
    return vb::LoadResString(n);
}

// Geographic point n at map pixel (x, y) with its degrees, defined.
inline void place(int n, int x, int y, double lon, double lat)
{
    tiklon::GeoRfptRecord& p = tiklon::arrGeoRfPkt[size_t(n)];
    p.xPix = x;
    p.yPix = y;
    p.Lon = lon;
    p.Lat = lat;
    p.LonText = tiklon::Format_LaengeDec(lon);
    p.LatText = tiklon::Format_BreiteDec(lat);
    tiklon::arrRefPkt[size_t(n)].Status = true;
}

using tiklon::forms::frmGrid;

class GridDialog : public Tool {
protected:
    // The window pixel of a map pixel.
    static QPoint window(int x, int y)
    {
        const tiklon::forms::Map& map = *tiklon::Map;
        return { mapview::mapToWindow(x, map.SX, map.Bzf, mapview::Range::Long),
                 mapview::mapToWindow(y, map.SY, map.Bzf, mapview::Range::Long) };
    }

    // A click on the map at window pixel (x, y), stored as the press
    // stores it, then taken by the dialog.
    static void clickWindow(frmGrid& d, int x, int y)
    {
        tiklon::forms::Map& map = *tiklon::Map;
        map.XCross = x;
        map.YCross = y;
        map.ShapeX = *mapview::windowToMap(x, map.Bzf, map.SX);
        map.ShapeY = *mapview::windowToMap(y, map.Bzf, map.SY);
        d.Set_Text();
    }

    // Typing into a box from its start, as after a click at its left end.
    static void type(QLineEdit* box, const char* text)
    {
        box->setFocus();
        box->setCursorPosition(0);
        QTest::keyClicks(box, QString::fromLatin1(text));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }

    // The tool with a map, and the dialog opened through its menu.
    frmGrid& open(int gridKind = 0, int width = 200, int height = 150)
    {
        tiklon::forms::Map& map = openPattern(width, height);
        tiklon::Dim_Geo_Linien();
        map.Grid = gridKind;
        tiklon::frmMDI->mnuGridmake_Click();
        return *tiklon::frmGrid;
    }

    // The dialog on its geographic points with P1 current (decimal degrees).
    frmGrid& openGeo(int width = 200, int height = 150)
    {
        // The dialog loads with the decimal form in effect.
        tiklon::nGeoFormat = true;
        frmGrid& d = open(18, width, height);
        frmGrid::selectQuietly(d.optGeogr);
        d.fraGeoPoints->Tag = QStringLiteral("1");
        d.lblTikLonPkt->setText(QStringLiteral("P1"));
        d.txtGeoLg->setText(QStringLiteral("+012,500000"));
        d.txtGeoBr->setText(QStringLiteral("+51,000000"));
        tiklon::nGeoFormat = true;
        d.showGeoFormat();
        tiklon::strGeoText1 = QStringLiteral("+000,000000");
        tiklon::strGeoText2 = QStringLiteral("+ 00,000000");
        testenv::host().reset();
        return d;
    }

    // Presses a button of frmInfo once it waits ("Ja", "Nein"), or ends it
    // otherwise ("close", "Esc", "deleted", "destroyed" by the window system);
    // the message it showed goes to infoText, its caption to infoTitle.
    // `look` sees the waiting window first.
    void answerInfo(const QString& button, std::function<void(tiklon::forms::frmInfo&)> look = {})
    {
        driver = std::make_unique<QTimer>();
        driver->setInterval(1);
        QObject::connect(driver.get(), &QTimer::timeout, [=, this] {
            if (!tiklon::frmInfo.loaded() || !tiklon::frmInfo->isVisible())
                return;
            driver->stop();
            tiklon::forms::frmInfo& info = *tiklon::frmInfo;
            infoText = info.message();
            infoTitle = info.windowTitle();
            if (look)
                look(info);
            if (button == QLatin1String("Ja"))
                info.cmdHelp->click();
            else if (button == QLatin1String("Nein"))
                info.cmdInfo->click();
            else if (button == QLatin1String("Esc"))
                windowends::end(&info, windowends::End::Esc, nullptr);
            else if (button == QLatin1String("deleted"))
                windowends::end(&info, windowends::End::Deleted, nullptr);
            else if (button == QLatin1String("destroyed"))
                windowends::end(&info, windowends::End::SystemDestroyed, nullptr);
            else
                info.close();
        });
        driver->start();
    }

    std::unique_ptr<QTimer> driver;
    QString infoText;
    QString infoTitle;

    // The geographic page with the four-corner scheme, in decimal degrees.
    static void fourCornerScheme(frmGrid& d)
    {
    tiklon::nGeoFormat = true;
    d.optGeogr->setChecked(true);
    d.selectTab(1);
    d.optGeo4Pt->setChecked(true);
    d.showGeoFormat();
    d.Set_Geo_TextFelder();
    }

    // Geographic point n: selected, its degrees typed over the templates,
    // placed with the mouse at map pixel (x, y).
    static void placeGeo(frmGrid& d, int n, double lon, double lat, int x, int y)
    {
        d.lblTikLonPkt->setText(tiklon::arrRefPkt[size_t(n)].Name.text());
        d.lblTikLonPkt_Click();
        d.txtGeoLg->setText(tiklon::strGeoText1);
        d.txtGeoBr->setText(tiklon::strGeoText2);
        d.txtGeoLg->setFocus();
        d.txtGeoLg->setCursorPosition(1);
        QTest::keyClicks(
            d.txtGeoLg, QString::asprintf("%010.6f", lon).replace(QLatin1Char('.'), QLatin1Char(',')));
        d.txtGeoBr->setCursorPosition(2);
        QTest::keyClicks(
            d.txtGeoBr, QString::asprintf("%09.6f", lat).replace(QLatin1Char('.'), QLatin1Char(',')));
        tiklon::forms::Map& m = *tiklon::Map;
        float wx = float((x - m.SX) / m.Bzf);
        float wy = float((y - m.SY) / m.Bzf);
        m.Text2->move(vb::CLng(wx + 4), vb::CLng(wy + 4));
        m.Set_Geo_Ref_Pos(wx, wy);
    }

    static void fillRow(frmGrid& d, int i, const char* x, const char* y, const char* px, const char* py)
    {
        d.txtX[std::size_t(i)]->setText(QString::fromLatin1(x));
        d.txtY[std::size_t(i)]->setText(QString::fromLatin1(y));
        d.txtPix_X[std::size_t(i)]->setText(QString::fromLatin1(px));
        d.txtPix_Y[std::size_t(i)]->setText(QString::fromLatin1(py));
    }
};

}  // namespace tooltest
