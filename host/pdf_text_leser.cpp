/*
 * Reads PDFs for calls on a named channel and answers with each page's text and the place of its
 * lines. A call is unpacked by the handler, then waits in a queue with one worker thread;
 * progress, errors and the answer return as events posted to the object. A page with enough text
 * of its own is measured directly, with font sizes from pdftohtml on request, while a nearly empty
 * one can be rendered and recognised. Both sides share the set of cancelled ids under a lock, and
 * a stop flag ends running work before the queue is waited for.
 */
#include "pdf_text_leser.h"

#include "services/uebertitel/dokument_lesen.h"
#include "services/uebertitel/pdf_text.h"
#include "utils/host/abschluss.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextBoundaryFinder>
#include <QXmlStreamReader>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kulisso::host {

namespace {

const QString kPdfKanal = QStringLiteral("kulisso/pdftext");

// Pages with fewer user-perceived characters than this go to text recognition.
constexpr int kMindestZeichen = 20;
// Pixels per point when a page is rendered for recognition: 72 points to the inch times 2.5 gives
// 180 dpi.
constexpr double kErkennungsMassstab = 2.5;
// Exclusive bound in pixels for either side of that image; at scale 2.5 a page side must stay
// below 4800 points.
constexpr int kGroessteBildseite = 12000;
// pdftohtml reads one page; a broken file must not hold the queue for long, nor make
// it hold more than this of the tool's output.
constexpr int kSchriftZeitMs = 15000;
constexpr qint64 kSchriftAusgabeGrenze = 16ll * 1024 * 1024;

// Opening words only; the measured value and its limit follow in brackets.
const QString kZuGrossNachricht = QStringLiteral("Die PDF ist zu groß zum Einlesen");

// Recognition asks its OpenMP run-time for four threads per text line, and they spin while
// they wait for each other. On a machine that is busy anyway (a build, a second program, the
// show itself) that takes more cores than are free, and one page took 80-100 s instead of 5.
// With dynamic adjustment the run-time hands out only the cores that are idle. The setting
// belongs to the calling thread, so it is made on the thread that recognises; looked up at run
// time, since a recognition library built without OpenMP has no such function.
void openMpNachFreienKernen() {
    // Set before the lookup, so a thread whose process lacks the function does not search for it
    // again.
    thread_local bool gesetzt = false;
    if (gesetzt) return;
    gesetzt = true;
    using Setzer = void (*)(int);
    if (auto* setzen = reinterpret_cast<Setzer>(dlsym(RTLD_DEFAULT, "omp_set_dynamic"))) setzen(1);
}

// Counts what a reader sees as one character: an "e" followed by a combining accent is two code
// units but counts once. Empty text gives 0.
int pdfGraphemeZaehlen(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int anzahl = 0;
    while (finder.toNextBoundary() != -1) ++anzahl;
    return anzahl;
}

// Cuts from both ends every character that occurs in `zeichen`, which is a set and not a sequence.
// With " \n\r", the text "  12 \n" becomes "12"; text made only of such characters becomes empty,
// since both ends stop where they meet.
QString pdfRaenderAb(const QString& text, const QString& zeichen) {
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && zeichen.contains(text[anfang])) ++anfang;
    while (ende > anfang && zeichen.contains(text[ende - 1])) --ende;
    return text.mid(anfang, ende - anfang);
}

// Names of the installed recognition languages, taken from the file names: "deu.traineddata" gives
// "deu". A folder that does not exist adds nothing, and a language found in two folders is listed
// once.
QStringList pdfVorhandeneSprachen() {
    QStringList ordner;
    const QByteArray prefix = qgetenv("TESSDATA_PREFIX");
    if (!prefix.isEmpty()) {
        // The variable may name the data folder itself or its parent, so both are searched.
        ordner << QString::fromLocal8Bit(prefix) << QString::fromLocal8Bit(prefix) + QStringLiteral("/tessdata");
    }
    ordner << QStringLiteral("/usr/share/tesseract-ocr/5/tessdata")
           << QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata");
    QStringList sprachen;
    for (const QString& o : ordner) {
        for (const QFileInfo& f : QDir(o).entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files))
            if (!sprachen.contains(f.completeBaseName())) sprachen << f.completeBaseName();
    }
    return sprachen;
}

