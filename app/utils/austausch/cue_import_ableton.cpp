// Reader of Ableton Live sets (gzip-compressed XML): the arrangement's locators as
// timed cues, or, without locators, the scenes of the session view.

#include "utils/austausch/cue_import.h"
#include "utils/dateien/entpacken.h"
#include "utils/austausch/xml_muster.h"

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// Lets through the characters of a signed decimal with exponent. It checks characters, not form,
// so "1e+" passes here and the conversion in `_abletonAusText` has to judge it.
bool zahlZeichen(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'.' || u == u'e' || u == u'E' || u == u'+' || u == u'-';
}
bool ziffernUndPunkt(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'.';
}
bool keinAnfuehrungszeichen(QChar c) { return c != QLatin1Char('"'); }

// Zero and negative values count as absent, because `_abletonAusText` divides by the tempo this
// yields.
std::optional<double> positiveZahl(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    bool ok = false;
    const double d = text->toDouble(&ok);
    if (!ok || !std::isfinite(d) || d <= 0) return std::nullopt;
    return d;
}

}  // namespace

// Looks for "Manual" inside the first "Tempo" element, or in the whole text when there is no such
// element, then for an automation point, and last falls back to 120. The result is finite and
// above zero in each case.
double _abletonTempo(const QString& text) {
    const std::optional<QStringView> strecke = ersteStrecke(text, u"Tempo");
    const QStringView bereich = strecke.value_or(QStringView(text));
    if (const auto t = positiveZahl(valueNach(bereich, u"Manual", ziffernUndPunkt))) return *t;
    // Sets of older versions keep the tempo only as the first point of its automation.
    if (strecke) {
        if (const auto ereignis = naechsterStartTag(*strecke, u"FloatEvent", 0)) {
            const QString wert = _attr(ereignis->attribute, u"Value");
            // `all_of` is true for an empty text, hence the separate test. A signed or exponent
            // form such as "1e3" is refused here, as it has characters outside digits and point.
            if (!wert.isEmpty() && std::all_of(wert.begin(), wert.end(), ziffernUndPunkt))
                if (const auto t = positiveZahl(wert)) return *t;
        }
    }
    return 120;
}

QList<ImportedCue> _abletonSzenen(const QString& text) {
    const std::optional<QStringView> strecke = ersteStrecke(text, u"Scenes");
    if (!strecke) return {};
    QStringList namen;
    for (const XmlElement& szene : xmlElemente(*strecke, u"Scene"))
        namen << _xmlUnescape(valueNach(szene.inhalt, u"Name", keinAnfuehrungszeichen, true).value_or(QString()));
    // Unnamed scenes at the end are dropped, but only if some scene has a name. That condition
    // also ends the loop before the list runs empty, where `last()` would be invalid. "Intro", "",
    // "Song", "", "" leaves three scenes, while five unnamed ones all stay.
    if (std::any_of(namen.begin(), namen.end(), [](const QString& n) { return !_trim(n).isEmpty(); }))
        while (_trim(namen.last()).isEmpty()) namen.removeLast();

    QList<ImportedCue> result;
    for (qsizetype i = 0; i < namen.size(); ++i) {
        const QString nr = QString::number(i + 1);
        ImportedCue c;
        c.number = nr;
        // An unnamed scene between named ones keeps its place, so the second scene is number 2
        // with the label "Szene 2" and later numbers still match the set.
        c.label = _trim(namen[i]).isEmpty() ? QStringLiteral("Szene ") + nr : namen[i];
        c.notes = QStringLiteral("Ableton: scene ") + nr;
        result.append(c);
    }
    return result;
}

QList<ImportedCue> _abletonAusText(const QString& text) {
    const double tempo = _abletonTempo(text);
    QList<ImportedCue> result;
    for (const XmlElement& locator : xmlElemente(text, u"Locator")) {
        // A locator without a time is skipped, whereas one whose time cannot be converted stays
        // and is put at beat 0.
        const std::optional<QString> zeit = valueNach(locator.inhalt, u"Time", zahlZeichen);
        if (!zeit) continue;
        bool ok = false;
        // The position counts beats and the tempo is beats per minute: beat 16 at 120 gives 60000
        // / 120 * 16 = 8000 ms.
        double beats = zeit->toDouble(&ok);
        if (!ok || !std::isfinite(beats)) beats = 0;
        // Far beyond any set; keeps the conversion to whole milliseconds defined.
        const double ms = std::clamp(std::round(60000.0 / tempo * beats), -9.0e15, 9.0e15);
        ImportedCue c;
        c.label = _xmlUnescape(valueNach(locator.inhalt, u"Name", keinAnfuehrungszeichen, true).value_or(QString()));
        c.timeMs = qint64(ms);
        result.append(c);
    }
    if (result.isEmpty()) return _abletonSzenen(text);
    // Every record here had `timeMs` set in the loop above, so the comparison may dereference it.
    // Locators at the same time keep their file order.
    std::stable_sort(result.begin(), result.end(),
                     [](const ImportedCue& a, const ImportedCue& b) { return *a.timeMs < *b.timeMs; });
    // Numbers are given only after sorting, so they rise with time and not with the order in the
    // file.
    for (qsizetype i = 0; i < result.size(); ++i) result[i].number = QString::number(i + 1);
    return result;
}

QList<ImportedCue> parseAbleton(const QByteArray& bytes) {
    return _abletonAusText(QString::fromUtf8(gunzip(bytes)));
}

}  // namespace kulisso
