/*
 * Finds earlier states of shows in backup files and puts them back into the running state. A
 * backup is not opened in place: lesenMit copies it into a working folder, opens the copy as a
 * box, takes the text under "productions" and removes the copy again. staendeAus uses this to list
 * the states of one show, sicherungenMitShows to look for several shows in one pass. For another
 * thread, sicherungenVorbereiten collects the values from AppState and sicherungenLesen works from
 * those alone. The functions ending in Holen read and check first, then change the productions,
 * save and notify. The rest builds the German and English texts.
 */
#include "providers/sicherung/app_state_sicherung.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/datei_sicher.h"
#include "models/json_liste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace kulisso::AppStateSicherung {

namespace {

// Base name of the working copy and of the files beside it. It is fixed, so two readings in the
// same folder must not overlap: they would share one copy.
const QString kBoxName = QStringLiteral("sicherung_lesen");


// The copy, its lock file and a compaction file of the box: none may outlive a read.
// A compaction file left by some earlier run would otherwise be taken at the next
// opening in place of the copy of another backup.

int cueZahl(const Production& p) {
    int n = 0;
    for (const Scene& sz : p.scenes) n += int(sz.cues.size());
    return n;
}

}  // namespace

namespace {

// Reads one backup through `store` (whose folder is `ordner`): copy, open, read, close,
// remove. The texts of errors go to `fehler`. Touches nothing but the disk and `store`.
std::optional<Json> lesenMit(QuelmImpl& store, const QString& ordner, const QString& pfad, QStringList& fehler) {
    // Empty means the backup gave no list. A backup whose list is "[]" returns a filled optional
    // holding an empty array, so callers can tell the two apart.
    std::optional<Json> ergebnis;
    // With an empty folder name QDir would resolve the file names against the current working
    // directory, and the copy would be written and deleted there.
    if (!istRegulaereDatei(pfad) || ordner.isEmpty()) return ergebnis;
    const auto spuren = [&] {
        for (const char* endung : {".quelm", ".lock", ".quelmc"})
            entferneDateiStill(QDir(ordner).filePath(kBoxName + QLatin1String(endung)));
        // What the store keeps of a damaged copy: the backup itself is still there.
        const QStringList kopien =
            QDir(ordner).entryList({kBoxName + QStringLiteral(".quelm.beschaedigt-*")}, QDir::Files | QDir::Hidden);
        for (const QString& k : kopien) entferneDateiStill(QDir(ordner).filePath(k));
    };
    // The value is taken out of the box before it is closed, so parsing further down happens with
    // the copy already shut.
    QuelmValue wert;
    bool gelesen = false;
    try {
        // Inside the try, ahead of the copy: the fixed name must be free of leftovers before the
        // new file takes it.
        spuren();
        kopiereRegulaereDatei(pfad, QDir(ordner).filePath(kBoxName + QStringLiteral(".quelm")));
        std::shared_ptr<BoxImpl> box = store.openBox(kBoxName);
        // The box has to be closed on the error path as well, because the cleanup below deletes
        // its files and the next backup is opened under the same name.
        try {
            wert = box->get(QStringLiteral("productions"));
        } catch (...) {
            box->close();
            throw;
        }
        box->close();
        // Set only after get and close have both gone through. If either throws, the value is not
        // parsed and the result stays empty.
        gelesen = true;
    } catch (const std::exception& e) {
        fehler.append(QString::fromUtf8(e.what()));
    }
    if (gelesen) {
        // A value that is not text is not reported as an error: the result stays empty and nothing
        // is added to fehler.
        if (const QuelmText* t = wert.getIf<QuelmText>()) {
            try {
                Json j;
                try {
                    j = Json::parse(t->utf8().constBegin(), t->utf8().constEnd());
                } catch (const std::exception&) {
                    // An element that is no JSON costs only itself: the others are there.
                    std::optional<Json> elementweise = jsonListeElementweise(t->utf8().constBegin(), t->utf8().constEnd());
                    // Rethrows the parse error of the whole text, not one from the second attempt.
                    // The outer catch puts its message into fehler.
                    if (!elementweise) throw;
                    j = std::move(*elementweise);
                }
                // Text such as "{}" or "5" parses without error but is no list. Callers walk the
                // result as a list of shows, so anything but an array is turned into an error
                // here.
                if (!j.is_array()) throw JsonTypFehler("productions", "Liste erwartet");
                ergebnis = std::move(j);
            } catch (const std::exception& e) {
                fehler.append(QString::fromUtf8(e.what()));
            }
        }
    }
    // Also reached after the errors caught above, so a backup that could not be read leaves no
    // copy behind for the next one.
    spuren();
    return ergebnis;
}

// Goes through the backups in the given order and returns the states of the show with this id.
// Reading is passed in as a function, so the same search serves the running store and a separate
// one on another thread. A backup that cannot be read, or that lacks the show, is skipped without
// ending the search.
QList<SicherungsStand> staendeAus(const QList<BackupEintrag>& backups, const QString& id, const std::optional<QString>& jetzt,
                                  const std::function<std::optional<Json>(const QString&)>& lesen) {
    QList<SicherungsStand> r;
    for (const BackupEintrag& b : backups) {
        const std::optional<Json> liste = lesen(b.path);
        if (!liste) continue;
        // Takes the first element with a matching id. Elements that are no object, or whose id is
        // missing or no string, are passed over before qText is called on them.
        const auto el = std::find_if(liste->begin(), liste->end(), [&](const Json& e) {
            if (!e.is_object()) return false;
            const auto it = e.find("id");
            return it != e.end() && it->is_string() && qText(*it) == id;
        });
        if (el == liste->end()) continue;
        Production p;
        try {
            p = Production::fromJson(*el);
        } catch (const std::exception&) {
            // One state that cannot be turned into a Production costs only this backup; the others
            // may still hold a readable one.
            continue;
        }
        // Written out again from the parsed Production instead of using the stored element. The
        // current show is turned into text the same way, so comparing the two strings is not
        // disturbed by different spacing in the backup.
        const QString text = QString::fromStdString(p.toJson().dump());
        // Compares only with the last state kept, so a run of equal states shrinks to its first
        // one in list order. States A, A, B, A become A, B, A: the later A stays because B lies
        // between. A backup skipped above does not break a run.
        if (!r.isEmpty() && r.last().json == text) continue;
        r.append({cueZahl(p), text, p.name, b.path, int(p.scenes.size()), jetzt && *jetzt == text, b.time});
    }
    return r;
}

}  // namespace

