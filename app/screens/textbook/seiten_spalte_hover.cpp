// Hover in the prompt-book column: the label under the pointer with its panel and
// buttons, the delete buttons of strikes and highlights, and the tooltips.

#include "screens/textbook/seiten_spalte.h"

#include "screens/textbook/seiten_spalte_intern.h"
#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "screens/textbook/marken_stil.h"
#include "screens/textbook/textbook_basis.h"
#include "screens/textbook/textbook_dialogs.h"
#include "utils/dateien/laenge.h"
#include "utils/regiebuch/markierungen.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace kulisso {

// ---- Label hover ---------------------------------------------------------------------

std::optional<SeitenSpalte::FeldOrt> SeitenSpalte::feldBei(QPointF pos) const {
    // Labels can reach past their own page row, so the two neighbouring rows are searched as well,
    // after the row under the pointer. For row 4 the order is 4, 3, 5, and the first hit wins.
    const auto zeile = zeileBei(pos.y());
    if (!zeile) return std::nullopt;
    for (int i : {*zeile, *zeile - 1, *zeile + 1}) {
        // The first and last row have a neighbour that does not exist; it is skipped here before
        // gemalt() is asked for it.
        if (i < 0 || i >= oben_.size() || !istNah(i)) continue;
        // The FeldOrt returned below points into this list. Use it at once and do not keep it
        // across anything that may rebuild the painted labels.
        const QList<Gemalt>& liste = gemalt(i);
        // Later groups lie on top.
        for (qsizetype k = liste.size() - 1; k >= 0; --k)
            for (const Gemalt::Feld& f : liste[k].felder)
                if (f.rect.contains(pos)) return FeldOrt{&liste[k], &f, i};
    }
    return std::nullopt;
}

// A label goes by the id of its first marker, and hover_ holds that same id. Rows that are not
// near are passed over, so a hovered label that has been scrolled away yields nothing; callers
// must test the result each time.
std::optional<SeitenSpalte::FeldOrt> SeitenSpalte::feldMitId(const QString& markeId) const {
    for (int i = 0; i < oben_.size(); ++i) {
        if (!istNah(i)) continue;
        const QList<Gemalt>& liste = gemalt(i);
        for (const Gemalt& gm : liste)
            for (const Gemalt::Feld& f : gm.felder)
                if (!f.marken.isEmpty() && f.marken.first().id == markeId) return FeldOrt{&gm, &f, i};
    }
    return std::nullopt;
}

// Hands out a copy of the rectangle, so the caller holds no pointer into the painted list.
std::optional<QRectF> SeitenSpalte::feldVon(const QString& markeId) const {
    if (const auto f = feldMitId(markeId)) return f->feld->rect;
    return std::nullopt;
}

// The place where the hovered label changes. Listeners hear of the old label first (false), then
// of the new one (true), and hover_ already has its new value when they are called.
void SeitenSpalte::hoverSetzen(const std::optional<QString>& id) {
    // Stopped even when the id stays the same: a pointer that comes back to its label in time
    // thereby cancels the pending end of the hover.
    hoverUhr_->stop();
    if (hover_ == id) return;
    // Kept because hover_ is overwritten before the signal for the old label goes out.
    const std::optional<QString> alt = hover_;
    hover_ = id;
    if (alt) emit schildHover(*alt, false);
    if (id) emit schildHover(*id, true);
    update();
}

