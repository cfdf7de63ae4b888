// The map window as the entry attribute and font procedures reach it: the
// members they write (DrawBreite, RfIcpt, SchriftTransparent), its drawing
// surface's pen width and font, and the in-place text box Text2.
#include "entries/MapWindowLink.h"
#include "mapview/Map.h"

#include <QFont>

namespace forms {

namespace {

// Forwards the entry procedures' reads and writes straight to the live Map, its drawing surface
// and Text2, keeping no copy of any value. It holds only a reference, so it must not outlive the
// window; linkEntryProcedures creates, registers and withdraws it.
class MapLink final : public entries::MapWindowLink {
public:
    explicit MapLink(Map& map) : m_(map) {}

    short DrawBreite() const override { return static_cast<short>(m_.DrawBreite); }
    void setDrawBreite(short width) override { m_.DrawBreite = width; }
    void setRfIcpt(short step) override { m_.RfIcpt = step; }
    // Changes the surface's pen only; DrawBreite keeps its value until setDrawBreite is called.
    void setDrawWidth(short width) override { m_.surface().setDrawWidth(width); }
    bool SchriftTransparent() const override { return m_.SchriftTransparent; }
    void setSchriftTransparent(bool transparent) override { m_.SchriftTransparent = transparent; }

    QFont font() const override
    {
        gdi::Surface& s = m_.surface();
        QFont f(s.FontName());
        f.setPointSizeF(s.FontSize());
        f.setBold(s.FontBold());
        f.setItalic(s.FontItalic());
        f.setUnderline(s.FontUnderline());
        return f;
    }
    void setFont(const QFont& font) override
    {
        gdi::Surface& s = m_.surface();
        s.setFontName(font.family());
        // A QFont sized in pixels reports -1 here, and the surface then keeps its present size.
        if (font.pointSizeF() > 0)
            s.setFontSize(font.pointSizeF());
        s.setFontBold(font.bold());
        s.setFontItalic(font.italic());
        s.setFontUnderline(font.underline());
    }

    QFont text2Font() const override { return m_.Text2->font(); }
    void setText2Font(const QFont& font) override { m_.Text2->setFont(font); }
    // Tests the box's own hidden flag, so it can be true while the map window itself is not on
    // screen.
    bool text2Visible() const override { return !m_.Text2->isHidden(); }
    QString text2Tag() const override { return m_.Text2->Tag; }
    void setText2Tag(const QString& tag) override { m_.Text2->Tag = tag; }

private:
    Map& m_;
};

}  // namespace

void Map::linkEntryProcedures(bool on)
{
    if (on) {
        link_ = std::make_unique<MapLink>(*this);
        entries::setMapWindowLink(link_.get());
    } else if (link_) {
        // Withdraws only this window's own link, leaving one registered since by another in place.
        // This must precede the reset, or the registered pointer would dangle.
        if (entries::mapWindowLink() == link_.get())
            entries::setMapWindowLink(nullptr);
        link_.reset();
    }
}

}  // namespace forms
