#include "services/seitenbilder/seiten_dekodierer.h"

#include "utils/host/abschluss.h"
#include "utils/host/hintergrund.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <tuple>

namespace kulisso {

namespace {

quint64 sdSchluessel(int seite, QSize g) {
    return (quint64(uint32_t(seite) & 0xFFFFFF) << 40) | (quint64(uint32_t(g.width()) & 0xFFFFF) << 20) |
           quint64(uint32_t(g.height()) & 0xFFFFF);
}
int sdSeiteVon(quint64 k) { return int(k >> 40); }
QSize sdGroesseVon(quint64 k) { return QSize(int((k >> 20) & 0xFFFFF), int(k & 0xFFFFF)); }

// The life of a request on its pool.
enum : int { kEingereiht = 0, kBegonnen = 1, kAbgesagt = 2 };

std::atomic<QThread::Priority> sdVorausPrioritaet{QThread::IdlePriority};

}  // namespace

SeitenDekodierer::SeitenDekodierer(Einstellungen einstellungen, QObject* parent)
    : QObject(parent), m_einstellungen(einstellungen), m_jetzt(std::make_unique<QThreadPool>()),
      m_voraus(std::make_unique<QThreadPool>()) {
    // Half the cores at most: the rest stay free for the window and, in a show, for GO,
    // its sockets, sound and MIDI.
    m_jetzt->setMaxThreadCount(std::max(1, QThread::idealThreadCount() / 2));
    m_voraus->setMaxThreadCount(2);
    m_voraus->setThreadPriority(sdVorausPrioritaet.load());
    // Quitting: the pictures not begun are dropped, those under way are waited for.
    beimAbschluss(AbschlussStufe::seitenbilder, this, [this] {
        for (QThreadPool* p : {m_voraus.get(), m_jetzt.get()}) {
            p->clear();
            p->waitForDone();
        }
    });
}

QThread::Priority SeitenDekodierer::setVorausPrioritaet(QThread::Priority p) { return sdVorausPrioritaet.exchange(p); }

SeitenDekodierer::~SeitenDekodierer() {
    // The workers post to this object: none may still run when it goes.
    for (QThreadPool* p : {m_voraus.get(), m_jetzt.get()}) {
        p->clear();
        p->waitForDone();
    }
}

const QImage* SeitenDekodierer::bild(int seite, QSize groesse) {
    m_gezeigt.insert(seite, groesse);
    const quint64 k = sdSchluessel(seite, groesse);
    const auto it = m_bilder.find(k);
    if (it == m_bilder.end()) return nullptr;
    if (m_reihe.last() != k) {
        m_reihe.removeOne(k);
        m_reihe.append(k);
    }
    return &*it;
}

const QImage* SeitenDekodierer::irgendeins(int seite) const {
    for (auto it = m_reihe.crbegin(); it != m_reihe.crend(); ++it)
        if (sdSeiteVon(*it) == seite) return &*m_bilder.constFind(*it);
    return nullptr;
}

bool SeitenDekodierer::hat(int seite, QSize groesse) const { return m_bilder.contains(sdSchluessel(seite, groesse)); }

bool SeitenDekodierer::imFenster(int seite) const { return m_fenster < 0 || std::abs(seite - m_mitte) <= m_fenster; }

// Turning the page goes on to it: it is made at normal priority, ahead or not. Before
// the view has named its open page there is none.
bool SeitenDekodierer::alsNaechste(int seite) const { return m_fenster >= 0 && seite == m_mitte + 1; }

void SeitenDekodierer::machen(int seite, QSize groesse, Machen machen, bool voraus) {
    if (!machen || groesse.width() <= 0 || groesse.height() <= 0) return;
    const quint64 k = sdSchluessel(seite, groesse);
    if (m_bilder.contains(k) || m_unlesbar.contains(k)) return;
    if (voraus && !imFenster(seite)) return;
    // On the idle pool: made ahead, and not the page turned to next.
    const bool hinten = voraus && !alsNaechste(seite);
    bool andereJetzt = false;
    for (qsizetype i = 0; i < m_unterwegs.size(); ++i) {
        Auftrag& a = m_unterwegs[i];
        if (a.seite != seite) continue;
        if (!a.voraus) {
            if (a.groesse == groesse) return;
            andereJetzt = true;
            continue;
        }
        if (a.groesse == groesse) {
            // Ahead at normal priority already: a paint waits for that one, and keeps it
            // when the page leaves the window.
            if (!a.hinten) {
                if (!voraus) a.voraus = false;
                return;
            }
            if (hinten) return;
        }
        // One made ahead: called off while queued; begun, one at normal priority runs
        // beside it, and another size ahead follows it.
        int erwartet = kEingereiht;
        if (a.zustand->compare_exchange_strong(erwartet, kAbgesagt)) {
            m_unterwegs.removeAt(i--);
        } else if (hinten) {
            m_wartend.insert(seite, Wunsch{groesse, std::move(machen), voraus});
            return;
        }
    }
    if (andereJetzt) {
        m_wartend.insert(seite, Wunsch{groesse, std::move(machen), voraus});
        return;
    }
    m_wartend.remove(seite);
    starten(seite, groesse, std::move(machen), voraus, hinten);
}

void SeitenDekodierer::starten(int seite, QSize groesse, Machen machen, bool voraus, bool hinten) {
    auto zustand = std::make_shared<std::atomic_int>(kEingereiht);
    m_unterwegs.append(Auftrag{seite, groesse, voraus, hinten, zustand, hinten ? machen : Machen()});
    ++m_dekodierungen;
    const bool nachgeben = m_einstellungen.nachgeben;
    (hinten ? m_voraus : m_jetzt)->start([this, zustand, machen = std::move(machen), nachgeben] {
        int erwartet = kEingereiht;
        if (!zustand->compare_exchange_strong(erwartet, kBegonnen)) return;
        if (nachgeben) alsHintergrundThread();
        QImage bild = machen();
        // The pools are waited for before this object goes, so `this` still stands.
        QMetaObject::invokeMethod(this, [this, zustand, bild = std::move(bild)] { angekommen(zustand, bild); },
                                  Qt::QueuedConnection);
    });
}

void SeitenDekodierer::angekommen(const std::shared_ptr<std::atomic_int>& zustand, const QImage& bild) {
    ++m_ankuenfte;
    const auto it = std::find_if(m_unterwegs.begin(), m_unterwegs.end(),
                                 [&](const Auftrag& a) { return a.zustand == zustand; });
    // Dropped meanwhile (replaced bytes, another document, a page left behind).
    if (it == m_unterwegs.end()) return;
    const Auftrag a = *it;
    m_unterwegs.erase(it);
    const quint64 k = sdSchluessel(a.seite, a.groesse);
    bool neu = false;
    if (bild.isNull()) {
        m_unlesbar.insert(k);
    } else if (!m_bilder.contains(k) && (!a.voraus || imFenster(a.seite))) {
        m_bilder.insert(k, bild);
        m_reihe.append(k);
        m_belegt += bild.sizeInBytes();
        neu = true;
        // The same picture made ahead and for a paint: the other one is not waited for.
        absagen([&](const Auftrag& b) { return b.seite == a.seite && b.groesse == a.groesse; }, true);
        grenzeHalten(k);
    }
    // What was asked meanwhile at another size.
    const bool nochJetzt = std::any_of(m_unterwegs.cbegin(), m_unterwegs.cend(),
                                       [&](const Auftrag& b) { return b.seite == a.seite && !b.voraus; });
    if (!nochJetzt)
        if (auto w = m_wartend.find(a.seite); w != m_wartend.end()) {
            Wunsch wunsch = std::move(*w);
            m_wartend.erase(w);
            machen(a.seite, wunsch.groesse, std::move(wunsch.machen), wunsch.voraus);
        }
    if (neu) emit fertig(a.seite);
}

void SeitenDekodierer::absagen(const std::function<bool(const Auftrag&)>& welche, bool auchBegonnene) {
    for (qsizetype i = 0; i < m_unterwegs.size(); ++i) {
        if (!welche(m_unterwegs[i])) continue;
        int erwartet = kEingereiht;
        // A begun one runs to its end; its picture is thrown away when it arrives.
        if (m_unterwegs[i].zustand->compare_exchange_strong(erwartet, kAbgesagt) || auchBegonnene)
            m_unterwegs.removeAt(i--);
    }
}

void SeitenDekodierer::weglassen(quint64 k) {
    const auto it = m_bilder.find(k);
    if (it == m_bilder.end()) return;
    m_belegt -= it->sizeInBytes();
    m_bilder.erase(it);
    m_reihe.removeOne(k);
}

void SeitenDekodierer::grenzeHalten(quint64 neu) {
    while (m_bilder.size() > 1 &&
           (m_bilder.size() > m_einstellungen.behalten || m_belegt > m_einstellungen.hoechstensBytes)) {
        // Another size than the page is shown at, then the farthest page, then the oldest.
        quint64 weg = 0;
        std::tuple<bool, int, int> schlechteste{false, -1, 0};
        bool gefunden = false;
        for (int i = 0; i < m_reihe.size(); ++i) {
            const quint64 k = m_reihe[i];
            if (k == neu) continue;
            const int s = sdSeiteVon(k);
            const auto gezeigt = m_gezeigt.constFind(s);
            const bool veraltet = gezeigt != m_gezeigt.cend() && *gezeigt != sdGroesseVon(k);
            const std::tuple<bool, int, int> wert{veraltet, std::abs(s - m_mitte), -i};
            if (!gefunden || wert > schlechteste) {
                schlechteste = wert;
                weg = k;
                gefunden = true;
            }
        }
        if (!gefunden) break;
        weglassen(weg);
    }
}

void SeitenDekodierer::aufgeschlagen(int seite, int fenster) {
    m_mitte = seite;
    m_fenster = std::max(0, fenster);
    const QList<quint64> alle = m_reihe;
    for (quint64 k : alle)
        if (!imFenster(sdSeiteVon(k))) weglassen(k);
    absagen([this](const Auftrag& a) { return a.voraus && !imFenster(a.seite); }, false);
    for (auto it = m_wartend.begin(); it != m_wartend.end();)
        it = it->voraus && !imFenster(it.key()) ? m_wartend.erase(it) : std::next(it);
    // The page now turned to next, asked for ahead while it was farther: still queued on
    // the idle pool, it moves to the normal one (begun, it may not get a core for long,
    // and one at normal priority runs beside it; the first to arrive counts).
    for (qsizetype i = 0; i < m_unterwegs.size(); ++i) {
        const Auftrag a = m_unterwegs[i];
        if (!a.hinten || !alsNaechste(a.seite) || !a.machen) continue;
        const bool schonVorn = std::any_of(m_unterwegs.cbegin(), m_unterwegs.cend(), [&](const Auftrag& b) {
            return b.seite == a.seite && b.groesse == a.groesse && !b.hinten;
        });
        if (schonVorn) continue;
        int erwartet = kEingereiht;
        if (a.zustand->compare_exchange_strong(erwartet, kAbgesagt)) m_unterwegs.removeAt(i--);
        starten(a.seite, a.groesse, a.machen, true, false);
    }
}

void SeitenDekodierer::vergessen(int seite) {
    const QList<quint64> alle = m_reihe;
    for (quint64 k : alle)
        if (sdSeiteVon(k) == seite) weglassen(k);
    for (auto it = m_unlesbar.begin(); it != m_unlesbar.end();)
        it = sdSeiteVon(*it) == seite ? m_unlesbar.erase(it) : std::next(it);
    absagen([seite](const Auftrag& a) { return a.seite == seite; }, true);
    m_wartend.remove(seite);
}

void SeitenDekodierer::leeren() {
    absagen([](const Auftrag&) { return true; }, true);
    m_wartend.clear();
    m_bilder.clear();
    m_reihe.clear();
    m_gezeigt.clear();
    m_unlesbar.clear();
    m_belegt = 0;
}

}  // namespace kulisso
