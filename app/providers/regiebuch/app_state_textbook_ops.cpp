/*
 * Changes the current production's prompt book and cast: the script PDF, the marks and notes on
 * its pages, the same marks arranged as a list, and the roles that marks refer to. An operation
 * fetches the current production from the state, alters it in place and then saves and notifies,
 * through one of two small helpers in the usual case. The list has no storage of its own: its rows
 * are rebuilt from the marks on each call, and a row is moved by giving its marks a new y.
 * Replaced PDF files are only noted at first and deleted in a later pass, once no production or
 * trash entry names them. Jumps write a target and a tab into the state and notify. File copies
 * run on worker threads, and the state is touched again only back on its own thread.
 */
#include "providers/regiebuch/app_state_textbook_ops.h"

#include "providers/app_state.h"
#include "l10n/app_localizations.h"
#include "utils/absturz/crash_log.h"
#include "utils/cues/reihenfolge.h"
#include "utils/dateien/dateiname.h"
#include "utils/zeitplan/zeitmarken.h"
#include "utils/regiebuch/marken_gruppen.h"
#include "utils/regiebuch/regiebuch_plaetze.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace kulisso::AppStateTextbookOps {

namespace {

// The position in this list is the tab number written to requestedTab: "planer" is 4, "zeitplaner"
// 5, "textbuch" 6. The order must match the order of the tabs, or every jump opens the wrong one.
const QStringList& reiterSchluessel() {
    static const QStringList k{QStringLiteral("uebersicht"), QStringLiteral("grundbuehnen"), QStringLiteral("gewerk"),
                               QStringLiteral("termine"),    QStringLiteral("planer"),       QStringLiteral("zeitplaner"),
                               QStringLiteral("textbuch"),   QStringLiteral("probe"),        QStringLiteral("checklisten"),
                               QStringLiteral("vorstellung"), QStringLiteral("uebertitel"),  QStringLiteral("einstellungen")};
    return k;
}

// A key that is not in the list gives -1, so callers must pass one of the keys above.
int reiter(const char* key) { return int(reiterSchluessel().indexOf(QLatin1String(key))); }

// Searches every scene and returns the first hit; `szene` is written only then. An empty id is
// turned away first, so it cannot match a cue whose id is empty. The pointers hold until scenes or
// cues are added, removed or moved.
const Cue* cueMitId(const Production& p, const QString& id, const Scene** szene = nullptr) {
    if (id.isEmpty()) return nullptr;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues)
            if (c.id == id) {
                if (szene) *szene = &s;
                return &c;
            }
    return nullptr;
}

// Counts only marks of type "cue". A warning that carries the same cueId does not make the cue
// count as placed; compare hasTbMarker, which takes any type.
bool hatCueMarke(const Production& p, const QString& cueId) {
    return std::any_of(p.textbookMarkers.begin(), p.textbookMarkers.end(),
                       [&](const TextbookMarker& m) { return m.type == u"cue" && m.cueId == cueId; });
}

void speichern(AppState& s) {
    s._save();
    s.notifyListeners();
}

// The end of an operation on the prompt book's marks, highlights, strikes, drawings
// and notes (marks also link cues to each other).
void markenSpeichern(AppState& s) {
    s.aendern(Aenderung::Marken);
    s.aendern(Aenderung::Verknuepfungen);
    speichern(s);
}

// Only builds the path. Lookups on a const state use this one, so asking for a file does not
// create the folder.
QString textbuchOrdnerPfad(const AppState& s) { return s.supportDir + QStringLiteral("/kulisso/textbooks"); }

// The names that productions and trash entries still name.
QSet<QString> genannteTextbuecher(const AppState& s) {
    // Walking the productions takes in those still being loaded, so the PDF of a production not
    // yet read at the start is counted as named too.
    QSet<QString> out;
    for (const Production& p : s.productions)
        if (!p.textbookPdfFile.isEmpty()) out.insert(p.textbookPdfFile);
    for (const PapierkorbEintrag& e : s.papierkorb) {
        // Trash entries keep their production as JSON text. One that cannot be parsed adds no name
        // and does not stop the walk.
        try {
            const Json j = Json::parse(e.json.toStdString());
            if (const auto it = j.find("textbookPdfFile"); it != j.end() && it->is_string())
                out.insert(QString::fromStdString(it->get<std::string>()));
        } catch (const std::exception&) {
        }
    }
    return out;
}

// Notes a file for abgeloesteTextbuecherLoeschen and deletes nothing itself. Empty names and
// repeats are dropped.
void abgeloestMerken(AppState& s, const QString& name) {
    if (!name.isEmpty() && !s._abgeloesteTextbuecher.contains(name)) s._abgeloesteTextbuecher.append(name);
}

}  // namespace

// ---- Folders and the script PDF --------------------------------------------------------

QString _textbookDir(const AppState& s) {
    const QString pfad = textbuchOrdnerPfad(s);
    QDir().mkpath(pfad);
    return pfad;
}

QString _notePhotoDir(const AppState& s) {
    const QString pfad = s.supportDir + QStringLiteral("/kulisso/note_photos");
    QDir().mkpath(pfad);
    return pfad;
}

std::optional<QString> textbookPfad(const AppState& s, const QString& name) {
    // The name must be a bare file name. "buch.pdf" passes; "../buch.pdf" fails because of its
    // slash, ".." by the direct comparison.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QChar(0)))
        return std::nullopt;
    const QString ordner = QDir::cleanPath(QDir(textbuchOrdnerPfad(s)).absolutePath());
    const QString pfad = QDir::cleanPath(QDir(ordner).absoluteFilePath(name));
    // Second check, on the resolved path: its parent must be exactly the prompt-book folder.
    // Whether the file exists is left to the caller.
    if (QFileInfo(pfad).absolutePath() != ordner) return std::nullopt;
    return pfad;
}

std::optional<QString> getTextbookPdfPath(const AppState& s) {
    const Production* p = s.currentProduction();
    if (!p || p->textbookPdfFile.isEmpty()) return std::nullopt;
    const auto pfad = textbookPfad(s, p->textbookPdfFile);
    // A production can name a PDF that is not on this disk; that counts as having none.
    if (!pfad || !QFileInfo(*pfad).isFile()) return std::nullopt;
    return pfad;
}

