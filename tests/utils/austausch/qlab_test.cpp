// QLab workspaces built by the test helper in the layout the reader expects: an outer
// keyed archive whose root holds "cueLists" as data, an inner archive whose root has
// "cues" (the cue lists), each list with "name" and "cues".

#include "plist_bauer.h"
#include "utils/austausch/cue_import.h"

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::ArchivBauer;

namespace {

using Felder = QList<std::pair<QString, int>>;

// Builds one archive step by step. text, datei and gruppe return references that can stand as
// field values, while cue and liste return the entry number from objekt, which array and bytes
// take. The numbers belong to this workspace's own archive, so a test must not mix entries of two
// workspaces.
struct Workspace {
    ArchivBauer a;
    int text(const char* s) { return a.ref(a.text(QString::fromUtf8(s))); }
    int cue(const char* klasse, const Felder& felder) { return a.objekt(QString::fromLatin1(klasse), felder); }
    // feld picks the key that holds the path, so a test can offer either "relativePath" or
    // "lastKnownPath".
    int datei(const char* feld, const char* pfad) {
        return a.ref(a.objekt(QStringLiteral("FileTarget"), {{QString::fromLatin1(feld), text(pfad)}}));
    }
    int gruppe(const QList<int>& cues) { return a.ref(a.array(cues)); }
    int liste(const char* name, const QList<int>& cues) {
        return a.objekt(QStringLiteral("CueList"), {{QStringLiteral("name"), text(name)}, {QStringLiteral("cues"), gruppe(cues)}});
    }
    // The root goes in after the lists it refers to; the finished inner archive is then wrapped as
    // data in the outer one.
    QByteArray bytes(const QList<int>& listen) {
        const int wurzel = a.objekt(QStringLiteral("Workspace"), {{QStringLiteral("cues"), a.ref(a.array(listen))}});
        return test::qlabWorkspace(a.bytes(wurzel));
    }
};

// Keeps order and leading blanks, since the blanks show how deep a cue lies within groups.
QStringList labels(const QList<ImportedCue>& cues) {
    QStringList l;
    for (const ImportedCue& c : cues) l << c.label;
    return l;
}

}  // namespace

// Six entries go in and five come out: "SomethingElse" is dropped although it has a name, while
// the equally unknown "CustomThingCue" is kept because its class ends in "Cue".
TEST(QLab, CuesOfOneListWithNamesFilesNotesAndPreWait) {
    Workspace w;
    const QList<int> cues = {
        w.cue("AudioCue", {{"number", w.text("1.10")}, {"fileTarget", w.datei("relativePath", "media/Donner.wav")},
                           {"preWait", w.a.reell(1.5)}, {"continueMode", w.a.zahl(2)}}),
        w.cue("MemoCue", {{"number", w.text("2")}, {"preWait", w.a.zahl(0)}, {"continueMode", w.a.zahl(0)}}),
        w.cue("VideoCue", {{"name", w.text("  Projektion  ")}, {"notes", w.text(" Beamer 2 ")},
                           {"fileTarget", w.datei("lastKnownPath", "C:\\Clips\\intro.final.mov")}}),
        w.cue("AudioCue", {{"fileTarget", w.datei("relativePath", ".hidden")}, {"continueMode", w.a.reell(0.5)}}),
        w.cue("SomethingElse", {{"name", w.text("kein Cue")}}),
        w.cue("CustomThingCue", {{"preWait", w.a.zahl(3)}}),
    };
    const QList<ImportedCue> r = parseQlabWorkspace(w.bytes({w.liste("Main", cues)}));
    ASSERT_EQ(r.size(), 5);

    // The number is compared as text; read as a number, "1.10" would lose its last zero and become
    // cue 1.1.
    EXPECT_EQ(r[0].number, QStringLiteral("1.10"));
    // Without a name the label comes from the target file, less its folder and its last extension;
    // the notes below keep the whole file name.
    EXPECT_EQ(r[0].label, QStringLiteral("Donner"));
    EXPECT_EQ(r[0].notes, QStringLiteral("QLab: Audio · Donner.wav · Folge"));
    EXPECT_EQ(r[0].delay, 1.5);
    // QLab cues fill neither fade times nor department, so these have to stay unset rather than
    // become zero.
    EXPECT_FALSE(r[0].up || r[0].down || r[0].timeMs || r[0].gewerk);

    // With neither name nor file, the label is the class without "Cue". A pre-wait of 0 counts as
    // none, and continue mode 0 adds no "Folge".
    EXPECT_EQ(r[1].label, QStringLiteral("Memo"));
    EXPECT_EQ(r[1].notes, QStringLiteral("QLab: Memo"));
    EXPECT_FALSE(r[1].delay);

    EXPECT_EQ(r[2].number, QString());
    // The cue's own name wins over the file name and is trimmed. The path with backslashes is
    // still cut down to "intro.final.mov", and the trimmed cue notes come last.
    EXPECT_EQ(r[2].label, QStringLiteral("Projektion"));
    EXPECT_EQ(r[2].notes, QStringLiteral("QLab: Video · intro.final.mov · Beamer 2"));

    // A name starting with its only point is kept whole; 0.5 rounds to 1: follow.
    EXPECT_EQ(r[3].label, QStringLiteral(".hidden"));
    EXPECT_EQ(r[3].notes, QStringLiteral("QLab: Audio · .hidden · Folge"));

    EXPECT_EQ(r[4].label, QStringLiteral("CustomThing"));
    EXPECT_EQ(r[4].delay, 3.0);
}

