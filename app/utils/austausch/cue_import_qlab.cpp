// Reader of QLab 5 workspaces: a keyed archive whose root holds the cue lists as a
// second keyed archive. Only numbers, names, file names and pre-waits are taken over;
// media are not copied.

#include "utils/austausch/binary_plist.h"
#include "utils/austausch/cue_import.h"

#include <QSet>

#include <cmath>

namespace kulisso {

namespace {

// Group contents deeper than this are dropped.
constexpr int kMaxGruppenTiefe = 12;

// The cues of a cue list or group cue: its "cues" entry as a list, or the
// "NS.objects" of a map.
PlistListe cuesVon(const KeyedArchive& a, const PlistWert& eintrag) {
    const PlistWert cues = a.field(eintrag, QStringLiteral("cues"));
    if (const PlistListe* l = plistAls<PlistListe>(cues)) return *l;
    if (const PlistMap* m = plistAls<PlistMap>(cues)) {
        // An archived array appears as a map whose items stand under "NS.objects". That entry may
        // itself be a reference, so it is resolved before its type is tested.
        const PlistWert objekte = a.deref(a._rawField(*m, QStringLiteral("NS.objects")));
        if (const PlistListe* l = plistAls<PlistListe>(objekte)) return *l;
    }
    // With neither form present the list is empty, so a group without readable contents still
    // yields its own cue and nothing below it.
    return {};
}

// The unresolved entry of an archived object.
PlistWert rohFeld(const KeyedArchive& a, const PlistWert& objekt, const QString& key) {
    const PlistWert w = a.deref(objekt);
    if (const PlistMap* m = plistAls<PlistMap>(w)) return a._rawField(*m, key);
    return std::monostate{};
}

// A missing entry and a blank one both come back as the empty text, so callers need only one
// `isEmpty` test.
QString textFeld(const KeyedArchive& a, const PlistWert& objekt, const QString& key) {
    return _trim(a.stringOf(rohFeld(a, objekt, key)).value_or(QString()));
}

// A property list stores numbers as integers or as reals, and both are accepted. Any other type
// counts as no number.
std::optional<double> zahlVon(const PlistWert& w) {
    if (const qint64* i = plistAls<qint64>(w)) return double(*i);
    if (const double* d = plistAls<double>(w)) return *d;
    return std::nullopt;
}

// Who a cue reference stands for: the archive object it leads to. Two references to
// one cue give the same key.
qint64 identitaet(const KeyedArchive& a, const PlistUid& ref) {
    // The range test must come before `at`, since the index comes from the file. If the entry
    // there is itself a reference, its target is the key, which makes two entries leading to one
    // object equal. Otherwise the entry's own index is mapped below zero: 0 becomes -1 and 5
    // becomes -6.
    if (ref.value >= 0 && ref.value < a.plist.size())
        if (const PlistUid* u = plistAls<PlistUid>(a.plist.at(ref.value))) return u->value;
    // Not a UID object: the object-table entry itself, kept apart from archive indexes.
    return -1 - ref.value;
}

// The relative path has priority. The last known path is consulted only when no relative path can
// be read as text; a relative path that is present but empty ends in no name.
QString _qlabDateiName(const KeyedArchive& a, const PlistWert& cue) {
    const PlistWert ziel = a.field(cue, QStringLiteral("fileTarget"));
    if (plistNichts(ziel)) return QString();
    std::optional<QString> pfad = a.stringOf(rohFeld(a, ziel, QStringLiteral("relativePath")));
    if (!pfad) pfad = a.stringOf(rohFeld(a, ziel, QStringLiteral("lastKnownPath")));
    if (!pfad || pfad->isEmpty()) return QString();
    // Both separators are considered and the later one wins. Without any separator both searches
    // give -1, so `mid(0)` returns the whole text. "audio/rain.wav" gives "rain.wav".
    const qsizetype schnitt = std::max(pfad->lastIndexOf(QLatin1Char('/')), pfad->lastIndexOf(QLatin1Char('\\')));
    return pfad->mid(schnitt + 1);
}

// Walks the cues depth first and appends to the shared `result`, so a group stands directly before
// its contents. `besucht` is shared by all levels and all lists of a workspace: a cue that turns
// up again in a later list is left out there and keeps the list name under which it was first met.
void _qlabSammle(const KeyedArchive& a, const PlistListe& cues, QList<ImportedCue>& result, int depth,
                 const QString& listName, QSet<qint64>& besucht) {
    // Cues directly in a list have depth 0. A group at depth 12 is therefore still listed, but the
    // call for its contents returns at once. This also bounds the recursion for deeply nested
    // input.
    if (depth > kMaxGruppenTiefe) return;
    for (const PlistUid& ref : cues) {
        // References whose class cannot be read, or does not end in "Cue", are passed over without
        // ending the walk.
        const std::optional<QString> klasse = a.className(ref);
        if (!klasse || !klasse->endsWith(QLatin1String("Cue"))) continue;
        // A group that contains itself, or a cue listed twice, is taken once.
        if (besucht.contains(identitaet(a, ref))) continue;
        // The cue must be marked before the recursion below; otherwise a group that contains
        // itself would be entered again at each level.
        besucht.insert(identitaet(a, ref));

        const QString number = textFeld(a, ref, QStringLiteral("number"));
        QString name = textFeld(a, ref, QStringLiteral("name"));
        const QString datei = _qlabDateiName(a, ref);
        const QString art = _qlabArt(*klasse);
        if (name.isEmpty() && !datei.isEmpty()) {
            // The extension goes only if something stands before the dot: "rain.wav" becomes
            // "rain" and "take.2.wav" becomes "take.2", while ".wav" stays whole so that the name
            // does not turn out empty.
            const qsizetype punkt = datei.lastIndexOf(QLatin1Char('.'));
            name = _trim(punkt > 0 ? datei.left(punkt) : datei);
        }

        // The order of the notes is fixed: kind, list, file name, follow mark, then the cue's own
        // notes. The kind is always there, so the joined text never starts with a separator.
        QStringList notizen{QStringLiteral("QLab: ") + art};
        if (!listName.isEmpty()) notizen << listName;
        if (!datei.isEmpty()) notizen << datei;
        if (const auto modus = zahlVon(a.field(ref, QStringLiteral("continueMode")))) {
            // The mode may be stored as a real, so it is rounded before the comparison: 0.5 counts
            // as 1, but 2.5 becomes 3 and adds no mark.
            const double r = std::round(*modus);  // halves away from zero
            if (r == 1 || r == 2) notizen << QStringLiteral("Folge");
        }
        const QString eigene = textFeld(a, ref, QStringLiteral("notes"));
        if (!eigene.isEmpty()) notizen << eigene;

        ImportedCue c;
        c.number = number;
        // Nesting is shown by two spaces per level, so a cue at depth 2 starts with four. Code
        // that compares or trims labels has to expect these leading spaces. A cue with neither
        // name nor file takes its kind as label.
        c.label = QString(depth * 2, QLatin1Char(' ')) + (name.isEmpty() ? art : name);
        c.notes = notizen.join(QStringLiteral(" · "));
        // A pre-wait of zero or less leaves `delay` unset, so zero is not told apart from a
        // missing entry.
        if (const auto vorlauf = zahlVon(a.field(ref, QStringLiteral("preWait"))); vorlauf && *vorlauf > 0)
            c.delay = *vorlauf;
        result.append(c);

        // Only the exact class "GroupCue" is entered. The call comes after the append, which keeps
        // the parent ahead of its children in the result.
        if (*klasse == u"GroupCue") _qlabSammle(a, cuesVon(a, ref), result, depth + 1, listName, besucht);
    }
}

}  // namespace

QString _qlabArt(const QString& className) {
    static const QHash<QString, QString> kArten = {
        {QStringLiteral("GroupCue"), QStringLiteral("Group")},
        {QStringLiteral("AudioCue"), QStringLiteral("Audio")},
        {QStringLiteral("MicCue"), QStringLiteral("Mic")},
        {QStringLiteral("VideoCue"), QStringLiteral("Video")},
        {QStringLiteral("CameraCue"), QStringLiteral("Camera")},
        {QStringLiteral("TextCue"), QStringLiteral("Text")},
        {QStringLiteral("LightCue"), QStringLiteral("Light")},
        {QStringLiteral("FadeCue"), QStringLiteral("Fade")},
        {QStringLiteral("NetworkCue"), QStringLiteral("Network")},
        {QStringLiteral("MIDICue"), QStringLiteral("MIDI")},
        {QStringLiteral("MIDIFileCue"), QStringLiteral("MIDI File")},
        {QStringLiteral("TimecodeCue"), QStringLiteral("Timecode")},
        {QStringLiteral("StartCue"), QStringLiteral("Start")},
        {QStringLiteral("StopCue"), QStringLiteral("Stop")},
        {QStringLiteral("PauseCue"), QStringLiteral("Pause")},
        {QStringLiteral("LoadCue"), QStringLiteral("Load")},
        {QStringLiteral("ResetCue"), QStringLiteral("Reset")},
        {QStringLiteral("DevampCue"), QStringLiteral("Devamp")},
        {QStringLiteral("GotoCue"), QStringLiteral("GoTo")},
        {QStringLiteral("TargetCue"), QStringLiteral("Target")},
        {QStringLiteral("ArmCue"), QStringLiteral("Arm")},
        {QStringLiteral("DisarmCue"), QStringLiteral("Disarm")},
        {QStringLiteral("WaitCue"), QStringLiteral("Wait")},
        {QStringLiteral("MemoCue"), QStringLiteral("Memo")},
        {QStringLiteral("ScriptCue"), QStringLiteral("Script")},
    };
    // A class not in the table still gets a readable kind by losing its last three letters, the
    // length of "Cue": "ExampleCue" gives "Example". A name without that ending is returned
    // unchanged.
    const auto it = kArten.constFind(className);
    if (it != kArten.constEnd()) return *it;
    return className.endsWith(QLatin1String("Cue")) ? className.chopped(3) : className;
}

QList<ImportedCue> parseQlabWorkspace(const QByteArray& bytes) {
    const KeyedArchive aussen = KeyedArchive::fromBytes(bytes);
    const PlistTextMap wurzel = aussen.mapOf(aussen.root);
    // The cue lists are not part of the outer object graph; they lie in it as a block of bytes
    // that is an archive of its own. References from one archive mean nothing in the other, so
    // from here on only `innen` may resolve them.
    const std::optional<PlistDaten> daten = aussen.dataOf(wurzel.value(QStringLiteral("cueLists")));
    if (!daten) return {};

    const KeyedArchive innen = KeyedArchive::fromBytes(daten->bytes());
    const PlistListe listen = innen.listOf(innen.field(innen.root, QStringLiteral("cues")));
    QList<ImportedCue> result;
    // Must live outside the loop, as one set across all lists is what keeps a cue from being
    // imported twice.
    QSet<qint64> besucht;
    for (const PlistUid& liste : listen) {
        const QString name = textFeld(innen, liste, QStringLiteral("name"));
        // The list name is noted only if the workspace has several lists, since with one it would
        // repeat the same text on each cue.
        const QString listName = (listen.size() > 1 && !name.isEmpty()) ? name : QString();
        // The list itself gives no record. Its cues start at depth 0 and so are not indented.
        _qlabSammle(innen, cuesVon(innen, liste), result, 0, listName, besucht);
    }
    return result;
}

}  // namespace kulisso