// Copies the PDF on a worker and enters it into the production afterwards. `fertig` may be empty;
// it gets the error text, or nullopt when no copy error occurred. Without a current production it
// is called at once, before this function returns.
void loadTextbookPdf(AppState& s, const QString& quelle, std::function<void(std::optional<QString>)> fertig) {
    const Production* p = s.currentProduction();
    if (!p) {
        if (fertig) fertig(std::nullopt);
        return;
    }
    const QString ordner = _textbookDir(s);
    // The id is kept instead of the pointer: while the copy runs, another production may become
    // current or this one may be deleted, so the continuation looks it up again.
    const QString prodId = p->id;
    // The time in milliseconds gives each load a new name, so the present PDF is not overwritten
    // while it may still be open or named elsewhere.
    const QString name = erlaubterDateiname(prodId) + QLatin1Char('_') +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".pdf");
    const QString ziel = QDir(ordner).filePath(name);
    QPointer<AppState> sp(&s);
    auto kopie = QtConcurrent::run([quelle, ziel]() -> std::optional<QString> {
        // QFile::copy refuses to write over an existing file, so a leftover under this name has to
        // go first.
        QFile::remove(ziel);
        QFile q(quelle);
        if (!q.copy(ziel)) return q.errorString();
        return std::nullopt;
    });
    // Passing &s as context runs the continuation on the state's thread, where productions may be
    // changed. The worker above captures only strings.
    kopie.then(&s, [sp, prodId, name, fertig](std::optional<QString> fehler) {
        if (!sp) return;
        AppState& st = *sp;
        Production* prod = st.productionById(prodId);
        if (fehler || !prod) {
            // The production went away while copying: the copy goes at quit.
            if (!fehler) abgeloestMerken(st, name);
            if (fertig) fertig(fehler);
            return;
        }
        // Replacing a PDF keeps the marks, unlike clearTextbookPdf. The old file is noted for
        // deletion unless it carries the same name as the new one, which would delete the file
        // just copied in.
        const QString alt = prod->textbookPdfFile;
        prod->textbookPdfFile = name;
        if (alt != name) abgeloestMerken(st, alt);
        st._save();
        st.notifyListeners();
        st.pushRegiebuch();
        if (fertig) fertig(std::nullopt);
    });
}

std::optional<QString> clearTextbookPdf(AppState& s) {
    Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    // The file stays on disk for now and is only noted. The name must be read before the next line
    // clears it.
    abgeloestMerken(s, p->textbookPdfFile);
    p->textbookPdfFile.clear();
    // All textbookMarkers go, including those of the list on page -1. Notes, strikes, highlights
    // and drawings live in lists of their own and stay.
    p->textbookMarkers.clear();
    speichern(s);
    return std::nullopt;
}

// Returns how many files were really deleted. A noted name is checked again here, because by now a
// production or a trash entry may name it again.
int abgeloesteTextbuecherLoeschen(AppState& s) {
    const QSet<QString> genannt = genannteTextbuecher(s);
    int n = 0;
    // The exchange empties the state's list before the loop, so each noted name is handled in one
    // pass only, whatever its outcome.
    for (const QString& name : std::exchange(s._abgeloesteTextbuecher, {})) {
        if (genannt.contains(name)) continue;
        const auto pfad = textbookPfad(s, name);
        if (!pfad || !QFileInfo::exists(*pfad)) continue;
        if (QFile::remove(*pfad)) {
            ++n;
        } else {
            CrashLog::record(QStringLiteral("cannot delete %1").arg(*pfad), std::nullopt, QStringLiteral("textbook-pdf"));
        }
    }
    return n;
}

// ---- Marks -------------------------------------------------------------------------------

bool addTextbookMarker(AppState& s, const TextbookMarker& marke) {
    Production* p = s.currentProduction();
    if (!p) return false;
    // A known id means an edit: the mark is replaced whole and keeps its place in the list. The
    // refusals and the added companion marks below apply to new marks only.
    for (TextbookMarker& m : p->textbookMarkers)
        if (m.id == marke.id) {
            m = marke;
            markenSpeichern(s);
            return true;
        }
    if (marke.type == u"cue" && s.nurAufDerMusik(marke.cueId)) return false;
    // An entrance is refused when the audio marks already hold this role's entrance in the same
    // scene. The scene is worked out from where the mark lies in the book; if none is found, the
    // mark is accepted.
    if (marke.type == u"auftritt" && !marke.roleId.isEmpty()) {
        const QString szene = szeneImBuch(szenenImBuch(*p), marke);
        if (!szene.isEmpty() && auftrittImAudioMark(*p, marke.roleId, szene)) return false;
    }
    p->textbookMarkers.append(marke);
    // Collects what this call adds, so the warnings further down are made for these marks and not
    // for older ones.
    QList<TextbookMarker> neue{marke};
    if (marke.type == u"cue" && !marke.cueId.isEmpty()) {
        if (const Cue* c = cueMitId(*p, marke.cueId)) {
            const QStringList verknuepft = c->linkedCueIds;
            // Linked cues still without a mark are placed on the same spot, so they stand together
            // with this one. Only the direct links of the new cue are followed, not the links of
            // those cues.
            for (const QString& id : verknuepft) {
                if (hatCueMarke(*p, id) || s.nurAufDerMusik(id)) continue;
                const Scene* szene = nullptr;
                const Cue* lc = cueMitId(*p, id, &szene);
                if (!lc) continue;
                TextbookMarker m;
                m.type = QStringLiteral("cue");
                m.page = marke.page;
                m.x = marke.x;
                m.y = marke.y;
                m.label = lc->displayNum();
                m.cueId = id;
                m.sceneId = szene->id;
                p->textbookMarkers.append(m);
                neue.append(m);
            }
        }
    }
    if (s.autoWarning) {
        QString ersteWarnung;
        for (const TextbookMarker& n : neue) {
            // Marks of the list (page -1) get no warning, having no place on a page.
            if (n.type != u"cue" || n.cueId.isEmpty() || n.page < 0) continue;
            // One warning for each cue and page is enough; an existing one is left where it is.
            const bool hat = std::any_of(p->textbookMarkers.begin(), p->textbookMarkers.end(), [&](const TextbookMarker& m) {
                return m.type == u"warning" && m.cueId == n.cueId && m.page == n.page;
            });
            if (hat) continue;
            TextbookMarker w;
            w.type = QStringLiteral("warning");
            w.label = QStringLiteral("Achtung");
            w.page = n.page;
            w.x = n.x;
            // The warning sits 0.05 above its cue but stays inside the page: a cue at y 0.50 gets
            // 0.45, one at 0.04 would get -0.01 and is held at 0.02.
            w.y = std::clamp(n.y - 0.05, 0.02, 0.96);
            w.cueId = n.cueId;
            w.sceneId = n.sceneId;
            // The first new warning becomes the head and later ones point to its id, so the
            // warnings of linked cues form one group: for three cues W1 stands free and W2 and W3
            // link to W1.
            if (ersteWarnung.isEmpty()) {
                ersteWarnung = w.id;
            } else {
                w.linkCueId = ersteWarnung;
            }
            p->textbookMarkers.append(w);
        }
    }
    markenSpeichern(s);
    return true;
}