TEST(QLab, SeveralListsNameTheirListInTheNotes) {
    // The same first list is read alone and then beside a second one: alone, its name "Main" stays
    // out of the notes, and with two lists each cue ends with the name of its own.
    for (const bool zwei : {false, true}) {
        Workspace w;
        QList<int> listen = {w.liste("Main", {w.cue("StopCue", {{"number", w.text("9")}})})};
        if (zwei) listen << w.liste("Pause", {w.cue("FadeCue", {})});
        const QList<ImportedCue> r = parseQlabWorkspace(w.bytes(listen));
        if (!zwei) {
            ASSERT_EQ(r.size(), 1);
            EXPECT_EQ(r[0].notes, QStringLiteral("QLab: Stop"));
        } else {
            ASSERT_EQ(r.size(), 2);
            EXPECT_EQ(r[0].notes, QStringLiteral("QLab: Stop · Main"));
            EXPECT_EQ(r[1].notes, QStringLiteral("QLab: Fade · Pause"));
        }
    }
}

TEST(QLab, CuesMayBeAPlainArrayInsteadOfAnNSArray) {
    Workspace w;
    const int a = w.cue("AudioCue", {{"name", w.text("A")}});
    const int b = w.cue("TextCue", {});
    // The references are stored as a bare property list array here, without the NSArray object
    // that gruppe would put around them. The list has no name either and still gives its cues.
    const int roh = w.a.eintrag(w.a.plist().liste({w.a.ref(a), w.a.ref(b)}));
    const int liste = w.a.objekt(QStringLiteral("CueList"), {{QStringLiteral("cues"), w.a.ref(roh)}});
    EXPECT_EQ(labels(parseQlabWorkspace(w.bytes({liste}))), (QStringList{"A", "Text"}));
}

TEST(QLab, GroupsAreFollowedToTwelveLevels) {
    Workspace w;
    const int a = w.cue("AudioCue", {{"name", w.text("A")}});
    const int b = w.cue("AudioCue", {{"name", w.text("B")}});
    const int gruppe = w.cue("GroupCue", {{"name", w.text("Gruppe")}, {"cues", w.gruppe({a, b})}});
    // A group is a cue of its own, listed before its children, and each level of depth puts two
    // blanks in front of the label.
    const QList<ImportedCue> flach = parseQlabWorkspace(w.bytes({w.liste("L", {gruppe})}));
    EXPECT_EQ(labels(flach), (QStringList{"Gruppe", "  A", "  B"}));
    EXPECT_TRUE(flach[0].notes.startsWith(QStringLiteral("QLab: Group")));

    // Fourteen groups inside each other; the group at depth k holds a memo cue at
    // depth k + 1, named by that depth, and the next group.
    Workspace t;
    // Built from the inside out. The innermost group, at depth 13, holds T14 and T15 side by side,
    // both at depth 14; each further turn wraps what exists so far in one more group.
    int innen = t.cue("MemoCue", {{"name", t.text("T15")}});
    for (int tiefe = 13; tiefe >= 0; --tiefe) {
        const QByteArray name = "T" + QByteArray::number(tiefe + 1);
        const int memo = t.cue("MemoCue", {{"name", t.text(name.constData())}});
        innen = t.cue("GroupCue", {{"cues", t.gruppe({memo, innen})}});
    }
    const QStringList l = labels(parseQlabWorkspace(t.bytes({t.liste("L", {innen})})));
    // Twelve levels of two blanks each: the deepest indentation that may appear.
    const QString einzug12(24, QLatin1Char(' '));
    EXPECT_TRUE(l.contains(einzug12 + QStringLiteral("T12")));
    // The group at depth 12 is still listed itself; only its contents, T13 and the next group, are
    // left out.
    EXPECT_TRUE(l.contains(einzug12 + QStringLiteral("Group")));
    for (const QString& s : l)
        for (const char* weg : {"T13", "T14", "T15"}) EXPECT_NE(s.trimmed(), QLatin1String(weg));
    EXPECT_EQ(l.size(), 25);  // groups at depths 0 to 12, memos at 1 to 12
}