// Works out anew what lies under the pointer: strike or highlight, point handle, then label.
// During a drag nothing is touched, so the marks shown stay as they were when the drag began.
void SeitenSpalte::hoverPruefen(QPointF pos) {
    if (zug_ != Zug::Keiner) return;
    strichHoverPruefen(pos);
    // The point handle under the pointer draws its dot larger.
    QString griff;
    if (const auto zeile = zeileBei(pos.y()); zeile && istNah(*zeile))
        for (const Gruppe& g : gruppenDerSeite(*zeile))
            if (g.griff.contains(pos)) griff = g.marken.first().id;
    // Cursor and repaint follow a change of handle, not each move of the mouse. An empty griff
    // means no handle and brings the arrow cursor back.
    if (griff != hoverGriff_) {
        hoverGriff_ = griff;
        setCursor(griff.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }
    // An empty hier means the pointer is on no label; a label without markers has no id to go by
    // and counts the same.
    std::optional<QString> hier;
    if (const auto f = feldBei(pos); f && !f->feld->marken.isEmpty()) hier = f->feld->marken.first().id;
    // The buttons and the panel of the hovered label belong to it.
    if (!hier && hover_) {
        // Without this test the panel and the buttons would vanish as soon as the pointer left the
        // label to reach them. An empty panel rectangle contains no point, so it needs no check of
        // its own.
        bool drauf = hoverPanel().contains(pos);
        for (const QRectF& r : hoverKnoepfe()) drauf = drauf || r.contains(pos);
        if (drauf) hier = hover_;
    }
    if (hier) {
        hoverSetzen(hier);
    } else if (hover_ && !hoverUhr_->isActive()) {
        // The hover is not dropped at once, since the pointer must cross a gap of 6·s between
        // label and button. A clock already running is left alone, otherwise moving on through
        // empty space would keep putting the end off.
        hoverUhr_->start();
    }
}

void SeitenSpalte::leaveEvent(QEvent* e) {
    // After the pointer has left the widget no further move arrives to start the clock, so it is
    // started here; otherwise the label would stay hovered.
    if (hover_ && !hoverUhr_->isActive()) hoverUhr_->start();
    QWidget::leaveEvent(e);
}

namespace {

QString spZahl(const std::optional<double>& v, const AppLocalizations& l) {
    // The test is on the optional and not on the number: a fade of 0.0 is written as a time, a
    // fade that was never set as "-".
    return v ? zahlFestSchreiben(*v, l, 1) + QStringLiteral("s") : QStringLiteral("-");
}

}  // namespace

// Computes the button rectangles afresh from the label, keyed by what they do. Painting, pressing,
// tooltips and the hover test all ask here, so they agree on where a button lies. The hash is
// empty without a hovered label or when that label is not near.
QHash<QString, QRectF> SeitenSpalte::hoverKnoepfe() const {
    QHash<QString, QRectF> aus;
    if (!hover_) return aus;
    const auto f = feldMitId(*hover_);
    if (!f) return aus;
    const double s = spMassstab(state_);
    const QRectF r = f->feld->rect;
    const TextbookMarker& m = f->feld->marken.first();
    const bool links = screen_.aussen();
    // Delete: a circle 18·s, 6·s above the label and 6·s beside its outer edge.
    const double d = 18 * s;
    // The circle sits at the corner away from the row of buttons. With s = 1 and a label from x =
    // 100 to 180 it covers 168 to 186 if aussen() is true, and 94 to 112 otherwise.
    aus.insert(QStringLiteral("loeschen"), links ? QRectF(r.right() + 6 * s - d, r.top() - 6 * s, d, d)
                                                 : QRectF(r.left() - 6 * s, r.top() - 6 * s, d, d));
    QStringList knoepfe;
    if (m.type != QLatin1String("scene")) knoepfe << QStringLiteral("link");
    const Production* p = state_.currentProduction();
    if (m.type == QLatin1String("cue") && p) {
        // A label can stand for several linked cues. The heads-up button goes away once each of
        // them has its own warning: with two cues and one warning, alle ends up false and the
        // button is still offered.
        bool alle = true;
        for (const TextbookMarker& k : f->feld->marken) {
            bool da = false;
            for (const TextbookMarker& x : p->textbookMarkers)
                if (x.type == QLatin1String("warning") && x.cueId == k.cueId) da = true;
            alle = alle && da;
        }
        if (!alle) knoepfe << QStringLiteral("achtung");
    }
    if (m.type == QLatin1String("auftritt") && p) {
        // Here the match is by role and page together, so a standby for the same role on another
        // page does not hide the button.
        bool da = false;
        for (const TextbookMarker& x : p->textbookMarkers)
            if (x.type == QLatin1String("standby") && x.roleId == m.roleId && x.page == m.page) da = true;
        if (!da) knoepfe << QStringLiteral("standby");
    }
    // The row beside the label: to its left in the cue column (reversed), to its right
    // on the page; never outside the widget.
    double x = links ? r.left() : r.right();
    // x is the edge the next button is measured from, and it moves on to the far side of each
    // button placed. With s = 1 and the label ending at 180, the link button covers 186 to 209 and
    // a second button 215 to 285.
    for (const QString& k : knoepfe) {
        const double b = k == QLatin1String("link") ? 23 * s : 70 * s;
        QRectF kr(links ? x - 6 * s - b : x + 6 * s, r.center().y() - 12 * s, b, 24 * s);
        if (kr.left() < 0) kr.moveLeft(r.left() + 4 * s + (kr.left() - r.left() + r.width()));
        x = links ? kr.left() : kr.right();
        aus.insert(k, kr);
    }
    return aus;
}

// Builds the text of the panel, one entry per row. An empty list means that there is no panel;
// hoverPanel() then returns an empty rectangle.
QStringList SeitenSpalte::hoverPanelZeilen() const {
    QStringList aus;
    if (!hover_) return aus;
    const auto f = feldMitId(*hover_);
    const Production* p = state_.currentProduction();
    if (!f || !p) return aus;
    const QList<TextbookMarker>& K = f->feld->marken;
    const TextbookMarker& m = K.first();
    struct Info {
        const Cue* cue;
        QString szene;
    };
    // Looks the cue up through the scenes, because its scene's title is wanted too. The pointer
    // leads into the production and is good for this call alone. A marker whose cue is not found
    // gives nothing.
    const auto info = [p](const QString& cueId) -> std::optional<Info> {
        for (const Scene& sc : p->scenes)
            for (const Cue& c : sc.cues)
                if (c.id == cueId) return Info{&c, sc.title};
        return std::nullopt;
    };
    // The detail row of one cue, chosen by its gewerk. An empty string means no row, and the
    // callers leave it out.
    const auto zeile = [this](const Cue& c) -> QString {
        const QString g = c.gewerk;
        if (g == QLatin1String("audio") || g == QLatin1String("video")) {
            // The cue's own length comes first. If it is below 1, the duration of the anchored
            // timeline entry stands in: lengthMs 0 with an entry of 12000 ms shows the length of
            // 12000. If neither gives a length, a dash is shown.
            int64_t ms = c.lengthMs;
            if (ms < 1)
                if (const TimelineEntry* e = const_cast<AppState&>(state_).anchoredEntryForCue(c.id)) ms = e->durationMs;
            QString t = tbText(this, QStringLiteral("Länge: "), QStringLiteral("Length: ")) +
                        (ms >= 1 ? formatLength(ms) : QStringLiteral("–"));
            if (const_cast<AppState&>(state_).anchoredEntryForCue(c.id))
                t += QStringLiteral("  ⚓ ") + tbText(this, QStringLiteral("verankert"), QStringLiteral("anchored"));
            return t;
        }
        if (g == QLatin1String("technik")) {
            QStringList t;
            // Properties left empty add nothing, not even their name. With dauer "4" and speed
            // "50" and no ziel the row reads "Dauer: 4s  Geschw.: 50%"; with none of them set, a
            // fixed text says so.
            if (!c.props.value(QStringLiteral("dauer")).isEmpty()) t << QStringLiteral("Dauer: ") + c.props.value(QStringLiteral("dauer")) + QStringLiteral("s");
            if (!c.props.value(QStringLiteral("speed")).isEmpty()) t << QStringLiteral("Geschw.: ") + c.props.value(QStringLiteral("speed")) + QStringLiteral("%");
            if (!c.props.value(QStringLiteral("ziel")).isEmpty()) t << QStringLiteral("Ziel: ") + c.props.value(QStringLiteral("ziel"));
            return t.isEmpty() ? tbText(this, QStringLiteral("Bewegung: keine Angabe"), QStringLiteral("Movement: not set")) : t.join(QStringLiteral("  "));
        }
        if (g == QLatin1String("requisiten")) {
            QStringList t;
            if (!c.props.value(QStringLiteral("bereitstellung")).isEmpty()) t << QStringLiteral("Bereit: ") + c.props.value(QStringLiteral("bereitstellung"));
            if (!c.props.value(QStringLiteral("abgang")).isEmpty()) t << QStringLiteral("Abgang: ") + c.props.value(QStringLiteral("abgang"));
            return t.isEmpty() ? tbText(this, QStringLiteral("Requisite: keine Angabe"), QStringLiteral("Props: not set")) : t.join(QStringLiteral("  "));
        }
        if (g == QLatin1String("sonstige")) return QString();
        const AppLocalizations& l = AppLocalizations::of(this);
        // Reached by every gewerk not named above, so a new kind shows its fade times until it
        // gets a branch of its own.
        return QStringLiteral("In: ") + spZahl(c.fadeIn, l) + QStringLiteral("  Out: ") + spZahl(c.fadeOut, l) +
               QStringLiteral("  Delay: ") + spZahl(c.fadeDelay, l);
    };
    const bool cue = m.type == QLatin1String("cue");
    // A label with several cues lists them one after the other under a shared scene row; a label
    // with one cue gets the fuller form further down.
    if (cue && K.size() > 1) {
        QStringList szenen;
        QList<Info> infos;
        for (const TextbookMarker& k : K)
            if (const auto in = info(k.cueId)) {
                // Cues that were not found are left out here, which is why the count is tested
                // again below: with fewer than two left, the form for a single cue is used.
                infos.append(*in);
                if (!in->szene.isEmpty() && !szenen.contains(in->szene)) szenen << in->szene;
            }
        if (infos.size() > 1) {
            // Scenes are gathered by title without repeats, so two cues of one scene name it once.
            if (!szenen.isEmpty()) aus << tbText(this, QStringLiteral("Szene: "), QStringLiteral("Scene: ")) + szenen.join(QStringLiteral(", "));
            for (const Info& in : infos) {
                aus << (in.cue->displayNum() + QStringLiteral("  ") + in.cue->title).trimmed();
                if (const QString z = zeile(*in.cue); !z.isEmpty()) aus << z;
            }
            return aus;
        }
    }
    const auto in = cue ? info(m.cueId) : std::nullopt;
    // Labels that are not cues end here. A scene label shows its scene's title; for the other
    // types the list stays empty and no panel appears.
    if (!in) {
        if (m.type == QLatin1String("scene"))
            for (const Scene& sc : p->scenes)
                if (sc.id == m.sceneId) aus << sc.title;
        return aus;
    }
    if (!in->cue->title.isEmpty()) aus << in->cue->title;
    aus << tbText(this, QStringLiteral("Szene: "), QStringLiteral("Scene: ")) + in->szene;
    if (const QString z = zeile(*in->cue); !z.isEmpty()) aus << z;
    if (!in->cue->notes.isEmpty()) aus << in->cue->notes.section(QLatin1Char('\n'), 0, 1);
    return aus;
}

// The rectangle depends on the number of rows, so it has to be asked for again whenever the label
// or its cue may have changed.
QRectF SeitenSpalte::hoverPanel() const {
    if (!hover_) return {};
    const auto f = feldMitId(*hover_);
    const QStringList zeilen = hoverPanelZeilen();
    if (!f || zeilen.isEmpty()) return {};
    const double s = spMassstab(state_);
    const QRectF r = f->feld->rect;
    // Fixed pixels, not scaled by s, as the panel's text is a fixed 10 pixels too. Three rows give
    // 12 + 48 = 60, with 6 left free above and below; hoverMalen() places its rows by the same
    // numbers.
    const double h = 12 + zeilen.size() * 16;
    const double oben = r.top() + 34 * s;
    // With aussen() the panel ends where the label ends but does not start left of the widget: a
    // label ending at 120 would put it at -48, so it starts at 0.
    return screen_.aussen() ? QRectF(std::max(0.0, r.right() - 168), oben, 168, h) : QRectF(r.left(), oben, 168, h);
}

void SeitenSpalte::hoverMalen(QPainter& p) {
    // Strikes and highlights have their own hover, independent of hover_, so their buttons are
    // drawn before the early return for labels.
    for (const QString& id : {hoverStrich_, hoverHighlight_}) {
        if (id.isEmpty()) continue;
        const auto r = loeschKnopfVon(id);
        if (!r) continue;
        p.save();
        p.setPen(QPen(Qt::white, id == hoverStrich_ ? 2 : 1));
        p.setBrush(QColor(0xC6, 0x28, 0x28));
        p.drawEllipse(*r);
        // The cross scales with its button: arms of 4.4 for the strike's 22 pixels and 3.2 for the
        // highlight's 16.
        const double k = r->width() * 0.2;
        p.drawLine(r->center() + QPointF(-k, -k), r->center() + QPointF(k, k));
        p.drawLine(r->center() + QPointF(k, -k), r->center() + QPointF(-k, k));
        p.restore();
    }
    if (!hover_) return;
    const auto f = feldMitId(*hover_);
    if (!f) return;
    const double s = spMassstab(state_);
    const QColor farbe = f->feld->farbe;
    const QHash<QString, QRectF> knoepfe = hoverKnoepfe();
    p.save();
    QFont font = p.font();
    // At small scales the text stays at 8 pixels: s = 0.7 would give 7.
    font.setPixelSize(std::max(8, int(10 * s)));
    font.setBold(true);
    p.setFont(font);
    // A QHash has no fixed order, so each button sets its own pen and brush and relies on nothing
    // left by the one before.
    for (auto it = knoepfe.begin(); it != knoepfe.end(); ++it) {
        const QRectF r = it.value();
        if (it.key() == QLatin1String("loeschen")) {
            p.setPen(QPen(QColor(255, 255, 255, 153), 1));
            p.setBrush(QColor(0, 0, 0, 178));
            p.drawEllipse(r);
            p.setPen(QPen(Qt::white, 1.5));
            p.drawLine(r.center() + QPointF(-3 * s, -3 * s), r.center() + QPointF(3 * s, 3 * s));
            p.drawLine(r.center() + QPointF(3 * s, -3 * s), r.center() + QPointF(-3 * s, 3 * s));
            continue;
        }
        // The whole group decides, not just the label's own markers: once the group holds more
        // than one marker, the button stands for unlinking and changes colour and sign.
        const bool verknuepft = it.key() == QLatin1String("link") && f->gemalt->g.marken.size() > 1;
        const QColor fuellung = it.key() == QLatin1String("standby") ? QColor(0xFF, 0xC1, 0x07)
                                : verknuepft                         ? QColor(0x54, 0x6E, 0x7A)
                                                                     : farbe;
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(fuellung);
        p.drawRoundedRect(r, 8 * s, 8 * s);
        p.setPen(Qt::white);
        const QString text = it.key() == QLatin1String("link")      ? (verknuepft ? QStringLiteral("⛓̸") : QStringLiteral("⛓"))
                             : it.key() == QLatin1String("achtung") ? tbText(this, QStringLiteral("Achtung"), QStringLiteral("Heads-up"))
                                                                    : QStringLiteral("Stand-by");
        p.drawText(r, Qt::AlignCenter, text);
    }
    // Drawn after the buttons, so the panel lies over them where they meet.
    const QRectF panel = hoverPanel();
    if (!panel.isEmpty()) {
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRoundedRect(panel, 7, 7);
        QFont pf = p.font();
        pf.setPixelSize(10);
        p.setPen(palette().color(QPalette::Text));
        const QStringList zeilen = hoverPanelZeilen();
        for (qsizetype k = 0; k < zeilen.size(); ++k) {
            // The first row is the heading. The weight is set before the text is shortened,
            // because bold letters are wider and must be measured as such.
            pf.setBold(k == 0);
            p.setFont(pf);
            const QRectF z(panel.left() + 8, panel.top() + 6 + k * 16, panel.width() - 16, 16);
            p.drawText(z, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(pf).elidedText(zeilen[k], Qt::ElideRight, int(z.width())));
        }
    }
    p.restore();
}

// Returns true if the press hit a button of the hovered label, and false if it is still open for
// something else.
bool SeitenSpalte::hoverKnopfGedrueckt(QPointF pos) {
    if (!hover_) return false;
    const auto f = feldMitId(*hover_);
    if (!f) return false;
    // Markers and text are copied, not referenced: the action runs later, when the painted labels
    // they come from may have been rebuilt.
    const QList<TextbookMarker> K = f->feld->marken;
    const QString label = f->feld->text;
    // Must be fetched before the hover is cleared below, as hoverKnoepfe() returns nothing without
    // a hovered label.
    const QHash<QString, QRectF> knoepfe = hoverKnoepfe();
    for (auto it = knoepfe.begin(); it != knoepfe.end(); ++it) {
        if (!it.value().contains(pos)) continue;
        const QString art = it.key();
        // The buttons and the panel are gone before the action starts, so they do not linger
        // behind a dialog.
        hoverSetzen(std::nullopt);
        // The actions may open dialogs: they run after the press is done.
        QTimer::singleShot(0, &screen_, [this, art, K, label] {
            // The last branch serves both "achtung" and "standby"; it gets the first marker alone,
            // while deleting and linking get the label's whole list.
            if (art == QLatin1String("loeschen")) TextbookSections::badgeLoeschen(screen_, K, label);
            else if (art == QLatin1String("link")) TextbookSections::badgeVerknuepfen(screen_, K);
            else TextbookSections::addHeadsUpForGroup(screen_, K.first());
        });
        return true;
    }
    return false;
}

// Asks from the top down, in the order in which things cover each other, and returns the first
// text found. An empty string means no tooltip.
QString SeitenSpalte::tooltipBei(QPointF pos) const {
    const auto in = [&pos](const std::optional<QRectF>& r) { return r && r->contains(pos); };
    // The buttons of the hovered label lie over everything else.
    if (hover_) {
        const QHash<QString, QRectF> knoepfe = hoverKnoepfe();
        for (auto it = knoepfe.begin(); it != knoepfe.end(); ++it) {
            if (!it.value().contains(pos)) continue;
            if (it.key() == QLatin1String("link")) {
                const auto f = feldMitId(*hover_);
                const bool verknuepft = f && f->gemalt->g.marken.size() > 1;
                return verknuepft ? tbText(this, QStringLiteral("Verknüpfung lösen"), QStringLiteral("Unlink"))
                                  : tbText(this, QStringLiteral("Mit Cue verknüpfen: danach ein anderes Schild anklicken"),
                                           QStringLiteral("Link with cue: then click another label"));
            }
            if (it.key() == QLatin1String("achtung")) return tbText(this, QStringLiteral("Achtung-Hinweis hinzufügen"), QStringLiteral("Add heads-up"));
            if (it.key() == QLatin1String("standby")) return tbText(this, QStringLiteral("Stand-by hinzufügen"), QStringLiteral("Add standby"));
        }
    }
    if (!hoverStrich_.isEmpty() && in(loeschKnopfVon(hoverStrich_))) return tbText(this, QStringLiteral("Strich löschen"), QStringLiteral("Delete strike"));
    const auto zeile = zeileBei(pos.y());
    const Production* p = state_.currentProduction();
    if (!zeile || !p || !istNah(*zeile)) return {};
    if (in(kopfKnopf(*zeile, QStringLiteral("kleiner")))) return tbText(this, QStringLiteral("Schrift der Notizen kleiner"), QStringLiteral("Smaller note text"));
    if (in(kopfKnopf(*zeile, QStringLiteral("groesser")))) return tbText(this, QStringLiteral("Schrift der Notizen größer"), QStringLiteral("Larger note text"));
    if (in(kopfKnopf(*zeile, QStringLiteral("neu")))) return tbText(this, QStringLiteral("Neue Notiz erstellen"), QStringLiteral("Create new note"));
    // From the last note to the first, because later notes are painted over earlier ones. Where
    // two overlap, the upper one answers.
    for (qsizetype k = p->textbookNotes.size() - 1; k >= 0; --k) {
        const TextbookNote& n = p->textbookNotes[k];
        if (n.page != *zeile) continue;
        if (in(notizKnopf(n.id, QStringLiteral("pfeil"))))
            return n.hasArrow ? tbText(this, QStringLiteral("Pfeil entfernen"), QStringLiteral("Remove arrow"))
                              : tbText(this, QStringLiteral("Pfeil zur PDF ziehen"), QStringLiteral("Drag arrow to the PDF"));
        if (in(notizKnopf(n.id, QStringLiteral("loeschen")))) return tbText(this, QStringLiteral("Notiz löschen"), QStringLiteral("Delete note"));
        // The body has no tooltip but ends the search, so the buttons of a note hidden beneath it
        // do not speak up. It is asked last because the delete cross lies inside it.
        if (in(notizKnopf(n.id, QStringLiteral("koerper")))) return {};
    }
    return {};
}

QRectF SeitenSpalte::strichLoeschKnopf(const TextbookStrike& s) const {
    const QRectF r = seitenRechteck(int(s.page));
    // Strikes are stored in fractions of the page. On a page of 600 by 800, a strike from (0.1,
    // 0.5) to (0.5, 0.5) has its middle at (180, 400), and the button starts at (169, 389), half
    // its size up and left. Near the left or top edge the start is held at 0.
    const double mx = (s.x1 + s.x2) / 2 * r.width(), my = (s.y1 + s.y2) / 2 * r.height();
    return {r.left() + std::clamp(mx - 11, 0.0, r.width()), r.top() + std::clamp(my - 11, 0.0, r.height()), 22, 22};
}

QRectF SeitenSpalte::highlightLoeschKnopf(const TextbookHighlight& h) const {
    const QRectF r = seitenRechteck(int(h.page));
    // Sits inside the upper right corner of the highlight: with x = 0.2 and w = 0.3 on a page 600
    // wide it covers 284 to 300.
    return {r.left() + (h.x + h.w) * r.width() - 16, r.top() + h.y * r.height(), 16, 16};
}

// Serves strikes and highlights by id, strikes first. An empty id stands for "none hovered" and
// gives no button, so callers can pass their hover fields unchecked.
std::optional<QRectF> SeitenSpalte::loeschKnopfVon(const QString& id) const {
    const Production* p = state_.currentProduction();
    if (!p || id.isEmpty()) return std::nullopt;
    for (const TextbookStrike& s : p->textbookStrikes)
        if (s.id == id && s.page >= 0 && s.page < oben_.size()) return strichLoeschKnopf(s);
    for (const TextbookHighlight& h : p->textbookHighlights)
        if (h.id == id && h.page >= 0 && h.page < oben_.size()) return highlightLoeschKnopf(h);
    return std::nullopt;
}

// Finds the strike and the highlight under the pointer; both can be set at the same time. Returns
// whether either has changed. Without a production, or away from a near page, both are cleared.
bool SeitenSpalte::strichHoverPruefen(QPointF pos) {
    const Production* p = state_.currentProduction();
    QString strich, highlight;
    const auto zeile = zeileBei(pos.y());
    // Nothing of them reacts while the pen draws.
    if (p && zeile && istNah(*zeile) && screen_.werkzeug() != QLatin1String("stift")) {
        const QRectF r = seitenRechteck(*zeile);
        // The pointer as a fraction of the page, the unit strikes and highlights are stored in.
        const QPointF b = bruchAuf(*zeile, pos);
        // The delete button of the one shown keeps it shown.
        if (const auto k = loeschKnopfVon(hoverStrich_); k && k->contains(pos)) strich = hoverStrich_;
        // The same holds for the highlight's button, which reaches past a highlight narrower or
        // lower than its 16 pixels.
        if (const auto k = loeschKnopfVon(hoverHighlight_); k && k->contains(pos)) highlight = hoverHighlight_;
        for (const TextbookStrike& s : p->textbookStrikes) {
            if (!strich.isEmpty() || s.page != *zeile) continue;
            // Measured in pixels, because a page is not square and a distance between fractions
            // would count differently across and down. A strike reacts within 11 pixels; the first
            // one in the list that is close enough wins.
            if (distToSegment(QPointF(b.x() * r.width(), b.y() * r.height()), QPointF(s.x1 * r.width(), s.y1 * r.height()),
                              QPointF(s.x2 * r.width(), s.y2 * r.height())) < 11)
                strich = s.id;
        }
        for (const TextbookHighlight& h : p->textbookHighlights)
            if (highlight.isEmpty() && h.page == *zeile && b.x() >= h.x && b.x() <= h.x + h.w && b.y() >= h.y && b.y() <= h.y + h.h) highlight = h.id;
    }
    // Mouse moves come often; without a change there is no repaint.
    if (strich == hoverStrich_ && highlight == hoverHighlight_) return false;
    hoverStrich_ = strich;
    hoverHighlight_ = highlight;
    update();
    return true;
}

}  // namespace kulisso