// Removes one mark and keeps the group around it together. Marks that pointed to it would
// otherwise lose their head and fall apart, so they get a new one first.
void removeTextbookMarker(AppState& s, const QString& markerId) {
    Production* p = s.currentProduction();
    if (!p) return;
    const auto weg = std::find_if(p->textbookMarkers.begin(), p->textbookMarkers.end(),
                                  [&](const TextbookMarker& m) { return m.id == markerId; });
    if (weg != p->textbookMarkers.end()) {
        // A copy, because the mark is still needed for comparison while its neighbours are
        // changed.
        const TextbookMarker alt = *weg;
        // linkCueId may hold a mark's id or a cue's id, so members are those that point to either
        // one.
        QSet<QString> schluessel{alt.id};
        const bool istCue = alt.type == u"cue" && !alt.cueId.isEmpty();
        if (istCue) schluessel.insert(alt.cueId);
        // Pointers into the production's list. They hold because nothing is added or removed until
        // the removeIf at the end.
        QList<TextbookMarker*> mitglieder;
        for (TextbookMarker& m : p->textbookMarkers)
            if (m.id != alt.id && schluessel.contains(m.linkCueId)) mitglieder.append(&m);
        if (!mitglieder.isEmpty()) {
            // The new head is sought in three steps: the removed mark's own head if that lies
            // outside it, then a linked cue that has another mark on the book, and last the first
            // remaining member.
            QString kopf;
            if (!alt.linkCueId.isEmpty() && !schluessel.contains(alt.linkCueId)) {
                kopf = alt.linkCueId;
            } else if (istCue) {
                if (const Cue* c = cueMitId(*p, alt.cueId))
                    for (const QString& id : c->linkedCueIds) {
                        const bool hatMarke = std::any_of(p->textbookMarkers.begin(), p->textbookMarkers.end(),
                                                          [&](const TextbookMarker& m) {
                                                              return m.id != alt.id && m.type == u"cue" && m.cueId == id;
                                                          });
                        if (hatMarke) {
                            kopf = id;
                            break;
                        }
                    }
            }
            if (kopf.isEmpty()) kopf = mitglieder.first()->id;
            // Example for the last step: B and C point to A, and A is removed. B becomes the head
            // and its link is cleared, since it must not point to itself; C then points to B.
            for (TextbookMarker* m : mitglieder) {
                if (m->id == kopf) {
                    m->linkCueId.clear();
                } else {
                    m->linkCueId = kopf;
                }
            }
        }
        p->textbookMarkers.removeIf([&](const TextbookMarker& m) { return m.id == markerId; });
    }
    markenSpeichern(s);
}

void removeTextbookZeichnungen(AppState& s, const QStringList& ids) {
    Production* p = s.currentProduction();
    // An empty selection returns before anything is saved or reported.
    if (!p || ids.isEmpty()) return;
    const QSet<QString> weg(ids.begin(), ids.end());
    p->textbookZeichnungen.removeIf([&](const TextbookZeichnung& z) { return weg.contains(z.id); });
    markenSpeichern(s);
}

void addTextbookZeichnung(AppState& s, const TextbookZeichnung& z) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->textbookZeichnungen.append(z);
    markenSpeichern(s);
}

void addTextbookNote(AppState& s, const TextbookNote& note) {
    Production* p = s.currentProduction();
    if (!p) return;
    // A note with a known id is replaced in place, so editing and adding share this function and
    // an edited note keeps its position.
    auto it = std::find_if(p->textbookNotes.begin(), p->textbookNotes.end(),
                           [&](const TextbookNote& n) { return n.id == note.id; });
    if (it != p->textbookNotes.end()) {
        *it = note;
    } else {
        p->textbookNotes.append(note);
    }
    markenSpeichern(s);
}

void removeTextbookNote(AppState& s, const QString& noteId) {
    if (Production* p = s.currentProduction())
        p->textbookNotes.removeIf([&](const TextbookNote& n) { return n.id == noteId; });
    markenSpeichern(s);
}

// Touches only a mark of type "abgang". If the id is unknown or belongs to another type, nothing
// changes and nothing is saved.
void abgangAendern(AppState& s, const QString& markerId, bool alle, const QStringList& rollen) {
    Production* p = s.currentProduction();
    if (!p) return;
    for (TextbookMarker& m : p->textbookMarkers)
        if (m.id == markerId && m.type == u"abgang") {
            m.rollen = rollen;
            m.alle = alle;
            markenSpeichern(s);
            return;
        }
}

void addTextbookStrike(AppState& s, const TextbookStrike& strike) {
    Production* p = s.currentProduction();
    if (!p) return;
    // As with notes, the id decides between replacing and adding.
    auto it = std::find_if(p->textbookStrikes.begin(), p->textbookStrikes.end(),
                           [&](const TextbookStrike& x) { return x.id == strike.id; });
    if (it != p->textbookStrikes.end()) {
        *it = strike;
    } else {
        p->textbookStrikes.append(strike);
    }
    markenSpeichern(s);
}

void removeTextbookStrike(AppState& s, const QString& id) {
    if (Production* p = s.currentProduction())
        p->textbookStrikes.removeIf([&](const TextbookStrike& x) { return x.id == id; });
    markenSpeichern(s);
}

void addTextbookHighlight(AppState& s, const TextbookHighlight& hl) {
    if (Production* p = s.currentProduction()) p->textbookHighlights.append(hl);
    markenSpeichern(s);
}

void removeTextbookHighlight(AppState& s, const QString& id) {
    if (Production* p = s.currentProduction())
        p->textbookHighlights.removeIf([&](const TextbookHighlight& x) { return x.id == id; });
    markenSpeichern(s);
}

// Any type of mark with this cueId counts, a warning included. Use hatCueMarke to ask whether the
// cue itself is placed.
bool hasTbMarker(const AppState& s, const QString& cueId) {
    const Production* p = s.currentProduction();
    return p && std::any_of(p->textbookMarkers.begin(), p->textbookMarkers.end(),
                            [&](const TextbookMarker& m) { return m.cueId == cueId; });
}

bool hasTbSceneMarker(const AppState& s, const QString& sceneId) {
    const Production* p = s.currentProduction();
    return p && std::any_of(p->textbookMarkers.begin(), p->textbookMarkers.end(),
                            [&](const TextbookMarker& m) { return m.type == u"scene" && m.sceneId == sceneId; });
}

