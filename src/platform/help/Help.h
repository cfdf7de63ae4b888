// The programs' help: German HTML pages in the program folder's "help"
// folder, shown in one help window of our own (help/HelpWindow.h).
//
// A help file is the start page of one help: the main program's
// "help/Velkor.html", the calibration tool's "help/TikLon/TikLonHilfe.html".
// Its folder is the help's root. A topic names what to show:
//   ""                 the start page
//   "html/Farbe.html"  a page below the root, an anchor may follow "#"
//   "20"               a context number (F1), looked up in the root's
//                      "Kontexte.txt"; an unknown number is the start page
// A help file of the form "<start page>::/html/page" names the page itself
// (message boxes carry their page that way); its topic is then ignored.
#pragma once

#include <QString>

namespace help {

// The context table beside each start page: "number<TAB>page#anchor" lines,
// pages relative to the root; "'" starts a comment line.
inline constexpr const char* kContextTable = "Kontexte.txt";

// The two helps in the program folder.
QString mainHelpFile();
QString toolHelpFile();

// What both programs' Show_Hilfe does: hands a page of the "html" folder
// ("Poly_Chge.htm#PolyFill") to the ui host, or the start page for "".
void showPage(const QString& helpFile, const QString& page);

// Where a help file and topic lead.
struct Target {
    QString root;  // the help's folder, without a trailing "/"
    QString startPage;  // absolute path of the start page
    QString page;  // the page relative to root ("html/Farbe.html"), or the start page's name
    QString anchor;  // without "#", empty for none
    QString path() const { return root + QLatin1Char('/') + page; }
};

// Resolves without touching the window. A page that would lie outside the
// root stays named as asked, so it is shown as not found.
Target resolve(const QString& helpFile, const QString& topic);

// The page in the root's context table for a number; empty for none.
QString contextPage(const QString& root, int context);

// The German page shown in place of a missing one, naming it.
QString notFoundHtml(const QString& page);

}  // namespace help
