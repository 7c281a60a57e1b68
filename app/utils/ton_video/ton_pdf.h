#pragma once
// What the sound and video PDFs share: A4 pages (margins 30, 26, 30, 22), the title
// " · " production name and the author in the file, a head with the date note and a
// foot with a legend on every page, and the text colours.

#include "utils/pdf/pdf_stil.h"

#include <QColor>
#include <QString>

namespace kulisso {

inline const QColor kTvDunkel{0x1F, 0x1F, 0x1D};
inline const QColor kTvGrau{0x77, 0x75, 0x6F};
inline const QColor kTvRegel{0xE2, 0xE0, 0xDC};
inline const QColor kTvHellRot{0xFC, 0xEB, 0xEB};    // a conflict
inline const QColor kTvDunkelRot{0x79, 0x1F, 0x1F};  // text on it
inline const QColor kTvHellGruen{0xE1, 0xF5, 0xEE};  // in use, once
inline const QColor kTvHellAmber{0xFA, 0xEE, 0xDA};

struct TvSeiten {
    QString titel;       // plan title, also the head's title
    QString produktion;  // the production's name
    QString notiz;       // the head's right-hand note
    QString legende;     // the foot's left-hand text; empty: title · production
    bool hoch = false;   // A4 upright instead of on its side
};

// A document with these pages, ready for its body.
pdf::Dokument tvDokument(const PdfStil& stil, const TvSeiten& s);
// Today's local date as 05.03.2025.
QString tvDatum();
// The text of a cell, cleaned for the PDF.
pdf::BlockPtr tvText(const QString& text, const pdf::TextStil& stil);

}  // namespace kulisso
