#include "services/geteilt/shared_abgleich.h"

#include "l10n/app_localizations.h"
#include "services/geteilt/shared_file.h"
#include "utils/absturz/crash_log.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>

namespace kulisso {

namespace {

struct AbgleichArbeit {
    std::optional<Json> merged, neueBasis;
    std::optional<QString> stempel, fehler;
    bool keineDatei = false;
    bool unerreichbar = false;  // found before anything was touched: not logged
    bool lokalVoraus = false;   // a pull kept local changes the file lacks
    bool lokalGeprueft = false; // ... and could tell (it had a baseline)
    Json gesendet;  // the sent form, naming media the save moved to numbered names
    MedienErgebnis vorher, nachher;
};

void abgleichMedienVereinen(MedienErgebnis& in, const MedienErgebnis& von) {
    for (auto it = von.neuePfade.cbegin(); it != von.neuePfade.cend(); ++it) in.neuePfade.insert(it.key(), it.value());
    in.aufgefrischt = in.aufgefrischt || von.aufgefrischt;
    if (von.neuesTextbuch) in.neuesTextbuch = von.neuesTextbuch;
    if (von.neuerStempel) in.neuerStempel = von.neuerStempel;
    in.fehler += von.fehler;
}

QString abgleichAnspruchFeld(const Json& anspruch, const char* k) {
    const auto it = anspruch.is_object() ? anspruch.find(k) : anspruch.end();
    return anspruch.is_object() && it != anspruch.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                                          : QString();
}

// Keeps the file's side of every conflict as a conflict note in the merged map.
void abgleichKonflikteFesthalten(Json& merged, const MergeKonflikte& k, const Json& datei, const Json& anspruch) {
    if (k.empty()) return;
    konfliktNotizenAnhaengen(merged, k, abgleichAnspruchFeld(anspruch, "host"),
                             letzterAndererSchreiber(datei, abgleichAnspruchFeld(anspruch, "mid")));
}

// The merged map holds something of this computer's that the file lacks. What every
// computer writes for itself (the mark, the change stamp, its own PDF name, the claims)
// does not count.
bool abgleichLokalVoraus(const Json& merged, const Json& datei) {
    Json a = merged, b = datei;
    for (Json* j : {&a, &b})
        if (j->is_object())
            for (const char* k : {"_geteilt", "geaendert", "textbookPdfFile", "_collabRoles"}) j->erase(k);
    return a.dump() != b.dump();
}

// The save under the lock. "master" with a baseline merges three-way; without one it
// merges without reference like every other role, so nothing local that the file lacks
// is taken for a deletion.
AbgleichArbeit abgleichSpeichern(const QString& pfad, const QString& rolle, const std::optional<Json>& basis,
                                 const Json& anspruch, const Json& form, const std::optional<MedienAuftrag>& auftrag) {
    AbgleichArbeit r;
    r.gesendet = form;
    const Json& gesendet = r.gesendet;
    try {
        if (!QFileInfo(QFileInfo(pfad).absolutePath()).isDir()) {
            r.fehler = SharedFehler::unerreichbar(QFileInfo(pfad).absolutePath()).text();
            r.unerreichbar = true;
            return r;
        }
        if (auftrag) {
            r.vorher = regiebuchAbgleichen(pfad, *auftrag);
            if (r.vorher.neuesTextbuch) r.gesendet["textbookPdfFile"] = r.vorher.neuesTextbuch->toStdString();
            abgleichMedienVereinen(r.vorher, medienSchieben(pfad, *auftrag, &r.gesendet));
        }
        const Json geschrieben = isMasterRole(rolle) && basis
                                     ? SharedFile::saveMergedMaster(*basis, anspruch, gesendet, pfad)
                                     : SharedFile::saveMerged(basis ? &*basis : nullptr, anspruch, rolle, gesendet, pfad);
        r.merged = geschrieben;
        r.neueBasis = geschrieben;
        r.stempel = SharedFile::changeStamp(pfad);
        if (auftrag) r.nachher = medienHolen(pfad, *auftrag, geschrieben);
    } catch (const std::exception& f) {
        r.fehler = tr2(QStringLiteral("Speichern fehlgeschlagen: "), QStringLiteral("Saving failed: ")) +
                   QString::fromStdString(f.what());
    }
    return r;
}

AbgleichArbeit abgleichLaden(const QString& pfad, const QString& rolle, const std::optional<Json>& basis,
                             const Json& anspruch, const Json& gesendet, const std::optional<MedienAuftrag>& auftrag) {
    AbgleichArbeit r;
    r.gesendet = gesendet;
    try {
        const std::optional<Json> datei = SharedFile::read(pfad);
        if (!datei) {
            if (QFileInfo::exists(pfad)) {
                r.fehler = tr2(QStringLiteral("Geteilte Datei vorhanden, aber nicht lesbar: Netzwerk/NAS prüfen."),
                               QStringLiteral("The shared file exists but cannot be read, check the network/NAS."));
            } else {
                r.keineDatei = true;
                r.fehler = tr2(QStringLiteral("Noch keine geteilte Datei vorhanden."), QStringLiteral("No shared file yet."));
            }
            return r;
        }
        MergeKonflikte konflikte;
        r.merged = isMasterRole(rolle) && basis ? mergeMaster(*datei, gesendet, *basis, &konflikte)
                                                : mergeForRole(*datei, gesendet, rolle, basis ? &*basis : nullptr, &konflikte);
        abgleichKonflikteFesthalten(*r.merged, konflikte, *datei, anspruch);
        // Without a baseline the merge cannot tell a local change from a stale copy, so
        // it cannot say the file holds everything of this computer's; but what it kept
        // of this computer's (additions, the notes of what gave way) goes out all the same.
        r.lokalGeprueft = basis && roleCanWrite(rolle);
        r.lokalVoraus = roleCanWrite(rolle) && abgleichLokalVoraus(*r.merged, *datei);
        r.neueBasis = *datei;
        r.stempel = SharedFile::changeStamp(pfad);
        if (auftrag) {
            r.nachher = regiebuchAbgleichen(pfad, *auftrag);
            abgleichMedienVereinen(r.nachher, medienHolen(pfad, *auftrag, *r.merged));
        }
    } catch (const std::exception& f) {
        r.fehler = tr2(QStringLiteral("Laden fehlgeschlagen: "), QStringLiteral("Loading failed: ")) +
                   QString::fromStdString(f.what());
    }
    return r;
}

bool istEingefroren(const SharedAbgleich::Haken& h) { return h.eingefroren && h.eingefroren(); }

}  // namespace

SharedAbgleich::SharedAbgleich(Haken haken, QObject* parent) : QObject(parent), m_haken(std::move(haken)) {
    m_speichern.setSingleShot(true);
    m_speichern.setInterval(speichernNachMs);
    connect(&m_speichern, &QTimer::timeout, this, &SharedAbgleich::speichernFaellig);
    m_poll.setInterval(pollAlleMs);
    connect(&m_poll, &QTimer::timeout, this, &SharedAbgleich::tick);
}

SharedAbgleich::~SharedAbgleich() = default;

void SharedAbgleich::verknuepfe(const QString& pfad, const QString& rolle, std::optional<Json> baseline, bool gesehen,
                                bool behalteFehlt) {
    ++m_generation;
    if (pfad != m_pfad) {
        // What another file was owed belongs to it; a pull of that production finds it again.
        m_ausstehend = false;
        m_ausstehendSeit.reset();
        m_ausstehendZahl = 0;
        m_schreibFehler.reset();
        m_konflikte.clear();
    }
    m_pfad = pfad;
    m_rolle = rolle;
    m_baseline = std::move(baseline);
    m_gesehen = gesehen;
    m_stempel.reset();
    if (!behalteFehlt) {
        m_fehler.reset();
        m_fehlt = false;
    }
    m_busy = false;
    m_pruefeGerade = false;
    m_speichern.stop();
    // Changes owed to the same file (a new role, a new baseline) still go out.
    if (m_ausstehend) speichernArmieren();
    emit geaendert();
}

void SharedAbgleich::stimmtMitDatei() {
    m_speichern.stop();
    m_ausstehend = false;
    m_ausstehendSeit.reset();
    m_ausstehendZahl = 0;
    m_schreibFehler.reset();
    emit geaendert();
}

void SharedAbgleich::setzeAutoSync(bool an) {
    m_autoSync = an;
    emit geaendert();
}

void SharedAbgleich::starte() { m_poll.start(); }

void SharedAbgleich::anhalten() {
    m_poll.stop();
    m_speichern.stop();
}

void SharedAbgleich::zumSchluss(int grenzeMs) {
    m_poll.stop();
    QEventLoop warten;
    // The loop ends when no save is armed or running; one armed meanwhile runs at once.
    const auto weiter = [this, &warten] {
        if (m_busy) return;
        if (m_speichern.isActive()) {
            m_speichern.stop();
            speichernFaellig();
            if (m_busy) return;
        }
        warten.quit();
    };
    // An edit made during a sync, and a change the file still lacks (a save that failed or
    // never ran), are written too while the sync is automatic.
    if (m_offen && !m_busy) {
        m_offen = false;
        planeSpeichern();
    } else if (m_ausstehend && m_autoSync && !m_busy) {
        speichernArmieren();
    }
    if (!m_busy && !m_speichern.isActive()) return;
    const QMetaObject::Connection c = connect(this, &SharedAbgleich::geaendert, &warten, weiter);
    QTimer::singleShot(grenzeMs, &warten, &QEventLoop::quit);
    weiter();
    if (m_busy) warten.exec();
    disconnect(c);
    m_speichern.stop();
}

QString SharedAbgleich::status() const {
    if (m_pfad.isEmpty()) return QStringLiteral("off");
    if (istEingefroren(m_haken)) return QStringLiteral("paused");
    if (m_fehler) return QStringLiteral("error");
    if (m_speichern.isActive() || m_busy || (m_ausstehend && m_autoSync)) return QStringLiteral("pending");
    return m_autoSync ? QStringLiteral("ok") : QStringLiteral("manual");
}

void SharedAbgleich::planeSpeichern() {
    if (m_pfad.isEmpty() || m_uebernimmt) return;
    if (roleCanWrite(m_rolle)) {
        ++m_aenderungen;
        ++m_ausstehendZahl;
        if (!m_ausstehend) {
            m_ausstehend = true;
            m_ausstehendSeit = QDateTime::currentDateTime();
            emit geaendert();
        }
    }
    speichernArmieren();
}

void SharedAbgleich::speichernArmieren() {
    if (m_pfad.isEmpty() || m_uebernimmt) return;
    if (istEingefroren(m_haken)) {
        m_gehalten = true;
        return;
    }
    if (!m_autoSync || m_busy) return;
    if (m_fehlt) {
        m_gehalten = true;
        return;
    }
    if (!roleCanWrite(m_rolle)) return;
    m_speichern.start();
    emit geaendert();
}

void SharedAbgleich::nachholen() {
    if (!m_gehalten) return;
    m_gehalten = false;
    speichernArmieren();
}

void SharedAbgleich::abgleichNachholen() {
    if (m_offen && !m_busy) {
        m_offen = false;
        speichernArmieren();
    }
}

void SharedAbgleich::fehlerNachZiehen(const std::optional<QString>& zugFehler, bool keineDatei) {
    if (zugFehler) {
        if (!keineDatei) m_fehler = zugFehler;
        return;
    }
    m_fehler = m_ausstehend ? m_schreibFehler : std::nullopt;
    m_zuletzt = QDateTime::currentDateTime();
}

void SharedAbgleich::speichernFaellig() {
    if (istEingefroren(m_haken)) {
        m_gehalten = true;
        return;
    }
    if (m_busy) {
        m_speichern.start();
        return;
    }
    starteZyklus(true, [this](const Ergebnis& e) {
        if (!e.fehler) {
            m_fehler.reset();
            m_zuletzt = QDateTime::currentDateTime();
        } else {
            m_fehler = e.fehler;
        }
        abgleichNachholen();
        emit geaendert();
    });
}

void SharedAbgleich::starteZyklus(bool speichern, std::function<void(const Ergebnis&)> danach, bool automatisch) {
    const std::optional<Json> gesendet = m_haken.gesendeteForm ? m_haken.gesendeteForm() : std::nullopt;
    if (!gesendet) {
        Ergebnis e;
        e.fehler = tr2(QStringLiteral("Keine Produktion geöffnet."), QStringLiteral("No production is open."));
        danach(e);
        return;
    }
    const std::optional<MedienAuftrag> auftrag = m_haken.medienAuftrag ? m_haken.medienAuftrag() : std::nullopt;
    if (automatisch) m_busy = true;
    const int generation = m_generation;
    const quint64 aenderungen = m_aenderungen;
    const int mitgeschickt = m_ausstehendZahl;
    auto* w = new QFutureWatcher<AbgleichArbeit>(this);
    connect(w, &QFutureWatcher<AbgleichArbeit>::finished, this,
            [this, w, generation, danach, automatisch, speichern, aenderungen, mitgeschickt] {
        w->deleteLater();
        const AbgleichArbeit a = w->result();
        if (a.fehler && !a.keineDatei && !a.unerreichbar)
            CrashLog::record(*a.fehler, std::nullopt, speichern ? QStringLiteral("shared-save") : QStringLiteral("shared-pull"));
        // A cycle of an earlier link: its busy flag was dropped with that link.
        if (generation != m_generation) return;
        // While the result goes in, the save step it runs arms nothing: edits made during
        // the cycle go out through the catch-up save.
        m_uebernimmt = true;
        if (m_haken.vorher) m_haken.vorher(a.vorher);
        if (a.merged) {
            // Edits made while the file was busy win over what the cycle brought and go
            // out with one more save.
            const std::optional<Json> jetzt = m_haken.gesendeteForm ? m_haken.gesendeteForm() : std::nullopt;
            const QStringList vorher = konfliktNotizIds(jetzt ? *jetzt : a.gesendet);
            const bool unveraendert = !jetzt || jetzt->dump() == a.gesendet.dump();
            Json genommen;
            if (unveraendert) {
                genommen = *a.merged;
            } else {
                MergeKonflikte k;
                genommen = mergeMaster(*a.merged, *jetzt, a.gesendet, &k);
                if (!k.empty())
                    abgleichKonflikteFesthalten(genommen, k, *a.merged,
                                                m_haken.anspruchGeben ? m_haken.anspruchGeben() : m_haken.anspruch);
                m_offen = true;
            }
            // Told with the notice of the production taken over.
            const QStringList neu = neueKonfliktNotizen(genommen, vorher);
            if (!neu.isEmpty()) {
                m_konflikte = neu;
                ++m_konfliktNummer;
            }
            m_haken.uebernehmen(genommen);
            if (speichern && unveraendert && aenderungen == m_aenderungen && !a.fehler) {
                m_ausstehend = false;
                m_ausstehendSeit.reset();
                m_ausstehendZahl = 0;
            } else if (speichern && !a.fehler) {
                // What was sent is in the file; the edits made meanwhile still wait.
                m_ausstehendZahl = std::max(0, m_ausstehendZahl - mitgeschickt);
            }
            if (!speichern && a.lokalVoraus && roleCanWrite(m_rolle)) {
                // A change that missed its save (the program ended first, a save failed)
                // goes out now.
                if (!m_ausstehend) m_ausstehendSeit = QDateTime::currentDateTime();
                m_ausstehend = true;
                m_offen = true;
            } else if (!speichern && a.lokalGeprueft && unveraendert && aenderungen == m_aenderungen) {
                // The file holds everything of this computer's.
                m_ausstehend = false;
                m_ausstehendSeit.reset();
                m_ausstehendZahl = 0;
            }
            m_gesehen = true;
            m_fehlt = false;
        }
        if (speichern) {
            if (!a.fehler) {
                // The write went through: an earlier failed one no longer stands.
                if (m_schreibFehler && m_fehler == m_schreibFehler) m_fehler.reset();
                m_schreibFehler.reset();
            } else if (m_ausstehend) {
                m_schreibFehler = a.fehler;
            }
        }
        if (m_haken.nachher) m_haken.nachher(a.nachher);
        if (a.neueBasis) {
            m_baseline = a.neueBasis;
            if (m_haken.basisNeu) m_haken.basisNeu(*a.neueBasis);
        }
        if (a.merged && m_haken.nachAbgleich) m_haken.nachAbgleich(*a.merged);
        if (a.stempel) m_stempel = a.stempel;
        m_uebernimmt = false;
        if (automatisch) m_busy = false;
        Ergebnis e;
        e.merged = a.merged;
        e.neueBasis = a.neueBasis;
        e.stempel = a.stempel;
        e.fehler = a.fehler;
        e.keineDatei = a.keineDatei;
        danach(e);
    });
    const QString pfad = m_pfad, rolle = m_rolle;
    const std::optional<Json> basis = m_baseline;
    const Json anspruch = m_haken.anspruchGeben ? m_haken.anspruchGeben() : m_haken.anspruch;
    const Json form = *gesendet;
    w->setFuture(QtConcurrent::run([speichern, pfad, rolle, basis, anspruch, form, auftrag] {
        return speichern ? abgleichSpeichern(pfad, rolle, basis, anspruch, form, auftrag)
                         : abgleichLaden(pfad, rolle, basis, anspruch, form, auftrag);
    }));
    emit geaendert();
}

void SharedAbgleich::speichernJetzt(std::function<void(std::optional<QString>)> fertig) {
    if (m_pfad.isEmpty()) {
        fertig(tr2(QStringLiteral("Diese Produktion ist mit keinem Ordner verknüpft."),
                   QStringLiteral("This production is not linked to any folder.")));
        return;
    }
    starteZyklus(true, [this, fertig](const Ergebnis& e) {
        abgleichNachholen();
        emit geaendert();
        fertig(e.fehler);
    }, false);
}

void SharedAbgleich::ladenJetzt(std::function<void(std::optional<QString>)> fertig) {
    if (m_pfad.isEmpty()) {
        fertig(tr2(QStringLiteral("Diese Produktion ist mit keinem Ordner verknüpft."),
                   QStringLiteral("This production is not linked to any folder.")));
        return;
    }
    starteZyklus(false, [this, fertig](const Ergebnis& e) {
        abgleichNachholen();
        emit geaendert();
        fertig(e.fehler);
    }, false);
}

void SharedAbgleich::tick() {
    if (istEingefroren(m_haken) || !m_autoSync || m_busy || m_pfad.isEmpty() || m_pruefeGerade) return;
    m_pruefeGerade = true;
    const QString pfad = m_pfad;
    const int generation = m_generation;
    auto lies = [this, pfad, generation](std::function<void(std::optional<QString>)> weiter) {
        auto* w = new QFutureWatcher<std::optional<QString>>(this);
        connect(w, &QFutureWatcher<std::optional<QString>>::finished, this, [this, w, generation, weiter] {
            w->deleteLater();
            if (generation != m_generation) {
                m_pruefeGerade = false;
                return;
            }
            weiter(w->result());
        });
        w->setFuture(QtConcurrent::run([pfad] { return SharedFile::changeStamp(pfad); }));
    };
    lies([this, lies](std::optional<QString> erster) {
        if (erster) {
            nachStempel(erster);
            return;
        }
        // A NAS that blinks is not yet a lost file: one more look a moment later.
        QTimer::singleShot(fehltNochmalNachMs, this, [lies, this] { lies([this](std::optional<QString> s) { nachStempel(s); }); });
    });
}

void SharedAbgleich::nachStempel(std::optional<QString> stempel) {
    m_pruefeGerade = false;
    if (m_busy) return;
    if (!stempel) {
        if ((!m_stempel && !m_gesehen) || m_fehlt) return;
        m_fehlt = true;
        m_speichern.stop();
        m_fehler = tr2(QStringLiteral("Geteilte Datei nicht gefunden: Netzlaufwerk getrennt oder Datei gelöscht. "
                                      "Automatisches Speichern pausiert."),
                       QStringLiteral("Shared file not found, network drive disconnected or file deleted. Automatic "
                                      "saving is paused."));
        emit geaendert();
        return;
    }
    if (m_fehlt) {
        // Back: pull what others wrote, then send what was held.
        m_fehlt = false;
        m_fehler.reset();
        emit geaendert();
        starteZyklus(false, [this, stempel](const Ergebnis&) {
            abgleichNachholen();
            m_stempel = stempel;
            if (m_gehalten) {
                m_gehalten = false;
                speichernArmieren();
            }
            emit geaendert();
        });
        return;
    }
    if (m_stempel && *m_stempel == *stempel) return;
    auto ziehen = [this, stempel] {
        m_stempel = stempel;
        starteZyklus(false, [this](const Ergebnis& e) {
            abgleichNachholen();
            fehlerNachZiehen(e.fehler, e.keineDatei);
            emit geaendert();
        });
    };
    if (m_stempel && m_speichern.isActive()) {
        // Local edits reach the file before it is read.
        m_speichern.stop();
        starteZyklus(true, [this, ziehen](const Ergebnis& e) {
            if (e.fehler) m_fehler = e.fehler;
            ziehen();
        });
        return;
    }
    ziehen();
}

}  // namespace kulisso