// One text piece as pdftohtml places it. Nothing in it points into the text Qt delivers, so lage()
// matches pieces to lines by position alone; that is why the place is kept as fractions,
// independent of either side's units.
struct PdfSchriftStueck {
    double oben = 0, links = 0, hoehe = 0;  // fractions of the page
    double groesse = 0;
    bool kursiv = false;
};

// Runs pdftohtml (poppler's GPL libraries are called through their tool, never linked)
// for one page and reads each text piece's font size and slant.
QList<PdfSchriftStueck> pdfSchriftenLesen(const QString& pfad, int seite) {
    // Every failure below ends in an empty list, which costs the page only its font sizes and
    // slants; its text and line positions come from Qt.
    QProcess prozess;
    prozess.setProgram(QStringLiteral("pdftohtml"));
    const QString nr = QString::number(seite);
    // First and last page are the same number, so only one page is described. The "--" ends the
    // options, so a path that begins with a dash is still read as a file.
    prozess.setArguments({QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                          QStringLiteral("-q"), QStringLiteral("-zoom"), QStringLiteral("1"), QStringLiteral("-f"), nr, QStringLiteral("-l"), nr,
                          QStringLiteral("--"), pfad});
    prozess.setStandardInputFile(QProcess::nullDevice());
    prozess.start();
    // Also the way out when the tool is not installed.
    if (!prozess.waitForStarted(kSchriftZeitMs)) return {};
    // Read as it comes: a page whose description runs past the bound is not measured.
    QByteArray ausgabe;
    QElapsedTimer uhr;
    // The clock starts once the tool runs, so the wait for its start does not count against the
    // reading time.
    uhr.start();
    auto aufgeben = [&] {
        prozess.kill();
        prozess.waitForFinished(1000);
        return QList<PdfSchriftStueck>{};
    };
    while (prozess.state() != QProcess::NotRunning) {
        const qint64 rest = kSchriftZeitMs - uhr.elapsed();
        if (rest <= 0) return aufgeben();
        // This thread runs no event loop here, so the wait itself is what collects output and
        // notices the end of the process. Capped at one second, it returns often enough for the
        // clock and the size bound to be checked again.
        prozess.waitForReadyRead(int(std::min<qint64>(rest, 1000)));
        ausgabe += prozess.readAllStandardOutput();
        if (ausgabe.size() > kSchriftAusgabeGrenze) return aufgeben();
    }
    // Output that arrived together with the end of the process is still in the buffer; the size is
    // therefore checked once more.
    ausgabe += prozess.readAllStandardOutput();
    if (ausgabe.size() > kSchriftAusgabeGrenze || prozess.exitStatus() != QProcess::NormalExit) return {};
    QXmlStreamReader xml(ausgabe);
    struct Schrift {
        double groesse = 0;
        bool kursiv = false;
    };
    // Fonts by the id that the text elements refer to; an entry must have been read before the
    // first piece that uses it.
    QHash<QString, Schrift> schriften;
    double seitenHoehe = 0, seitenBreite = 0;
    QList<PdfSchriftStueck> stuecke;
    // The reader also reports its end at a syntax error, so broken XML keeps the pieces read up to
    // there.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            seitenHoehe = a.value(QLatin1String("height")).toDouble();
            seitenBreite = a.value(QLatin1String("width")).toDouble();
        } else if (xml.name() == QLatin1String("fontspec")) {
            const QString familie = a.value(QLatin1String("family")).toString().toLower();
            schriften.insert(a.value(QLatin1String("id")).toString(),
                             {a.value(QLatin1String("size")).toDouble(),
                              familie.contains(QLatin1String("italic")) ||
                                  familie.contains(QLatin1String("oblique"))});
        } else if (xml.name() == QLatin1String("text") && seitenHoehe > 0 && seitenBreite > 0) {
            // Reached only after a page element with a positive size, so the divisions below never
            // see zero.
            PdfSchriftStueck s;
            s.oben = a.value(QLatin1String("top")).toDouble() / seitenHoehe;
            s.hoehe = a.value(QLatin1String("height")).toDouble() / seitenHoehe;
            s.links = a.value(QLatin1String("left")).toDouble() / seitenBreite;
            // An unknown id gives size 0 and upright.
            const Schrift schrift = schriften.value(a.value(QLatin1String("font")).toString());
            s.groesse = schrift.groesse;
            s.kursiv = schrift.kursiv;
            // At zoom 1 the sizes are points. The first character's slant: an <i> before any text of the piece.
            while (!xml.atEnd()) {
                const auto art = xml.readNext();
                if (art == QXmlStreamReader::StartElement && xml.name() == QLatin1String("i")) {
                    s.kursiv = true;
                    break;
                }
                // In "Ja <i>nein</i>" the text "Ja" comes first and ends the search, so the tag
                // does not make the piece slanted; a font whose family name says italic has
                // already set it.
                if (art == QXmlStreamReader::Characters && !xml.isWhitespace()) break;
                if (art == QXmlStreamReader::EndElement && xml.name() == QLatin1String("text")) break;
            }
            stuecke << s;
        }
    }
    return stuecke;
}

}  // namespace

