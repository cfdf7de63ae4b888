// Surfaces selected by the names the drawing procedures use.
#include "platform/gdi/DrawTarget.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

using namespace gdi;

// Looks surfaces up under several names and by number. A surface registered under one name answers
// to its other names too: the printer goes in as "Druck" and comes out as "Printer" and as 3.
TEST(DrawTarget, NamesSelectTheRegisteredSurfaces)
{
    Surface map(QSize(10, 10)), picture(QSize(10, 10)), page(QSize(10, 10));
    // Declared before the printer surface, which is handed its address, so the image is destroyed
    // after it.
    QImage paper(10, 10, QImage::Format_RGB32);
    Surface printer(&paper);
    registerDrawTarget(target::Map, &map);
    registerDrawTarget(QStringLiteral("Druck"), &printer);
    registerDrawTarget(target::Picture, &picture);
    registerDrawTarget(target::PageView, &page);

    EXPECT_EQ(drawTarget(QStringLiteral("Map")), &map);
    EXPECT_EQ(drawTarget(QStringLiteral("Printer")), &printer);
    EXPECT_EQ(drawTarget(QStringLiteral("Druck")), &printer);
    EXPECT_EQ(drawTarget(QStringLiteral("frmBMP.pic")), &picture);
    EXPECT_EQ(drawTarget(QStringLiteral("Bild")), &picture);
    EXPECT_EQ(drawTarget(QStringLiteral("PageView")), &page);
    EXPECT_EQ(drawTarget(1), &map);
    EXPECT_EQ(drawTarget(2), &picture);
    EXPECT_EQ(drawTarget(3), &printer);
    // Names are compared with capitals counting; others select nothing.
    EXPECT_EQ(drawTarget(QStringLiteral("map")), nullptr);
    EXPECT_EQ(drawTarget(QStringLiteral("Pic")), nullptr);
    EXPECT_EQ(drawTarget(4), nullptr);
    // Registering under an unknown name adds no entry, so the look-up still gives null.
    registerDrawTarget(QStringLiteral("Irgendwas"), &map);
    EXPECT_EQ(drawTarget(QStringLiteral("Irgendwas")), nullptr);
}

TEST(DrawTarget, ASurfaceLeavesTheRegistryWhenDestroyed)
{
    {
        Surface map(QSize(10, 10));
        registerDrawTarget(target::Map, &map);
        // Shows the entry was there, so the null after the block comes from the destruction.
        EXPECT_EQ(drawTarget(target::Map), &map);
    }
    EXPECT_EQ(drawTarget(target::Map), nullptr);
    Surface a(QSize(5, 5)), b(QSize(5, 5));
    registerDrawTarget(target::Map, &a);
    // A second registration under one name replaces the first; registering null then empties the
    // entry and does not bring the earlier surface back.
    registerDrawTarget(target::Map, &b);
    EXPECT_EQ(drawTarget(target::Map), &b);
    registerDrawTarget(target::Map, nullptr);
    EXPECT_EQ(drawTarget(target::Map), nullptr);
}