// Reads one backup through the store of the running state, with the support folder as working
// folder. lesenMit only collects its errors; writing them to the crash log happens here.
std::optional<Json> _sicherungLesen(AppState& s, const QString& pfad) {
    if (!s.store()) return std::nullopt;
    QStringList fehler;
    std::optional<Json> r = lesenMit(*s.store(), s.supportDir, pfad, fehler);
    for (const QString& f : fehler) CrashLog::record(f, std::nullopt, QStringLiteral("sicherung-lesen"));
    return r;
}

// Does the whole reading within the call, so the caller waits until the last backup is through. If
// the show is not among the productions, jetzt stays empty and no state is marked as the current
// one.
QList<SicherungsStand> sicherungenDerShow(AppState& s, const QString& id) {
    std::optional<QString> jetzt;
    if (Production* p = s.productionById(id)) jetzt = QString::fromStdString(p->toJson().dump());
    return staendeAus(s.listBackups(), id, jetzt, [&](const QString& pfad) { return _sicherungLesen(s, pfad); });
}

// Copies into plain values everything the reading needs: folder, backup list, id and the text of
// the current show. sicherungenLesen takes only this object and does not touch AppState, which is
// what allows it to run on another thread. Changes made to the show afterwards are not seen by the
// comparison.
SicherungsLesung sicherungenVorbereiten(AppState& s, const QString& id) {
    SicherungsLesung l;
    l.ordner = s.supportDir;
    l.backups = s.listBackups();
    l.id = id;
    if (Production* p = s.productionById(id)) l.jetzt = QString::fromStdString(p->toJson().dump());
    return l;
}