// Plain values under the fields' own names, so a line can travel inside the channel's answer.
QVariantMap PdfZeile::alsMap() const {
    return {{QStringLiteral("t"), t}, {QStringLiteral("x"), x},   {QStringLiteral("y"), y},
            {QStringLiteral("b"), b}, {QStringLiteral("h"), h},   {QStringLiteral("pt"), pt},
            {QStringLiteral("k"), k}, {QStringLiteral("c"), c}};
}

// Joins recognised pieces into text from top to bottom and, within a row, from left to right.
// `unten` is measured from the page's lower edge, so a larger centre lies higher and comes first.
QString leseReihenfolge(const QList<ErkanntesStueck>& stuecke) {
    auto mitte = [](const ErkanntesStueck& s) { return s.unten + s.hoehe / 2; };
    QList<ErkanntesStueck> sortiert = stuecke;
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [&](const ErkanntesStueck& a, const ErkanntesStueck& b) { return mitte(a) > mitte(b); });
    QList<QList<ErkanntesStueck>> gruppen;
    for (const ErkanntesStueck& s : sortiert) {
        if (!gruppen.isEmpty()) {
            const ErkanntesStueck& erstes = gruppen.last().first();
            // Two pieces share a row when their centres differ by less than 0.6 of the smaller
            // height: with heights of 0.02, centres at 0.900 and 0.890 differ by 0.010, below
            // 0.012, and join. Comparison is with the row's first piece, so a series of small
            // steps cannot pull several rows into one.
            if (std::abs(mitte(s) - mitte(erstes)) < 0.6 * std::min(s.hoehe, erstes.hoehe)) {
                gruppen.last() << s;
                continue;
            }
        }
        gruppen.append({s});
    }
    QStringList zeilen;
    for (QList<ErkanntesStueck>& g : gruppen) {
        // The rows were filled in order of height, which says nothing about left and right.
        std::stable_sort(g.begin(), g.end(),
                         [](const ErkanntesStueck& a, const ErkanntesStueck& b) { return a.links < b.links; });
        QStringList texte;
        for (const ErkanntesStueck& s : g) texte << s.text;
        zeilen << texte.join(QLatin1Char(' '));
    }
    return zeilen.join(QLatin1Char('\n'));
}

// Keeps the order of recognition, which can differ from the row order of leseReihenfolge(); the
// lines must not be matched to that text by index. Size and slant stay at their defaults, since
// recognition yields neither here.
QList<PdfZeile> erkannteZeilen(const QList<ErkanntesStueck>& stuecke) {
    QList<PdfZeile> zeilen;
    for (const ErkanntesStueck& s : stuecke) {
        PdfZeile z;
        z.t = s.text;
        z.x = s.links;
        // Turns the bottom-up place into the centre measured from the top, as lage() gives it:
        // `unten` 0.88 and height 0.02 give 1 - 0.89 = 0.11.
        z.y = 1.0 - (s.unten + s.hoehe / 2);
        z.b = s.breite;
        z.h = s.hoehe;
        z.c = s.konfidenz;
        zeilen << z;
    }
    return zeilen;
}

