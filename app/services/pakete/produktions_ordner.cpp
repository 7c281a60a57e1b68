#include "services/pakete/produktions_ordner.h"

#include "utils/dateien/dateiname.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/show_paket.h"
#include "utils/dateien/umbenennungen.h"
#include "utils/host/abschluss.h"
#include "utils/host/hintergrund.h"
#include "quelm/io/file_system.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QThreadPool>
#include <QPromise>

#include <sys/stat.h>

namespace kulisso {

struct ProduktionsOrdner::Zustand {
    QString basis;
    QString protokolle;  // the journals of renames; empty: the renames one by one
    std::shared_ptr<FileSystem> fs;
    // Folder path -> the journal of the move that put it there, kept until the caller's
    // note of the new path is safe (under `sperre`).
    QHash<QString, QString> offeneBewegungen;
    // Show-file path -> the JSON text this object last wrote there (memory only; its
    // pieces share the kept texts they were written from). The worker writes it while
    // the GUI thread may make or drop the object, hence the lock.
    QMutex sperre;
    QHash<QString, StueckText> geschrieben;
};

namespace {

const QString kPapierkorb = QStringLiteral("Papierkorb");

// The one worker of all folder work: a pool with a single thread runs its jobs one at a
// time, first queued first run. Quitting runs out its queue: what it holds are the
// writes the state's last save handed over.
QThreadPool* ordnerArbeiter() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        beimAbschluss(AbschlussStufe::ordner, nullptr, [p] { p->waitForDone(); });
        return p;
    }();
    return pool;
}

// Refuses a tree nested deeper than outside JSON may nest before it is copied (a copy
// recurses once per level).
void ordnerJsonTiefePruefen(const Json& v, int tiefe) {
    if (!v.is_object() && !v.is_array()) return;
    if (tiefe >= kMaxJsonTiefe) throw JsonZuTiefFehler();
    for (const Json& e : v) ordnerJsonTiefePruefen(e, tiefe + 1);
}

// Recurses once per level; deeper than outside JSON may nest is refused.
void medienPfadeSammeln(const Json& v, QSet<QString>& r, int tiefe) {
    if (!v.is_object() && !v.is_array()) return;
    if (tiefe >= kMaxJsonTiefe) throw JsonZuTiefFehler();
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const Json& w = it.value();
            const std::string& k = it.key();
            if ((k == "filePath" || k == "photoPath" || k == "file") && w.is_string()) {
                if (!w.get_ref<const std::string&>().empty()) r.insert(qText(w));
            } else {
                medienPfadeSammeln(w, r, tiefe + 1);
            }
        }
    } else {
        for (const Json& e : v) medienPfadeSammeln(e, r, tiefe + 1);
    }
}

struct Status {
    bool da = false;
    struct stat st {};
};
Status lstatVon(const QString& p) {
    Status s;
    s.da = ::lstat(QFile::encodeName(p).constData(), &s.st) == 0;
    return s;
}
bool istEchterOrdner(const QString& p) {
    const Status s = lstatVon(p);
    return s.da && S_ISDIR(s.st.st_mode);
}

QString letzterTeil(const QString& ordner) { return QFileInfo(QDir::cleanPath(ordner)).fileName(); }

// Runs `arbeit` on the folder worker; any failure reaches the future as OrdnerFehler.
// The future comes from a promise, not from QtConcurrent::run: a thread that waits on a
// future of QtConcurrent may take its job out of the queue and run it itself, beside
// the job the worker is running, and the order of the jobs is lost.
template <class F>
auto einreihen(F arbeit) -> QFuture<decltype(arbeit())> {
    using T = decltype(arbeit());
    auto versprechen = std::make_shared<QPromise<T>>();
    QFuture<T> zukunft = versprechen->future();
    versprechen->start();
    ordnerArbeiter()->start([versprechen, arbeit = std::move(arbeit)]() mutable {
        // A show file written after an edit may wait, a GO may not: the worker gives the
        // GUI thread the core first (by weight, so that a full machine still runs it out).
        alsHintergrundThread();
        try {
            if constexpr (std::is_void_v<T>)
                arbeit();
            else
                versprechen->addResult(arbeit());
        } catch (const OrdnerFehler& e) {
            versprechen->setException(e);
        } catch (const std::exception& e) {
            versprechen->setException(OrdnerFehler(QString::fromUtf8(e.what())));
        }
        versprechen->finish();
    });
    return zukunft;
}