// Counterpart of sicherungenVorbereiten. Errors are handed back through fehler, which may be null,
// instead of being logged here. An exception from setting up the store gives an empty list plus
// its message.
QList<SicherungsStand> sicherungenLesen(const SicherungsLesung& l, QStringList* fehler) {
    QStringList f;
    QList<SicherungsStand> r;
    try {
        // A store of this thread's own over the support folder: it never sees the box of
        // the running state, and the running store never sees this one.
        QuelmImpl store(FileSystem::platform());
        store.init(l.ordner);
        // The messages of all backups gather in f. One unreadable backup adds its text there and
        // the search goes on with the next.
        r = staendeAus(l.backups, l.id, l.jetzt, [&](const QString& pfad) { return lesenMit(store, l.ordner, pfad, f); });
    } catch (const std::exception& e) {
        f.append(QString::fromUtf8(e.what()));
    }
    if (fehler) *fehler = f;
    return r;
}

// Looks for several shows at once, so a backup is copied and opened a single time however many ids
// are wanted. For each id the first backup in list order with a readable version wins; to get the
// newest one, the caller has to pass the list newest first.
SicherungenMitShows sicherungenMitShows(const QString& ordner, const QList<BackupEintrag>& backups, const QStringList& ids) {
    SicherungenMitShows r;
    if (ordner.isEmpty() || ids.isEmpty()) return r;
    // A folder of its own for the copies: never the copy another reading is using. A
    // start removes one that a crash left.
    QTemporaryDir eigener(ordner + QStringLiteral("/.sicherung_lesen-XXXXXX"));
    if (!eigener.isValid()) {
        r.fehler << eigener.errorString();
        return r;
    }
    // The store lives only inside this block while the temporary folder is declared outside it.
    // The store is therefore destroyed first, and the folder is removed with whatever is still in
    // it.
    try {
        // The second argument is a callback that drops the text it is given. Errors thrown during
        // reading still arrive in r.fehler.
        QuelmImpl store(FileSystem::platform(), [](const QString&) {});
        store.init(eigener.path());
        for (const BackupEintrag& b : backups) {
            // Stops as soon as every id is found, which saves copying the remaining backups. The
            // count assumes ids without repeats: for "a", "a" the sizes 1 and 2 never match, so
            // all backups are read, with the same result.
            if (r.gefunden.size() == ids.size()) break;
            const std::optional<Json> liste = lesenMit(store, eigener.path(), b.path, r.fehler);
            if (!liste) continue;
            for (const Json& e : *liste) {
                if (!e.is_object()) continue;
                const auto id = e.find("id");
                if (id == e.end() || !id->is_string()) continue;
                const QString i = qText(*id);
                // An id found in an earlier backup is not overwritten by a later one in the list.
                if (!ids.contains(i) || r.gefunden.contains(i)) continue;
                try {
                    // Building the Production is the test for readability, and only its name is
                    // kept. If it throws, nothing is inserted and the id stays open for the next
                    // backup.
                    r.gefunden.insert(i, {b, Production::fromJson(e).name});
                } catch (const std::exception&) {
                }
            }
        }
    } catch (const std::exception& e) {
        r.fehler << QString::fromUtf8(e.what());
    }
    return r;
}

