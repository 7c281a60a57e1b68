#include "services/geteilt/shared_abgleich.h"

#include "l10n/app_localizations.h"
#include "services/geteilt/shared_file.h"
#include "utils/absturz/crash_log.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace kulisso {

namespace {

struct AbgleichArbeit {
    std::optional<Json> merged, neueBasis;
    std::optional<QString> stempel, fehler;
    bool keineDatei = false;
    bool unerreichbar = false;  // found before anything was touched: not logged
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
                             const Json& gesendet, const std::optional<MedienAuftrag>& auftrag) {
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
        r.merged = isMasterRole(rolle) && basis ? mergeMaster(*datei, gesendet, *basis)
                                                : mergeForRole(*datei, gesendet, rolle, basis ? &*basis : nullptr);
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
    if (m_offen && !m_busy) {
        m_offen = false;
        planeSpeichern();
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
    if (m_speichern.isActive() || m_busy) return QStringLiteral("pending");
    return m_autoSync ? QStringLiteral("ok") : QStringLiteral("manual");
}

void SharedAbgleich::planeSpeichern() {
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
    planeSpeichern();
}

void SharedAbgleich::abgleichNachholen() {
    if (m_offen && !m_busy) {
        m_offen = false;
        planeSpeichern();
    }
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
    auto* w = new QFutureWatcher<AbgleichArbeit>(this);
    connect(w, &QFutureWatcher<AbgleichArbeit>::finished, this, [this, w, generation, danach, automatisch, speichern] {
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
            if (!jetzt || jetzt->dump() == a.gesendet.dump()) {
                m_haken.uebernehmen(*a.merged);
            } else {
                m_haken.uebernehmen(mergeMaster(*a.merged, *jetzt, a.gesendet));
                m_offen = true;
            }
            m_gesehen = true;
            m_fehlt = false;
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
                         : abgleichLaden(pfad, rolle, basis, form, auftrag);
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
                planeSpeichern();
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
            if (e.fehler && !e.keineDatei) m_fehler = e.fehler;
            else if (!e.fehler) {
                m_fehler.reset();
                m_zuletzt = QDateTime::currentDateTime();
            }
            emit geaendert();
        });
    };
    if (m_stempel && m_speichern.isActive()) {
        // Local edits reach the file before it is read.
        m_speichern.stop();
        starteZyklus(true, [ziehen](const Ergebnis&) { ziehen(); });
        return;
    }
    ziehen();
}

}  // namespace kulisso