bool hasTimeMarker(const AppState& s, const QString& cueId) {
    const Production* p = s.currentProduction();
    // The cue of a time mark is optional; a mark without one matches no id, not even an empty one.
    return p && std::any_of(p->timeMarkers.begin(), p->timeMarkers.end(),
                            [&](const TimeMarker& m) { return m.cueId && *m.cueId == cueId; });
}

namespace {

// The groups of the list last grouped, with that list held. A caller handing in the same
// list again (the production's marks, on every rebuild of an open card) shares its
// data with it and finds the groups without joining thousands of ids into a key; a list
// changed since shares nothing. It lives in the cache under a key no list of marks
// makes (theirs end in a line break), so whatever empties the cache drops it too.
struct ZuletztGruppiert : QList<QList<TextbookMarker>> {
    // The base list stays empty. It is there only so that this object fits the value type of
    // markerGroupCache; the groups themselves are in `gruppen`.
    ZuletztGruppiert(std::shared_ptr<const QList<QList<TextbookMarker>>> g, const QList<TextbookMarker>& marken)
        : gruppen(std::move(g)), quelle(marken) {}
    std::shared_ptr<const QList<QList<TextbookMarker>>> gruppen;
    // Holding this copy is what makes the comparison work: while it shares the data, a writer to
    // the original list must detach, and after that isSharedWith answers false.
    QList<TextbookMarker> quelle;
};

// An empty list of marks makes an empty key, so it does not meet this one either.
const QString& zuletztSchluessel() {
    static const QString k = QStringLiteral("\u0001zuletzt");
    return k;
}

}  // namespace

// Looks in two places before it groups anew: first whether this is the very list grouped last,
// then whether a list with the same ids is in the cache. The shared pointer keeps the groups alive
// for the caller even after the cache has been emptied.
std::shared_ptr<const QList<QList<TextbookMarker>>> linkGruppen(AppState& s, const QList<TextbookMarker>& marken) {
    // The cast is right because this key is written only by `merken`, which stores a
    // ZuletztGruppiert. Anything else put under it would break this line.
    if (const auto it = s.markerGroupCache.constFind(zuletztSchluessel()); it != s.markerGroupCache.constEnd())
        if (const auto& z = static_cast<const ZuletztGruppiert&>(**it); z.quelle.isSharedWith(marken)) return z.gruppen;
    // Overwrites the previous entry, so only one list of marks is held in this way at a time.
    const auto merken = [&s, &marken](const std::shared_ptr<const QList<QList<TextbookMarker>>>& gruppen) {
        s.markerGroupCache.insert(zuletztSchluessel(), std::make_shared<const ZuletztGruppiert>(gruppen, marken));
        return gruppen;
    };
    // A mark m1 of cue c7 without a link adds "m1||c7" and a line break. Positions, notes and the
    // cues' own linkedCueIds are not in the key, so a change to those shows in the groups only
    // once the cache has been emptied.
    QString schluessel;
    for (const TextbookMarker& m : marken) {
        schluessel += m.id;
        schluessel += u'|';
        schluessel += m.linkCueId;
        schluessel += u'|';
        schluessel += m.cueId;
        schluessel += u'\n';
    }
    if (const auto it = s.markerGroupCache.constFind(schluessel); it != s.markerGroupCache.constEnd()) return merken(*it);
    // Counts real groupings only, not answers from the cache.
    ++s.m_markenGruppenAufbauten;
    const auto gruppen = verknuepfteGruppen(marken, [&s](const QString& id) {
        const auto ort = s.findCue(id);
        return ort ? ort->cue->linkedCueIds : QStringList();
    });
    auto geteilt = std::make_shared<const QList<QList<TextbookMarker>>>(gruppen);
    s.markerGroupCache.insert(schluessel, geteilt);
    return merken(geteilt);
}

QList<QList<TextbookMarker>> groupLinkedMarkers(AppState& s, const QList<TextbookMarker>& marken) {
    return *linkGruppen(s, marken);
}

QList<Schild> schilder(AppState& s, const QList<TextbookMarker>& gruppe) {
    return schilderDerGruppe(
        gruppe,
        [&s](const QString& id) -> std::optional<Cue> {
            // A cue that no longer exists gives nullopt; a found one is handed over as a copy.
            const auto ort = s.findCue(id);
            if (!ort) return std::nullopt;
            return *ort->cue;
        },
        [&s](const QString& id) { return s.schildMitAnker(id); },
        texte().waehle(QStringLiteral("Achtung "), QStringLiteral("Heads-up ")));
}

// ---- The prompt book as a list ------------------------------------------------------------

double _listenStelle(AppState& s, const QList<ListenZeile>& zeilen, qsizetype i) {
    // Finds a y for a row to stand before index i of `zeilen`, which must not contain the row
    // being moved. It may rewrite the y of marks in the production and does not save, so the
    // caller has to.
    Production* p = s.currentProduction();
    if (zeilen.isEmpty()) return 0.0;
    // Before the first row and behind the last there is room without limit: rows at 2 and 3 give 1
    // for i = 0 and 4 for i = 2.
    if (i <= 0) return zeilen.first().reihe() - 1;
    if (i >= zeilen.size()) return zeilen.last().reihe() + 1;
    const double a = zeilen[i - 1].reihe(), b = zeilen[i].reihe();
    // Between two rows the middle is taken, 2.5 in that example. Inserting at the same spot again
    // halves the gap each time, so a gap of 1 is used up after about twenty insertions.
    if (b - a > 0.000001) return (a + b) / 2;
    if (p) {
        // With no room left, the rows are numbered anew as 0, 1, 2 and so on, and i - 0.5 lies
        // between its neighbours again: 1.5 for i = 2. The marks inside `zeilen` keep their old
        // values, so it must not be asked for a place again.
        QHash<QString, double> neu;
        for (qsizetype k = 0; k < zeilen.size(); ++k)
            for (const TextbookMarker& m : zeilen[k].markers) neu.insert(m.id, double(k));
        for (TextbookMarker& m : p->textbookMarkers)
            if (const auto it = neu.constFind(m.id); it != neu.constEnd()) m.y = *it;
    }
    return double(i) - 0.5;
}