// Works in two passes: first all readable versions are collected, then the state is changed in one
// go. Returns how many shows were taken; 0 means the productions were left alone.
int unlesbareAusSicherungHolen(AppState& s, const QList<UnlesbareShow>& shows) {
    if (s.nurAnsehen()) {
        s._nurAnsehenMelden();
        return 0;
    }
    QHash<QString, std::optional<Json>> gelesen;  // backup -> its list
    QList<Production> geholt;
    for (const UnlesbareShow& u : shows) {
        // A show whose id is already among the productions is skipped, because adding it again
        // would give two productions with one id.
        if (!u.sicherung || u.id.isEmpty() || s.productionById(u.id)) continue;
        // Several shows can point to the same backup, so its list is read once and kept. An empty
        // result is stored too, so an unreadable backup is not tried again for the next show.
        if (!gelesen.contains(*u.sicherung)) gelesen.insert(*u.sicherung, _sicherungLesen(s, *u.sicherung));
        // A reference into the hash: a later insert may move the entries, so it must not be used
        // beyond this round of the loop.
        const std::optional<Json>& liste = gelesen[*u.sicherung];
        if (!liste) continue;
        for (const Json& e : *liste) {
            if (!e.is_object() || elementKennung(e).id != u.id) continue;
            try {
                geholt.append(Production::fromJson(e));
            } catch (const std::exception& f) {
                CrashLog::record(f, std::nullopt, QStringLiteral("sicherung-zurueckholen"));
                // Goes on to a further element with the same id, if there is one. The break below
                // ends the search after the first success.
                continue;
            }
            break;
        }
    }
    if (geholt.isEmpty()) return 0;
    CrashLog::spur(QStringLiteral("Unlesbare Shows aus einer Sicherung geholt"));
    const int anzahl = int(geholt.size());
    for (Production& p : geholt) {
        const QString id = p.id;
        // Removes every unreadable element with this id before the readable version is added, so
        // the show is not held in both lists.
        s.unreadableProductions.removeIf([&](const Json& e) { return elementKennung(e).id == id; });
        s.productions.append(std::move(p));
    }
    // Other productions than the current one: no step to undo.
    s._save(true);
    s.notifyListeners();
    return anzahl;
}

// Replaces one show in place with the state given as JSON text, the form staendeAus delivers in
// its json field. Every check that can return false comes before the first change, so false means
// the show is as it was. The position in the list stays the same.
bool showAusSicherungHolen(AppState& s, const QString& id, const QString& json) {
    // An iterator into the list that is written through further down. Nothing called in between
    // may add or remove productions.
    const auto stelle = std::find_if(s.productions.begin(), s.productions.end(), [&](const Production& p) { return p.id == id; });
    if (stelle == s.productions.end()) return false;
    const Production* aktuell = s.currentProduction();
    const bool istAktuell = aktuell && aktuell->id == id;
    // View-only mode blocks this only for the show that is currently open; another show is still
    // replaced.
    if (istAktuell && s.nurAnsehen()) {
        s._nurAnsehenMelden();
        return false;
    }
    Production neu;
    try {
        const QByteArray utf8 = json.toUtf8();
        const Json j = Json::parse(utf8.constBegin(), utf8.constEnd());
        // Valid JSON such as "[1]" passes the parser, so the kind is checked before the text is
        // read as a show.
        if (!j.is_object()) throw JsonTypFehler("Production", "Objekt erwartet");
        neu = Production::fromJson(j);
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("sicherung-zurueckholen"));
        return false;
    }
    // A state with another id would put a different show in this place and could leave two
    // productions with one id.
    if (neu.id != id) return false;

    CrashLog::spur(QStringLiteral("Show aus einer Sicherung zurückgeholt"));
    if (istAktuell) {
        // One undo step leads back to the state before the restore.
        s._flushPendingUndo();
        // Has to happen before the assignment below, while the list still holds the old state.
        s._pushUndoNow();
    }
    *stelle = std::move(neu);
    // The selected scene and cue may not exist in the restored state. A scene id that is still
    // there is kept; otherwise the first scene is chosen, or none if the show has no scenes.
    if (istAktuell) {
        const Production& p = *stelle;
        const bool szeneDa = s.currentSceneId && std::any_of(p.scenes.begin(), p.scenes.end(), [&](const Scene& sz) {
                                 return sz.id == *s.currentSceneId;
                             });
        if (!szeneDa) s.currentSceneId = p.scenes.isEmpty() ? std::nullopt : std::optional<QString>(p.scenes.first().id);
        // The cue is searched in all scenes, not only the selected one. If it is gone the
        // selection is cleared, with no other cue taken in its place.
        bool cueDa = false;
        if (s.currentCueId)
            for (const Scene& sz : p.scenes)
                for (const Cue& c : sz.cues)
                    if (c.id == *s.currentCueId) cueDa = true;
        if (!cueDa) s.currentCueId.reset();
    }
    s._save();
    s.notifyListeners();
    return true;
}

