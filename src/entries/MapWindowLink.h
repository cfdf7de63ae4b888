// The map window's members that the entry attribute and font procedures
// write: Map.DrawBreite, Map.RfIcpt, the window's pen width DrawWidth,
// Map.SchriftTransparent, its drawing font, and the in-place text box Text2.
// The map window installs itself while it is loaded; with none installed
// (no map window, as in tests of the pure logic) the procedures set only
// the shared variables of their own modules.
#pragma once

#include <QFont>
#include <QString>

namespace entries {

class MapWindowLink {
public:
    virtual ~MapWindowLink() = default;

    // Map.DrawBreite: the width 1..8 of the active entry.
    virtual short DrawBreite() const = 0;
    virtual void setDrawBreite(short width) = 0;
    // Map.RfIcpt: the end-mark step of the reference line.
    virtual void setRfIcpt(short step) = 0;
    // The map window's pen width.
    virtual void setDrawWidth(short width) = 0;
    // Map.SchriftTransparent: texts without a background box.
    virtual bool SchriftTransparent() const = 0;
    virtual void setSchriftTransparent(bool transparent) = 0;

    // The map window's own drawing font.
    virtual QFont font() const = 0;
    virtual void setFont(const QFont& font) = 0;

    // The in-place text box Text2: its font, whether it is shown, and its
    // tag, which holds the edit word ("Neu", "Change", "Old" ...).
    virtual QFont text2Font() const = 0;
    virtual void setText2Font(const QFont& font) = 0;
    virtual bool text2Visible() const = 0;
    virtual QString text2Tag() const = 0;
    virtual void setText2Tag(const QString& tag) = 0;
};

// The installed map window, or nullptr.
MapWindowLink* mapWindowLink();
// The map window installs itself on load and passes nullptr on unload.
void setMapWindowLink(MapWindowLink* link);

}  // namespace entries
