#include "providers/pakete/app_state_papierkorb.h"
#include "utils/dateien/umbenennungen.h"
#include "providers/regiebuch/app_state_textbook_ops.h"

#include "l10n/app_localizations.h"
#include "models/json_lesen.h"
#include "providers/app_state.h"
#include "providers/box_werte.h"
#include "providers/speicher_schreiber.h"
#include "services/pakete/produktions_ordner.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/groesse_lesbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrent>

namespace kulisso::AppStatePapierkorb {

namespace {

// Folder writes wait while the performance tab shows, so copying never competes with
// the running show.
constexpr int kVorstellungWarteMs = 30000;

QFuture<void> fertig() { return QtFuture::makeReadyFuture(); }

bool liegtInnen(const QString& pfad, const QString& basis) {
    const QString p = QDir::cleanPath(QDir(pfad).absolutePath());
    const QString b = QDir::cleanPath(QDir(basis).absolutePath());
    return p.startsWith(b + QLatin1Char('/')) && p.size() > b.size() + 1;
}

void naechsteAufgabe(AppState& s);

// The media that did not reach their folders, as the error the settings pages show. It
// stays until the write of that production copies them, whatever other jobs run.
std::optional<QString> nichtKopiertFehler(AppState& s) {
    s.ordnerNichtKopiert.clear();
    for (const QStringList& l : std::as_const(s._ordnerNachholen)) s.ordnerNichtKopiert.append(l);
    if (s.ordnerNichtKopiert.isEmpty()) return std::nullopt;
    return s.waehle(QStringLiteral("Nicht in den Produktionsordner kopiert: "),
                    QStringLiteral("Not copied into the production folder: ")) +
           s.ordnerNichtKopiert.join(QStringLiteral(", "));
}

void aufgabeBeendet(AppState& s, QFuture<void> f) {
    try {
        f.waitForFinished();  // rethrows the job's error
        s.ordnerFehler = nichtKopiertFehler(s);
    } catch (const std::exception& e) {
        const auto* of = dynamic_cast<const OrdnerFehler*>(&e);
        s.ordnerFehler = of ? of->text() : QString::fromUtf8(e.what());
        CrashLog::record(e, std::nullopt, QStringLiteral("produktionsordner"));
    } catch (...) {
        s.ordnerFehler = QStringLiteral("unbekannter Fehler");
    }
    s.ordnerSchreibtGerade = false;
    --s._ordnerOffen;
    if (s._ordnerOffen == 0 && s.ordnerFortschritt) s.ordnerFortschritt.reset();
    // Only the folder's status changed: screens that show no status build nothing.
    s.aendern(Aenderung::Zustand);
    s.notifyListeners();
    naechsteAufgabe(s);
}

void naechsteAufgabe(AppState& s) {
    if (s._ordnerWarteschlange.isEmpty()) {
        s._ordnerLaeuft = false;
        return;
    }
    s._ordnerLaeuft = true;
    auto job = s._ordnerWarteschlange.takeFirst();
    s.ordnerSchreibtGerade = true;
    QFuture<void> f;
    try {
        f = job();
    } catch (...) {
        QFutureInterface<void> fi;
        fi.reportStarted();
        fi.reportException(std::current_exception());
        fi.reportFinished();
        f = fi.future();
    }
    AppState* sp = &s;
    f.then(&s, [sp](QFuture<void> r) { aufgabeBeendet(*sp, r); });
}

QString stammOrdner(const QString& pfad) { return QFileInfo(QDir::cleanPath(pfad)).absolutePath(); }

// A path the writer reported that exists but did not reach the folder: a real failure,
// unlike a media file that is simply gone.
bool kopieFehlgeschlagen(const QString& pfad) {
    const QFileInfo fi(pfad);
    return fi.exists() || fi.isSymLink();
}

}  // namespace

// ---- Folders ----

void _ordnerLaden(AppState& s) {
    const BoxImpl& b = *s.box();
    s._prodOrdnerBasis = boxText(b, "prodOrdnerBasis", {});
    s._prodOrdnerAn = boxBool(b, "prodOrdnerAn", true);
    s._ordnerVon.clear();
    const QString von = boxText(b, "prodOrdnerVon", {});
    if (von.isEmpty()) return;
    try {
        const Json j = Json::parse(von.toStdString());
        if (!j.is_object()) return;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it->is_string() && !it->get<std::string>().empty())
                s._ordnerVon.insert(QString::fromStdString(it.key()), QString::fromStdString(it->get<std::string>()));
    } catch (const std::exception&) {
        // An unreadable map: every production gets a newly chosen folder at its next write.
    }
    // A folder move cut short and settled by the start: the note names where it lies.
    bool verlegt = false;
    for (auto it = s._ordnerVon.begin(); it != s._ordnerVon.end(); ++it)
        for (const auto& [vorher, jetzt] : std::as_const(s._ordnerVerlegt))
            if (QDir::cleanPath(*it) == vorher && *it != jetzt) {
                *it = jetzt;
                verlegt = true;
            }
    if (verlegt) _ordnerVonSpeichern(s);
}

