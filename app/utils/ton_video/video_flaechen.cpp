/*
 * Works out, scene by scene, what each video output shows at each video cue. videoAblauf keeps one
 * Spur per output: what the cues have started is carried from scene to scene, and a hand setting
 * covers it for one scene without erasing it. An addressed output gets its cell straight from the
 * cue, the others get theirs from amAnfang or weiter, and weiter may also change the state. The
 * rows point into the production, which must outlive them unchanged.
 */
#include "utils/ton_video/video_flaechen.h"

#include "utils/ton_video/cue_zeiten.h"
#include "utils/ton_video/video_ausgabe.h"

#include <QSet>

namespace kulisso {

QString videoCueName(const Cue& cue) {
    if (const QString t = cue.title.trimmed(); !t.isEmpty()) return t;
    if (const QString n = cue.num.trimmed(); !n.isEmpty()) return u'V' + n;
    return QStringLiteral("?");
}

bool videoCueBeendet(const Cue& cue) {
    static const QSet<QString> stoppWorte{QStringLiteral("ausblenden"), QStringLiteral("stopp"),
                                          QStringLiteral("stop"),       QStringLiteral("aus"),
                                          QStringLiteral("fade out"),   QStringLiteral("fadeout"),
                                          QStringLiteral("off")};
    const QStringList* werte = cue.tagValues.find(QStringLiteral("vi_aktion"));
    if (!werte) return false;
    for (const QString& wert : *werte)
        if (stoppWorte.contains(wert.trimmed().toLower())) return true;
    return false;
}

std::optional<int64_t> videoClipEndet(const Production& p, const Cue& cue) {
    // The loop is looked for before the length, so a looping cue with a length set still has no
    // end.
    if (const QStringList* werte = cue.tagValues.find(QStringLiteral("vi_aktion")))
        for (const QString& w : *werte)
            if (w.trimmed().toLower() == u"loop") return std::nullopt;
    if (videoCueBeendet(cue)) return std::nullopt;
    if (cue.lengthMs > 0) return cue.lengthMs;
    for (const TimelineEntry& e : p.timePlan)
        if (e.cueId == cue.id && e.durationMs > 0) return e.durationMs;
    return std::nullopt;
}

QString videoNummerNach(const QString& nummer, const QSet<QString>& vergeben) {
    const QString n = nummer.trimmed();
    if (n.isEmpty()) return {};
    // For "12" the candidates are 12.5 to 12.9, then 12a to 12z; for "12.5" they are 12.55 to
    // 12.59, then 12.5a and so on. The lookup in `vergeben` is exact, so case and blanks count
    // there.
    const QString basis = n.contains(u'.') ? n : n + u'.';
    for (const char d : {'5', '6', '7', '8', '9'})
        if (!vergeben.contains(basis + QLatin1Char(d))) return basis + QLatin1Char(d);
    for (char c = 'a'; c <= 'z'; ++c)
        if (!vergeben.contains(n + QLatin1Char(c))) return n + QLatin1Char(c);
    return {};
}

bool VideoAblauf::hatOhneFlaeche() const {
    return std::any_of(zeilen.begin(), zeilen.end(), [](const AblaufZeile& z) { return z.ohneFlaeche; });
}

namespace {

// The texts by which a cue names outputs: its "vi_geraet" values, then its parameters
// "device" and "surface" when present.
QStringList etiketten(const Cue& cue) {
    QStringList r;
    if (const QStringList* werte = cue.tagValues.find(QStringLiteral("vi_geraet"))) r << *werte;
    for (const QString& k : {QStringLiteral("device"), QStringLiteral("surface")})
        if (const QString* v = cue.props.find(k)) r << *v;
    return r;
}

// What an output shows, or what the cues have started on it so far.
struct Zustand {
    const Cue* cue = nullptr;
    bool hand = false;
    std::optional<int64_t> laenge;
    // While this is -1, `weiter` does not look for an interval.
    int seit = -1;  // scene in which it began
    std::optional<int64_t> startMs;
    QString text;
};

struct Spur {
    Zustand getragen;  // what the cues have started
    Zustand gezeigt;   // what shows in the current scene
    // Compared at the start of a scene with what shows then. This is how the carried picture's
    // return after a hand setting is noticed, even across scenes that produced no row.
    QString zuletzt;   // the shown text after the most recent row
    bool pauseGemeldet = false;
    bool wechseltAmAnfang = false;  // changes at the start of the current scene
};

// The cell of an output that changed with the scene and not through a cue. A hand setting with a
// blank text counts as a change to black, and no cue is named for it.
AblaufFeld amAnfang(const Spur& o) {
    const Zustand& s = o.gezeigt;
    return AblaufFeld{.text = s.text, .neu = true, .schwarz = s.text.isEmpty(), .vonHand = s.hand,
                      .cue = s.hand ? nullptr : s.cue};
}

// The cell of an output that this row does not address. It must run once per row and output, in
// row order, because it ends clips and remembers that an interval was reported.
AblaufFeld weiter(Spur& o, std::optional<int64_t> t, const Production& p, int i) {
    const Zustand& s = o.gezeigt;
    // A clip begun at 60000 with a length of 15000 still shows at 70000 and is over from 75000 on.
    // If either time is unknown, a clip with a length counts as over. Clearing both states keeps
    // it from coming back in the next scene.
    if (s.laenge && !s.hand && (!s.startMs || !t || *t >= *s.startMs + *s.laenge)) {
        o.getragen = Zustand{};
        o.gezeigt = Zustand{};
        o.pauseGemeldet = false;
        return AblaufFeld{.clipZuEnde = true};
    }
    bool warnung = false;
    if (!s.text.isEmpty() && s.seit >= 0 && !o.pauseGemeldet) {
        // Looks at the scenes strictly between the start and the current one: begun in scene 2 and
        // met in scene 5, it checks 3 and 4. `pauseGemeldet` limits the warning to one row until
        // the output changes.
        for (int k = s.seit + 1; k < i && !warnung; ++k)
            warnung = p.scenes[k].title.toLower().contains(QStringLiteral("pause"));
        if (warnung) o.pauseGemeldet = true;
    }
    return AblaufFeld{.text = s.text, .vonHand = s.hand, .ueberPause = warnung, .cue = s.cue};
}

}  // namespace

VideoAblauf videoAblauf(const Production& p) {
    VideoAblauf a;
    for (const VideoOutput& o : p.videoOutputs) a.ausgaben.append(&o);
    const QHash<QString, int64_t> zeiten = cueZeiten(p);
    // The index ties each Spur to the output at the same place in `p.videoOutputs`, here and in
    // every loop below.
    QList<Spur> spuren(p.videoOutputs.size());
    const auto merken = [&] {
        for (Spur& o : spuren) o.zuletzt = o.gezeigt.text;
    };

    for (int i = 0; i < p.scenes.size(); ++i) {
        const Scene& szene = p.scenes[i];
        bool handEintrag = false;
        for (int j = 0; j < spuren.size(); ++j) {
            Spur& o = spuren[j];
            o.wechseltAmAnfang = false;
            // Only `gezeigt` is replaced here; `getragen` stays, so the next scene without a hand
            // setting takes the cues' picture up again.
            if (const QString* hand = p.videoOutputs[j].szenen.find(szene.id)) {
                handEintrag = true;
                o.gezeigt = Zustand{.hand = true, .seit = i, .text = hand->trimmed()};
                o.wechseltAmAnfang = true;
                o.pauseGemeldet = false;
            } else {
                o.gezeigt = o.getragen;
                if (o.gezeigt.text != o.zuletzt) {
                    o.wechseltAmAnfang = true;
                    o.pauseGemeldet = false;
                }
            }
        }

        QList<const Cue*> cues;
        for (const Cue& c : szene.cues)
            if (c.gewerk == u"video") cues.append(&c);
        // The order matters because each row builds on the states the row before it left behind.
        cues = inZeitReihe(cues, zeiten);

        for (int k = 0; k < cues.size(); ++k) {
            const Cue& cue = *cues[k];
            const auto zeitIt = zeiten.constFind(cue.id);
            const std::optional<int64_t> zeit =
                zeitIt == zeiten.constEnd() ? std::nullopt : std::optional<int64_t>(*zeitIt);
            // A set, because several texts of one cue can name the same output and one text can
            // name several.
            QSet<const VideoOutput*> angesprochen;
            for (const QString& t : etiketten(cue))
                for (const VideoOutput* o : videoAusgabenFuer(t, p.videoOutputs)) angesprochen.insert(o);
            AblaufZeile z{.szene = &szene, .cue = &cue, .startMs = zeit, .ohneFlaeche = angesprochen.isEmpty(),
                          .ersteInSzene = k == 0};
            for (int j = 0; j < spuren.size(); ++j) {
                Spur& o = spuren[j];
                const VideoOutput& ausgabe = p.videoOutputs[j];
                if (angesprochen.contains(&ausgabe)) {
                    // A stop is stored as a state with an empty text and no length, so later rows
                    // carry on black and report no clip end.
                    const bool stopp = videoCueBeendet(cue);
                    const std::optional<int64_t> laenge = stopp ? std::nullopt : videoClipEndet(p, cue);
                    const QString text = stopp ? QString() : videoCueName(cue);
                    // The cue overrides a hand setting too: both states are set, so its picture
                    // shows for the rest of the scene and is carried beyond it.
                    o.getragen = Zustand{&cue, false, laenge, i, zeit, text};
                    o.gezeigt = o.getragen;
                    o.pauseGemeldet = false;
                    z.felder.insert(ausgabe.id, AblaufFeld{.text = text, .neu = true, .schwarz = stopp, .cue = &cue,
                                                           .laenge = laenge});
                } else if (k == 0 && o.wechseltAmAnfang) {
                    // Shown on the scene's first row only; later rows of the scene carry the
                    // picture on through `weiter`.
                    z.felder.insert(ausgabe.id, amAnfang(o));
                } else {
                    z.felder.insert(ausgabe.id, weiter(o, zeit, p, i));
                }
            }
            a.zeilen.append(z);
            merken();
        }
        // A scene without a video cue gets a row only for its hand settings. That row has no time,
        // so `weiter` takes a carried clip with a length as over.
        if (cues.isEmpty() && handEintrag) {
            AblaufZeile z{.szene = &szene, .ersteInSzene = true};
            for (int j = 0; j < spuren.size(); ++j)
                z.felder.insert(p.videoOutputs[j].id,
                                spuren[j].wechseltAmAnfang ? amAnfang(spuren[j]) : weiter(spuren[j], std::nullopt, p, i));
            a.zeilen.append(z);
            merken();
        }
    }
    return a;
}

}  // namespace kulisso
