/*
 * Keeps a plain text and its coloured runs in step while the text is edited. _zerlege and
 * _schreibe convert from and to the stored mark-up, and setWert takes each new text. For a changed
 * text, _farbenFuer first looks for it in the recorded steps, as after an undo or redo, and
 * otherwise lets _verschoben work out the edit and move the runs. Runs are kept sorted by start
 * through _geordnet, which _schreibe relies on. Loading or colouring empties the history.
 */
#include "screens/uebertitel/farb_text_controller.h"

#include "utils/uebertitel/text.h"

#include <QRegularExpression>

#include <algorithm>

namespace kulisso {

FarbTextController::FarbTextController(const QString& gespeichert, QObject* parent) : QObject(parent) {
    auto [text, bereiche] = _zerlege(gespeichert);
    m_wert.text = text;
    m_bereiche = bereiche;
}

std::pair<QString, QList<_Bereich>> FarbTextController::_zerlege(const QString& gespeichert) {
    // Six hex digits, then the shortest content up to a closing pair, within one line. "Ein
    // {{#FF0000:Wort}}" gives the text "Ein Wort" and the run [4, 8) with colour 0xFFFF0000;
    // mark-up with empty content leaves neither text nor run.
    static const QRegularExpression muster(QStringLiteral("\\{\\{#([0-9A-Fa-f]{6}):([^\\n\\r]*?)\\}\\}"));
    QString text;
    QList<_Bereich> bereiche;
    qsizetype pos = 0;
    auto it = muster.globalMatch(gespeichert);
    while (it.hasNext()) {
        const auto m = it.next();
        text += gespeichert.mid(pos, m.capturedStart() - pos);
        const int von = int(text.size());
        text += m.captured(2);
        if (!m.captured(2).isEmpty())
            bereiche.append(_Bereich{von, int(text.size()), int64_t(m.captured(1).toUInt(nullptr, 16)) + 0xFF000000LL});
        pos = m.capturedEnd();
    }
    text += gespeichert.mid(pos);
    return {text, _geordnet(bereiche)};
}

QList<_Bereich> FarbTextController::_geordnet(QList<_Bereich> bereiche) {
    std::stable_sort(bereiche.begin(), bereiche.end(), [](const _Bereich& a, const _Bereich& b) { return a.von < b.von; });
    QList<_Bereich> r;
    for (const _Bereich& b : bereiche) {
        // Touching or overlapping neighbours of one colour become one run: [0, 3) and [3, 5) give
        // [0, 5).
        if (!r.isEmpty() && r.last().farbe == b.farbe && r.last().bis >= b.von) r.last().bis = std::max(r.last().bis, b.bis);
        else r.append(b);
    }
    return r;
}

QString FarbTextController::_schreibe(const QString& text, const QList<_Bereich>& bereiche) {
    QString r;
    int pos = 0;
    for (const _Bereich& b : bereiche) {
        r += text.mid(pos, b.von - pos);
        const QString hex = QStringLiteral("%1").arg(b.farbe & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
        // _zerlege does not match mark-up across a line break, so a run over "ab\ncd" is written
        // as two pieces with the break between them.
        const QStringList stuecke = text.mid(b.von, b.bis - b.von).split(u'\n');
        for (int i = 0; i < stuecke.size(); ++i) {
            if (i > 0) r += u'\n';
            if (!stuecke[i].isEmpty()) r += QStringLiteral("{{#") + hex + u':' + stuecke[i] + QStringLiteral("}}");
        }
        pos = b.bis;
    }
    r += text.mid(pos);
    return r;
}

QString FarbTextController::gespeichert() const { return _schreibe(m_wert.text, m_bereiche); }

void FarbTextController::setGespeichert(const QString& gespeichert) {
    auto [text, bereiche] = _zerlege(gespeichert);
    m_bereiche = bereiche;
    m_zurueck.clear();
    m_vor.clear();
    m_wert = FarbWert{text};
    emit geaendert();
}

QList<_Bereich> FarbTextController::_verschoben(const QString& alt, const QList<_Bereich>& bereiche,
                                                const FarbWert& neu) {
    const QString& n = neu.text;
    const int kurz = int(std::min(alt.size(), n.size()));
    int p = 0;
    while (p < kurz && alt[p] == n[p]) ++p;
    // The common end may not reach back into the common start, hence the limit kurz - p. From
    // "abc" to "abXc", p is 2 and s is 1, so r is 0 characters removed and i is 1 inserted.
    int s = 0;
    while (s < kurz - p && alt[alt.size() - 1 - s] == n[n.size() - 1 - s]) ++s;
    const int r = int(alt.size()) - p - s;
    const int i = int(n.size()) - p - s;
    // With the same character around the cursor the common start runs past it; put the
    // edit where the cursor is.
    if (neu.zusammen() && ((r == 0) != (i == 0))) {
        // Typing "a" at the front of "aa" first gives p = 2. The cursor stands at 1, so c = 1 - 1
        // = 0, both remainders match, and a run over the old text moves right instead of growing.
        const int c = r != 0 ? neu.basis : neu.basis - i;
        if (c >= 0 && c < p && alt.left(c) == n.left(c) && alt.mid(c + r) == n.mid(c + i)) p = c;
    }
    QList<_Bereich> ergebnis;
    bool genommen = false;
    for (_Bereich b : bereiche) {
        // Must be judged on the old positions, before weg pulls both ends onto p. A run replaced
        // as a whole hands its colour to the new text.
        const bool ganzWeg = r >= 1 && b.von >= p && b.bis <= p + r;
        auto weg = [&](int x) { return x > p ? (x > p + r ? x - r : p) : x; };
        b.von = weg(b.von);
        b.bis = weg(b.bis);
        if (i > 0) {
            // Text typed at the right edge of a run joins it, while text at its left edge pushes
            // it along. genommen lets only one run take the insertion: for [0, 2) and [2, 4), one
            // character at 2 gives [0, 3) and [3, 5).
            if (!genommen && b.von < p && b.bis >= p) {
                b.bis += i;
                genommen = true;
            } else if (!genommen && ganzWeg) {
                b.von = p;
                b.bis = p + i;
                genommen = true;
            } else if (b.von >= p) {
                b.von += i;
                b.bis += i;
            }
        }
        if (b.von < b.bis) ergebnis.append(b);
    }
    return _geordnet(ergebnis);
}

QList<_Bereich> FarbTextController::_farbenFuer(const FarbWert& neu) {
    const QString& jetzt = m_wert.text;
    if (!m_zurueck.isEmpty() && m_zurueck.last().textNachher == jetzt) {
        // One undo in the field can take back several recorded steps, so the search goes on past
        // the latest one.
        for (qsizetype k = m_zurueck.size() - 1; k >= 0; --k) {
            if (m_zurueck[k].textVorher != neu.text) continue;
            // Step k and those after it move over newest first, so step k ends up last in m_vor.
            // Its textVorher is then the current text, which the redo branch checks for.
            const QList<_Bereich> r = m_zurueck[k].bereicheVorher;
            while (m_zurueck.size() > k) m_vor.append(m_zurueck.takeLast());
            return r;
        }
    }
    if (!m_vor.isEmpty() && m_vor.last().textVorher == jetzt) {
        for (qsizetype m = m_vor.size() - 1; m >= 0; --m) {
            if (m_vor[m].textNachher != neu.text) continue;
            const QList<_Bereich> r = m_vor[m].bereicheNachher;
            while (m_vor.size() > m) m_zurueck.append(m_vor.takeLast());
            return r;
        }
    }
    const QList<_Bereich> r = _verschoben(jetzt, m_bereiche, neu);
    m_zurueck.append(_FarbSchritt{jetzt, m_bereiche, neu.text, r});
    if (m_zurueck.size() > kMaxSchritte) m_zurueck.removeFirst();
    m_vor.clear();
    return r;
}

void FarbTextController::setWert(const FarbWert& wert) {
    // Has to run before m_wert is replaced, because _farbenFuer compares with the text still held
    // there.
    if (wert.text != m_wert.text) m_bereiche = _farbenFuer(wert);
    if (wert == m_wert) return;
    m_wert = wert;
    emit geaendert();
}

bool FarbTextController::faerbeAuswahl(std::optional<int64_t> farbe) {
    const int a = m_wert.start();
    const int e = m_wert.ende();
    if (a < 0 || e < 0 || a == e) return false;
    if (utTrim(m_wert.text.mid(a, e - a)).isEmpty()) return false;
    QList<_Bereich> neu;
    for (const _Bereich& b : m_bereiche) {
        if (b.von < e && b.bis > a) {
            // What sticks out of the selection keeps its colour: a run [0, 10) with [3, 5)
            // selected leaves [0, 3) and [5, 10).
            if (b.von < a) neu.append(_Bereich{b.von, a, b.farbe});
            if (e < b.bis) neu.append(_Bereich{e, b.bis, b.farbe});
        } else {
            neu.append(b);
        }
    }
    if (farbe) neu.append(_Bereich{a, e, *farbe});
    m_bereiche = _geordnet(neu);
    // The recorded steps hold runs from before this colouring; an undo that found them would bring
    // the old colours back.
    m_zurueck.clear();
    m_vor.clear();
    emit geaendert();
    return true;
}

}  // namespace kulisso
