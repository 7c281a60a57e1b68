#pragma once
// What the users put on the pages of the prompt book (cue and call marks, margin
// notes, highlights, strike lines, pen strokes) and the cast (`Role`).
//
// Places on a page are fractions of the displayed page: (0, 0) top left, (1, 1)
// bottom right, the same at every zoom; the model does not clamp them. `page` is
// the 0-based page of the script PDF. Colours are ARGB held in 64-bit integers.

#include "models/json_lesen.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace kulisso {

class JsonSchreiber;

// One cue or call mark. `type`: "cue" (fires its cue), "scene", "warning",
// "standby", "auftritt" (entrance), "abgang" (exit).
struct TextbookMarker {
    QString id = neueId();
    QString type;
    int64_t page = 0;  // -1: no place on a page, shown only in the prompt book as a list
    double x = 0.0;
    double y = 0.0;    // for page -1 the row order of the list
    QString label;
    QString cueId;
    QString sceneId;
    QString roleId;
    QString linkCueId;  // the cue or mark this mark hangs on
    double schildDy = 0.0;
    QStringList rollen;  // roles leaving, for an exit mark
    bool alle = false;   // everybody leaves
    QString notiz;

    static TextbookMarker fromJson(const Json& j);
    Json toJson() const;
    void schreibeJson(JsonSchreiber& w) const;
    bool operator==(const TextbookMarker&) const = default;
};

// A note card in the page margin with an optional arrow into the page.
struct TextbookNote {
    QString id = neueId();
    int64_t page = 0;
    double y = 0.0;
    double arrowX = 0.8;
    double arrowY = y;  // by default the arrow ends at the card's height
    bool hasArrow = false;
    QString text;

    static TextbookNote fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const TextbookNote&) const = default;
};

inline constexpr int64_t kHighlightFarbe = 0x66FFEB3B;  // yellow at 40 %
inline constexpr int64_t kStrikeFarbe = 0xCC000000;     // black at 80 %
inline constexpr int64_t kZeichnungFarbe = 0xFF1A1A18;

// A translucent rectangle over the page.
struct TextbookHighlight {
    QString id = neueId();
    int64_t page = 0;
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    int64_t color = kHighlightFarbe;

    static TextbookHighlight fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const TextbookHighlight&) const = default;
};

// A straight line over the page.
struct TextbookStrike {
    QString id = neueId();
    int64_t page = 0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double width = 4.0;  // logical pixels of the displayed page, not scaled with it
    int64_t color = kStrikeFarbe;

    static TextbookStrike fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const TextbookStrike&) const = default;
};

// One pen stroke. `punkte` is flat: x0, y0, x1, y1, ...; one point is a dot,
// a trailing odd value is ignored.
struct TextbookZeichnung {
    QString id = neueId();
    int64_t page = 0;
    QList<double> punkte;
    int64_t farbe = kZeichnungFarbe;
    double staerke = 0.0035;  // fraction of the page width

    static TextbookZeichnung fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const TextbookZeichnung&) const = default;
};

// The role palette: twelve opaque colours handed out in turn to new roles.
inline constexpr std::array<int64_t, 12> kRollenPalette = {
    0xFFE24B4A, 0xFF378ADD, 0xFFEF9F27, 0xFF639922, 0xFF7F77DD, 0xFFD4537E,
    0xFF26A69A, 0xFFBA7517, 0xFF8E44AD, 0xFF16A085, 0xFFD85A30, 0xFF5DADE2,
};
// The colour of a new role when the production already has `anzahlRollen` roles.
int64_t rollenFarbe(qsizetype anzahlRollen);

// A part of the play and who plays it.
struct Role {
    QString id = neueId();
    QString name;
    QString actor;              // first cast
    QStringList zweitbesetzung;  // further casts in order; entries may be blank
    int64_t besetzungAktiv = 0;  // 0 = `actor`, n = entry n of `zweitbesetzung`
    int64_t color = 0xFF378ADD;
    bool gruppe = false;
    int64_t staerke = 0;         // persons in a group; 0 = not given
    OrdMap<bool> buehne;         // scene id -> on stage, set by hand

    static Role fromJson(const Json& j);
    Json toJson() const;
    void schreibeJson(JsonSchreiber& w) const;
    bool operator==(const Role&) const = default;

    // `actor` followed by every alternate, blank ones included (index = cast number).
    QStringList besetzungen() const;
    // Who plays now: the active alternate when it exists and is not blank, else `actor`.
    QString darsteller() const;
    bool hatZweitbesetzung() const;
};

}  // namespace kulisso
