// The text windows: source-data files, reports and new texts shown beside
// the map, numbered by slots that are never reused, and the current one
// (currentNotePad) that the map's commands take their texts from.
#pragma once

#include "platform/ui/Forms.h"

#include <QList>
#include <QString>

class QMenuBar;
class QAction;

// True from the opening of a text window until the map has recorded its file
// as the map's source-data file.
inline bool bNotePadTakeText = false;

namespace exchange {
class NoteText;
class PreparedText;
}

namespace forms {

// A text window: a child of the main window with its text box.
class frmNotePad : public ui::Form<QWidget> {
public:
    frmNotePad();
    ~frmNotePad() override;

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    // "Sichern als..." of the window's own menu.
    void mnuResultSaveAs_Click();
    // Gives the still empty window the rich-text box of the formatted reports.
    void useRichText();

    // The text box: plain for loaded files and new texts, rich text for the
    // formatted reports (useRichText before anything is written).
    exchange::NoteText* Text1{};
    QMenuBar* menuBar{};
    QAction* mnuResultSaveAs{};
    // The path of a loaded file; the slot number for a new text; "Neu" for a
    // window no creating procedure has set up.
    QString Tag = QStringLiteral("Neu");
    // The real path of the file behind the text (never read back from the
    // caption, which shows it in capitals); empty for a new text.
    QString FileName;
    // Where the next search starts, counted from 1; 0 for a new window.
    int Suchstart = 0;
    // The window's slot in the list of text windows.
    int slot = 0;
    // The help topic; the pointer over the text with a map open sets 40.
    int HelpContextID = 0;
    // Whether the window is going: its unload has run and no handler kept
    // it. A closed window is no longer one of the open text windows, even
    // before Qt has destroyed it.
    bool closed() const { return closed_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchTextViewport();
    bool closed_ = false;
};

}  // namespace forms

namespace exchange {

// --- Slots ---

// Appends a slot and returns its number (the first is 1). kind is "TXT" for
// both callers and changes nothing.
int GetTextWindowSlot(const QString& kind = QStringLiteral("TXT"));
// The number of slots taken so far (the list's upper bound).
int textWindowSlots();
// The open window of a slot; nullptr when the slot is free or its window was
// closed. Operations on such a slot do nothing.
forms::frmNotePad* notePad(int index);
// The current text window, the one the map's commands take their texts
// from: the open window made current last (opened, loaded, or a report
// written into it), else the newest open one; nullptr when no text window
// is open. Asked of the windows each time, never kept as a number.
forms::frmNotePad* currentNotePad();
// Makes an open text window the current one.
void makeCurrent(forms::frmNotePad* window);
// arrNotePad(index): the window of that slot; a new, empty one is made in
// the slot (as a child of the main window) when it holds none. Element 0 is
// no slot; the update information uses it while no text window is current.
forms::frmNotePad& arrNotePad(int index);
// The text windows open (closed ones not, even before Qt destroys them), in
// the order of their slots.
QList<forms::frmNotePad*> textWindows();
int textWindowCount();
// The selection of the current text window that the map's "Text" takes,
// trimmed; empty when no text window is open or nothing but blanks is
// marked in it.
QString currentSelection();
// The changed flag of a slot: a "*" mark was set and not saved since.
bool notePadChanged(int index);
void setNotePadChanged(int index, bool changed);

// --- Windows ---

// The outer width in pixels a text window needs to show the longest line of
// its text (a report's columns) without scrolling sideways, and at least a
// usable width for typing.
int textWindowWidth(forms::frmNotePad* window);

// Opens a new empty text window "OhneName:" + its slot and makes it current.
void NewTextWindow();
// Puts the menus in the state for the open text windows and the open map
// and makes the newest open text window current. False when no map and no
// text window is open.
bool Set_TextMenus();
// The text-window commands of the "Daten" menu follow the open text
// windows: switched off once none is open.
void syncTextMenus();
// The caption rule of a path: ".src", ".inf", ".stk", ".erg" (lower or upper
// case, not at the path's start). Returns the caption, or an empty text when
// no rule matches (the window keeps "Unbekannt"); source gets whether the
// source-data rule matched.
QString textFileCaption(const QString& path, bool* source = nullptr);
// A name without a folder lies in the program folder.
QString textFilePath(const QString& path);
// Opens the file in a new current text window (Windows-1252, read whole):
// caption by kind, recent list, menus. A missing or unreadable file is
// reported ("Datei öffnen") and still gives an empty window. A file that is
// not text (a NUL byte, or an absurd size or line) is refused with a message
// and opens nothing: returns false.
// prepared: the same text being put into a document in the background; the
// window takes it when the file holds exactly that text.
bool Load_TextFile(const QString& path, PreparedText* prepared = nullptr);
// A loaded file's window reads its file again after it was written anew,
// where the window stands and as it is sized (no fitting); nothing to save.
void reloadLoadedText(forms::frmNotePad* window);
// The measuring reports' variant: a new current text window bound to path
// (tag, caption, recent list, menus) without reading the file; the report is
// written into its text box and saving writes the file.
forms::frmNotePad* Open_ReportWindow(const QString& path);
// Once a report is written: its window becomes the current one and the
// windows are fitted, its strip as wide as the report's columns.
void fitReportWindow(forms::frmNotePad* window);
// The same for a report shown maximised: fitted first, so that the window
// restored is the strip with the report's columns, then maximised again.
void fitMaximisedReportWindow(forms::frmNotePad* window);

// --- Edit commands ---

// Copies the current text window's selection, trimmed, to the clipboard and
// puts "*" at the first blank inside it; sets the slot's changed flag.
void Edit_Copy();
// Cut and Paste on the focused control of the active child window.
void Edit_Cut();
void Edit_Paste();

// --- Saving and searching ---

// Saves the window's text under sFile (asking for a name when it is empty or
// holds "Unbekannt"); sFile gets the name used. Windows-1252, CR LF, through
// a temporary file. False when nothing was written.
bool Save_Quelldatei(forms::frmNotePad* window, QString& sFile);
// The same for the main window's active child window.
bool Save_Quelldatei(QString& sFile);
// The search commands: asks for the text when Suchstart is 1 or less, then
// selects its next occurrence in the current text window (exact case, no
// wrap) or says "Zeichenfolge wurde nicht gefunden.".
void Find_Text();
// Takes back the "*" mark of a text taken over into the map: the first
// occurrence of sText (the entry's ID followed by "*") at the start of the
// text or after white space gets a blank for its last character. Nothing
// changes when no text window is current or nothing matches.
void FindInTextWindow(const QString& sText);

// Prepares the common dialog for saving by the proposed name ("&Eintr" in it:
// bitmap export; a ".": a result; else a source file), proposes the name
// alone and returns the chosen path, or "" on cancel. initDir empty: the
// proposal's folder.
QString Set_FileDialog(const QString& proposed, const QString& initDir = {});

}  // namespace exchange