// Takes over all readable productions of the backup named in the finding, not a single show.
// Returns how many were added; each path that returns 0 leaves before the productions or the
// selection are changed.
int boxAusSicherungHolen(AppState& s, const BoxBefund& befund) {
    if (!befund.sicherung) return 0;
    if (s.nurAnsehen()) {
        s._nurAnsehenMelden();
        return 0;
    }
    const std::optional<Json> liste = _sicherungLesen(s, *befund.sicherung);
    if (!liste || !liste->is_array()) return 0;
    QList<Production> geholt;
    for (const Json& element : *liste) {
        try {
            if (!element.is_object()) throw JsonTypFehler("Production", "Objekt erwartet");
            Production p = Production::fromJson(element);
            // Productions already present keep their current state; the version from the backup is
            // dropped.
            if (!s.productionById(p.id)) geholt.append(std::move(p));
        } catch (const std::exception& e) {
            // One bad element is logged and skipped, and the rest of the list is still restored.
            CrashLog::record(e, std::nullopt, QStringLiteral("sicherung-zurueckholen"));
        }
    }
    if (geholt.isEmpty()) return 0;

    CrashLog::spur(QStringLiteral("Produktionen aus einer Sicherung geholt"));
    s._flushPendingUndo();
    // The placeholder goes only if it still matches, character for character, the JSON noted in
    // the finding. Once something has been changed in it the texts differ and it stays in the
    // list. An empty placeholder id removes nothing.
    s.productions.removeIf([&](const Production& p) {
        return !befund.platzhalterId.isEmpty() && p.id == befund.platzhalterId && p.toJson().dump() == befund.platzhalterJson;
    });
    const int anzahl = int(geholt.size());
    // A reference into geholt, so the ids needed for the selection have to be read before the list
    // is moved into the state below.
    const Production& erste = geholt.first();
    s.currentProd = erste.id;
    s.currentSceneId = erste.scenes.isEmpty() ? std::nullopt : std::optional<QString>(erste.scenes.first().id);
    s.currentCueId.reset();
    s.productions.append(std::move(geholt));
    s._undoAusgangsstand();
    s._save();
    s.notifyListeners();
    return anzahl;
}

// ---- Texts ----