void verschiebeOrdner(const QString& von, const QString& nach) {
    try {
        verschiebe(von, nach);
    } catch (const DateiFehler& e) {
        throw OrdnerFehler(QString::fromUtf8(e.what()));
    }
}

}  // namespace

ProduktionsOrdner::ProduktionsOrdner(const QString& basis, const QString& protokolle, std::shared_ptr<FileSystem> dateisystem)
    : m_z(std::make_shared<Zustand>()) {
    m_z->basis = QDir::cleanPath(basis);
    m_z->protokolle = protokolle;
    m_z->fs = dateisystem ? std::move(dateisystem) : FileSystem::platform();
}
ProduktionsOrdner::ProduktionsOrdner(std::shared_ptr<Zustand> z) : m_z(std::move(z)) {}

const QString& ProduktionsOrdner::basis() const { return m_z->basis; }
QString ProduktionsOrdner::papierkorb() const { return QDir(m_z->basis).filePath(kPapierkorb); }

QString ProduktionsOrdner::dateiIn(const QString& ordner) {
    const QString o = QDir::cleanPath(ordner);
    return QDir(o).filePath(letzterTeil(o) + QStringLiteral(".kulisso"));
}

QSet<QString> ProduktionsOrdner::medienPfade(const Json& wert) {
    QSet<QString> r;
    medienPfadeSammeln(wert, r, 0);
    return r;
}

