// The overview's timeline: scenes and cues in running order in three sections (placed
// in the prompt book, placed only on the Audio Mark, placed nowhere). The list holds one
// light entry per block and makes lines only for the blocks in view; a line reads its
// cue from the state when it is shown.

#include "screens/uebersicht/overview_screen.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "screens/uebersicht/uebersicht_teile.h"
#include "utils/cues/filters.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

namespace kulisso {

namespace {

using TlArtBild = TlZeilenBild::Art;

QColor tlFarbe(uint32_t c) { return QColor::fromRgba(QRgb(c)); }

}  // namespace

std::pair<QList<std::pair<QString, QColor>>, QString> OverviewScreen::_buildFilterChips(const Cue& cue) {
    const auto [chips, mehr] = filterChips(cue);
    QList<std::pair<QString, QColor>> aus;
    for (const FilterChipDaten& c : chips) {
        // The catalogue may not know a code; the chip then keeps its text and gets a neutral grey.
        const GelFilter* g = FilterCatalog::find(c.brand, c.code);
        aus.append({c.brand + u' ' + c.code, g ? tlFarbe(g->colour) : QColor(0x88, 0x87, 0x80)});
    }
    // With a remainder of 2 the second value is "+2"; with 0 it is an empty string, which the line
    // does not draw.
    return {aus, mehr > 0 ? QStringLiteral("+") + QString::number(mehr) : QString()};
}

// Rebuilds the whole list from the state. Two lists grow in step: liste, which goes to the view,
// and tlInfo_, which stays here and is read by index in tlBild. tlInfo_ takes ids instead of the
// rows' scene and cue pointers, so tlBild looks the objects up again.
void OverviewScreen::_buildTimeline() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const bool en = l.istEnglisch();
    QList<TlEintrag> eintraege;
    for (const TimelineRow& r : state_.buildTimeline())
        eintraege.append({r.type == u"scene", r.scene, r.cue, r.page, r.placed, r.timeMs});
    const TimelineAbschnitte t = timelineAbschnitte(eintraege, _tlGewerk);
    if (t.leer) {
        tlLeer_->titelLabel()->setText(l.waehle(QStringLiteral("Timeline leer"), QStringLiteral("Timeline is empty")));
        tlLeer_->textLabel()->setText(l.waehle(QStringLiteral("Szenen und Cues im Regiebuch platzieren, um die Timeline zu sehen."),
                                               QStringLiteral("Place scenes and cues in the prompt book to see the timeline.")));
        tlLeer_->show();
        timeline_->hide();
        // The view gives up its entries before tlInfo_ is cleared, so none of them refers to an
        // index that is gone.
        timeline_->setEintraege({});
        tlInfo_.clear();
        return;
    }
    tlLeer_->hide();
    timeline_->show();