QString befundText(const BoxBefund& b) {
    // Shown in the window: its language, also where the system's is neither of the two.
    const AppLocalizations& s = AppLocalizations::of(nullptr);
    // Up to two parts, joined by a space at the end: what the repair did, and the offer to restore
    // a backup. With neither, the text is empty.
    QStringList teile;
    if (b.schaden) {
        const QuelmRecovery& r = *b.schaden;
        // Keys of a box can be strings or integers; integers are written out as digits so both fit
        // in one list.
        const auto namen = [](const QList<QuelmKey>& keys) {
            QStringList n;
            for (const QuelmKey& k : keys) n << (k.isString() ? k.toString() : QString::number(k.toInt()));
            return n.join(QStringLiteral(", "));
        };
        QStringList verloren;
        if (!r.lostKeys.isEmpty()) verloren << namen(r.lostKeys);
        if (!r.olderKeys.isEmpty())
            verloren << s.waehle(QStringLiteral("auf älterem Stand: "), QStringLiteral("back at an older state: ")) +
                            namen(r.olderKeys);
        if (r.unnamedDamage)
            verloren << s.anzahl(r.droppedBytes, QStringLiteral("%1 Byte ohne erkennbaren Eintrag"),
                                 QStringLiteral("%1 Bytes ohne erkennbaren Eintrag"), QStringLiteral("%1 byte with no recognisable entry"),
                                 QStringLiteral("%1 bytes with no recognisable entry"));
        // A repair can end without any loss; without this the sentence would have a gap after
        // "Lost:".
        if (verloren.isEmpty()) verloren << s.waehle(QStringLiteral("nichts"), QStringLiteral("nothing"));
        // anzahl picks singular or plural and fills %1 with the count. The lowest marker left is
        // then %2, so the four strings given to arg land on %2 to %5 in that order.
        teile << s.anzahl(b.behalten,
                          QStringLiteral("Die Datenbank war beschädigt und wurde repariert. Behalten: %1 Eintrag. Verloren: %2. "
                                         "Eine Kopie der beschädigten Datei liegt unter %3. Kulisso behält die %4 neuesten "
                                         "solchen Kopien im Ordner %5, ältere werden entfernt."),
                          QStringLiteral("Die Datenbank war beschädigt und wurde repariert. Behalten: %1 Einträge. Verloren: %2. "
                                         "Eine Kopie der beschädigten Datei liegt unter %3. Kulisso behält die %4 neuesten "
                                         "solchen Kopien im Ordner %5, ältere werden entfernt."),
                          QStringLiteral("The database was damaged and has been repaired. Kept: %1 entry. Lost: %2. "
                                         "A copy of the damaged file is at %3. Kulisso keeps the %4 newest such copies "
                                         "in the folder %5 and removes older ones."),
                          QStringLiteral("The database was damaged and has been repaired. Kept: %1 entries. Lost: %2. "
                                         "A copy of the damaged file is at %3. Kulisso keeps the %4 newest such copies "
                                         "in the folder %5 and removes older ones."))
                     // At once: a path may hold a "%".
                     .arg(verloren.join(QStringLiteral("; ")), QDir::toNativeSeparators(b.kopie),
                          QString::number(kBeschaedigteKopienBehalten),
                          QDir::toNativeSeparators(QFileInfo(b.kopie).absolutePath()));
    }
    // The damaged case comes first and begins with "It": it continues the repair sentence above,
    // which has already named the copy, so only the time is filled in. The other two cases stand
    // alone and therefore name the path as well.
    if (b.sicherung) {
        if (b.schaden)
            teile << s.waehle(QStringLiteral("Sie enthält keine Produktionen mehr, die Sicherung vom %1 aber schon. "
                                             "Sicherung einspielen?"),
                              QStringLiteral("It holds no productions any more, but the backup of %1 does. Restore the backup?"))
                         .arg(zeitText(b.sicherungZeit));
        else if (b.unlesbar)
            teile << s.waehle(QStringLiteral("Die Produktionsliste der Datenbank ist nicht lesbar, die Sicherung vom %1 enthält "
                                             "Produktionen. Die Datei ist beiseitegelegt unter %2. Sicherung einspielen?"),
                              QStringLiteral("The database's production list cannot be read, but the backup of %1 holds "
                                             "productions. The file has been set aside at %2. Restore the backup?"))
                         .arg(zeitText(b.sicherungZeit), QDir::toNativeSeparators(b.kopie));
        else
            teile << s.waehle(QStringLiteral("Die Datenbank enthält keine Produktionen, die Sicherung vom %1 aber schon. Die Datei "
                                             "ist beiseitegelegt unter %2. Sicherung einspielen?"),
                              QStringLiteral("The database holds no productions, but the backup of %1 does. The file has been "
                                             "set aside at %2. Restore the backup?"))
                         .arg(zeitText(b.sicherungZeit), QDir::toNativeSeparators(b.kopie));
    }
    return teile.join(QLatin1Char(' '));
}

QString befundAktionText() {
    const AppLocalizations& s = AppLocalizations::of(nullptr);
    return s.waehle(QStringLiteral("Sicherung einspielen"), QStringLiteral("Restore backup"));
}

QString befundGeholtText(int anzahl) {
    const AppLocalizations& s = AppLocalizations::of(nullptr);
    // Fits boxAusSicherungHolen, which returns 0 without having changed any production.
    if (anzahl <= 0)
        return s.waehle(QStringLiteral("Die Sicherung ließ sich nicht einspielen, es ist nichts verändert."),
                        QStringLiteral("The backup could not be restored, nothing was changed."));
    return s.anzahl(anzahl, QStringLiteral("%1 Produktion aus der Sicherung geholt."),
                    QStringLiteral("%1 Produktionen aus der Sicherung geholt."), QStringLiteral("%1 production taken from the backup."),
                    QStringLiteral("%1 productions taken from the backup."));
}