// Builds the language list for Tesseract, such as "deu+ita", in the caller's order. Tags that are
// unknown, not installed or repeated drop out.
QString tesseractSprachen(const QStringList& sprachen) {
    static const QHash<QString, QString> namen = {{QStringLiteral("de-DE"), QStringLiteral("deu")},
                                                  {QStringLiteral("en-US"), QStringLiteral("eng")},
                                                  {QStringLiteral("it-IT"), QStringLiteral("ita")},
                                                  {QStringLiteral("fr-FR"), QStringLiteral("fra")}};
    // The folders are searched once per process; a language installed later is seen after a
    // restart.
    static const QStringList vorhanden = pdfVorhandeneSprachen();
    QStringList gewaehlt;
    for (const QString& tag : sprachen) {
        const QString name = namen.value(tag);
        if (!name.isEmpty() && vorhanden.contains(name) && !gewaehlt.contains(name)) gewaehlt << name;
    }
    // The fallback is not checked against the installed languages; if it cannot be loaded, Init
    // fails and the page keeps its own text.
    return gewaehlt.isEmpty() ? QStringLiteral("deu+eng") : gewaehlt.join(QLatin1Char('+'));
}

// The recognition engine of one reading, created at the first page that needs it and shared by the
// later ones, since loading the language data is costly.
struct PdfTextLeser::Erkenner {
    tesseract::TessBaseAPI api;
    bool bereit = false;
    ~Erkenner() { api.End(); }
};

PdfTextLeser& PdfTextLeser::shared() {
    // Never destroyed: the channel's handler may still be asked while the process ends.
    static auto* instanz = [] {
        auto* l = new PdfTextLeser;
        beimAbschluss(AbschlussStufe::leser, nullptr, [l] { l->anhalten(); });
        return l;
    }();
    return *instanz;
}

PdfTextLeser::PdfTextLeser(QObject* parent) : QObject(parent) {
    // One worker takes the readings in the order they arrive. It never expires, so the OpenMP
    // setting made on it stays in force for later readings.
    warteschlange_.setMaxThreadCount(1);
    warteschlange_.setExpiryTimeout(-1);
}

PdfTextLeser::~PdfTextLeser() {
    // Its reply is dropped with us, so the caller gets the empty answer of a dropped call.
    anhalten();
}

// The order matters: the flag makes a running reading stop at its next check, clearing drops those
// still waiting, and only then is the wait short. Afterwards no task uses this object any more.
void PdfTextLeser::anhalten() {
    endet_ = true;
    warteschlange_.clear();
    warteschlange_.waitForDone();
}

void PdfTextLeser::einrichten(Bote& bote) {
    kanal_ = Kanal(kPdfKanal, bote);
    // The handler may outlive the reader, so it holds a guarded pointer and answers with an empty
    // value once the object is gone.
    kanal_.setzeBehandler([selbst = QPointer<PdfTextLeser>(this)](const KanalAufruf& aufruf,
                                                                   KanalErgebnis ergebnis) {
        if (!selbst) {
            ergebnis.wert();
            return;
        }
        selbst->behandle(aufruf, ergebnis);
    });
}