QString ProduktionsOrdner::freierOrdner(const QString& name, const QSet<QString>& belegt, const QString& ausser) const {
    const QString getrimmt = name.trimmed();
    const QString basisName = erlaubterDateiname(getrimmt.isEmpty() ? QStringLiteral("Produktion") : getrimmt);
    const QString ausserSauber = ausser.isEmpty() ? QString() : QDir::cleanPath(ausser);
    const QDir dir(m_z->basis);
    // Entries of the root ignoring case too: the root may be copied to a volume that
    // does not tell Show from show.
    QSet<QString> vorhanden;
    for (const QString& n : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        vorhanden.insert(n.toLower());
    auto frei = [&](const QString& k) {
        if (!ausserSauber.isEmpty() && k.compare(ausserSauber, Qt::CaseInsensitive) == 0) return true;
        for (const QString& b : belegt)
            if (QDir::cleanPath(b).compare(k, Qt::CaseInsensitive) == 0) return false;
        return !vorhanden.contains(QFileInfo(k).fileName().toLower()) && !lstatVon(k).da;
    };
    QString kandidat = dir.filePath(basisName);
    for (int n = 2; !frei(kandidat); ++n) kandidat = dir.filePath(basisName + QStringLiteral(" (%1)").arg(n));
    return kandidat;
}

bool ProduktionsOrdner::brauchtKopie(const QString& quelle, const QString& ziel) const {
    const Status z = lstatVon(ziel);
    if (!z.da) return true;
    const Status q = lstatVon(quelle);
    if (!q.da) throw DateiFehler(quelle + QStringLiteral(": nicht lesbar"));
    if (!S_ISREG(z.st.st_mode) || q.st.st_size != z.st.st_size) return true;
    const auto& a = q.st.st_mtim;
    const auto& b = z.st.st_mtim;
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

void ProduktionsOrdner::vergiss(const QString& showDatei) {
    QMutexLocker l(&m_z->sperre);
    m_z->geschrieben.remove(showDatei);
}

// ---- Writing ----

QStringList ProduktionsOrdner::schreibenJetzt(const QString& ordnerRoh, const Json& json, const Fortschritt& fortschritt,
                                              const QString& regiebuch) {
    ordnerJsonTiefePruefen(json, 0);
    return schreibenJetzt(ordnerRoh, Json(json), fortschritt, regiebuch);
}

QStringList ProduktionsOrdner::schreibenJetzt(const QString& ordnerRoh, Json&& json, const Fortschritt& fortschritt,
                                              const QString& regiebuch) {
    const QString ordner = QDir::cleanPath(ordnerRoh);
    if (!QDir().mkpath(ordner)) throw OrdnerFehler(ordner + QStringLiteral(": Ordner kann nicht angelegt werden"));
    // One status read per path; only a regular file that the path itself names is carried.
    QSet<QString> vorhanden;
    for (const QString& p : medienPfade(json))
        if (istRegulaereDatei(p)) vorhanden.insert(p);
    const ShowPaket paket = schnuereShowPaket(std::move(json), [&](const QString& p) { return vorhanden.contains(p); });
    // Compared and written as the UTF-8 bytes the dump gives (a show file is megabytes).
    StueckText text;
    text.eigen = paket.json.dump(2);
    return ablegen(dateiIn(ordner), paket, std::move(text), fortschritt, regiebuch);
}

QStringList ProduktionsOrdner::schreibenTextJetzt(const QString& ordnerRoh, const TextMachen& machen,
                                                  const Fortschritt& fortschritt, const QString& regiebuch) {
    const QString ordner = QDir::cleanPath(ordnerRoh);
    if (!QDir().mkpath(ordner)) throw OrdnerFehler(ordner + QStringLiteral(": Ordner kann nicht angelegt werden"));
    ShowTextPacker packer([](const QString& p) { return istRegulaereDatei(p); });
    StueckText text = machen(packer);
    return ablegen(dateiIn(ordner), packer.ergebnis(), std::move(text), fortschritt, regiebuch);
}

QStringList ProduktionsOrdner::ablegen(const QString& show, const ShowPaket& paket,
                                       StueckText text, const Fortschritt& fortschritt, const QString& regiebuch) {
    const QDir medien(show + QStringLiteral(".medien"));
    QStringList ergebnis = paket.fehlend;

    struct Kopie {
        QString quelle, ziel;
        qint64 groesse;
    };
    QList<Kopie> kopien;
    auto vormerken = [&](const QString& quelle, const QString& ziel) {
        try {
            if (brauchtKopie(quelle, ziel)) kopien.append({quelle, ziel, qint64(lstatVon(quelle).st.st_size)});
        } catch (const DateiFehler&) {
            ergebnis.append(quelle);
        }
    };
    for (const PaketMedium& m : paket.medien) vormerken(m.quelle, medien.filePath(m.nameImPaket));
    if (!regiebuch.isEmpty()) {
        if (istRegulaereDatei(regiebuch)) vormerken(regiebuch, medien.filePath(QStringLiteral("regiebuch.pdf")));
        else ergebnis.append(regiebuch);
    }

    qint64 gesamt = 0, fertig = 0;
    for (const Kopie& k : kopien) gesamt += k.groesse;
    for (const Kopie& k : kopien) {
        if (fortschritt) fortschritt(fertig, gesamt, _dateiname(k.quelle));
        try {
            kopiereRegulaereDatei(k.quelle, k.ziel);
        } catch (const DateiFehler&) {
            ergebnis.append(k.quelle);
        }
        fertig += k.groesse;
    }
    if (!kopien.isEmpty() && fortschritt) fortschritt(gesamt, gesamt, QString());

    bool unveraendert;
    {
        QMutexLocker l(&m_z->sperre);
        const auto it = m_z->geschrieben.constFind(show);
        unveraendert = it != m_z->geschrieben.constEnd() && *it == text;
    }
    if (!unveraendert || !istRegulaereDatei(show)) {
        try {
            schreibeAtomar(show, text.stuecke());
        } catch (const DateiFehler& e) {
            throw OrdnerFehler(QString::fromUtf8(e.what()));
        }
        QMutexLocker l(&m_z->sperre);
        m_z->geschrieben.insert(show, std::move(text));
    }
    ergebnis.removeDuplicates();
    return ergebnis;
}

// ---- Moves ----

namespace {

// The renames inside a folder named `teil` that bring its show file (and the media folder
// beside it) in line with that name, as (from, to) names within the folder: none when
// its show file already carries the name or it has none. `dir` is the folder as it lies
// now, wherever that is.
QList<std::pair<QString, QString>> innenUmbenennungen(const QDir& dir, const QString& teil) {
    QStringList shows;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
        if (fi.fileName().endsWith(QStringLiteral(".kulisso"), Qt::CaseInsensitive)) shows.append(fi.fileName());
    // A show file that already carries the folder's name is the one that counts; it is
    // never replaced by another show file of the folder.
    const QString soll = teil + QStringLiteral(".kulisso");
    if (shows.isEmpty() || shows.contains(soll)) return {};
    const QString alt = shows.first();
    QList<std::pair<QString, QString>> r{{alt, soll}};
    const QString altMedien = alt + QStringLiteral(".medien");
    if (istEchterOrdner(dir.filePath(altMedien)) && !lstatVon(dir.filePath(soll + QStringLiteral(".medien"))).da)
        r.append({altMedien, soll + QStringLiteral(".medien")});
    return r;
}

}  // namespace

void ProduktionsOrdner::innenAngleichen(const QString& ordner) {
    if (!istEchterOrdner(ordner)) return;
    const QDir dir(ordner);
    for (const auto& [von, nach] : innenUmbenennungen(dir, letzterTeil(ordner))) verschiebeOrdner(dir.filePath(von), dir.filePath(nach));
}

void ProduktionsOrdner::bewegen(const QString& von, const QString& nach, bool zuEnde) {
    if (m_z->protokolle.isEmpty()) {
        verschiebeOrdner(von, nach);
        innenAngleichen(nach);
        return;
    }
    // Planned on the folder where it lies, done as one journal: killed on the way, the
    // next start puts the folder back under its old name, the name the state knows, or
    // (`zuEnde`) finishes the move.
    // The root of the journal: the nearest folder both lie in (a folder of an earlier
    // root moves under the present one).
    QString wurzel = QFileInfo(von).absolutePath();
    while (!nach.startsWith(wurzel + QLatin1Char('/')) && QFileInfo(wurzel).absolutePath() != wurzel) wurzel = QFileInfo(wurzel).absolutePath();
    Umbenennungen u(m_z->protokolle, QStringLiteral("ordner"), wurzel,
                    zuEnde ? Umbenennungen::Richtung::vorwaerts : Umbenennungen::Richtung::zurueck, *m_z->fs);
    u.ersetzen(von, nach);
    const QDir danach(nach);
    for (const auto& [alt, neu] : innenUmbenennungen(QDir(von), letzterTeil(nach))) u.ersetzen(danach.filePath(alt), danach.filePath(neu));
    try {
        u.anmelden();
        u.ausfuehren();
    } catch (const std::exception& e) {
        const QStringList nicht = u.zuruecknehmen();
        QString text = QString::fromUtf8(e.what());
        if (!nicht.isEmpty()) text += QStringLiteral(" (nicht zurückgesetzt: ") + nicht.join(QStringLiteral(", ")) + QLatin1Char(')');
        throw OrdnerFehler(text);
    }
    // The record stays until the state's note of the new path is on the device
    // (`bewegungGesichert`): a start after a crash before that knows where it lies.
    QMutexLocker l(&m_z->sperre);
    m_z->offeneBewegungen.insert(QDir::cleanPath(nach), u.protokoll());
}

QString ProduktionsOrdner::umbenennenJetzt(const QString& ordnerRoh, const QString& neuerName, const QSet<QString>& belegt) {
    const QString ordner = QDir::cleanPath(ordnerRoh);
    const QString ziel = freierOrdner(neuerName, belegt, ordner);
    if (ziel == ordner) return ordner;
    if (istEchterOrdner(ordner)) {
        bewegen(ordner, ziel);
        vergiss(dateiIn(ordner));
    }
    return ziel;
}

std::optional<QString> ProduktionsOrdner::inPapierkorbJetzt(const QString& ordnerRoh) {
    const QString ordner = QDir::cleanPath(ordnerRoh);
    if (!istEchterOrdner(ordner)) return std::nullopt;
    const QDir korb(papierkorb());
    if (!QDir().mkpath(korb.path())) throw OrdnerFehler(korb.path() + QStringLiteral(": Ordner kann nicht angelegt werden"));
    const QString teil = letzterTeil(ordner);
    QString ziel = korb.filePath(teil);
    for (int n = 2; lstatVon(ziel).da; ++n) ziel = korb.filePath(teil + QStringLiteral(" (%1)").arg(n));
    verschiebeOrdner(ordner, ziel);
    vergiss(dateiIn(ordner));
    return ziel;
}

QString ProduktionsOrdner::zurueckholenJetzt(const QString& papierkorbOrdner, const QString& name, const QSet<QString>& belegt) {
    const QString ziel = freierOrdner(name, belegt);
    const QString quelle = QDir::cleanPath(papierkorbOrdner);
    if (istEchterOrdner(quelle)) {
        if (!QDir().mkpath(m_z->basis)) throw OrdnerFehler(m_z->basis + QStringLiteral(": Ordner kann nicht angelegt werden"));
        // The production has left the trash already: its folder follows it, also when
        // the move is cut short (a start finishes it), never back into the trash.
        bewegen(quelle, ziel, true);
    }
    return ziel;
}

void ProduktionsOrdner::endgueltigLoeschenJetzt(const QString& ordnerRoh) {
    const QString ordner = QDir::cleanPath(QDir(m_z->basis).absoluteFilePath(ordnerRoh));
    const QString korb = QDir::cleanPath(QDir(m_z->basis).absoluteFilePath(kPapierkorb));
    if (!ordner.startsWith(korb + u'/') || !istEchterOrdner(ordner)) return;
    // Also by the real paths: a link on the way must not lead the deletion elsewhere.
    const QString echt = QFileInfo(ordner).canonicalFilePath(), echterKorb = QFileInfo(korb).canonicalFilePath();
    if (echt.isEmpty() || echterKorb.isEmpty() || !echt.startsWith(echterKorb + u'/')) return;
    if (!QDir(ordner).removeRecursively()) throw OrdnerFehler(ordner + QStringLiteral(": konnte nicht ganz gelöscht werden"));
}

// ---- Queued ----

QFuture<QStringList> ProduktionsOrdner::schreiben(const QString& ordner, const Json& json, Fortschritt fortschritt,
                                                  const QString& regiebuch) {
    return einreihen([z = m_z, ordner, json, fortschritt = std::move(fortschritt), regiebuch] {
        return ProduktionsOrdner(z).schreibenJetzt(ordner, json, fortschritt, regiebuch);
    });
}

QFuture<QStringList> ProduktionsOrdner::schreibenAus(const QString& ordner, std::function<Json()> machen,
                                                     Fortschritt fortschritt, const QString& regiebuch) {
    return einreihen([z = m_z, ordner, machen = std::move(machen), fortschritt = std::move(fortschritt), regiebuch] {
        return ProduktionsOrdner(z).schreibenJetzt(ordner, machen(), fortschritt, regiebuch);
    });
}

QFuture<QStringList> ProduktionsOrdner::schreibenText(const QString& ordner, TextMachen machen, Fortschritt fortschritt,
                                                      const QString& regiebuch) {
    return einreihen([z = m_z, ordner, machen = std::move(machen), fortschritt = std::move(fortschritt), regiebuch] {
        return ProduktionsOrdner(z).schreibenTextJetzt(ordner, machen, fortschritt, regiebuch);
    });
}

QFuture<QString> ProduktionsOrdner::umbenennen(const QString& ordner, const QString& neuerName, const QSet<QString>& belegt) {
    return einreihen([z = m_z, ordner, neuerName, belegt] { return ProduktionsOrdner(z).umbenennenJetzt(ordner, neuerName, belegt); });
}

QFuture<std::optional<QString>> ProduktionsOrdner::inPapierkorb(const QString& ordner) {
    return einreihen([z = m_z, ordner] { return ProduktionsOrdner(z).inPapierkorbJetzt(ordner); });
}

QFuture<QString> ProduktionsOrdner::zurueckholen(const QString& papierkorbOrdner, const QString& name, const QSet<QString>& belegt) {
    return einreihen([z = m_z, papierkorbOrdner, name, belegt] {
        return ProduktionsOrdner(z).zurueckholenJetzt(papierkorbOrdner, name, belegt);
    });
}

QFuture<void> ProduktionsOrdner::endgueltigLoeschen(const QString& ordner) {
    return einreihen([z = m_z, ordner] { ProduktionsOrdner(z).endgueltigLoeschenJetzt(ordner); });
}

QFuture<void> ProduktionsOrdner::bewegungGesichert(const QString& ordner) {
    return einreihen([z = m_z, ordner = QDir::cleanPath(ordner)] {
        QString protokoll;
        {
            QMutexLocker l(&z->sperre);
            protokoll = z->offeneBewegungen.take(ordner);
        }
        if (protokoll.isEmpty()) return;
        try {
            umbenennungAbschliessen(protokoll, *z->fs);
        } catch (const std::exception& e) {
            throw OrdnerFehler(QString::fromUtf8(e.what()));
        }
    });
}

void ProduktionsOrdner::warteAufOrdnerArbeit() { ordnerArbeiter()->waitForDone(); }

}  // namespace kulisso