namespace {

// Once the note of where a moved folder now lies is on the device, the journal of the
// move goes.
void bewegungSichern(AppState& s, const QString& ordner) {
    std::shared_ptr<ProduktionsOrdner> d = s._ordnerDienst;
    if (!d) return;
    s.nachDemSpeichern([d, ordner](bool gespeichert) {
        if (gespeichert) d->bewegungGesichert(ordner);
    });
}

// The folder of a production restored from the trash comes back under the root; the
// note names where it lies then.
QFuture<void> ausDemKorbHolen(AppState& s, ProduktionsOrdner& d, const QString& id, const QString& pfad, const QString& name) {
    AppState* sp = &s;
    return d.zurueckholen(pfad, name, _belegteOrdner(s, id)).then(sp, [sp, id](const QString& zurueck) {
        sp->_ordnerVon.insert(id, zurueck);
        _ordnerVonSpeichern(*sp);
        bewegungSichern(*sp, zurueck);
    });
}

// A production's note that names a folder in a trash folder which no trash entry holds:
// the production left the trash and its folder did not follow yet (the process died
// before or while it moved). By the path alone: the move looks at the disk, on the
// folder worker.
bool ordnerNochImKorb(const AppState& s, const QString& ordner) {
    const QString pfad = QDir::cleanPath(ordner);
    if (QFileInfo(stammOrdner(pfad)).fileName() != u"Papierkorb") return false;
    for (const PapierkorbEintrag& e : s.papierkorb)
        if (e.ordner && QDir::cleanPath(*e.ordner) == pfad) return false;
    return true;
}

}  // namespace

void _ordnerEinrichten(AppState& s) {
    if (s._prodOrdnerBasis.isEmpty()) {
        QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty()) home = qEnvironmentVariable("USERPROFILE");
        if (!home.isEmpty()) {
            s._prodOrdnerBasis = QDir(home).filePath(QStringLiteral("Kulisso"));
        } else {
            const QString doks = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (!doks.isEmpty()) s._prodOrdnerBasis = QDir(doks).filePath(QStringLiteral("Kulisso"));
        }
    }
    s._ordnerBereit = true;
    s._ordnerTimer.setSingleShot(true);
    // Productions still on their way are named as they are taken in.
    for (const Production* p : s.productions.gelesene()) _ordnerVormerken(s, p->id, 4000);
}

ProduktionsOrdner* _dienst(AppState& s) {
    if (!s._ordnerBereit || !s._prodOrdnerAn || s._prodOrdnerBasis.isEmpty()) return nullptr;
    if (!s._ordnerDienst)
        s._ordnerDienst = std::make_shared<ProduktionsOrdner>(
            s._prodOrdnerBasis, s.supportDir.isEmpty() ? QString() : umbenennungsProtokolle(s.supportDir), s.dateisystem());
    return s._ordnerDienst.get();
}

