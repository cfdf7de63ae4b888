// A stand-in map window for the attribute and font procedures: it keeps
// what they set, so tests can check what the map window would get.
#pragma once

#include "entries/MapWindowLink.h"

// Registers itself as the map window link on construction and sets the link to null on
// destruction, so the procedures under test reach it without being handed it. Keep one alive at a
// time: a second would take over the link, and the end of either would clear it.
struct FakeMapWindow : entries::MapWindowLink {
    short drawBreite = 2;
    // The link has no getter for this or for drawWidth, so tests read the fields directly.
    short rfIcpt = 0;
    short drawWidth = 1;
    bool schriftTransparent = false;
    QFont mapFont{QStringLiteral("Arial"), 8};
    QFont text2{QStringLiteral("Arial"), 10};
    // The link cannot set this; a test assigns it to choose what text2Visible reports.
    bool text2Shown = false;
    QString tag;

    FakeMapWindow() { entries::setMapWindowLink(this); }
    ~FakeMapWindow() override { entries::setMapWindowLink(nullptr); }

    short DrawBreite() const override { return drawBreite; }
    void setDrawBreite(short width) override { drawBreite = width; }
    void setRfIcpt(short step) override { rfIcpt = step; }
    void setDrawWidth(short width) override { drawWidth = width; }
    bool SchriftTransparent() const override { return schriftTransparent; }
    void setSchriftTransparent(bool transparent) override { schriftTransparent = transparent; }
    QFont font() const override { return mapFont; }
    void setFont(const QFont& font) override { mapFont = font; }
    QFont text2Font() const override { return text2; }
    void setText2Font(const QFont& font) override { text2 = font; }
    bool text2Visible() const override { return text2Shown; }
    QString text2Tag() const override { return tag; }
    void setText2Tag(const QString& t) override { tag = t; }
};