TEST(QLab, AGroupThatContainsItselfIsTakenOnce) {
    Workspace w;
    // The entry number is reserved before the group has fields, because its own list of cues has
    // to refer to it.
    const int gruppe = w.a.reserviere();
    const int a = w.cue("AudioCue", {{"name", w.text("A")}});
    w.a.fuelleObjekt(gruppe, QStringLiteral("GroupCue"),
                     {{QStringLiteral("name"), w.text("G")}, {QStringLiteral("cues"), w.gruppe({gruppe, a, gruppe})}});
    // The same cue listed again in a second list is not taken twice either.
    const QList<ImportedCue> r = parseQlabWorkspace(w.bytes({w.liste("Eins", {gruppe}), w.liste("Zwei", {a})}));
    // G lists itself twice, yet appears once. A is taken where it is first met, inside the group,
    // so the second list adds nothing.
    EXPECT_EQ(labels(r), (QStringList{"G", "  A"}));
}

TEST(QLab, WorkspacesWithoutCueListsGiveNoCues) {
    test::ArchivBauer ohne;
    const int wurzel = ohne.objekt(QStringLiteral("Workspace"), {{QStringLiteral("name"), ohne.ref(ohne.text("x"))}});
    const QByteArray bytes = ohne.bytes(wurzel);
    EXPECT_TRUE(parseQlabWorkspace(bytes).isEmpty());
    // A readable workspace without cues is no error: the source stays qlab and there is no
    // message, yet ok() is false. Callers have to tell this from a failed read by the message.
    const CueImportResult r = parseCueFile(QStringLiteral("Show.qlab5"), bytes);
    EXPECT_EQ(r.source, ImportSource::qlab);
    EXPECT_FALSE(r.message);
    EXPECT_FALSE(r.ok());
}

TEST(QLab, DamagedWorkspacesEndInAReadingError) {
    Workspace w;
    const QByteArray gut = w.bytes({w.liste("Main", {w.cue("AudioCue", {{"name", w.text("A")}})})});
    // The undamaged bytes must read first; otherwise the half cut from them below could fail for
    // another reason.
    ASSERT_TRUE(parseCueFile(QStringLiteral("x.qlab5"), gut).ok());

    struct Fall {
        const char* name;
        QByteArray bytes;
        const char* anfang;
    } faelle[] = {
        {"cut in half", gut.left(gut.size() / 2), "Fehler beim Lesen: "},
        {"not a property list at all", "PK\x03\x04 zip?", "Fehler beim Lesen: PlistException: Datei zu kurz"},
        {"inner data not an archive",
         test::qlabWorkspace(QByteArray("bplist00") + QByteArray(40, '\x01')),
         "Fehler beim Lesen: PlistException: "},
    };
    for (const Fall& f : faelle) {
        // The extension in capitals still leads to the property list reader, as the PlistException
        // texts show. After a failed read the source is unknown, unlike the empty workspace above,
        // which keeps qlab.
        const CueImportResult r = parseCueFile(QStringLiteral("Show.QLAB5"), f.bytes);
        EXPECT_EQ(r.source, ImportSource::unknown) << f.name;
        EXPECT_TRUE(r.cues.isEmpty()) << f.name;
        ASSERT_TRUE(r.message) << f.name;
        EXPECT_TRUE(r.message->startsWith(QString::fromUtf8(f.anfang))) << f.name << " " << r.message->toStdString();
    }
}
