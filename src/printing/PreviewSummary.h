// The summary the print preview shows when it takes the settings over
// ("übernehmen"): map size, factor, printed size, margins with the
// printer's strips, orientation, pages and font factor. The preview window
// (not built yet) shows it titled "Druckereinstellung".
#pragma once

class QString;

namespace printing {

// saved: the header row was written (Save_Druckeinstellung); otherwise the
// first line says the settings were taken over but not stored. The printed
// height and width are the texts of the preview's boxes, in centimetres.
QString Summary_Text(bool saved, const QString& printedHeight, const QString& printedWidth);

}  // namespace printing
