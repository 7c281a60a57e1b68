// The layout of the fly-bar drawing (_ZugplanZeichnung): the rows of the bars, the marks
// of their fixtures and where their labels go, the stands of the wings, what a bar keeps
// of its last layout, and the part of the drawing a new layout changes.

#include "screens/licht/licht_zugplan.h"

#include "screens/licht/licht_zugplan_lage.h"
#include "screens/licht/licht_zuginspektor.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/zugbuch.h"
#include "views/gewerk/wahl.h"
#include "views/stil/theme.h"

#include <QFontMetricsF>
#include <QSet>

namespace kulisso {

// ---- Drawing -----------------------------------------------------------------------------

int _teilSchildBreite(const QWidget* ort, const Fixture& f, const QString& unterzeile) {
    const QString titel = teilTitel(f).isEmpty() ? QStringLiteral("?") : teilTitel(f);
    QFont t = schrift(11, QFont::Bold);
    QFont u = schrift(9.5);
    if (ort) {
        t = QFont(t, ort);
        u = QFont(u, ort);
    }
    const double breite = std::max(QFontMetricsF(t).horizontalAdvance(titel), QFontMetricsF(u).horizontalAdvance(unterzeile));
    return std::clamp(int(std::ceil(breite)) + 20, 30, 150);
}

QRectF schildRect(double x, double y, double versatz, int reihe, double breite) {
    const double oben = y - 9 + 3 + 12 + (reihe == 0 ? 4 : reihe * 38 + 4);
    return QRectF(x + versatz - breite / 2, oben, breite, 34);
}

QRectF markenRect(const QPointF& dot, double versatz, int reihe, double breite) {
    return schildRect(dot.x(), dot.y(), versatz, reihe, breite).united(QRectF(dot - QPointF(8, 8), QSizeF(16, 16))).adjusted(-2, -2, 2, 2);
}

namespace {

bool gleichGemalt(const ZugplanMasse& a, const ZugplanMasse& b) {
    return a.breite == b.breite && a.buehneM == b.buehneM && a.zeilen == b.zeilen && a.zeilenHoehe == b.zeilenHoehe &&
           a.zeilenHoehen == b.zeilenHoehen && a.oben == b.oben && a.untenRaum == b.untenRaum && a.zusatzHoehe == b.zusatzHoehe;
}

}  // namespace

_ZugplanZeichnung::_ZugplanZeichnung(AppState& state, ZugWahl zugWahl, TeilWahl teilWahl, QWidget* parent)
    : QWidget(parent), state_(state), zugWahl_(std::move(zugWahl)), teilWahl_(std::move(teilWahl)), lage_(std::make_unique<Lage>()) {
    setObjectName(QStringLiteral("zugplan-zeichnung"));
    setAcceptDrops(true);
    setMouseTracking(true);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

_ZugplanZeichnung::~_ZugplanZeichnung() = default;

const ZugplanMasse& _ZugplanZeichnung::masse() const { return lage_->masse; }

void _ZugplanZeichnung::zeigen(const std::optional<QString>& zug, const std::optional<QString>& teil,
                               const QSet<QString>* nurTeile) {
    zug_ = zug;
    teil_ = teil;
    gezeigt_ = true;
    auslegen(nurTeile);
}

std::optional<QString> _ZugplanZeichnung::zugVon(const QString& fixtureId) const {
    const QHash<QString, ZugMemo>& zugMemo_ = zugMemos();
    for (auto it = zugMemo_.cbegin(); it != zugMemo_.cend(); ++it)
        for (const Fixture& f : it->teile)
            if (f.id == fixtureId) return it.key();
    return std::nullopt;
}

void _ZugplanZeichnung::auslegen(const QSet<QString>* nurTeile) {
    auto neu = std::make_unique<Lage>();
    const Production* p = state_.currentProduction();
    const double W = std::max(width(), 200);
    neu->masse.breite = W;
    if (!p) {
        lage_ = std::move(neu);
        update();
        return;
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    schildSchriften_ = QFont(schrift(11, QFont::Bold), this).key() + QChar(0x1e) + QFont(schrift(9.5), this).key() +
                       QChar(0x1e) + QString::number(logicalDpiY()) + QChar(0x1e);
    const QList<const Zug*> zuege = zuegeImAufbauplan(*p, state_.leereZuegeAus);
    neu->masse.buehneM = p->zugplanBreite;
    neu->masse.zeilen = int(zuege.size());
    const ZugplanMasse vorlaeufig = neu->masse;  // x depends on the width only
    // The fixtures by the place they name, gathered once: asking every bar would go
    // through the whole list once a bar.
    QHash<QString, QList<const Fixture*>> nachOrt;
    for (const Fixture& f : p->fixtures) nachOrt[f.position.trimmed().toCaseFolded()] << &f;
    QList<int> reihenJeZug;
    QList<double> gassenExtra;
    QSet<QString> gestellSchluessel;
    const bool englisch = l.istEnglisch();
    // With only some fixtures changed, the places they name now: the bars there and the
    // bars that held them are the only ones to compare.
    QSet<QString> zielOrte;
    if (nurTeile)
        for (const QString& id : *nurTeile)
            if (const Fixture* f = fixtureMitId(state_, id)) zielOrte.insert(f->position.trimmed().toCaseFolded());
    const auto haeltEines = [&](const ZugMemo& memo) {
        return std::any_of(memo.teile.cbegin(), memo.teile.cend(), [&](const Fixture& f) { return nurTeile->contains(f.id); });
    };
    QSet<QString> gesehen, neuGelegt;
    QHash<QString, ZugMemo>& zugMemo_ = zugMemos();
    for (const Zug* z : zuege) {
        neu->zugIds << z->id;
        gesehen.insert(z->id);
        const QString ort = z->name.trimmed().toCaseFolded();
        const QList<const Fixture*> teile = nachOrt.value(ort);
        // A bar whose own fields and fixtures are as at the last layout, in the same
        // language, keeps its marks (a keystroke changes one bar); at another width or
        // stage width only its labels are placed again.
        ZugMemo& memo = zugMemo_[z->id];
        const bool unberuehrt = nurTeile && memo.gueltig && !zielOrte.contains(ort) && !haeltEines(memo);
        // A part without a distance stands where the stage width puts it.
        const bool gleich = memo.gueltig && memo.englisch == englisch && memo.schriften == schildSchriften_ &&
                            memo.ausgelegtBei == p->zugplanBreite &&
                            (unberuehrt || (memo.zug == *z && memo.teile.size() == teile.size() &&
                                            std::equal(teile.begin(), teile.end(), memo.teile.begin(),
                                                       [](const Fixture* a, const Fixture& b) { return *a == b; })));
        if (!gleich) {
            zugAuslegen(memo, *p, *z, teile, vorlaeufig, W, l);
            neuGelegt.insert(z->id);
        } else if (memo.breite != W || memo.buehneM != vorlaeufig.buehneM) {
            zugPlatzieren(memo, vorlaeufig, W);
        }
        reihenJeZug << memo.reihen;
        gassenExtra << memo.extra;
        neu->marken << memo.marken;
        const int ohne = memo.ohne;
        Lage::Zeile zeile;
        zeile.id = z->id;
        zeile.name = z->name;
        zeile.gasse = z->gasse;
        zeile.farbe = QColor::fromRgba(quint32(zugFarbe(*p, *z)));
        zeile.linie = QColor::fromRgba(quint32(z->farbe));
        zeile.ohnePlatz = ohne;
        if (!z->gasse) zeile.hoehe = einrichtungKurz(*p, *z, AppLocalizations::of(this)).value_or(QString());
        neu->zeilen << zeile;
    }
    for (auto it = zugMemo_.begin(); it != zugMemo_.end();) it = gesehen.contains(it.key()) ? std::next(it) : zugMemo_.erase(it);
    QList<double> hoehen;
    for (int i = 0; i + 1 < reihenJeZug.size(); ++i) hoehen << 70 + 38 * (reihenJeZug[i] - 1) + gassenExtra[i];
    neu->masse.zeilenHoehen = hoehen;
    neu->masse.untenRaum = reihenJeZug.isEmpty() ? 44 : 44 + 38 * (reihenJeZug.last() - 1) + gassenExtra.last();
    for (int i = 0; i < neu->zeilen.size(); ++i) {
        Lage::Zeile& z = neu->zeilen[i];
        z.y = neu->masse.zeileY(i);
        QString text = z.name;
        if (z.ohnePlatz > 0)
            text += QStringLiteral("  %1").arg(z.ohnePlatz) + l.waehle(QStringLiteral(" ohne Platz"), QStringLiteral(" not placed"));
        // Measured once per text (a keystroke lays out every row again).
        const auto breite = [this](QChar art, const QFont& f, const QString& t) {
            if (namenBreiten_.size() > 4000) namenBreiten_.clear();
            auto b = namenBreiten_.constFind(art + t);
            if (b == namenBreiten_.cend()) b = namenBreiten_.insert(art + t, QFontMetricsF(f).horizontalAdvance(t));
            return *b;
        };
        z.schild = QRectF(46, z.y - 31, breite(u'n', schrift(11.5, QFont::ExtraBold), text) + 20, 22);
        if (!z.hoehe.isEmpty())
            z.hoeheRect = QRectF(z.schild.right() + 6, z.schild.top(), breite(u'h', schrift(10.5, QFont::DemiBold), z.hoehe) + 2,
                                 z.schild.height());
    }
    for (Lage::Marke& m : neu->marken) m.y = neu->masse.zeileY(int(neu->zugIds.indexOf(m.zugId)));
    // The stands of the wings: the left box at x 46, the right one 46 from the right
    // edge, both 10 above the row's line. Boxes stay while their side has stands.
    for (int i = 0; i < zuege.size(); ++i) {
        const Zug* z = zuege[i];
        if (!z->gasse) continue;
        const QColor farbe = QColor::fromRgba(quint32(zugFarbe(*p, *z)));
        for (const QString& seite : {QStringLiteral("L"), QStringLiteral("R")}) {
            const QString schluessel = z->id + u'-' + seite;
            const std::pair<QColor, std::optional<QString>> gezeigt{farbe, teil_};
            const double y = neu->masse.zeileY(i) - 10;
            const int x = seite == u"L" ? 46 : int(W - 46 - _GestellKasten::kBreite);
            // A wing laid out as before has the same stands: its box (or none) stays, shown
            // again only for another colour or selection.
            if (!neuGelegt.contains(z->id) && gestelleDa_) {
                if (_GestellKasten* k = gestelle_.value(schluessel)) {
                    gestellSchluessel << schluessel;
                    if (gestellGezeigt_.value(schluessel) != gezeigt) {
                        k->zeigen(gestellTeile(*p, *z, seite), farbe, teil_);
                        gestellGezeigt_.insert(schluessel, gezeigt);
                    }
                    k->move(x, int(y));
                }
                continue;
            }
            const QList<const Fixture*> staende = gestellTeile(*p, *z, seite);
            if (staende.isEmpty()) continue;
            gestellSchluessel << schluessel;
            _GestellKasten*& k = gestelle_[schluessel];
            if (!k) {
                k = new _GestellKasten(z->id, seite, [this](const QString& id) {
                    if (teilWahl_) teilWahl_(id, false);
                }, this);
                k->show();
            }
            k->zeigen(staende, farbe, teil_);
            gestellGezeigt_.insert(schluessel, gezeigt);
            k->move(x, int(y));
        }
    }
    for (auto it = gestelle_.begin(); it != gestelle_.end();)
        if (!gestellSchluessel.contains(it.key())) {
            it.value()->hide();
            it.value()->deleteLater();
            gestellGezeigt_.remove(it.key());
            it = gestelle_.erase(it);
        } else {
            ++it;
        }
    gestelleDa_ = true;
    const QRegion geaendert = geaendertGegen(*lage_, *neu, nurTeile ? &neuGelegt : nullptr);
    lage_ = std::move(neu);
    const int h = int(std::ceil(lage_->masse.unten() + 34));
    if (height() != h) {
        setFixedHeight(h);
        updateGeometry();
    }
    // Only what changed is painted again: a keystroke in the inspector changes one label.
    if (!geaendert.isEmpty()) update(geaendert);
}

void _ZugplanZeichnung::zugAuslegen(ZugMemo& memo, const Production& p, const Zug& zug, const QList<const Fixture*>& teile,
                                     const ZugplanMasse& vorlaeufig, double W, const AppLocalizations& l) {
    const Zug* z = &zug;
    int ohne = 0;
    QList<Lage::Marke> marken;
    const QList<std::optional<double>> imPlan = teileImPlan(teile, p.zugplanBreite);
    for (int i = 0; i < teile.size(); ++i) {
        const Fixture* f = teile[i];
        const std::optional<double> m = imPlan[i];
        if (!m) {
            ++ohne;
            continue;
        }
        if (z->gasse) continue;  // wings carry stands, not dots
        Lage::Marke mk;
        mk.id = f->id;
        mk.zugId = z->id;
        mk.titel = teilTitel(*f).isEmpty() ? QStringLiteral("?") : teilTitel(*f);
        mk.unter = _teilUnterzeile(*f, l, false);
        mk.meter = m;
        // Label widths and the texts as they fit, measured once per text and fonts for
        // every drawing (the view is made anew each time it is chosen).
        QHash<QString, Schild>& breiten_ = schildMasse();
        const QString schluessel = schildSchriften_ + mk.titel + QChar(0x1f) + mk.unter;
        if (breiten_.size() > 8000) breiten_.clear();
        auto b = breiten_.constFind(schluessel);
        if (b == breiten_.cend()) {
            Schild neuesSchild;
            neuesSchild.breite = _teilSchildBreite(this, *f, mk.unter);
            neuesSchild.titel = mk.titel;
            neuesSchild.unter = mk.unter;
            // The label's inside is 7 narrower at either side; below the widest
            // label both lines fit it by its width, so only that one elides.
            if (neuesSchild.breite >= 150) {
                const double innen = neuesSchild.breite - 14;
                neuesSchild.titel = QFontMetricsF(QFont(schrift(11, QFont::Bold), this)).elidedText(mk.titel, Qt::ElideRight, innen);
                neuesSchild.unter = QFontMetricsF(QFont(schrift(9.5), this)).elidedText(mk.unter, Qt::ElideRight, innen);
            }
            b = breiten_.insert(schluessel, neuesSchild);
        }
        mk.breite = b->breite;
        mk.titelKurz = b->titel;
        mk.unterKurz = b->unter;
        mk.farbe = QColor::fromRgba(quint32(z->farbe));
        marken.append(mk);
    }
    // A wing's row makes room for the taller of its two stands.
    double extra = 0;
    if (z->gasse) {
        const int h = std::max(_GestellKasten::hoehe(gestellTeile(p, *z, QStringLiteral("L"))),
                               _GestellKasten::hoehe(gestellTeile(p, *z, QStringLiteral("R"))));
        extra = std::max(0, h + 25 - 70);
    }
    memo.gueltig = true;
    memo.ausgelegtBei = p.zugplanBreite;
    memo.englisch = l.istEnglisch();
    memo.schriften = schildSchriften_;
    memo.zug = zug;
    memo.teile.clear();
    for (const Fixture* f : teile) memo.teile << *f;
    memo.marken = marken;
    memo.plaetze.clear();
    memo.ohne = ohne;
    memo.extra = extra;
    zugPlatzieren(memo, vorlaeufig, W);
}

void _ZugplanZeichnung::zugPlatzieren(ZugMemo& memo, const ZugplanMasse& vorlaeufig, double breite) {
    // The labels as placed at the last two widths: a view coming up is laid out without
    // its scroll bar, then again 14 narrower once its content shows one.
    for (const ZugMemo::Platz& platz : std::as_const(memo.plaetze))
        if (platz.breite == breite && platz.buehneM == vorlaeufig.buehneM && platz.reihe.size() == memo.marken.size()) {
            for (int i = 0; i < memo.marken.size(); ++i) {
                memo.marken[i].reihe = platz.reihe[i];
                memo.marken[i].versatz = platz.versatz[i];
            }
            memo.reihen = platz.reihen;
            memo.breite = breite;
            memo.buehneM = vorlaeufig.buehneM;
            return;
        }
    QList<ZugSchild> schilder;
    for (const Lage::Marke& mk : memo.marken) schilder.append({vorlaeufig.x(mk.meter.value_or(0)), double(mk.breite)});
    const QList<SchildLage> lagen = schildLage(schilder, breite);
    QList<int> rs;
    ZugMemo::Platz platz{.breite = breite, .buehneM = vorlaeufig.buehneM};
    for (int i = 0; i < memo.marken.size() && i < lagen.size(); ++i) {
        memo.marken[i].reihe = lagen[i].reihe;
        memo.marken[i].versatz = lagen[i].mitte - schilder[i].x;
        rs << lagen[i].reihe;
        platz.reihe << memo.marken[i].reihe;
        platz.versatz << memo.marken[i].versatz;
    }
    memo.reihen = rs.isEmpty() ? 1 : reihenZahl(rs);
    memo.breite = breite;
    memo.buehneM = vorlaeufig.buehneM;
    platz.reihen = memo.reihen;
    memo.plaetze.prepend(platz);
    if (memo.plaetze.size() > 2) memo.plaetze.removeLast();
}

QHash<QString, _ZugplanZeichnung::ZugMemo>& _ZugplanZeichnung::zugMemos() {
    static QHash<QString, ZugMemo> memos;
    return memos;
}

QHash<QString, _ZugplanZeichnung::Schild>& _ZugplanZeichnung::schildMasse() {
    static QHash<QString, Schild> masse;
    return masse;
}

QRegion _ZugplanZeichnung::geaendertGegen(const Lage& alt, const Lage& neu, const QSet<QString>* nurZuege) {
    const QRegion alles(rect());
    const bool englisch = AppLocalizations::of(this).istEnglisch();
    const bool wahlGleich = gemaltZug_ == zug_ && gemaltTeil_ == teil_ && gemaltDunkel_ == AppTheme::dunkel && gemaltEnglisch_ == englisch;
    gemaltZug_ = zug_;
    gemaltTeil_ = teil_;
    gemaltDunkel_ = AppTheme::dunkel;
    gemaltEnglisch_ = englisch;
    // Other rows, another width, selection, theme or language: the whole picture changes.
    if (!wahlGleich || !gleichGemalt(alt.masse, neu.masse) || alt.zeilen.size() != neu.zeilen.size()) return alles;
    QRegion r;
    for (qsizetype i = 0; i < neu.zeilen.size(); ++i)
        if (!(alt.zeilen[i] == neu.zeilen[i])) {
            // The names and heights of a bar lie in its label row; its colours paint its
            // line, dots and leaders too.
            if (alt.zeilen[i].id != neu.zeilen[i].id || alt.zeilen[i].farbe != neu.zeilen[i].farbe ||
                alt.zeilen[i].linie != neu.zeilen[i].linie || alt.zeilen[i].gasse != neu.zeilen[i].gasse)
                return alles;
            for (const Lage::Zeile* z : {&alt.zeilen[i], &neu.zeilen[i]})
                r += z->schild.united(z->hoeheRect.isNull() ? z->schild : z->hoeheRect).adjusted(-3, -3, 3, 3).toAlignedRect();
        }
    // Marks of bars laid out as before stand and look as before (the rows are the same).
    const auto vergleichen = [&](const Lage::Marke& m) { return !nurZuege || nurZuege->contains(m.zugId); };
    QHash<QString, const Lage::Marke*> vorher;
    for (const Lage::Marke& m : alt.marken)
        if (vergleichen(m)) vorher.insert(m.id, &m);
    const auto flaeche = [&](const Lage::Marke& m, const Lage& l) {
        const double meter = live_.contains(m.id) ? live_.value(m.id) : m.meter.value_or(0);
        QRectF f = markenRect(QPointF(l.masse.x(meter), m.y), m.versatz, m.reihe, m.breite);
        // The selected part's dimension line runs from the centre line over its bar.
        if (teil_ == m.id) f = f.united(QRectF(0, m.y - 16, width(), 14));
        return f.toAlignedRect();
    };
    for (const Lage::Marke& m : neu.marken) {
        if (!vergleichen(m)) continue;
        const Lage::Marke* a = vorher.take(m.id);
        if (a && a->zugId == m.zugId && a->titelKurz == m.titelKurz && a->unterKurz == m.unterKurz && a->y == m.y &&
            a->meter == m.meter && a->reihe == m.reihe && a->versatz == m.versatz && a->breite == m.breite && a->farbe == m.farbe)
            continue;
        r += flaeche(m, neu);
        if (a) r += flaeche(*a, alt);
    }
    for (const Lage::Marke* a : std::as_const(vorher)) r += flaeche(*a, alt);
    return r;
}

}  // namespace kulisso
