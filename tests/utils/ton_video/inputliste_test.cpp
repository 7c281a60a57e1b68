// The input list: header finding and columns, the rows read (also from real .xlsx and
// CSV files through the table reader, on a worker), the next row, the stage-box
// occupancy and the two conflict checks.

#include "utils/ton_video/inputliste.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Gives the key under which inputSpalten files the heading kopf, or an empty string if it knows
// none. The heading stands in column 1 beside a second one, so the map from key to column is
// searched backwards for the value 1.
QString spalteVon(const QString& kopf, const QString& anderer = QStringLiteral("Quelle")) {
    const QMap<QString, int> s = inputSpalten({anderer, kopf});
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it.value() == 1) return it.key();
    return {};
}

// Runs the system's python3 (where scripts/deps installs openpyxl) with the script; the
// script's output on failure.
QString python(const QString& skript) {
    QProcess p;
    // Python writes its traceback to the error channel; merged, it is part of what readAll()
    // returns.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/bin/python3"), {"-c", skript});
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll());
}

}  // namespace

TEST(Inputliste, KopfzeileInDenErstenFuenfZeilen) {
    QList<QStringList> t{{"Produktion"}, {}, {"Stand"}, {""}, {"Kanal", "Quelle"}, {"1", "Kick"}};
    // Index 4 is the fifth row, the last one searched. One more row in front moves the heading to
    // index 5, where it is no longer found, and then no inputs are read at all.
    EXPECT_EQ(inputKopfzeile(t), 4);
    t.prepend({"davor"});
    EXPECT_FALSE(inputKopfzeile(t));
    EXPECT_TRUE(eingaengeAusTabelle(t).isEmpty());
    // A single known heading is not enough for a header row; "Kanal" needs a second one beside it.
    EXPECT_FALSE(inputKopfzeile({{"Kanal"}, {"1"}}));
    // Row 0 is a valid result, so callers must test whether there is a value and not whether it is
    // zero.
    EXPECT_EQ(inputKopfzeile({{"Kanal", "Quelle"}}), 0);
}

TEST(Inputliste, SpaltenNachSynonymen) {
    struct Fall {
        const char* kopf;
        const char* schluessel;
    };
    // One word can lead to different columns: "In" alone is the channel, "Stagebox In" the socket
    // and "Stagebox" the box. A new synonym must therefore be checked against the longer headings
    // that contain it. An empty key means that the heading is not recognised, as for "Ch 1-8".
    const QList<Fall> faelle{
        {"Nr.", "kanal"},         {"CH", "kanal"},          {"In", "kanal"},        {"No", "kanal"},
        {"Input Nr", "kanal"},    {"Ch 1-8", ""},           {"Stagebox In", "buchse"}, {"SB In", "buchse"},
        {"Box Input", "buchse"},  {"Stagebox", "stagebox"}, {"Multicore", "stagebox"}, {"48V", "phantom"},
        {"+48 V", "phantom"},     {"Phantom", "phantom"},   {"Mic/DI", "mikrofon"},  {"Stativ", "stativ"},
        {"Bemerkung", "notiz"},   {"Position", "platz"},    {"Straße", ""},
    };
    for (const Fall& f : faelle) EXPECT_EQ(spalteVon(QString::fromUtf8(f.kopf)), QString::fromUtf8(f.schluessel)) << f.kopf;
}

TEST(Inputliste, ZeilenBoxMitBuchseUndPhantom) {
    // The header has no socket column, so the socket is taken out of the box text. In these rows
    // that happens where the part before the separator ends in a digit: "SB1-12" becomes SB1 and
    // 12, while "Box-12" and "Bühne 12" stay whole.
    const QList<TonEingang> e = eingaengeAusTabelle({{"Kanal", "Stagebox", "+48 V", "Notiz"},
                                                     {"1", "SB1-12", "48 V"},
                                                     {"2", "SB 2 / 3", "+48V"},
                                                     {"3", "Box 4.7", "JA"},
                                                     {"4", "Box-12", "✓"},
                                                     {"5", "SB1:5", "nein"},
                                                     {"6", "SB1 5", "0"},
                                                     {"7", "Bühne 12", ""},
                                                     {"", "", "x"},  // only a phantom mark: dropped
                                                     {"", "", "", "nur Notiz"},
                                                     {"8"}});        // shorter than the header
    // Ten rows follow the header and one is dropped. A note alone is enough to keep a row, and
    // cells missing at the end of a short row count as empty.
    ASSERT_EQ(e.size(), 9);
    const QList<std::tuple<const char*, const char*, bool>> erwartet{
        {"SB1", "12", true}, {"SB 2", "3", true},    {"Box 4", "7", true}, {"Box-12", "", true},  {"SB1", "5", false},
        {"SB1", "5", false}, {"Bühne 12", "", false}, {"", "", false},     {"", "", false}};
    for (int i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].stagebox, QString::fromUtf8(std::get<0>(erwartet[i]))) << i;
        EXPECT_EQ(e[i].buchse, QString::fromUtf8(std::get<1>(erwartet[i]))) << i;
        EXPECT_EQ(e[i].phantom, std::get<2>(erwartet[i])) << i;
    }
    EXPECT_EQ(e[7].notiz, u"nur Notiz");
    // Every row read gets an id of its own; the conflict checks report rows by id, so equal ids
    // would mix them up.
    EXPECT_NE(e[0].id, e[1].id);
    for (const char* an : {"X", "ja", "1", "48V", "✓", "48 V", "+48V", "JA"}) EXPECT_TRUE(phantomAn(QString::fromUtf8(an))) << an;
    for (const char* aus : {"nein", "0", "", " "}) EXPECT_FALSE(phantomAn(QString::fromUtf8(aus))) << aus;
}