void _ordnerVormerken(AppState& s, const QString& produktionId, int warteMs) {
    if (!_dienst(s)) return;
    if (!s._ordnerVorgemerkt.contains(produktionId)) s._ordnerVorgemerkt.append(produktionId);
    s._ordnerTimer.stop();
    s._ordnerTimer.disconnect();
    s._ordnerTimer.setSingleShot(true);
    AppState* sp = &s;
    QObject::connect(&s._ordnerTimer, &QTimer::timeout, &s, [sp] { ordnerJetztSchreiben(*sp); });
    s._ordnerTimer.start(warteMs);
}

void ordnerJetztSchreiben(AppState& s) {
    s._ordnerTimer.stop();
    QStringList ids = s._ordnerVorgemerkt;
    s._ordnerVorgemerkt.clear();
    // Media that could not be copied last time are tried again with this batch.
    for (const QString& id : s._ordnerNachholen.keys())
        if (!ids.contains(id)) ids.append(id);
    AppState* sp = &s;
    for (int i = 0; i < ids.size(); ++i) {
        const QString id = ids[i];
        const int n = int(ids.size());
        _ordnerAufgabe(s, [sp, id, i, n] { return _ordnerSchreiben(*sp, id, i + 1, n); });
    }
}

void _ordnerAufgabe(AppState& s, std::function<QFuture<void>()> job) {
    ++s._ordnerOffen;
    s._ordnerWarteschlange.append(std::move(job));
    if (!s._ordnerLaeuft) naechsteAufgabe(s);
}

QFuture<void> _ordnerSchreiben(AppState& s, const QString& produktionId, int i, int n) {
    ProduktionsOrdner* d = _dienst(s);
    const Production* p = s.productionById(produktionId);
    if (!d || !p) return fertig();
    if (s.sharedSyncFrozen()) {
        _ordnerVormerken(s, produktionId, kVorstellungWarteMs);
        return fertig();
    }
    QString ordner = s._ordnerVon.value(produktionId);
    // Restored from the trash, its folder still there: it comes back first, and the write
    // goes there after.
    if (!ordner.isEmpty() && ordnerNochImKorb(s, ordner)) {
        AppState* sp = &s;
        return ausDemKorbHolen(s, *d, produktionId, ordner, p->name).then(&s, [sp, produktionId] {
            _ordnerVormerken(*sp, produktionId, 300);
        });
    }
    // A folder in a trash (one an entry holds) is no place to write.
    if (ordner.isEmpty() || !liegtInnen(ordner, d->basis()) || liegtInnen(ordner, d->papierkorb())) {
        ordner = d->freierOrdner(p->name, _belegteOrdner(s, produktionId));
        s._ordnerVon.insert(produktionId, ordner);
        _ordnerVonSpeichern(s);
    }
    QString regiebuch;
    // Only a bare name inside the prompt-book folder is copied; the name comes from
    // show files and other computers.
    if (const auto pfad = AppStateTextbookOps::textbookPfad(s, p->textbookPdfFile)) regiebuch = *pfad;

    AppState* sp = &s;
    const QString name = p->name;
    // Called on the folder worker, which may still be copying when the state is gone
    // (the worker outlives it): the worker never touches the state, it posts to the
    // application, and the GUI thread asks whether the state is still there.
    QPointer<AppState> selbst(&s);
    auto fortschritt = [selbst, name, i, n](qint64 fertigBytes, qint64 gesamt, const QString&) {
        auto* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [selbst, name, i, n, fertigBytes, gesamt] {
                if (!selbst) return;
                selbst->ordnerFortschritt = OrdnerFortschritt{name, i, n, fertigBytes, gesamt};
                selbst->aendern(Aenderung::Zustand);
                selbst->notifyListeners();
            },
            Qt::QueuedConnection);
    };
    // Made into the show file's text on the folder worker, from a copy that changes here
    // cannot reach, and from the texts kept of the parts it had at the last write.
    std::shared_ptr<const Production> abzug = s.produktionsAbzug(*p);
    if (!s._showTexte) s._showTexte = std::make_shared<ShowDateiTexte>(s._szenenTexte());
    auto texte = s._showTexte;
    return d->schreibenText(ordner, [abzug, texte](ShowTextPacker& packer) { return texte->text(*abzug, packer); },
                            fortschritt, regiebuch)
        .then(&s, [sp, produktionId](const QStringList& nicht) {
            sp->ordnerZuletzt = QDateTime::currentDateTime();
            QStringList fehlgeschlagen;
            for (const QString& pfad : nicht)
                if (kopieFehlgeschlagen(pfad)) fehlgeschlagen.append(pfad);
            if (fehlgeschlagen.isEmpty()) {
                sp->_ordnerNachholen.remove(produktionId);
                return;
            }
            // The show file is written, but the folder is not whole: the files stay
            // listed (and the error set) until a later write of this production copies
            // them; the next batch tries again.
            if (sp->_ordnerNachholen.value(produktionId) != fehlgeschlagen)
                CrashLog::record(QStringLiteral("Nicht kopiert: ") + fehlgeschlagen.join(QStringLiteral(", ")),
                                 std::nullopt, QStringLiteral("produktionsordner"));
            sp->_ordnerNachholen.insert(produktionId, fehlgeschlagen);
        });
}

