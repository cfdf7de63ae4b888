// What the colour and width windows of both programs share: the 4 x 4
// standard-colour fields with their hit test and the eight width bars with
// their read-out, laid out in twips as the windows were designed, and the
// status-bar hints over the colour fields, and the sample lines of the
// line-style windows.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;

namespace common {

// Design twips per pixel of the style windows.
inline constexpr int kStyleTwips = 15;

// --- the colour fields -------------------------------------------------------
// The field a press at (x, y) twips inside the palette frame selects: column
// by 520, 920, 1320, row by 580, 860, 1160; a press in a gap selects too.
int paletteColumn(double xTwips);
int paletteField(double xTwips, double yTwips);
// Field i's rectangle in twips inside the frame.
QRect paletteFieldTwips(int field);
// The three status-bar hints shown while the pointer is over the fields.
QStringList paletteHints();

// The sixteen fields, each filled with its standard colour; a press selects
// a field by the hit test. Borders: one pixel black, the picked field three
// pixels white.
class PaletteFields : public QWidget {
    Q_OBJECT
public:
    explicit PaletteFields(QWidget* parent = nullptr);
    // All fields back to thin black borders.
    void clearSelection();
    // Field i framed three pixels wide in white; -1 for none.
    void select(int field);
    int selected() const { return selected_; }
    int borderWidth(int field) const { return field == selected_ ? 3 : 1; }
    // The fill colour of field i (0x00BBGGRR); the standard colours at first.
    // The main program shows its editable palette here.
    std::int32_t colour(int field) const { return colours_[std::size_t(field)]; }
    void setColour(int field, std::int32_t vb);

signals:
    // A press, any button, at (x, y) twips inside the frame.
    void pressed(int button, double xTwips, double yTwips);
    void hovered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int selected_ = -1;
    std::array<std::int32_t, 16> colours_{};
};

// --- the width bars -------------------------------------------------------------
inline constexpr int kWidthBars = 8;
// The bar a press at x twips selects: by 365, 480, 620, 785, 960, 1180, 1420.
int widthBar(double xTwips);
// Bar k's rectangle in twips inside its frame; its width is 25 × (k + 1).
QRect widthBarTwips(int bar);
// Twips to millimetres as a single-precision value (× 25.4 / 1440).
float twipsToMm(int twips);
// The read-out: one decimal, the user's decimal separator ("0,9").
QString widthText(float mm);

// The eight sample bars; at most one outlined. A press, any button, reports
// its x in twips.
class WidthBars : public QWidget {
    Q_OBJECT
public:
    explicit WidthBars(QWidget* parent = nullptr);
    // Outlines bar k alone; -1 outlines none.
    void outline(int bar);
    int outlined() const { return outlined_; }

signals:
    void pressed(int button, double xTwips, double yTwips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int outlined_ = -1;
};

// --- the line styles -------------------------------------------------------------
// A sample line 1080 twips long in the drawing style of the same number (0
// solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot), named "Linie<style>".
QLabel* lineStyleSample(int style, QWidget* parent);

}  // namespace common