void PdfTextLeser::behandle(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis) {
    const QVariantMap args = aufruf.argumente.typeId() == QMetaType::QVariantMap ? aufruf.argumente.toMap()
                                                                                 : QVariantMap{};
    // The type must match exactly, without conversion: a "von" sent as a 32-bit int counts as
    // absent and the default stays.
    auto hat = [&](const char* schluessel, QMetaType::Type typ) {
        const auto it = args.constFind(QLatin1String(schluessel));
        return it != args.cend() && it->typeId() == typ;
    };
    if (aufruf.methode == QLatin1String("abbrechen")) {
        if (hat("id", QMetaType::QString)) {
            // Only marks the id. The worker looks at the mark before each page, so the page in
            // progress is still finished.
            std::lock_guard lock(sperre_);
            abgebrochen_.insert(args.value(QStringLiteral("id")).toString());
        }
        ergebnis.wert();
        return;
    }
    if (aufruf.methode != QLatin1String("lesen")) {
        ergebnis.nichtImplementiert();
        return;
    }
    if (!hat("daten", QMetaType::QByteArray)) {
        ergebnis.fehler(QStringLiteral("keine-daten"), QStringLiteral("Keine PDF übergeben"));
        return;
    }
    Lesung lesung;
    lesung.daten = args.value(QStringLiteral("daten")).toByteArray();
    if (hat("id", QMetaType::QString)) lesung.id = args.value(QStringLiteral("id")).toString();
    if (hat("texterkennung", QMetaType::Bool)) lesung.erkennen = args.value(QStringLiteral("texterkennung")).toBool();
    // Page numbers start at 1; 0 or a negative number is raised to 1.
    if (hat("von", QMetaType::LongLong)) lesung.von = std::max<qlonglong>(1, args.value(QStringLiteral("von")).toLongLong());
    if (hat("bis", QMetaType::LongLong)) lesung.bis = args.value(QStringLiteral("bis")).toLongLong();
    lesung.sprachen = {QStringLiteral("de-DE"), QStringLiteral("en-US")};
    if (hat("sprachen", QMetaType::QVariantList)) {
        // A list that is given replaces the default even when it is empty; tesseractSprachen()
        // then falls back by itself.
        lesung.sprachen.clear();
        for (const QVariant& s : args.value(QStringLiteral("sprachen")).toList())
            if (s.typeId() == QMetaType::QString) lesung.sprachen << s.toString();
    }
    if (hat("schriften", QMetaType::Bool)) lesung.schriften = args.value(QStringLiteral("schriften")).toBool();

    // The task holds its own copy of the request and the reply object. The bare `this` stays valid
    // because the destructor waits for the queue.
    warteschlange_.start([this, lesung, ergebnis] { lies(lesung, ergebnis); });
}

bool PdfTextLeser::istAbgebrochen(const QString& id) {
    std::lock_guard lock(sperre_);
    return abgebrochen_.contains(id);
}

void PdfTextLeser::posten(std::function<void()> arbeit) {
    // Events to one receiver keep their order, so progress always precedes the reply.
    QMetaObject::invokeMethod(this, std::move(arbeit), Qt::QueuedConnection);
}