    tlInfo_.clear();
    QVector<SichtListe::Eintrag> liste;
    liste.reserve(t.p.size() + t.a.size() + t.u.size() + 3);
    // Appends one block to both lists. zahl has to be read before tlInfo_ grows: the first block
    // gets 0, the next 1, the index of its own info. A block added to just one list would shift
    // the texts of those after it.
    const auto dazu = [&](const QString& key, TlArtBild art, int hoehe, TlInfo info) {
        info.art = int(art);
        SichtListe::Eintrag e;
        e.schluessel = key;
        e.art = int(art);
        e.hoehe = hoehe;
        e.zahl = int(tlInfo_.size());
        tlInfo_.append(std::move(info));
        liste.append(std::move(e));
    };
    const auto [hinweis, ohneSeiten] = timelineHinweis(t, en);
    if (!hinweis.isEmpty()) {
        TlInfo i;
        i.text = hinweis;
        i.frage = !ohneSeiten;
        // The hint's height depends on how its text wraps, so it is measured for the view's
        // present width: a viewport of 600 gives 568. The lower bound of 200 covers a viewport
        // that is still very narrow.
        const int breite = std::max(200, timeline_->viewport()->width() - 32);
        dazu(QStringLiteral("hinweis"), TlArtBild::Hinweis, TlZeile::hinweisHoehe(hinweis, breite), i);
    }
    const bool nichtsDanach = t.a.isEmpty() && t.u.isEmpty();
    for (qsizetype k = 0; k < t.p.size(); ++k) {
        const TlEintrag& e = t.p[k];
        TlInfo i;
        i.sceneId = e.scene->id;
        i.page = e.page;
        // The rail ends at the last block of the whole timeline, not of this section. With three
        // placed blocks and nothing after them, k = 2 gets no line; if another section follows,
        // all three get one.
        i.linie = !(nichtsDanach && k == t.p.size() - 1);
        if (e.szene) {
            // The prefixes s and c keep a scene and a cue with the same id apart. The heights 44
            // and 34 leave a gap under the cards, which TlZeile paints 30 and 26 high from y = 2.
            dazu(QStringLiteral("s") + e.scene->id, TlArtBild::Szene, 44, i);
        } else {
            i.cueId = e.cue->id;
            i.timeMs = e.timeMs;
            dazu(QStringLiteral("c") + e.cue->id, TlArtBild::Cue, 34, i);
        }
    }
    // Adds a heading and the cues under it, or nothing for an empty section. Scene and cue are
    // dereferenced unchecked, so the entries passed in must have both. letzter tells that no
    // section follows, which ends the rail at the last cue.
    const auto abschnitt = [&](const QList<TlEintrag>& teil, int nr, TlArtBild kopfArt, const QString& kopf,
                               const QString& anzahl, bool letzter) {
        if (teil.isEmpty()) return;
        TlInfo k;
        k.text = kopf;
        k.sceneId = anzahl;  // the heading's count text
        dazu(QStringLiteral("kopf") + QString::number(nr), kopfArt, 40, k);
        for (qsizetype j = 0; j < teil.size(); ++j) {
            const TlEintrag& e = teil[j];
            TlInfo i;
            i.sceneId = e.scene->id;
            i.cueId = e.cue->id;
            i.page = e.page;
            i.timeMs = e.timeMs;
            i.abschnitt = nr;
            i.linie = !(letzter && j == teil.size() - 1);
            dazu(QStringLiteral("c") + e.cue->id, TlArtBild::Cue, 34, i);
        }
    };
    const int na = int(t.a.size()), nu = int(t.u.size());
    abschnitt(t.a, 1, TlArtBild::KopfA, l.waehle(QStringLiteral("Im Audio Mark"), QStringLiteral("In Audio Mark")),
              anzahlText(na, l.waehle(QStringLiteral("1 Cue · nach Zeit"), QStringLiteral("1 cue · by time")),
                         l.waehle(QStringLiteral(" Cues · nach Zeit"), QStringLiteral(" cues · by time"))),
              t.u.isEmpty());
    abschnitt(t.u, 2, TlArtBild::KopfU, l.waehle(QStringLiteral("Ohne Reihenfolge"), QStringLiteral("Unordered")),
              anzahlText(nu, l.waehle(QStringLiteral("1 Cue · nach Nummer"), QStringLiteral("1 cue · by number")),
                         l.waehle(QStringLiteral(" Cues · nach Nummer"), QStringLiteral(" cues · by number"))),
              true);
    timeline_->setEintraege(std::move(liste));
}

