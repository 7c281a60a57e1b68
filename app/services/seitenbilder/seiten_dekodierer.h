#pragma once
// SeitenDekodierer: the decoded page pictures of one view, made off the user-interface
// thread at the size the view shows them. The view asks for the pages it paints and,
// ahead of time, for the neighbours of the page open in it, so that turning to one
// finds its picture ready. What a picture is made from (the page's PNG bytes, a frame
// around it) is the view's: it hands a function that makes the picture on a worker.
//
// Threading: made, called and answered on the GUI thread. The pictures are made on two
// pools of the decoder's own: one at normal priority (at most half the cores) for the
// pictures a paint waits for and for the page after the open one, which the reader
// turns to next; one of idle priority for the others made ahead, which takes only
// processor time nothing else wants. On a machine with other work the idle pool may not
// run for long, and the page turned to must not wait for it. A picture comes back by
// queued call and `fertig` names its page. Quitting (and the destructor) drops what has
// not begun and waits for what runs.
//
// Requests: a page has at most one picture under way at normal priority; a paint that
// asks for another size meanwhile (a pinch changes it every frame) is kept, newest
// only, and made when that one ends. A picture made ahead on the idle pool never holds
// up a paint or the page turned to next: queued, it is called off and made at normal
// priority; begun, the one at normal priority runs beside it. When the open page moves,
// the picture of the new next page still queued on the idle pool moves to the other.
// `vergessen` (a page's bytes replaced) and `leeren` (another document) call off
// whatever is under way for what they drop: a picture begun before arrives and is
// thrown away, so a newer request always wins over an older one.
//
// Memory: pictures of pages farther than the window from the open page are let go when
// the page moves, and requests ahead for them are called off (one a paint asked for is
// kept until then); beyond `behalten` pictures or `hoechstensBytes` those of another
// size than last asked for go first, then those farthest from the open page, then the
// least recently used. The picture just made always stays.

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;

namespace kulisso {

class SeitenDekodierer : public QObject {
    Q_OBJECT
public:
    // Makes a page's picture; runs on a worker thread and must not touch the view. A
    // null picture when the bytes do not decode.
    using Machen = std::function<QImage()>;

    struct Einstellungen {
        int behalten = 8;                            // pictures held at most
        qint64 hoechstensBytes = 96LL * 1024 * 1024;  // and their bytes
        // The workers give way to the rest of the program (nice 10) also for the
        // pictures a paint waits for: the performance view, whose GO must not wait for
        // a core.
        bool nachgeben = false;
    };

    explicit SeitenDekodierer(Einstellungen einstellungen, QObject* parent = nullptr);
    explicit SeitenDekodierer(QObject* parent = nullptr) : SeitenDekodierer(Einstellungen{}, parent) {}
    ~SeitenDekodierer() override;

    // The priority of the pool for pictures made ahead (but the next page's), in decoders
    // made from now on; returns the one before. Idle in the program, so those pages take
    // only processor time nothing else wants. A test that waits for pages made ahead sets a normal one:
    // at idle priority they get almost no processor while every core is busy.
    static QThread::Priority setVorausPrioritaet(QThread::Priority p);

    // The picture of `seite` made for `groesse` (the view's name for the size it shows
    // the page at, only compared) when at hand, else null. Counts as a use and as the
    // size the page is shown at now. Valid until the next call that makes or drops.
    const QImage* bild(int seite, QSize groesse);
    // The picture of the page used last at any size, to show scaled until the right one is.
    const QImage* irgendeins(int seite) const;
    bool hat(int seite, QSize groesse) const;
    // Makes the picture of `seite` for `groesse` unless it is at hand or under way (see
    // the header for requests). `voraus`: ahead of time, only for a page within the
    // window of the open page; on the idle pool unless it is the page after the open one.
    void machen(int seite, QSize groesse, Machen machen, bool voraus = false);
    // The page open in the view and how many pages either side of it are kept.
    void aufgeschlagen(int seite, int fenster);
    // The bytes of a page were replaced: its pictures go, what is under way for it no
    // longer counts.
    void vergessen(int seite);
    // Another document: every picture goes, nothing under way counts.
    void leeren();

    // Pictures begun (for tests and measurements), held, and their bytes.
    int dekodierungen() const { return m_dekodierungen; }
    // Pictures made that reached this object, kept or thrown away.
    int ankuenfte() const { return m_ankuenfte; }
    int anzahl() const { return int(m_bilder.size()); }
    qint64 belegt() const { return m_belegt; }
    const Einstellungen& einstellungen() const { return m_einstellungen; }

signals:
    void fertig(int seite);

private:
    struct Auftrag {
        int seite = 0;
        QSize groesse;
        bool voraus = false;
        bool hinten = false;  // on the idle pool
        std::shared_ptr<std::atomic_int> zustand;  // queued, begun or called off
        Machen machen;  // to make it again at normal priority
    };
    struct Wunsch {
        QSize groesse;
        Machen machen;
        bool voraus = false;
    };
    void starten(int seite, QSize groesse, Machen machen, bool voraus, bool hinten);
    void angekommen(const std::shared_ptr<std::atomic_int>& zustand, const QImage& bild);
    void absagen(const std::function<bool(const Auftrag&)>& welche, bool auchBegonnene);
    void weglassen(quint64 schluessel);
    void grenzeHalten(quint64 neu);
    bool imFenster(int seite) const;
    bool alsNaechste(int seite) const;

    Einstellungen m_einstellungen;
    std::unique_ptr<QThreadPool> m_jetzt;   // what a paint waits for
    std::unique_ptr<QThreadPool> m_voraus;  // idle priority: pages farther ahead
    QHash<quint64, QImage> m_bilder;
    QList<quint64> m_reihe;               // least recently used first
    QList<Auftrag> m_unterwegs;
    int m_ankuenfte = 0;
    QHash<int, Wunsch> m_wartend;         // asked while another size was under way
    QHash<int, QSize> m_gezeigt;          // the size each page was last asked at
    QSet<quint64> m_unlesbar;             // made null: not tried again until replaced
    qint64 m_belegt = 0;
    int m_mitte = 0;
    int m_fenster = -1;  // none yet: every page is in it
    int m_dekodierungen = 0;
};

}  // namespace kulisso