// Runs on the worker thread; everything that touches the channel or the reply goes through
// posten(). The limits are checked from cheap to costly: bytes before parsing, page count before
// the first page, text while reading.
void PdfTextLeser::lies(const Lesung& lesung, const KanalErgebnis& ergebnis) {
    auto fehler = [&](const QString& code, const QString& nachricht) {
        posten([ergebnis, code, nachricht] { ergebnis.fehler(code, nachricht); });
    };
    auto zuGross = [&](const QString& was) {
        {
            // The reading ends here, so its cancel mark goes too; otherwise a later reading with
            // the same id would stop at once.
            std::lock_guard lock(sperre_);
            abgebrochen_.remove(lesung.id);
        }
        fehler(QString::fromLatin1(kPdfZuGross), kZuGrossNachricht + QStringLiteral(" (") + was + u')');
    };
    if (lesung.daten.size() > kPdfDateiGrenze) {
        zuGross(QStringLiteral("%1 Bytes, höchstens %2").arg(lesung.daten.size()).arg(kPdfDateiGrenze));
        return;
    }
    // The document reads from this buffer while it is in use, so the buffer is declared first and
    // destroyed last.
    QBuffer puffer;
    puffer.setData(lesung.daten);
    puffer.open(QIODevice::ReadOnly);
    QPdfDocument dokument;
    dokument.load(&puffer);
    // Asked before the general check, because a locked file is not ready either and would be
    // reported as unreadable.
    if (dokument.error() == QPdfDocument::Error::IncorrectPassword) {
        fehler(QStringLiteral("gesperrt"), QStringLiteral("Die PDF ist mit einem Kennwort gesperrt"));
        return;
    }
    if (dokument.status() != QPdfDocument::Status::Ready) {
        fehler(QStringLiteral("keine-pdf"), QStringLiteral("Keine lesbare PDF"));
        return;
    }
    const qlonglong anzahl = dokument.pageCount();
    // A "bis" past the end is cut to the page count. If the first page lies behind the last, the
    // loop does not run and the answer has no pages.
    const qlonglong letzte = lesung.bis ? std::min(*lesung.bis, anzahl) : anzahl;
    if (letzte - lesung.von + 1 > kPdfSeitenHoechstens) {
        zuGross(QStringLiteral("%1 Seiten, höchstens %2").arg(letzte - lesung.von + 1).arg(kPdfSeitenHoechstens));
        return;
    }
    // What the reading keeps, counted page by page before a page's lines are measured.
    qint64 zeichen = 0, zeilenZahl = 0;
    // Adds one page to the totals and tells whether all limits still hold; "a\nb" counts as 2
    // lines and 3 characters. It must be called once per page, as a second call would count the
    // page twice.
    auto behalte = [&](const QString& text) {
        const qint64 zeilen = text.count(QLatin1Char('\n')) + 1;
        zeichen += text.size();
        zeilenZahl += zeilen;
        return zeilen <= kPdfZeilenJeSeite && zeichen <= kDokumentZeichenHoechstens && zeilenZahl <= kDokumentZeilenHoechstens;
    };
    auto textZuGross = [&] {
        zuGross(QStringLiteral("mehr als %1 Zeilen auf einer Seite, %2 Zeilen oder %3 Zeichen")
                    .arg(kPdfZeilenJeSeite)
                    .arg(kDokumentZeilenHoechstens)
                    .arg(kDokumentZeichenHoechstens));
    };

    std::shared_ptr<Erkenner> erkenner;
    std::unique_ptr<QTemporaryFile> kopie;  // for pdftohtml, written on first need
    QVariantList seiten;
    for (qlonglong p = lesung.von; p <= letzte && !endet_; ++p) {
        // An id cancelled while its reading was still queued ends here before the first page, with
        // an empty page list.
        if (istAbgebrochen(lesung.id)) break;
        {
            const int index = int(p - 1);
            const QString eigen = dokument.getAllText(index).text();
            QVariantMap seite{{QStringLiteral("seite"), p}};
            bool erkannt = false;
            // A page holding only a number, say "12", has 2 characters and goes to recognition;
            // one with 20 or more does not. If recognition fails or finds nothing, the page's own
            // text is used below.
            if (lesung.erkennen &&
                pdfGraphemeZaehlen(pdfRaenderAb(eigen, QStringLiteral(" \n\r"))) < kMindestZeichen) {
                if (auto e = erkenne(dokument, index, lesung.sprachen, erkenner, &endet_); e && !e->text.isEmpty()) {
                    if (!behalte(e->text)) {
                        textZuGross();
                        return;
                    }
                    QVariantList zeilen;
                    for (const PdfZeile& z : e->zeilen) zeilen << z.alsMap();
                    seite.insert(QStringLiteral("text"), e->text);
                    seite.insert(QStringLiteral("erkannt"), true);
                    seite.insert(QStringLiteral("zeilen"), zeilen);
                    erkannt = true;
                }
            }
            if (!erkannt) {
                if (!behalte(eigen)) {
                    textZuGross();
                    return;
                }
                QString pfad;
                if (lesung.schriften) {
                    if (!kopie) {
                        kopie = std::make_unique<QTemporaryFile>();
                        if (kopie->open()) {
                            kopie->write(lesung.daten);
                            // The tool opens the file by name in another process, so the bytes
                            // must have left Qt's buffer.
                            kopie->flush();
                        }
                    }
                    // One copy serves all pages and is deleted when the reading ends. If it could
                    // not be opened the name is empty, and lage() leaves out the fonts.
                    pfad = kopie->fileName();
                }
                QVariantList zeilen;
                for (const PdfZeile& z : lage(dokument, index, pfad)) zeilen << z.alsMap();
                seite.insert(QStringLiteral("text"), eigen);
                seite.insert(QStringLiteral("erkannt"), false);
                seite.insert(QStringLiteral("zeilen"), zeilen);
            }
            seiten << seite;
        }
        const QVariantMap fortschritt{{QStringLiteral("id"), lesung.id},
                                      {QStringLiteral("seite"), p},
                                      {QStringLiteral("von"), lesung.von},
                                      {QStringLiteral("bis"), letzte}};
        // The channel is checked when the event runs, on the object's thread, not when it is
        // posted.
        posten([this, fortschritt] {
            if (kanal_.gebunden()) kanal_.rufe(QStringLiteral("fortschritt"), fortschritt);
        });
    }
    bool abgebrochen = false;
    {
        std::lock_guard lock(sperre_);
        abgebrochen = abgebrochen_.contains(lesung.id);
    }
    {
        std::lock_guard lock(sperre_);
        abgebrochen_.remove(lesung.id);
    }
    // A cancelled reading is no error: the answer carries the pages finished so far. "anzahl" is
    // the page count of the whole document, not of the pages read.
    const QVariantMap antwort{{QStringLiteral("seiten"), seiten},
                              {QStringLiteral("anzahl"), anzahl},
                              {QStringLiteral("abgebrochen"), abgebrochen}};
    posten([ergebnis, antwort] { ergebnis.wert(antwort); });
}

