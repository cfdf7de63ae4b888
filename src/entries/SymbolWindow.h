// The symbol chooser "Zeichen": the characters 33 to 255 of a font in one
// of nine character sets, in six rows of 20-pixel cells. Pointing at a cell
// highlights it; a click appends its character to the font window's sample.
// The grid is drawn once per Font_Show; pointing only moves the highlight,
// found through the cell tables without measuring text.
#pragma once

#include "document/ToolWindowForm.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QTabBar;
class QTimer;

namespace common {
class PictureBox;
}

namespace forms {

class frmSymbol : public doc::ToolWindowForm {
    Q_OBJECT
public:
    frmSymbol();

    QTabBar* rgcard = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbScript = nullptr;
    QWidget* shp = nullptr;  // the highlight
    QTimer* Timer1 = nullptr;
    common::PictureBox* canvas = nullptr;  // the window's drawing surface

    // The character set of list item i (0 "Western" ... 8 "Vietnamesisch").
    static int scriptCharset(int i);
    // The window font's character set.
    int charset() const;
    void setCharset(int charset);

    // Draws the grid of sFont in the window's character set, shows the
    // window and places it below the font window.
    void Font_Show(const QString& sFont);

    // The hint beside the list: how to pick for "Western", else the printer note.
    QString hintText() const;

    void Form_Load() override;
    // Closed before a character was taken, the new symbol goes: its row
    // holding the placeholder is removed and the box hidden.
    void Form_Unload(int& Cancel) override;
    // Closed while a character chosen into the font window's sample waited
    // to be taken, the symbol window leaves the row to the font window's
    // closing, which drops it when the box still holds nothing.
    static void judgeWaitingRow();
    void cmbScript_Click();
    void rgcard_Click();
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void Form_Click();
    void Timer1_Timer();

    // The hover's state, for tests of the grid.
    short nZeichen = 0;
    std::array<short, 256> arrZeichenX{};
    std::array<short, 7> arrZeilenY{};

private:
    bool bLaden = false;
    QString strFehler;
};

}  // namespace forms

inline ui::FormRef<forms::frmSymbol> frmSymbol;