QSet<QString> _belegteOrdner(const AppState& s, const QString& produktionId) {
    QSet<QString> r;
    for (auto it = s._ordnerVon.cbegin(); it != s._ordnerVon.cend(); ++it)
        if (it.key() != produktionId) r.insert(it.value());
    return r;
}

void _ordnerVonSpeichern(AppState& s) {
    Json j = Json::object();
    for (auto it = s._ordnerVon.cbegin(); it != s._ordnerVon.cend(); ++it) j[it.key().toStdString()] = jText(it.value());
    s._put(QStringLiteral("prodOrdnerVon"), QString::fromStdString(j.dump()));
}

void setProduktionsOrdner(AppState& s, const QString& basis) {
    s._prodOrdnerBasis = basis;
    s._prodOrdnerAn = true;
    s._ordnerDienst.reset();  // a new root starts with an empty cache
    s._ordnerBereit = true;
    s._put(QStringLiteral("prodOrdnerBasis"), basis);
    s._put(QStringLiteral("prodOrdnerAn"), true);
    for (const Production& p : s.productions) _ordnerVormerken(s, p.id, 300);
    if (const Production* c = s.currentProduction()) _ordnerVormerken(s, c->id, 300);
    s.notifyListeners();
}

void setProduktionsOrdnerAn(AppState& s, bool an) {
    s._prodOrdnerAn = an;
    s._put(QStringLiteral("prodOrdnerAn"), an);
    if (an) {
        s._ordnerBereit = true;
        for (const Production& p : s.productions) _ordnerVormerken(s, p.id, 300);
    }
    s.notifyListeners();
}

std::optional<QString> ordnerVon(const AppState& s, const QString& produktionId) {
    const auto it = s._ordnerVon.constFind(produktionId);
    if (it == s._ordnerVon.cend()) return std::nullopt;
    return *it;
}

void _ordnerUmbenennen(AppState& s, const QString& produktionId) {
    if (!_dienst(s) || !s._ordnerVon.contains(produktionId)) return;
    const QString ordner = s._ordnerVon.value(produktionId);
    AppState* sp = &s;
    _ordnerAufgabe(s, [sp, produktionId, ordner]() -> QFuture<void> {
        ProduktionsOrdner* d = _dienst(*sp);
        const Production* p = sp->productionById(produktionId);
        if (!d || !p) return fertig();
        return d->umbenennen(ordner, p->name, _belegteOrdner(*sp, produktionId))
            .then(sp, [sp, produktionId](const QString& neu) {
                sp->_ordnerVon.insert(produktionId, neu);
                _ordnerVonSpeichern(*sp);
                bewegungSichern(*sp, neu);
            });
    });
    _ordnerVormerken(s, produktionId, 2500);
}

std::optional<QString> produktionMitDatei(const AppState& s, const QString& pfad) {
    const QString gesucht = QFileInfo(pfad).absoluteFilePath().toLower();
    for (const Production& p : s.productions) {
        const auto it = s._ordnerVon.constFind(p.id);
        if (it == s._ordnerVon.cend()) continue;
        if (QFileInfo(ProduktionsOrdner::dateiIn(*it)).absoluteFilePath().toLower() == gesucht) return p.id;
    }
    return std::nullopt;
}