namespace {

double listenStelle(AppState& s, const QList<ListenZeile>& zeilen, qsizetype i) { return _listenStelle(s, zeilen, i); }

// Any mark of a row identifies it, not just the first; -1 when none matches.
qsizetype zeileMitMarke(const QList<ListenZeile>& zeilen, const QString& markerId) {
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        for (const TextbookMarker& m : zeilen[i].markers)
            if (m.id == markerId) return i;
    return -1;
}

// Rows hold copies of the marks. The change therefore goes by id to the marks of the production,
// and all marks of a row get the same y so that they stay one row.
void ySetzen(Production& p, const QList<TextbookMarker>& marken, double y) {
    QSet<QString> ids;
    for (const TextbookMarker& m : marken) ids.insert(m.id);
    for (TextbookMarker& m : p.textbookMarkers)
        if (ids.contains(m.id)) m.y = y;
}

}  // namespace

// Places a cue in the list or moves its row there. `an` is the index of a present row; without it,
// or outside the range, the cue goes to the end. False means the cue is unknown, not allowed here,
// or already on a page of the PDF.
bool cueInDieListe(AppState& s, const QString& cueId, std::optional<qsizetype> an) {
    Production* p = s.currentProduction();
    if (!p) return false;
    const Scene* szene = nullptr;
    const Cue* cue = cueMitId(*p, cueId, &szene);
    if (!cue || s.nurAufDerMusik(cueId)) return false;
    QList<ListenZeile> zeilen = regiebuchListe(*p);
    qsizetype eigene = -1;
    for (qsizetype i = 0; i < zeilen.size() && eigene < 0; ++i)
        if (zeilen[i].enthaelt(cueId)) eigene = i;
    const qsizetype ziel = (an && *an >= 0 && *an < zeilen.size()) ? *an : -1;
    // Dropped on its own row: done, with nothing changed or saved.
    if (eigene >= 0 && eigene == ziel) return true;
    QList<ListenZeile> ohne = zeilen;
    std::optional<ListenZeile> eigeneZeile;
    if (eigene >= 0) eigeneZeile = ohne.takeAt(eigene);
    qsizetype stelleIndex = ohne.size();
    // Taking the row out shifts those behind it by one. In A B C D, moving A to index 2 gives
    // place 1 among B C D, so B A C D; moving D to index 1 needs no correction and gives A D B C.
    if (ziel >= 0) stelleIndex = ziel > eigene && eigene >= 0 ? ziel - 1 : ziel;
    if (eigeneZeile) {
        const double y = listenStelle(s, ohne, stelleIndex);
        ySetzen(*p, eigeneZeile->markers, y);
    } else {
        auto vorhandene = std::find_if(p->textbookMarkers.begin(), p->textbookMarkers.end(),
                                       [&](const TextbookMarker& m) { return m.type == u"cue" && m.cueId == cueId; });
        if (vorhandene != p->textbookMarkers.end()) {
            // The cue has a mark outside the list. With a PDF that mark has its place on a page
            // and is left alone; without one there is no page to show it on, so it is moved into
            // the list.
            if (!p->textbookPdfFile.isEmpty()) return false;
            const double y = listenStelle(s, ohne, stelleIndex);
            vorhandene->page = -1;
            vorhandene->x = 0;
            vorhandene->y = y;
            vorhandene->schildDy = 0;
        } else {
            // Asked before the new mark is added, since this call may renumber the marks already
            // there.
            const double y = listenStelle(s, ohne, stelleIndex);
            TextbookMarker m;
            m.label = cue->displayNum();
            m.page = -1;
            m.type = QStringLiteral("cue");
            m.x = 0;
            m.y = y;
            m.cueId = cueId;
            m.sceneId = szene->id;
            // This way linked cues without a mark join at the same y and land in the same row.
            // addTextbookMarker also saves, so the lines below are not needed here.
            return addTextbookMarker(s, m);
        }
    }
    speichern(s);
    return true;
}

int alleCuesInDieListe(AppState& s) {
    Production* p = s.currentProduction();
    if (!p) return 0;
    const auto zaehle = [&] {
        return std::count_if(p->textbookMarkers.begin(), p->textbookMarkers.end(), [](const TextbookMarker& m) {
            return inDerListe(m);
        });
    };
    // The result is the difference in the count of list marks, because placing one cue may bring
    // its linked cues along.
    const auto vorher = zaehle();
    // The order is worked out completely before the first change, as plain ids, so nothing here
    // points into scenes or marks while the marks grow and the views are notified.
    QList<std::pair<QString, QList<QString>>> plan;
    for (const Scene& sc : p->scenes) {
        QList<CallEintrag> eintraege;
        for (qsizetype i = 0; i < sc.cues.size(); ++i)
            eintraege.append(CallEintrag{sc.cues[i].num, int(i), sc.cues[i].position});
        // Sorted in calling order by number and position. Cues that compare equal keep their order
        // in the scene.
        std::stable_sort(eintraege.begin(), eintraege.end(),
                         [](const CallEintrag& a, const CallEintrag& b) { return vergleicheCues(a, b) < 0; });
        QList<QString> ids;
        for (const CallEintrag& e : eintraege) ids.append(sc.cues[e.index].id);
        plan.append({sc.id, ids});
    }
    // Each cue is put at the end of the list, so the order of the plan becomes the order of the
    // rows. The check comes right before each placement, because an earlier cue may have brought
    // this one in as a link.
    for (const auto& [szene, ids] : plan)
        for (const QString& id : ids)
            if (!hatCueMarke(*p, id)) cueInDieListe(s, id);
    return int(zaehle() - vorher);
}