// Renders one page and recognises its lines. Returns no value when the page cannot be rendered,
// the engine does not start or the recognition is broken off; a page without any text gives an
// empty result instead.
std::optional<PdfTextLeser::Erkennung> PdfTextLeser::erkenne(QPdfDocument& dokument, int seite,
                                                             const QStringList& sprachen,
                                                             std::shared_ptr<Erkenner>& erkenner,
                                                             const std::atomic_bool* abbruch) {
    const QSizeF punkte = dokument.pagePointSize(seite);
    const double breite = punkte.width() * kErkennungsMassstab;
    const double hoehe = punkte.height() * kErkennungsMassstab;
    // Written as a negated condition so that a size that is not a number is refused as well. An A4
    // page of 595 x 842 points becomes 1488 x 2105 pixels.
    if (!(breite > 0 && hoehe > 0 && breite < kGroessteBildseite && hoehe < kGroessteBildseite)) return std::nullopt;
    const QSize groesse(int(std::lround(breite)), int(std::lround(hoehe)));
    const QImage roh = dokument.render(seite, groesse);
    if (roh.isNull()) return std::nullopt;
    // Qt Pdf renders on a transparent background, where recognition sees nothing.
    QImage bild(groesse, QImage::Format_Grayscale8);
    bild.fill(Qt::white);
    {
        QPainter maler(&bild);
        maler.drawImage(0, 0, roh);
    }
    if (!erkenner) {
        // The engine is kept even when Init fails, so later pages of this reading see `bereit`
        // false and do not try again.
        erkenner = std::make_shared<Erkenner>();
        erkenner->bereit = erkenner->api.Init(nullptr, tesseractSprachen(sprachen).toUtf8().constData(),
                                              tesseract::OEM_LSTM_ONLY) == 0;
    }
    if (!erkenner->bereit) return std::nullopt;
    openMpNachFreienKernen();
    tesseract::TessBaseAPI& api = erkenner->api;
    api.SetPageSegMode(tesseract::PSM_AUTO);
    // One byte per pixel, but Qt pads each row to a multiple of four: a row of 1001 pixels takes
    // 1004 bytes, so the row length is passed separately.
    api.SetImage(bild.constBits(), bild.width(), bild.height(), 1, int(bild.bytesPerLine()));
    api.SetSourceResolution(int(72 * kErkennungsMassstab));
    // Asked between the words it finds: a cancelled recognition fails like any other.
    tesseract::ETEXT_DESC waechter;
    // A plain function pointer cannot capture, so the flag travels through `cancel_this`; it is
    // only read, in spite of the cast.
    waechter.cancel = [](void* abbruch, int) { return abbruch && static_cast<const std::atomic_bool*>(abbruch)->load(); };
    waechter.cancel_this = const_cast<std::atomic_bool*>(abbruch);
    if (api.Recognize(&waechter) != 0) {
        api.Clear();
        return std::nullopt;
    }
    QList<ErkanntesStueck> stuecke;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        do {
            std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            // Inside this do loop, continue goes to the condition, so the iterator still moves on
            // to the next line.
            if (!text) continue;
            const QString zeile = pdfRaenderAb(QString::fromUtf8(text.get()), QStringLiteral(" \n\r\t"));
            if (zeile.isEmpty()) continue;
            int l = 0, o = 0, r = 0, u = 0;
            if (!it->BoundingBox(tesseract::RIL_TEXTLINE, &l, &o, &r, &u)) continue;
            ErkanntesStueck s;
            s.links = double(l) / bild.width();
            s.breite = double(r - l) / bild.width();
            s.hoehe = double(u - o) / bild.height();
            // Pixel rows count from the top, `unten` from the bottom. In an image 2105 high, a box
            // from row 200 to 242 gives a height of 0.020 and `unten` 0.885.
            s.unten = 1.0 - double(u) / bild.height();
            s.text = zeile;
            // Tesseract reports percent; 87 becomes 0.87.
            s.konfidenz = it->Confidence(tesseract::RIL_TEXTLINE) / 100.0;
            stuecke << s;
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    // The iterator points into results the engine owns, so it goes before they are cleared.
    it.reset();
    api.Clear();
    return Erkennung{leseReihenfolge(stuecke), erkannteZeilen(stuecke)};
}

// Measures the lines of a page's own text, as fractions of the page. An empty `schriftPdf` skips
// the font lookup; a page without size or text gives no lines.
QList<PdfZeile> PdfTextLeser::lage(QPdfDocument& dokument, int seite, const QString& schriftPdf) {
    const QSizeF punkte = dokument.pagePointSize(seite);
    if (!(punkte.width() > 0 && punkte.height() > 0)) return {};
    const QString text = dokument.getAllText(seite).text();
    if (text.isEmpty()) return {};
    QList<PdfSchriftStueck> schriften;
    // Qt counts pages from 0, pdftohtml from 1.
    if (!schriftPdf.isEmpty()) schriften = pdfSchriftenLesen(schriftPdf, seite + 1);

    QList<PdfZeile> zeilen;
    qsizetype anfang = 0;
    while (anfang <= text.size()) {
        qsizetype ende = anfang;
        while (ende < text.size() && text[ende] != QLatin1Char('\n') && text[ende] != QLatin1Char('\r')) ++ende;
        const QString zeile = text.mid(anfang, ende - anfang);
        // Blank lines are left out of the list but stay in the page's text, so line numbers in the
        // two differ.
        if (!pdfRaenderAb(zeile, QStringLiteral(" \t")).isEmpty()) {
            // The offsets refer to the full page text fetched above, which is why lines are cut by
            // index and not by splitting the text.
            const QRectF r = dokument.getSelectionAtIndex(seite, int(anfang), int(ende - anfang)).boundingRectangle();
            PdfZeile z;
            z.t = zeile;
            z.x = r.left() / punkte.width();
            z.y = r.center().y() / punkte.height();
            z.b = r.width() / punkte.width();
            z.h = r.height() / punkte.height();
            if (!schriften.isEmpty()) {
                // The piece whose top left lies nearest the line's.
                const PdfSchriftStueck* best = nullptr;
                double abstand = 0;
                for (const PdfSchriftStueck& s : schriften) {
                    // Compares vertical centres and left edges. Height weighs ten times as much:
                    // 0.01 up or down counts like 0.1 sideways, so a piece further along the same
                    // line usually beats one in the next line.
                    const double d = std::abs(s.oben + s.hoehe / 2 - z.y) + std::abs(s.links - z.x) * 0.1;
                    if (!best || d < abstand) {
                        best = &s;
                        abstand = d;
                    }
                }
                // The nearest piece may still belong to other text; at a line height or more away
                // it is ignored, and size and slant keep their defaults.
                if (best && abstand < std::max(z.h, best->hoehe)) {
                    z.pt = best->groesse;
                    z.k = best->kursiv;
                }
            }
            zeilen << z;
        }
        if (ende >= text.size()) break;
        anfang = ende + 1;
        // A carriage return with a line feed is one break: in "a\r\nb" the line ends at 1 and the
        // next starts at 3, not at an empty line at 2.
        if (text[ende] == QLatin1Char('\r') && anfang < text.size() && text[anfang] == QLatin1Char('\n')) ++anfang;
    }
    return zeilen;
}

}  // namespace kulisso::host