// Puts together which shows are unreadable, the assurance that they stay stored, and then either
// the backup that can help or the request for the log.
QString unlesbarText(const QList<UnlesbareShow>& shows) {
    const AppLocalizations& l = AppLocalizations::of(nullptr);
    QStringList namen;
    for (const UnlesbareShow& u : shows) {
        // Falls back to the id when the name is unknown. A show with neither is still counted but
        // not listed, so three shows can be announced with only two names after the colon.
        const QString n = !u.name.isEmpty() ? u.name : u.id;
        if (!n.isEmpty()) namen << l.waehle(QStringLiteral("„") + n + QStringLiteral("“"), QStringLiteral("“") + n + QStringLiteral("”"));
    }
    QString text;
    if (shows.size() == 1)
        text = namen.isEmpty() ? l.waehle(QStringLiteral("Eine Show ließ sich nicht lesen."), QStringLiteral("One show could not be read."))
                               : l.waehle(QStringLiteral("Die Show %1 ließ sich nicht lesen."), QStringLiteral("The show %1 could not be read."))
                                     .arg(namen.first());
    else
        text = l.waehle(QStringLiteral("%1 Shows ließen sich nicht lesen"), QStringLiteral("%1 shows could not be read")).arg(shows.size()) +
               (namen.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + namen.join(QStringLiteral(", ")) + QLatin1Char('.'));
    text += QLatin1Char(' ') + (shows.size() == 1 ? l.waehle(QStringLiteral("Sie bleibt unverändert gespeichert, nichts ist verloren."),
                                                             QStringLiteral("It stays stored unchanged, nothing is lost."))
                                                  : l.waehle(QStringLiteral("Sie bleiben unverändert gespeichert, nichts ist verloren."),
                                                             QStringLiteral("They stay stored unchanged, nothing is lost.")));
    // The newest backup that holds one of them readable.
    const UnlesbareShow* beste = nullptr;
    // Shows without a backup are ignored. The comparison is strict, so with times 10:00, 12:00 and
    // 12:00 the second show is kept and the third does not replace it.
    for (const UnlesbareShow& u : shows)
        if (u.sicherung && (!beste || u.sicherungZeit > beste->sicherungZeit)) beste = &u;
    if (beste)
        text += QLatin1Char(' ') + (shows.size() == 1
                                        ? l.waehle(QStringLiteral("Die Sicherung vom %1 enthält sie lesbar und bleibt erhalten, "
                                                                  "solange sie beschädigt ist."),
                                                   QStringLiteral("The backup of %1 holds it readable and is kept as long as it "
                                                                  "stays damaged."))
                                        : l.waehle(QStringLiteral("Die Sicherung vom %1 enthält sie lesbar und bleibt erhalten, "
                                                                  "solange sie beschädigt sind."),
                                                   QStringLiteral("The backup of %1 holds them readable and is kept as long as "
                                                                  "they stay damaged.")))
                                       .arg(zeitText(beste->sicherungZeit));
    else
        text += QLatin1Char(' ') + l.waehle(QStringLiteral("Bitte schick mir das Protokoll unter Einstellungen, Hilfe & Info, "
                                                           "Diagnose-Protokoll."),
                                            QStringLiteral("Please send me the log under Settings, Help & Info, Diagnostic log."));
    return text;
}

QString unlesbarAktionText() {
    return AppLocalizations::of(nullptr).waehle(QStringLiteral("Aus der Sicherung holen"), QStringLiteral("Take from the backup"));
}