void listenCueLoesen(AppState& s, const QString& cueIdArg) {
    // A copy: the notification in the middle (detaching the links) rebuilds the views,
    // and the caller's text may belong to one of them.
    const QString cueId = cueIdArg;
    Production* p = s.currentProduction();
    if (!p) return;
    // A snapshot from before the links are cut. `zeile` points into it, so it remains usable after
    // the production has changed.
    const QList<ListenZeile> zeilen = regiebuchListe(*p);
    const ListenZeile* zeile = nullptr;
    for (const ListenZeile& z : zeilen)
        if (z.enthaelt(cueId)) {
            zeile = &z;
            break;
        }
    QString cueMarke;
    QList<TextbookMarker> alteZeile;
    if (zeile) {
        alteZeile = zeile->markers;
        for (const TextbookMarker& m : zeile->markers)
            if (m.cueId == cueId) {
                cueMarke = m.id;
                break;
            }
        // Finds the mark in the production itself; the marks in the rows are copies, and writing
        // to them would be lost.
        const auto finde = [&](const QString& id) -> TextbookMarker* {
            for (TextbookMarker& m : p->textbookMarkers)
                if (m.id == id) return &m;
            return nullptr;
        };
        TextbookMarker* eigene = finde(cueMarke);
        TextbookMarker* andere = nullptr;
        for (const TextbookMarker& m : zeile->markers)
            if (m.id != cueMarke) {
                andere = finde(m.id);
                break;
            }
        // A row shows one note, held by one of its marks. If that is the mark about to leave, its
        // note passes to the first mark that stays: "Vorhang" there and "leise" here become
        // "Vorhang · leise". Blank parts are left out.
        if (eigene && andere && !eigene->notiz.isEmpty()) {
            QStringList teile;
            for (const QString& t : {andere->notiz, eigene->notiz})
                if (!t.trimmed().isEmpty()) teile.append(t);
            andere->notiz = teile.join(QStringLiteral(" · "));
            eigene->notiz.clear();
        }
    }
    // From here on the old row no longer holds; the rows are read anew below. Without a mark of
    // its own in the list there is nothing left to place.
    s.detachCueLinks(cueId);
    if (cueMarke.isEmpty()) return;
    const QList<ListenZeile> neu = regiebuchListe(*p);
    QSet<QString> altIds;
    for (const TextbookMarker& m : alteZeile) altIds.insert(m.id);
    for (qsizetype i = 0; i < neu.size(); ++i) {
        if (neu[i].enthaelt(cueId)) continue;
        // Looks for what remains of the old row: a row without the detached cue that still holds
        // one of the earlier marks.
        const bool hatAlte = std::any_of(neu[i].markers.begin(), neu[i].markers.end(),
                                         [&](const TextbookMarker& m) { return altIds.contains(m.id); });
        if (!hatAlte) continue;
        QList<ListenZeile> ohne = neu;
        // The detached cue goes right behind that row. If its own row stood before it, taking that
        // out moves the place up by one: with the cue in row 0 and the rest in row 1, index 2
        // becomes 1.
        qsizetype index = i + 1;
        for (qsizetype k = 0; k < ohne.size(); ++k)
            if (ohne[k].enthaelt(cueId)) {
                ohne.removeAt(k);
                if (k < index) --index;
                break;
            }
        const double y = listenStelle(s, ohne, index);
        for (TextbookMarker& m : p->textbookMarkers)
            if (m.id == cueMarke) m.y = y;
        speichern(s);
        return;
    }
}

// `nach` counts in the list without the moved row: in A B C D, moving 0 to 2 gives B C A D. That
// differs from `an` in cueInDieListe, which counts the full list. `nach` is clamped, while a wrong
// `von` does nothing.
void listenZeileVerschieben(AppState& s, qsizetype von, qsizetype nach) {
    Production* p = s.currentProduction();
    if (!p) return;
    QList<ListenZeile> zeilen = regiebuchListe(*p);
    if (von < 0 || von >= zeilen.size()) return;
    const ListenZeile zeile = zeilen.takeAt(von);
    nach = std::clamp<qsizetype>(nach, 0, zeilen.size());
    const double y = listenStelle(s, zeilen, nach);
    ySetzen(*p, zeile.markers, y);
    speichern(s);
}

void listenZeileEntfernen(AppState& s, const QString& markerId) {
    Production* p = s.currentProduction();
    if (!p) return;
    const QList<ListenZeile> zeilen = regiebuchListe(*p);
    const qsizetype i = zeileMitMarke(zeilen, markerId);
    if (i < 0) return;
    // The whole row goes, so the marks of all cues linked in it leave the list together. The cues
    // themselves remain in their scenes.
    QSet<QString> ids;
    for (const TextbookMarker& m : zeilen[i].markers) ids.insert(m.id);
    p->textbookMarkers.removeIf([&](const TextbookMarker& m) { return ids.contains(m.id); });
    speichern(s);
}

void listenZeileVerbinden(AppState& s, const QString& markerId) {
    Production* p = s.currentProduction();
    if (!p) return;
    const QList<ListenZeile> zeilen = regiebuchListe(*p);
    const qsizetype i = zeileMitMarke(zeilen, markerId);
    // The first row has none above it to join, and -1 means the mark is in no row.
    if (i <= 0) return;
    // Both rows get the same y before their cues are linked, so the marks already stand together
    // when linkCues runs.
    ySetzen(*p, zeilen[i].markers, zeilen[i - 1].reihe());
    s.linkCues(zeilen[i - 1].cue().id, zeilen[i].cue().id);
}

void listenNotizSetzen(AppState& s, const QString& markerId, const QString& text) {
    Production* p = s.currentProduction();
    if (!p) return;
    const QList<ListenZeile> zeilen = regiebuchListe(*p);
    const qsizetype i = zeileMitMarke(zeilen, markerId);
    if (i < 0) return;
    const QString erste = zeilen[i].markers.first().id;
    QSet<QString> ids;
    for (const TextbookMarker& m : zeilen[i].markers) ids.insert(m.id);
    for (TextbookMarker& m : p->textbookMarkers) {
        if (!ids.contains(m.id)) continue;
        // The row's first mark holds the note and the others are emptied, so a row has one note
        // and an old text on another mark cannot show up again.
        m.notiz = m.id == erste ? text : QString();
    }
    speichern(s);
}

void listenNotizSetzen(AppState& s, const QStringList& zeilenMarken, const QString& text) {
    Production* p = s.currentProduction();
    if (!p || zeilenMarken.isEmpty()) return;
    const QSet<QString> ids(zeilenMarken.cbegin(), zeilenMarken.cend());
    bool da = false;
    for (TextbookMarker& m : p->textbookMarkers) {
        // Here the caller names the marks of the row it showed. Marks that have since been removed
        // or moved to a page are passed over, and if none is left nothing is saved.
        if (!inDerListe(m) || !ids.contains(m.id)) continue;
        m.notiz = m.id == zeilenMarken.first() ? text : QString();
        da = true;
    }
    if (da) speichern(s);
}

// ---- Placing every cue of a scene ------------------------------------------------------------