// ---- Trash ----

void _papierkorbLaden(AppState& s) {
    s.papierkorb.clear();
    const QString text = boxText(*s.box(), "papierkorb", {});
    if (text.isEmpty()) return;
    try {
        const Json liste = Json::parse(text.toStdString());
        if (!liste.is_array()) throw JsonTypFehler("papierkorb", "Liste erwartet");
        for (const Json& e : liste)
            if (auto eintrag = PapierkorbEintrag::fromJson(e)) s.papierkorb.append(std::move(*eintrag));
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("papierkorb-laden"));
    }
}

void _papierkorbSpeichern(AppState& s) {
    Json liste = Json::array();
    for (const PapierkorbEintrag& e : std::as_const(s.papierkorb)) liste.push_back(e.toJson());
    s._put(QStringLiteral("papierkorb"), QString::fromStdString(liste.dump()));
}

void _inPapierkorbLegen(AppState& s, const Production& p) {
    PapierkorbEintrag e;
    e.id = p.id;
    e.name = p.name;
    e.geloescht = Zeitpunkt::jetzt();
    e.json = QString::fromStdString(p.toJson().dump());
    s.papierkorb.prepend(e);
    _papierkorbSpeichern(s);

    const std::optional<QString> ordner = ordnerVon(s, p.id);
    s._ordnerVon.remove(p.id);
    s._ordnerVorgemerkt.removeAll(p.id);
    s._ordnerNachholen.remove(p.id);
    _ordnerVonSpeichern(s);
    if (!ordner) return;

    AppState* sp = &s;
    const QString id = p.id;
    const Zeitpunkt wann = e.geloescht;
    const QString pfad = *ordner;
    _ordnerAufgabe(s, [sp, id, wann, pfad]() -> QFuture<void> {
        // The trash lies beside the folder, also when it is under an earlier root.
        ProduktionsOrdner dienst(stammOrdner(pfad));
        return dienst.inPapierkorb(pfad).then(sp, [sp, id, wann](const std::optional<QString>& neu) {
            if (!neu) return;
            for (PapierkorbEintrag& x : sp->papierkorb) {
                if (x.id == id && x.geloescht == wann) {
                    x.ordner = *neu;
                    _papierkorbSpeichern(*sp);
                    return;
                }
            }
        });
    });
}

void ausPapierkorbHolen(AppState& s, const QString& id) {
    const auto it = std::find_if(s.papierkorb.begin(), s.papierkorb.end(),
                                 [&](const PapierkorbEintrag& e) { return e.id == id; });
    if (it == s.papierkorb.end()) return;
    const PapierkorbEintrag eintrag = *it;
    Production p;
    try {
        const Json j = Json::parse(eintrag.json.toStdString());
        if (!j.is_object()) throw JsonTypFehler("Production", "Objekt erwartet");
        p = Production::fromJson(j);
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("papierkorb-zurueck"));
        return;
    }
    s.papierkorb.erase(it);
    CrashLog::spur(QStringLiteral("Produktion aus dem Papierkorb"));
    s._flushPendingUndo();

    if (s.productionById(p.id)) p.id = neueId();
    const QString neueId = p.id;
    // Its folder is noted where it lies now, in the trash, and reaches the file before
    // the production does: from the moment the production is restored, its folder is
    // its own and follows it (also after a crash, at the next write of its folder).
    const bool mitOrdner = _dienst(s) && eintrag.ordner;
    if (mitOrdner) {
        s._ordnerVon.insert(neueId, *eintrag.ordner);
        _ordnerVonSpeichern(s);
    }
    s.productions.append(p);
    s.currentProd = p.id;
    if (p.scenes.isEmpty())
        s.currentSceneId.reset();
    else
        s.currentSceneId = p.scenes.first().id;
    s.currentCueId.reset();
    s._undoAusgangsstand();

    // The productions reach the file first; only then does the entry leave the stored
    // trash. A crash in between leaves the production in both places, never in neither.
    s._persistNow();
    s._schreiberAbwarten();
    if (s._letzteSpeicherungOk()) _papierkorbSpeichern(s);
    s._save();
    s.notifyListeners();

    if (mitOrdner) {
        AppState* sp = &s;
        const QString pfad = *eintrag.ordner;
        _ordnerAufgabe(s, [sp, neueId, pfad]() -> QFuture<void> {
            ProduktionsOrdner* d = _dienst(*sp);
            const Production* q = sp->productionById(neueId);
            // Moved already by a write of its folder that came first.
            if (!d || !q || sp->_ordnerVon.value(neueId) != pfad) return fertig();
            return ausDemKorbHolen(*sp, *d, neueId, pfad, q->name);
        });
    }
    _ordnerVormerken(s, neueId, 2500);
}