// Expects the number returned by unlesbareAusSicherungHolen. One show has its own sentence with
// the number as a word, so only larger counts go through arg.
QString unlesbarGeholtText(int anzahl) {
    const AppLocalizations& l = AppLocalizations::of(nullptr);
    if (anzahl <= 0)
        return l.waehle(QStringLiteral("Aus der Sicherung ließ sich nichts holen, es ist nichts verändert."),
                        QStringLiteral("Nothing could be taken from the backup, nothing was changed."));
    if (anzahl == 1) return l.waehle(QStringLiteral("Eine Show aus der Sicherung geholt."), QStringLiteral("One show taken from the backup."));
    return l.waehle(QStringLiteral("%1 Shows aus der Sicherung geholt."), QStringLiteral("%1 shows taken from the backup.")).arg(anzahl);
}

// From here on most texts take their language from the AppState passed in, while those above ask
// AppLocalizations directly and so need no state. The name is appended with plus, so a percent
// sign in it is not read as a marker.
QString titel(const AppState& s, const QString& name) {
    return s.waehle(QStringLiteral("Sicherung zurückholen: "), QStringLiteral("Restore backup: ")) + name;
}

QString liestText(const AppState& s) {
    return s.waehle(QStringLiteral("Sicherungen werden gelesen …"), QStringLiteral("Reading backups …"));
}

QString keineText(const AppState& s) {
    return s.waehle(QStringLiteral("In den Sicherungen gibt es diese Show noch nicht. Kulisso sichert beim Start und im "
                                   "eingestellten Abstand."),
                    QStringLiteral("This show is not in any backup yet. Kulisso backs up on every start and at the chosen "
                                   "interval."));
}

QString hinweisText(const AppState& s) {
    return s.waehle(QStringLiteral("Nur diese Show wird zurückgeholt, alle anderen bleiben, wie sie sind. Mit Strg+Z geht "
                                   "es wieder zurück."),
                    QStringLiteral("Only this show is restored, all others stay as they are. Ctrl+Z undoes it."));
}

QString serverOrdnerText(const AppState& s) {
    return s.waehle(QStringLiteral("Die Show ist mit einem Server-Ordner verknüpft: Der zurückgeholte Stand geht auch an "
                                   "die Kollegen."),
                    QStringLiteral("This show is linked to a server folder: the restored state also goes to your "
                                   "colleagues."));
}

// Shared by the texts in this namespace that name a backup time. The day-first, 24-hour form is
// the same in both languages, and an invalid time gives an empty string.
QString zeitText(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy  HH:mm")); }

// Shows the scene and cue counts of a stored state. The old name is added only if it differs from
// the current one: a show renamed from "A" to "B" gets the note for states still called "A".
QString untertitel(const AppState& s, const SicherungsStand& st, const QString& jetzigerName) {
    QString r = s.tr().siInhalt(st.szenen, st.cues);
    if (st.name != jetzigerName)
        r += QStringLiteral(" · ") + s.waehle(QStringLiteral("hieß damals „") + st.name + QStringLiteral("“"),
                                             QStringLiteral("was called “") + st.name + QStringLiteral("” then"));
    return r;
}

QString wieJetztText(const AppState& s) { return s.waehle(QStringLiteral("wie jetzt"), QStringLiteral("same as now")); }

QString schliessenText(const AppState& s) { return s.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")); }

// Expects zeit as finished text. The pieces are joined with plus instead of arg, so a show called
// "50 %1" appears exactly like that.
QString erfolgText(const AppState& s, const QString& name, const QString& zeit) {
    return s.waehle(QStringLiteral("„") + name + QStringLiteral("“ ist wieder auf dem Stand vom ") + zeit +
                        QStringLiteral(". Strg+Z nimmt es zurück."),
                    QStringLiteral("“") + name + QStringLiteral("” is back to the state of ") + zeit +
                        QStringLiteral(". Ctrl+Z undoes it."));
}

// Matches a false from showAusSicherungHolen, which gives up before it touches the show.
QString fehlschlagText(const AppState& s) {
    return s.waehle(QStringLiteral("Das Zurückholen hat nicht geklappt, die Show ist unverändert."),
                    QStringLiteral("Restoring did not work, the show is unchanged."));
}

}  // namespace kulisso::AppStateSicherung