int alleCuesAufsRegiebuch(AppState& s, const QString& sceneId, std::optional<int64_t> letzteSeite,
                          int64_t aktuelleSeite) {
    Production* p = s.currentProduction();
    if (!p) return 0;
    const Scene* szene = nullptr;
    for (const Scene& sc : p->scenes)
        if (sc.id == sceneId) szene = &sc;
    if (!szene) return 0;
    QList<std::pair<QString, int64_t>> szenenMarken;
    for (const TextbookMarker& m : p->textbookMarkers)
        if (m.type == u"scene" && m.page >= 0) szenenMarken.append({m.sceneId, m.page});
    // After the sort the first entry of a scene is its lowest page, whatever order the marks were
    // set in.
    std::stable_sort(szenenMarken.begin(), szenenMarken.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    // Cues are spread from the page of the scene's own mark, or from the page now shown if it has
    // none.
    int64_t erste = aktuelleSeite;
    for (const auto& [id, seite] : szenenMarken)
        if (id == sceneId) {
            erste = seite;
            break;
        }
    // The nearest page after the start that carries a scene mark ends the range. A second scene
    // mark on the starting page does not count, so the range keeps at least one page.
    std::optional<int64_t> spaeter;
    for (const auto& [id, seite] : szenenMarken)
        if (seite > erste && (!spaeter || seite < *spaeter)) spaeter = seite;
    // With this scene on page 4 and the next mark on 9, the cues go on pages 4 to 8. Without a
    // later mark they may run to letzteSeite, or stay on page 4 if that is unknown. The max keeps
    // the end from falling before the start.
    int64_t letzte;
    if (spaeter) {
        letzte = *spaeter - 1;
    } else if (!letzteSeite) {
        letzte = erste;
    } else {
        letzte = std::max(*letzteSeite, erste);
    }
    QList<QString> ids;
    for (const Cue& c : szene->cues)
        if (!hatCueMarke(*p, c.id) && !s.nurAufDerMusik(c.id)) ids.append(c.id);
    if (ids.isEmpty()) return 0;
    // Counted before and after, because one placement can add marks for linked cues as well.
    const auto cueMarken = [&] {
        Production* q = s.currentProduction();
        return int(std::count_if(q->textbookMarkers.begin(), q->textbookMarkers.end(),
                                 [](const TextbookMarker& m) { return m.type == u"cue"; }));
    };
    const int vorher = cueMarken();
    for (const QString& id : ids) {
        // Fetched again in every round, since addTextbookMarker notifies listeners between two
        // cues. The cue may also have got its mark through a link by now.
        Production* q = s.currentProduction();
        if (hatCueMarke(*q, id)) continue;
        const Cue* c = cueMitId(*q, id);
        if (!c) continue;
        // Gets the marks as they stand after the previous round, so the places already taken are
        // known.
        const auto [seite, y] = naechsterPlatz(letzte, erste, q->textbookMarkers);
        TextbookMarker m;
        m.type = QStringLiteral("cue");
        m.page = seite;
        m.y = y;
        m.x = 0.5;
        m.label = c->displayNum();
        m.cueId = id;
        m.sceneId = sceneId;
        addTextbookMarker(s, m);
    }
    return cueMarken() - vorher;
}

// ---- Jumps ----------------------------------------------------------------------------------

void jumpToTextbookMarker(AppState& s, const QString& ziel) {
    s.pendingTbMarker = ziel;
    s.requestedTab = reiter("textbuch");
    s.aendern(Aenderung::Auswahl);
    s.notifyListeners();
}

void jumpToTimeMarker(AppState& s, const QString& cueId) {
    s.pendingTimeMarker = cueId;
    s.requestedTab = reiter("zeitplaner");
    s.aendern(Aenderung::Auswahl);
    s.notifyListeners();
}

void jumpToTextbookSceneMarker(AppState& s, const QString& sceneId) {
    if (const Production* p = s.currentProduction())
        for (const TextbookMarker& m : p->textbookMarkers)
            if (m.sceneId == sceneId) {
                // A mark with a cue is named by the cue's id, any other by the scene: for scene s3
                // that is "__scene_s3". The first mark carrying the sceneId counts, whatever its
                // type; if there is none, the tab is opened all the same.
                s.pendingTbMarker = m.cueId.isEmpty() ? QStringLiteral("__scene_") + sceneId : m.cueId;
                break;
            }
    s.requestedTab = reiter("textbuch");
    s.aendern(Aenderung::Auswahl);
    s.notifyListeners();
}

void jumpToTextbookRoleMarker(AppState& s, const QString& roleId) {
    const Production* p = s.currentProduction();
    if (!p) return;
    // Jumps by page, not by mark, and only if the role has an entrance in the book. Otherwise the
    // tab stays as it is.
    for (const TextbookMarker& m : p->textbookMarkers)
        if (m.type == u"auftritt" && m.roleId == roleId) {
            s.pendingTbPage = m.page;
            s.requestedTab = reiter("textbuch");
            s.aendern(Aenderung::Auswahl);
            s.notifyListeners();
            return;
        }
}

void jumpToPlanerCue(AppState& s, QString sceneId, QString cueId) {
    const Production* p = s.currentProduction();
    QString szene = sceneId;
    const bool szeneDa = p && !sceneId.isEmpty() &&
                         std::any_of(p->scenes.begin(), p->scenes.end(), [&](const Scene& x) { return x.id == sceneId; });
    const Scene* cueSzene = nullptr;
    const Cue* cue = p ? cueMitId(*p, cueId, &cueSzene) : nullptr;
    // An unknown or empty scene is replaced by the one the cue stands in, so a caller may pass
    // just the cue.
    if (!szeneDa && cue) szene = cueSzene->id;
    // Copied before selectScene changes the state; after that call `cue` is only tested for null
    // and no longer read.
    const QString gewerk = cue ? cue->gewerk : QString();
    s.selectScene(szene);
    if (!cueId.isEmpty()) {
        s.currentCueId = cueId;
        s.planerFokusCueId = cueId;
        // The planner shows one gewerk at a time, so it has to switch to that of the cue or the
        // cue would not be visible. The choice is stored as well, provided the box is open.
        if (cue && gewerk != s.activeGewerk) {
            s.activeGewerk = gewerk;
            if (s.boxReady) s._put(QStringLiteral("activeGewerk"), QuelmValue(gewerk));
        }
    }
    s.requestedTab = reiter("planer");
    s.aendern(Aenderung::Auswahl);
    s.notifyListeners();
}

void zumReiter(AppState& s, const QString& key) {
    const int i = int(reiterSchluessel().indexOf(key));
    // An unknown key is ignored, unlike in reiter(), whose callers pass fixed keys.
    if (i < 0) return;
    s.requestedTab = i;
    s.aendern(Aenderung::Auswahl);
    s.notifyListeners();
}

QFuture<QString> importNotePhoto(AppState& s, const QString& quelle) {
    const QString ordner = s.supportDir + QStringLiteral("/kulisso/note_photos");
    // The time in front keeps photos with equal file names apart, as cameras often number theirs
    // alike.
    const QString name = QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('_') +
                         QFileInfo(quelle).fileName();
    // The worker gets only strings and does not touch the state, which may be gone before the copy
    // ends.
    return QtConcurrent::run([ordner, name, quelle]() -> QString {
        QString fehler;
        if (!QDir().mkpath(ordner)) {
            fehler = QStringLiteral("cannot create %1").arg(ordner);
        } else {
            QString ziel = QDir(ordner).filePath(name);
            QFile q(quelle);
            if (q.copy(ziel)) return ziel;
            fehler = q.errorString();
        }
        // When the copy fails, the cause is logged and the path of the original is returned, so
        // the note can still refer to the picture where it lies.
        CrashLog::record(fehler, std::nullopt, QStringLiteral("note-photo-import"));
        return quelle;
    });
}

// ---- Roles and casts ---------------------------------------------------------------------------

Role* roleById(AppState& s, const QString& roleId) {
    // The pointer holds only until roles are added or removed. Null for an unknown id or without a
    // current production.
    Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (Role& r : p->roles)
        if (r.id == roleId) return &r;
    return nullptr;
}

const Role* roleById(const AppState& s, const QString& roleId) {
    const Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (const Role& r : p->roles)
        if (r.id == roleId) return &r;
    return nullptr;
}

int besetzungenTief(const AppState& s) {
    const Production* p = s.currentProduction();
    int tief = 0;
    // The first cast plus the longest list of second casts: roles with 0, 2 and 1 of them give 3.
    // Without roles or a production the result is 1.
    if (p)
        for (const Role& r : p->roles) tief = std::max(tief, int(r.zweitbesetzung.size()));
    return tief + 1;
}

QString addRole(AppState& s, const QString& name, bool gruppe) {
    Production* p = s.currentProduction();
    if (!p) return {};
    Role r;
    r.name = name;
    r.gruppe = gruppe;
    r.staerke = 0;
    // The colour follows from the number of roles before this one is added, so successive roles
    // step through the colours.
    r.color = rollenFarbe(p->roles.size());
    // Read before the role is moved into the list.
    const QString id = r.id;
    p->roles.append(std::move(r));
    speichern(s);
    return id;
}

namespace {
// besetzungAktiv counts from 1 into zweitbesetzung, so n means entry n - 1, and 0 means none of
// them. Every number outside that range falls back to 0.
void aktiveBesetzungPruefen(Role& r) {
    if (r.besetzungAktiv < 1 || r.besetzungAktiv > r.zweitbesetzung.size()) r.besetzungAktiv = 0;
}
}  // namespace

void updateRole(AppState& s, const QString& roleId, const RollenAenderung& a) {
    if (Role* r = roleById(s, roleId)) {
        if (a.name) r->name = *a.name;
        if (a.actor) r->actor = *a.actor;
        if (a.color) r->color = *a.color;
        if (a.gruppe) r->gruppe = *a.gruppe;
        if (a.staerke) r->staerke = std::max<int64_t>(0, *a.staerke);
        if (a.zweitbesetzung) r->zweitbesetzung = QStringList(a.zweitbesetzung->begin(), a.zweitbesetzung->end());
        // Comes last, because a shorter list of second casts may have removed the active one: with
        // 3 active and two left, the role returns to 0.
        aktiveBesetzungPruefen(*r);
    }
    speichern(s);
}

void removeRole(AppState& s, const QString& roleId) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->roles.removeIf([&](const Role& r) { return r.id == roleId; });
    // Everything that refers to the role is cleaned up with it, so no mark, note or cue keeps an
    // id that leads nowhere. Entrances and standbys belong to one role and are deleted whole.
    p->textbookMarkers.removeIf([&](const TextbookMarker& m) {
        return (m.type == u"auftritt" || m.type == u"standby") && m.roleId == roleId;
    });
    p->timeMarkers.removeIf([&](const TimeMarker& m) {
        return (m.type == u"auftritt" || m.type == u"standby") && m.roleId == roleId;
    });
    for (RehearsalNote& n : p->rehearsalNotes) n.roleIds.removeOne(roleId);
    for (TextbookMarker& m : p->textbookMarkers)
        if (m.type == u"abgang") m.rollen.removeOne(roleId);
    // An exit can name several roles, so the role is struck from it first. Only then does it show
    // whether anyone is left; an exit for all stays even with an empty list.
    p->textbookMarkers.removeIf(
        [](const TextbookMarker& m) { return m.type == u"abgang" && m.rollen.isEmpty() && !m.alle; });
    for (Scene& sc : p->scenes)
        for (Cue& c : sc.cues)
            if (c.rollen) c.rollen->removeOne(roleId);
    speichern(s);
}