void endgueltigLoeschen(AppState& s, const QString& id) {
    const auto it = std::find_if(s.papierkorb.begin(), s.papierkorb.end(),
                                 [&](const PapierkorbEintrag& e) { return e.id == id; });
    if (it == s.papierkorb.end()) return;
    const std::optional<QString> ordner = it->ordner;
    s.papierkorb.erase(it);
    _papierkorbSpeichern(s);
    CrashLog::spur(QStringLiteral("Produktion endgültig gelöscht"));
    s.notifyListeners();
    if (!ordner) return;
    const QString korb = stammOrdner(*ordner);
    if (QFileInfo(korb).fileName() != u"Papierkorb") return;
    const QString pfad = *ordner;
    _ordnerAufgabe(s, [korb, pfad]() -> QFuture<void> {
        ProduktionsOrdner dienst(stammOrdner(korb));
        return dienst.endgueltigLoeschen(pfad);
    });
}

void papierkorbLeeren(AppState& s) {
    const QList<PapierkorbEintrag> alle = s.papierkorb;
    for (const PapierkorbEintrag& e : alle) endgueltigLoeschen(s, e.id);
}

// ---- Texts ----

QString fortschrittTitel(const AppState& s) {
    return s.waehle(QStringLiteral("Medien werden in die Produktionsordner kopiert"),
                    QStringLiteral("Copying media into the production folders"));
}

QString fortschrittHinweis(const AppState& s) {
    return s.waehle(QStringLiteral("Kulisso bleibt dabei bedienbar."), QStringLiteral("You can keep working in Kulisso meanwhile."));
}

QString fortschrittZeile(const AppState& s, const OrdnerFortschritt& f) {
    return f.name + QStringLiteral(" · ") + QString::number(f.position) + s.waehle(QStringLiteral(" von "), QStringLiteral(" of ")) +
           QString::number(f.anzahl);
}

QString fortschrittBytes(const AppState& s, const OrdnerFortschritt& f) {
    const QString sprache = s.tr().localeName();
    return groesseLesbar(f.fertig, sprache) + s.waehle(QStringLiteral(" von "), QStringLiteral(" of ")) +
           groesseLesbar(f.gesamt, sprache);
}

QString zurueckText(const AppState& s, const QString& name) {
    return s.waehle(QStringLiteral("„") + name + QStringLiteral("“ ist wieder da."),
                    QStringLiteral("“") + name + QStringLiteral("” is back."));
}

QString loeschenFrage(const AppState& s, const QString& name) {
    return s.waehle(QStringLiteral("„") + name +
                        QStringLiteral("“ wird endgültig gelöscht, samt ihrem Ordner im Papierkorb. Das lässt sich nicht "
                                       "rückgängig machen."),
                    QStringLiteral("“") + name +
                        QStringLiteral("” will be deleted permanently, including its folder in the trash. This cannot be "
                                       "undone."));
}

QString leerenFrage(const AppState& s, int anzahl) {
    return s.tr().anzahl(anzahl, QStringLiteral("Eine Produktion wird"), QStringLiteral("%1 Produktionen werden"),
                    QStringLiteral("One production will be"), QStringLiteral("%1 productions will be")) +
           s.waehle(QStringLiteral(" endgültig gelöscht, samt ihren Ordnern im Papierkorb. Das lässt sich nicht "
                                   "rückgängig machen."),
                    QStringLiteral(" deleted permanently, including their folders in the trash. This cannot be "
                                   "undone."));
}

}  // namespace kulisso::AppStatePapierkorb