// Builds the picture of one line from tlInfo_ and the present state. Where something is missing it
// returns what is filled in so far: a bad index gives a default picture, a missing production or
// cue one with kind and rail line but no texts.
TlZeilenBild OverviewScreen::tlBild(int index) const {
    TlZeilenBild b;
    if (index < 0 || index >= tlInfo_.size()) return b;
    const TlInfo& i = tlInfo_[index];
    const AppLocalizations& l = AppLocalizations::of(this);
    b.art = TlArtBild(i.art);
    b.linie = i.linie;
    // Hints and headings carry their whole text in the info, so they are finished before a
    // production is needed.
    if (b.art == TlArtBild::Hinweis) {
        b.titel = i.text;
        b.hinweisFrage = i.frage;
        return b;
    }
    if (b.art == TlArtBild::KopfA || b.art == TlArtBild::KopfU) {
        b.titel = i.text;
        b.nummer = i.sceneId;
        return b;
    }
    Production* p = state_.currentProduction();
    if (!p) return b;
    // Pages count from 0 in the info and from 1 on screen: page 0 shows as "p. 1". A negative page
    // gives an empty text, for which no badge is drawn.
    const QString seite = i.page >= 0 ? l.waehle(QStringLiteral("S."), QStringLiteral("p.")) + QString::number(i.page + 1) : QString();
    if (b.art == TlArtBild::Szene) {
        b.knoten = tlFarbe(0xFFEF9F27);
        for (Scene& sc : p->scenes) {
            if (sc.id != i.sceneId) continue;
            b.titel = sc.title;
            const int n = int(state_.gewerkCues(sc).size());
            b.nummer = anzahlText(n, l.waehle(QStringLiteral("1 Cue"), QStringLiteral("1 cue")),
                                  l.waehle(QStringLiteral(" Cues"), QStringLiteral(" cues")));
            break;
        }
        b.rechts = seite;
        return b;
    }
    const std::optional<CueOrt> ort = state_.findCue(i.cueId);
    if (!ort || !ort->cue) return b;
    const Cue& c = *ort->cue;
    // The loop over the placed blocks in _buildTimeline does not set abschnitt, so this rests on
    // its default being 0.
    const bool platziert = i.abschnitt == 0;
    b.knoten = platziert ? tlFarbe(0xFF185FA5)
                         : i.abschnitt == 1 ? tlFarbe(0xFF4CAF50) : (AppTheme::dunkel ? tlFarbe(0xFFBA7517) : tlFarbe(0xFFEF6C00));
    b.nummer = c.displayNum();
    b.titel = c.title;
    b.status = c.status;
    if (c.status == u"draft") b.statusFuellung = tlFarbe(0xFFB5D4F4), b.statusText = tlFarbe(0xFF0C447C);
    else if (c.status == u"fix") b.statusFuellung = tlFarbe(0xFFC0DD97), b.statusText = tlFarbe(0xFF27500A);
    else if (c.status == u"final") b.statusFuellung = tlFarbe(0xFF9FE1CB), b.statusText = tlFarbe(0xFF085041);
    else b.statusFuellung = tlFarbe(0xFFFAC775), b.statusText = tlFarbe(0xFF633806);
    b.fades = fadeText(c);
    const auto [filter, mehr] = _buildFilterChips(c);
    for (const auto& [text, farbe] : filter) b.filter.append({text, farbe});
    b.filterMehr = mehr;
    QStringList tags;
    for (const Section& s : state_.activeSections())
        if (const QStringList* werte = c.tagValues.find(s.id))
            for (const QString& w : *werte) tags << tagAnzeige(w);
    // Three tags at most are shown and the rest counted: five tags give three chips and "+2".
    for (qsizetype k = 0; k < tags.size() && k < 3; ++k) b.tags.append({tags[k], QColor()});
    if (tags.size() > 3) b.tagsMehr = QStringLiteral("+") + QString::number(tags.size() - 3);
    // The order of these tests matters. Section 2 comes before the clock, so an unordered cue
    // shows no time even if it has one; a placed cue shows its time and falls back to its page
    // without one.
    if (i.abschnitt == 1 && i.timeMs) {
        b.badge = 2;
        b.rechts = _fmtTime(*i.timeMs);
        b.badgeTip = l.waehle(QStringLiteral("Im Audio Mark verortet"), QStringLiteral("Placed in Audio Mark")) +
                     l.waehle(QStringLiteral(" bei "), QStringLiteral(" at ")) + _fmtTime(*i.timeMs) +
                     l.waehle(QStringLiteral(", nicht im Regiebuch, aber die Reihenfolge steht fest."),
                              QStringLiteral(", not in the prompt book, but the order is settled."));
    } else if (i.abschnitt == 2) {
        b.badge = 3;
        b.rechts = l.waehle(QStringLiteral("ohne Reihenfolge"), QStringLiteral("unordered"));
        b.badgeTip = l.waehle(QStringLiteral("Nicht im Regiebuch platziert: Reihenfolge noch nicht festgelegt"),
                              QStringLiteral("Not placed in the prompt book, the order is not settled yet"));
    } else if (i.timeMs) {
        b.badge = 1;
        b.rechts = _fmtTime(*i.timeMs);
    } else {
        b.badge = 0;
        b.rechts = seite;
    }
    return b;
}

}  // namespace kulisso