TEST(Inputliste, NaechsterEingang) {
    Production p;
    TonEingang n = naechsterEingang(p);
    EXPECT_EQ(n.kanal, u"1");
    EXPECT_TRUE(n.stagebox.isEmpty() && n.buchse.isEmpty());
    // The new row goes on from the last one: its box, trimmed to "sb1", and the lowest free socket
    // there. SB1 and "sb1 " are the same box, so 1, 2 and 4 are taken and 3 is free. The channel
    // "x" is no number and does not count.
    p.inputliste = {TonEingang{.kanal = "1", .stagebox = "SB1", .buchse = "1"}, TonEingang{.kanal = "2", .stagebox = "SB1", .buchse = "2"},
                    TonEingang{.kanal = "x", .stagebox = "sb1 ", .buchse = "4"}};
    n = naechsterEingang(p);
    EXPECT_EQ(n.kanal, u"3");
    EXPECT_EQ(n.stagebox, u"sb1");
    EXPECT_EQ(n.buchse, u"3");
    // None of the sockets is a plain number any more, so 1 is free again.
    for (TonEingang& e : p.inputliste) e.buchse = e.buchse == u"1" ? "A1" : "B2";
    EXPECT_EQ(naechsterEingang(p).buchse, u"1");
}

TEST(Stagebox, Belegung) {
    EXPECT_TRUE(stageboxBelegung(Production{}).isEmpty());
    EXPECT_TRUE(doppeltGesteckt(Production{}).isEmpty());
    EXPECT_TRUE(doppelterKanal(Production{}).isEmpty());

    Production p;
    // "Leer" gives no sizes, which shows the defaults: 16 inputs and no outputs.
    p.stageboxen = {Stagebox{.name = "SB1", .buchsen = 12, .ausgaenge = 4}, Stagebox{.name = "Leer"}};
    p.inputliste = {TonEingang{.stagebox = " sb1 ", .buchse = "20"}, TonEingang{.stagebox = "SB2", .buchse = "3"},
                    TonEingang{.stagebox = "SB1", .buchse = "x"},     TonEingang{.stagebox = "SB1", .buchse = "0"},
                    TonEingang{.stagebox = "SB1", .buchse = "-2"},    TonEingang{.stagebox = "", .buchse = "1"}};
    p.ausgaenge = {TonAusgang{.stagebox = "SB1", .buchse = "A6"}, TonAusgang{.stagebox = "SB3", .buchse = "A2"},
                   TonAusgang{.stagebox = "SB3", .buchse = "Aux"}, TonAusgang{.stagebox = "SB3", .buchse = "A0"}};
    const QList<BoxBelegung> b = stageboxBelegung(p);
    // The order is fixed and the checks below rely on it: first the declared boxes, then those
    // that only the inputs name, then those that only the outputs name.
    ASSERT_EQ(b.size(), 4);
    struct Fall {
        const char* name;
        bool box;
        int64_t buchsen, ausgaenge;
        qsizetype ohneBuchse, ohneNummer;
    };
    // A declared size grows with what is plugged in: SB1 has 12 inputs but socket 20 is used, so
    // 20, and A6 lifts 4 outputs to 6. Its sockets "x", "0" and "-2" are no valid numbers and make
    // the 3 inputs without socket. The input with a blank box belongs to no box.
    const QList<Fall> faelle{{"SB1", true, 20, 6, 3, 0}, {"Leer", true, 16, 0, 0, 0}, {"SB2", false, 16, 0, 0, 0}, {"SB3", false, 16, 8, 0, 2}};
    for (int i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i].name, QString::fromUtf8(faelle[i].name));
        // box is null for a name that is only used and not declared, so it has to be tested before
        // use.
        EXPECT_EQ(b[i].box != nullptr, faelle[i].box) << i;
        EXPECT_EQ(b[i].buchsen, faelle[i].buchsen) << i;
        EXPECT_EQ(b[i].ausgaenge, faelle[i].ausgaenge) << i;
        EXPECT_EQ(b[i].ohneBuchse.size(), faelle[i].ohneBuchse) << i;
        EXPECT_EQ(b[i].ausgaengeOhneNummer.size(), faelle[i].ohneNummer) << i;
    }
    EXPECT_EQ(b[0].eingaengeAnBuchse.value(20).size(), 1);
    p.ausgaenge[1].buchse = "A10";
    // For a box that is not declared the outputs go up in eights: A2 gave 8, A10 gives 16.
    EXPECT_EQ(stageboxBelegung(p)[3].ausgaenge, 16);
}