int addBesetzung(AppState& s, const QString& roleId) {
    Role* r = roleById(s, roleId);
    if (!r) return 0;
    r->zweitbesetzung.append(QString());
    // The new, still unnamed entry is the last, so the size is also its number as setzeBesetzung
    // takes it. 0 means the role was not found.
    const int n = int(r->zweitbesetzung.size());
    speichern(s);
    return n;
}

void removeBesetzung(AppState& s, const QString& roleId, int n) {
    Role* r = roleById(s, roleId);
    if (!r || n < 1 || n > r->zweitbesetzung.size()) return;
    r->zweitbesetzung.removeAt(n - 1);
    // Later entries move down by one, and the active number must follow to keep meaning the same
    // person. With 3 active, removing 1 makes it 2; removing 3 itself returns to 0.
    if (r->besetzungAktiv == n) {
        r->besetzungAktiv = 0;
    } else if (r->besetzungAktiv > n) {
        r->besetzungAktiv -= 1;
    }
    aktiveBesetzungPruefen(*r);
    speichern(s);
}

void setzeBesetzung(AppState& s, const QString& roleId, int n) {
    Role* r = roleById(s, roleId);
    if (!r) return;
    r->besetzungAktiv = (n >= 1 && n <= r->zweitbesetzung.size()) ? n : 0;
    speichern(s);
}

int setzeBesetzungFuerAlle(AppState& s, int n) {
    Production* p = s.currentProduction();
    if (!p) return 0;
    int geaendert = 0;
    for (Role& r : p->roles) {
        const int ziel = (n >= 1 && n <= r.zweitbesetzung.size()) ? n : 0;
        // A role without an nth second cast keeps whoever is active now. With n = 2, a role with
        // two entries changes to 2 and one with a single entry is passed over; n = 0 sets every
        // role back.
        if (n >= 1 && ziel == 0) continue;
        if (r.besetzungAktiv != ziel) {
            r.besetzungAktiv = ziel;
            ++geaendert;
        }
    }
    // Saves once for all roles, and not at all if each of them already had the wanted cast.
    if (geaendert > 0) speichern(s);
    return geaendert;
}

}  // namespace kulisso::AppStateTextbookOps