TEST(Stagebox, DoppeltGestecktUndKanalDoppelt) {
    Production p;
    p.inputliste = {TonEingang{.kanal = "7", .stagebox = "SB1", .buchse = "5"}, TonEingang{.kanal = " 7", .stagebox = "sb1", .buchse = " 05"},
                    TonEingang{.kanal = "07", .stagebox = "SB2", .buchse = "5"}, TonEingang{.kanal = "7 ", .stagebox = "SB1", .buchse = "x"},
                    TonEingang{.kanal = "", .stagebox = "SB1", .buchse = "x"},   TonEingang{.kanal = " ", .stagebox = "SB2", .buchse = ""}};
    // Sockets are compared as numbers and boxes without case or outer blanks, so " 05" at sb1
    // meets 5 at SB1. The two rows with socket "x" do not clash, since that is no socket number.
    EXPECT_EQ(doppeltGesteckt(p), (QSet<QString>{p.inputliste[0].id, p.inputliste[1].id}));
    // Channels are compared as trimmed text, unlike sockets: "7", " 7" and "7 " are one channel,
    // "07" is another. Blank channels are never doubles.
    EXPECT_EQ(doppelterKanal(p), (QSet<QString>{p.inputliste[0].id, p.inputliste[1].id, p.inputliste[3].id}));
}

TEST(Inputliste, EchteTabellenAufDemWorker) {
    QTemporaryDir ordner;
    const QString xlsx = ordner.filePath("input.xlsx"), csv = ordner.filePath("input.csv");
    // Header in row 5, numbers as numbers, empty cells.
    const QString fehler = python(QStringLiteral(R"(
import openpyxl, csv
wb = openpyxl.Workbook(); ws = wb.active
ws['A1'] = 'Inputliste Hamlet'
ws.append([]); ws.append([]); ws.append([])
ws.append(['Kanal', 'Quelle', 'Mikrofon', 'Stagebox', 'Buchse', '+48 V'])
ws.append([1, 'Kick In', 'Beta 91', 'SB1', 1, 'x'])
ws.append([2, 'Snare', None, 'SB1', 2, None])
ws.append([None, None, None, None, None, None])
ws.append([3, 'Vox', 'KM 184', 'SB2', 12, '48 V'])
wb.save(r'%1')
with open(r'%2', 'w', newline='', encoding='utf-8-sig') as f:
    w = csv.writer(f, delimiter=';', lineterminator='\r\n')
    w.writerow(['Ch', 'Source', 'Stagebox', 'Phantom'])
    w.writerow(['1', 'Bass DI', 'SB1-3', 'yes'])
    w.writerow(['2', 'Gitarre; links', 'SB 2 / 4', ''])
)").arg(xlsx, csv));
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();

    QFuture<TabellenLesung> f = inputTabelleLesen(xlsx);
    f.waitForFinished();
    // Has to stop the test here, because the next line takes the rows out of the optional.
    ASSERT_TRUE(f.result().zeilen);
    QList<TonEingang> e = eingaengeAusTabelle(*f.result().zeilen);
    // Four rows follow the header; the one with only empty cells is dropped.
    ASSERT_EQ(e.size(), 3);
    // The cell holds the number 1, which must arrive as "1" and not as "1.0", or it would not
    // match a channel typed by hand.
    EXPECT_EQ(e[0].kanal, u"1");
    EXPECT_EQ(e[0].buchse, u"1");
    EXPECT_TRUE(e[0].phantom);
    EXPECT_TRUE(e[1].mikrofon.isEmpty());
    EXPECT_FALSE(e[1].phantom);
    EXPECT_EQ(e[2].buchse, u"12");
    EXPECT_TRUE(e[2].phantom);

    f = inputTabelleLesen(csv);
    f.waitForFinished();
    ASSERT_TRUE(f.result().zeilen);
    e = eingaengeAusTabelle(*f.result().zeilen);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].kanal, u"1");  // the byte-order mark does not hide the channel column
    EXPECT_EQ(e[0].stagebox, u"SB1");
    // This table has no socket column, so 3 is split off from "SB1-3"; the .xlsx above has one and
    // takes the socket from there.
    EXPECT_EQ(e[0].buchse, u"3");
    EXPECT_TRUE(e[0].phantom);
    EXPECT_EQ(e[1].quelle, u"Gitarre; links");
    EXPECT_EQ(e[1].stagebox, u"SB 2");
    EXPECT_EQ(e[1].buchse, u"4");

    f = inputTabelleLesen(ordner.filePath("fehlt.xlsx"));
    f.waitForFinished();
    // A file that cannot be read still gives a finished result: no rows, and a message that starts
    // with the file's name without its folder.
    EXPECT_FALSE(f.result().zeilen);
    EXPECT_TRUE(f.result().fehlerDe.startsWith("„fehlt.xlsx“: ")) << f.result().fehlerDe.toStdString();
}
