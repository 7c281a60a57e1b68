/*
 * Fills one Production value from literals. Small factories in the unnamed namespace turn the
 * literals into model objects, and baueDemoProduktion joins these section by section. The parts
 * refer to one another through ids read from objects that already exist, so the order of the
 * sections counts: roles and ground plans come before the scenes, and the scenes with their cues
 * come before notes, timeline and prompt-book marks. Surtitles take their titles from the scenes
 * and part of their colours from the cast. Only the schedule depends on the date passed in.
 */
#include "providers/beispiel/demo_produktion.h"

#include "providers/beispiel/demo_verse.h"

namespace kulisso {

namespace {

// Held in int64_t because the values exceed a signed 32-bit int: 0xFFE24B4A is 4293020490. The
// surtitle roles of the same names take these colours over through Role::color.
constexpr int64_t kHamletFarbe = 0xFFE24B4A;
constexpr int64_t kOpheliaFarbe = 0xFF378ADD;
constexpr int64_t kGeistFarbe = 0xFF7F77DD;

// Both names go through fromUtf8, so umlauts are allowed. The id is not set here; it stays as
// Role's own construction left it, and the microphone plan and the marks read it from there.
Role rolle(const char* name, const char* darsteller, int64_t farbe) {
    Role r;
    r.name = QString::fromUtf8(name);
    r.actor = QString::fromUtf8(darsteller);
    r.color = farbe;
    return r;
}

// Sets only the fields a rectangle needs; cx, cy, rx and ry keep their defaults. The layer name is
// read as Latin-1 and has to stay plain ASCII.
StageElem rechteck(const char* ebene, double x, double y, double w, double h, int64_t fuellung, int64_t rand) {
    StageElem e;
    e.type = StageElemType::rect;
    e.layerId = QString::fromLatin1(ebene);
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    e.fillColor = fuellung;
    e.strokeColor = rand;
    return e;
}

// A circle is stored as an ellipse with equal radii. The position is its centre, so cx 350 with
// radius 26 spans 324 to 376.
StageElem kreis(const char* ebene, double cx, double cy, double r, int64_t fuellung, int64_t rand) {
    StageElem e;
    e.type = StageElemType::circle;
    e.layerId = QString::fromLatin1(ebene);
    e.cx = cx;
    e.cy = cy;
    e.rx = r;
    e.ry = r;
    e.fillColor = fuellung;
    e.strokeColor = rand;
    return e;
}

// The title comes as a finished QString because titles hold characters such as "→". The other
// texts pass through fromLatin1, which would split a UTF-8 umlaut into two wrong characters.
// Fades, length, links and tags are left to the caller.
Cue cue(const char* gewerk, const char* num, const QString& titel, const char* status) {
    Cue c;
    c.gewerk = QString::fromLatin1(gewerk);
    c.num = QString::fromLatin1(num);
    c.title = titel;
    c.status = QString::fromLatin1(status);
    return c;
}

// Writes one entry per section name, for example "moods" with the list {"mystisch"}. It changes
// the cue in place, so it has to run before the cue is copied into its scene's list.
void tags(Cue& c, std::initializer_list<std::pair<const char*, QStringList>> werte) {
    for (const auto& [sektion, liste] : werte) c.tagValues.insert(QString::fromLatin1(sektion), liste);
}

// Every position and intensity passed in lies between 0 and 1. The filter code is text, like the
// brand.
FocusPoint fokus(double x, double y, int64_t farbe, const char* marke, const char* code, double intens) {
    FocusPoint f;
    f.x = x;
    f.y = y;
    f.color = farbe;
    f.filterBrand = QString::fromLatin1(marke);
    f.filterCode = QString::fromLatin1(code);
    f.intensity = intens;
    return f;
}

// Gives the scene's first cue of a department as a reference into s.cues, which holds only while
// that list is unchanged. A department the scene lacks yields the first cue of the list instead of
// an error. The list must not be empty, because first() needs an element.
const Cue& cueVon(const Scene& s, const char* gewerk) {
    for (const Cue& c : s.cues)
        if (c.gewerk == QLatin1String(gewerk)) return c;
    return s.cues.first();
}

ChecklistItem punkt(const char* text, bool erledigt = false) {
    ChecklistItem i(QString::fromUtf8(text));
    i.done = erledigt;
    return i;
}

// Sets only what all modules share. The caller adds the content that goes with typ: rows for
// "datasheet", text for "note", items for "checklist".
CustomModule modul(const char* gewerk, const char* typ, const char* titel) {
    CustomModule m{QString::fromLatin1(gewerk), QString::fromLatin1(typ)};
    m.title = QString::fromUtf8(titel);
    return m;
}

// The counterpart of punkt for checklists inside custom modules, which have an item type of their
// own.
CustomCheckItem pruefen(const char* text, bool erledigt = false) {
    CustomCheckItem i;
    i.text = QString::fromUtf8(text);
    i.done = erledigt;
    return i;
}

}  // namespace

// Month and day are padded to two digits, so 5 March 2026 gives "2026-03-05", and up to the year
// 9999 the order of the texts is the order of the days. An invalid QDate reports zero for all
// three parts and gives "0000-00-00".
QString demoIsoTag(const QDate& tag) {
    return QString::asprintf("%04d-%02d-%02d", tag.year(), tag.month(), tag.day());
}

// Most sub-objects are finished as locals and then copied into the lists of p, so a change made to
// such a local after its list is filled does not reach the result.
Production baueDemoProduktion(const QDate& heute) {
    Production p;
    p.name = QStringLiteral("Beispiel: Hamlet");

    // ---- Cast ----
    p.roles = {rolle("Hamlet", "Felix Hartmann", kHamletFarbe), rolle("Ophelia", "Clara Winter", kOpheliaFarbe),
               rolle("Geist", "Bruno Keller", kGeistFarbe)};
    // These references pick roles by position. They rely on the order of the list above and on
    // p.roles staying unchanged until the last mark is made.
    const Role& hamlet = p.roles[0];
    const Role& ophelia = p.roles[1];
    const Role& geist = p.roles[2];

    // ---- Ground plans ----
    Grundbuehne terrasse;
    terrasse.name = QStringLiteral("Schlossterrasse");
    // The plan is symmetrical about x = 350: the wide bar runs from 120 to 580, the side blocks
    // from 70 to 160 and from 540 to 630, and the circle sits on the axis. Rectangles go on layer
    // "l2", circles on "l3".
    terrasse.elems = {rechteck("l2", 120, 60, 460, 36, 0xFF8D6E63, 0xFF5D4037),
                      rechteck("l2", 70, 120, 90, 240, 0xFF9E9E9E, 0xFF607D8B),
                      rechteck("l2", 540, 120, 90, 240, 0xFF9E9E9E, 0xFF607D8B),
                      kreis("l3", 350, 300, 26, 0xFFB5D4F4, 0xFF185FA5)};
    Grundbuehne salon;
    salon.name = QStringLiteral("Salon");
    // The same axis as on the terrace: the circles sit 100 to either side of 350, at y 230, which
    // is the middle of the block that runs from 200 to 260.
    salon.elems = {rechteck("l2", 150, 70, 400, 30, 0xFF8D6E63, 0xFF5D4037),
                   rechteck("l2", 300, 200, 100, 60, 0xFFA1887F, 0xFF607D8B),
                   kreis("l3", 250, 230, 18, 0xFFB5D4F4, 0xFF185FA5), kreis("l3", 450, 230, 18, 0xFFB5D4F4, 0xFF185FA5)};
    p.grundbuehnen = {terrasse, salon};

    // ---- Scenes and cues ----
    Scene s1{.title = QStringLiteral("1 · Prolog"), .notes = QStringLiteral("Nebliger Hof, blaues Streiflicht."),
             .gbId = terrasse.id};
    // Shares the terrace with scene 1 by naming the same gbId. The designated initialisers have to
    // follow the order in which Scene declares its fields.
    Scene s2{.title = QStringLiteral("2 · Hamlet & Geist"), .notes = QStringLiteral("Auftritt Geist von SR."),
             .gbId = terrasse.id};
    Scene s3{.title = QStringLiteral("3 · Ophelias Lied"), .gbId = salon.id};

    {
        // Cue numbers are texts counted within a department, which is why light, sound and video
        // can all carry "1" in this scene.
        Cue l = cue("licht", "1", QStringLiteral("Blackout → Mondlicht"), "final");
        l.fadeIn = 5;
        l.fadeOut = 0;
        // The outer two points mirror each other around the middle: 0.34 and 0.66 both lie 0.16
        // away from 0.5.
        l.focusPoints = {fokus(0.34, 0.42, 0xFF378ADD, "Lee", "201", 0.6),
                         fokus(0.66, 0.42, 0xFF378ADD, "Lee", "201", 0.6),
                         fokus(0.5, 0.62, 0xFF7F77DD, "Rosco", "380", 0.35)};
        tags(l, {{"moods", {"mystisch"}}, {"colors", {"kalt"}}, {"intensity", {"dim"}}, {"tech", {"fade slow"}}});
        Cue a = cue("audio", "1", QStringLiteral("Windatmo ein"), "fix");
        a.lengthMs = 90000;
        tags(a, {{"au_typ", {"Atmo"}}, {"au_aktion", {"Fade-In"}}, {"au_quelle", {"Zuspieler"}}});
        Cue v = cue("video", "1", QStringLiteral("Sternenhimmel-Loop"), "fix");
        v.props.insert(QStringLiteral("device"), QStringLiteral("Beamer"));
        v.props.insert(QStringLiteral("surface"), QStringLiteral("Prospekt"));
        tags(v, {{"vi_typ", {"Projektion"}}, {"vi_aktion", {"Loop"}}, {"vi_geraet", {"Beamer"}}});
        // One group of linked cues: each names the other two, in scene order.
        l.linkedCueIds = {a.id, v.id};
        a.linkedCueIds = {l.id, v.id};
        v.linkedCueIds = {l.id, a.id};
        // The list takes copies, so the links have to be complete by now. The ids they name exist
        // since each cue was made.
        s1.cues = {l, a, v};
    }
    {
        Cue l = cue("licht", "2", QStringLiteral("Kaltes Toplight Geist"), "fix");
        l.fadeIn = 3;
        l.fadeOut = 2;
        tags(l, {{"moods", {"mystisch", "spannung"}}, {"colors", {"kalt"}}, {"intensity", {"top"}}, {"tech", {"special"}}});
        Cue a = cue("audio", "2", QStringLiteral("Donnerschlag"), "final");
        a.lengthMs = 4000;
        tags(a, {{"au_typ", {"Effekt"}}, {"au_aktion", {"Start"}}});
        // The props of a cue are text throughout, even the duration "8". Their keys are plain
        // strings, so the compiler does not notice a misspelt one.
        Cue t = cue("technik", "1", QStringLiteral("Versenkung Geist hoch"), "idee");
        t.props.insert(QStringLiteral("dauer"), QStringLiteral("8"));
        t.props.insert(QStringLiteral("geschwindigkeit"), QStringLiteral("langsam"));
        t.props.insert(QStringLiteral("zielposition"), QStringLiteral("Bühnenhöhe"));
        tags(t, {{"te_typ", {"Versenkung"}}, {"te_aktion", {"Auf"}}});
        Cue r = cue("requisiten", "1", QStringLiteral("Schädel bereitstellen"), "fix");
        r.props.insert(QStringLiteral("bereitstellung"), QStringLiteral("Requisitentisch SR"));
        r.props.insert(QStringLiteral("abgang"), QStringLiteral("nach Szene 2"));
        r.props.insert(QStringLiteral("verantwortlich"), QStringLiteral("Requisite"));
        tags(r, {{"rq_aktion", {"Bereitstellen"}}, {"rq_ort", {"SR"}}});
        s2.cues = {l, a, t, r};
    }
    {
        Cue l = cue("licht", "3", QStringLiteral("Warmes Spezial Ophelia"), "fix");
        l.fadeIn = 4;
        l.fadeOut = 4;
        tags(l, {{"moods", {"intim", "lyrisch"}}, {"colors", {"warm"}}, {"intensity", {"front"}}, {"tech", {"special"}}});
        // This number is the "A6" that an incident in the checklists below names in its text;
        // change the two together.
        Cue a = cue("audio", "6", QStringLiteral("Playback „Lied\""), "idee");
        a.lengthMs = 132000;
        tags(a, {{"au_typ", {"Musik"}}, {"au_aktion", {"Start"}}, {"au_quelle", {"Zuspieler"}}});
        Cue so = cue("sonstige", "1", QStringLiteral("Inspizienten-Hinweis"), "idee");
        // The joined text is also a key of the dictionary in demo_texte.cpp. The lookup there
        // compares whole strings, so a change here needs the same change there, or the note stays
        // German. The same goes for the other texts listed in that table.
        so.notes = QStringLiteral(
            "Ophelia bekommt vor ihrem Auftritt die Blumen von der Requisite gereicht. Einsatz erst nach dem "
            "Abklingen des Vorgänger-Applauses.");
        tags(so, {{"so_typ", {"Inspizienz"}}, {"so_prio", {"wichtig"}}});
        s3.cues = {l, a, so};
    }
    p.scenes = {s1, s2, s3};
    // These point into the local scenes, whose cues carry the same ids as the copies in p.scenes.
    // s1 to s3 have to stay unchanged until the marks are made.
    const Cue& licht1 = cueVon(s1, "licht");
    const Cue& ton1 = cueVon(s1, "audio");
    const Cue& video1 = cueVon(s1, "video");
    const Cue& licht2 = cueVon(s2, "licht");
    const Cue& ton2 = cueVon(s2, "audio");
    const Cue& licht3 = cueVon(s3, "licht");
    const Cue& ton3 = cueVon(s3, "audio");

    // ---- Schedule ----
    const auto termin = [&](const char* typ, const char* titel, int tage, const char* zeit) {
        ScheduleEntry e;
        e.type = QString::fromLatin1(typ);
        e.title = QString::fromUtf8(titel);
        // addDays carries over month ends: with heute on 20 January 2026, the premiere 35 days
        // later falls on "2026-02-24".
        e.date = demoIsoTag(heute.addDays(tage));
        e.time = QString::fromLatin1(zeit);
        e.location = QStringLiteral("Großes Haus");
        return e;
    };
    // The first two entries pass "" and so have no time of day.
    p.schedule = {termin("bauprobe", "Bauprobe", 7, ""), termin("technische_einrichtung", "Technische Einrichtung", 21, ""),
                  termin("hauptprobe", "Hauptprobe", 28, "18:00"), termin("premiere", "Premiere", 35, "19:30")};
    // Overrides the house that termin gives every entry. The index relies on the Bauprobe standing
    // first in the list.
    p.schedule[0].location = QStringLiteral("Probebühne 2");

    // ---- Contacts ----
    const auto kontakt = [](const char* gewerk, const char* rolle, const char* name, const char* tel) {
        // A contact may have an empty gewerk, as the last one in the list below does. Role and
        // name may hold umlauts; department and phone are read as Latin-1.
        return Contact{.gewerk = QString::fromLatin1(gewerk), .role = QString::fromUtf8(rolle),
                       .name = QString::fromUtf8(name), .phone = QString::fromLatin1(tel)};
    };
    p.contacts = {kontakt("licht", "Lichtdesign", "Mara Lindqvist", "+49 170 5550101"),
                  kontakt("audio", "Tonmeister", "Jonas Brell", "+49 170 5550102"),
                  kontakt("video", "Medien / Video", "Aylin Demir", "+49 170 5550103"),
                  kontakt("technik", "Bühnentechnik", "Piet Hansen", "+49 170 5550104"),
                  kontakt("requisiten", "Requisite", "Rosa Kiefer", "+49 170 5550105"),
                  kontakt("", "Inspizienz", "Lene Vogt", "+49 170 5550106")};

    // ---- Rehearsal notes ----
    const auto notiz = [](const char* kat, int64_t ms, const char* zeit, const Scene& s, const Cue* c,
                          const QString& text, const char* wer) {
        // Elapsed time and its display text are passed separately and nothing compares them, so
        // they have to be kept in step by hand: 252000 ms are 4 minutes 12 seconds, hence
        // "00:04:12".
        RehearsalNote n;
        n.category = QString::fromLatin1(kat);
        n.elapsedMs = ms;
        n.timestamp = QString::fromLatin1(zeit);
        n.sceneId = s.id;
        // With a null cue the note belongs to the scene alone, and cueId keeps its default.
        if (c) n.cueId = c->id;
        n.text = text;
        n.assignee = QString::fromUtf8(wer);
        return n;
    };
    // Made ahead of the list because notiz has no parameters for the done fields. doneAt is fixed
    // text and does not move with heute.
    RehearsalNote erledigt = notiz("allgemein", 1145000, "00:19:05", s2, nullptr,
                                   QStringLiteral("Schädel lag falsch herum, Requisite informiert"), "Rosa Kiefer");
    erledigt.done = true;
    erledigt.doneBy = erledigt.assignee;
    erledigt.doneAt = QStringLiteral("29.06. 19:40");
    p.rehearsalNotes = {notiz("licht", 252000, "00:04:12", s1, &licht1, QStringLiteral("Q1 Mondlicht 10% heller"),
                              "Mara Lindqvist"),
                        notiz("ton", 698000, "00:11:38", s2, &ton2,
                              QStringLiteral("Donnerschlag kommt zu früh, auf Stichwort „Verdammt\""), "Jonas Brell"),
                        erledigt};

    // ---- Checklists ----
    Checklist vorher(QStringLiteral("Vor der Vorstellung"));
    vorher.items = {punkt("Funkstrecken eingeschaltet & Akkus geprüft", true), punkt("Nebelmaschine aufgefüllt", true),
                    punkt("Requisitentisch SR bestückt (Schädel, Blumen)"), punkt("Beamer & Mediaserver hochgefahren"),
                    punkt("Inspizientenpult-Sprechverbindung getestet")};
    Checklist vorfaelle(QStringLiteral("Vorfälle (Vorstellung)"));
    // Scene titles and cue numbers are written out inside these texts, not linked by id. Renaming
    // a scene leaves them as they are.
    vorfaelle.items = {punkt("20:14 · 2 · Hamlet & Geist / Q2 — Geistlicht kam 1 Sek. zu spät", true),
                       punkt("20:41 · 3 · Ophelias Lied / A6 — Playback knackte beim Start")};
    p.checklists = {vorher, vorfaelle};

    // ---- Department lists ----
    p.micPlan = {MicChannel{.number = "1", .roleId = hamlet.id, .pack = "TX 12", .freq = "606,300", .battery = "voll"},
                 MicChannel{.number = "2", .roleId = ophelia.id, .pack = "TX 07", .freq = "610,125", .battery = "voll"},
                 MicChannel{.number = "3", .actor = "Ensemble", .pack = "TX 21", .freq = "614,800"}};
    p.videoOutputs = {VideoOutput{.device = "Beamer 1", .surface = "Prospekt", .resolution = "1920×1080",
                                  .signal = "Mediaserver Out 1"},
                      VideoOutput{.device = "LED-Wand", .surface = "Rückwand", .resolution = "1408×768",
                                  .signal = "Mediaserver Out 2"}};
    // Clips name their output by its text: "Beamer 1" and "LED-Wand" have to match the device
    // names in videoOutputs above.
    p.videoClips = {VideoClip{.title = "Sternenhimmel-Loop", .file = "sternenhimmel.mp4", .length = "∞",
                              .format = "1080p", .device = "Beamer 1", .loop = true, .cue = "V1"},
                    VideoClip{.title = "Gewitter-Einspieler", .file = "gewitter.mov", .length = "0:12",
                              .format = "1080p", .device = "LED-Wand", .cue = "V2"}};
    p.fixtures = {Fixture{.channel = "1", .name = "Frontlicht warm", .type = "PAR 64 CP62", .position = "Zug 1 SR",
                          .orientation = "Bühnenmitte"},
                  Fixture{.channel = "2", .name = "Frontlicht warm", .type = "PAR 64 CP62", .position = "Zug 1 SL",
                          .orientation = "Bühnenmitte"},
                  Fixture{.channel = "12", .name = "Spezial Ophelia", .type = "Profiler 25/50", .position = "FOH",
                          .orientation = "DSR"},
                  Fixture{.channel = "20", .name = "Gegenlicht kalt", .type = "PAR 64 CP60", .position = "Zug 4",
                          .orientation = "steil"}};
    // Heights and loads are display texts with their unit and a German decimal comma, not numbers
    // to calculate with.
    p.rigPlan = {RigItem{.bar = "Zug 1", .content = "Frontlicht-Brücke", .height = "7,2 m", .load = "140 kg"},
                 RigItem{.bar = "Zug 4", .content = "Gegenlicht + Prospekt", .height = "6,5 m", .load = "95 kg"},
                 RigItem{.bar = "Punktzug 3", .content = "Kronleuchter (Salon)", .height = "variabel", .load = "60 kg",
                         .note = "nur Szene 3"}};

    // ---- Timeline and time markers ----
    p.timePlan = {TimelineEntry{.type = "audio", .label = "Windatmo (Demo)", .durationMs = 30000, .sceneId = s1.id,
                                .cueId = ton1.id},
                  TimelineEntry{.type = "pause", .label = "Szenenwechsel", .durationMs = 6000}};
    // All three marks lie within the 30 seconds of the first timeline entry, although they point
    // at cues of three different scenes.
    p.timeMarkers = {TimeMarker{.timestampMs = 3000, .sceneId = s1.id, .cueId = ton1.id, .note = "Windatmo ein"},
                     TimeMarker{.timestampMs = 15000, .sceneId = s2.id, .cueId = ton2.id, .note = "Donnerschlag"},
                     TimeMarker{.timestampMs = 27000, .sceneId = s3.id, .cueId = ton3.id, .note = "Playback Lied"}};

    // ---- Custom modules ----
    CustomModule par = modul("licht", "datasheet", "PAR 64 CP62");
    par.rows = {{"Leistung", "1000 W"}, {"Gewicht", "3,4 kg"}, {"Abstrahlwinkel", "12°"}, {"Fassung", "GX16d"}};
    CustomModule einleuchten = modul("licht", "note", "Einleuchten Mo");
    einleuchten.text = QStringLiteral(
        "Zug 4 hängt 20 cm tiefer als im Plan. Fokus am Montag nachziehen. Kronleuchter im Salon bleibt aus, solange "
        "der Geist steht.");
    CustomModule vorEinleuchten = modul("licht", "checklist", "Vor dem Einleuchten");
    vorEinleuchten.items = {pruefen("Sicherheitsketten geprüft", true), pruefen("Farbfilter sortiert", true),
                            pruefen("Hubarbeitsbühne bestellt"), pruefen("Dimmer-Check mit Technik")};
    CustomModule funk = modul("audio", "datasheet", "Funkstrecken");
    funk.rows = {{"Sender", "Sennheiser EW 500"}, {"Frequenzband", "606 bis 678 MHz"}, {"Akkulaufzeit", "8 h"}};
    CustomModule fundus = modul("requisiten", "checklist", "Fundus prüfen");
    fundus.items = {pruefen("Schädel poliert", true), pruefen("Blumen frisch bestellt"),
                    pruefen("Ersatz-Kelch bereitgelegt")};
    p.customModules = {par, einleuchten, vorEinleuchten, funk, fundus};

    // ---- Surtitles ----
    QList<UebertitelRolle> utRollen = {UebertitelRolle(neueId(), QStringLiteral("Bernardo"), 0xFF1D9E75),
                                       UebertitelRolle(neueId(), QStringLiteral("Francisco"), 0xFFEF9F27),
                                       UebertitelRolle(neueId(), hamlet.name, hamlet.color),
                                       UebertitelRolle(neueId(), geist.name, geist.color),
                                       UebertitelRolle(neueId(), ophelia.name, ophelia.color)};
    // Finds a speaker's colour by exact name, so "Geist" gives 0xFF7F77DD, taken over from the
    // cast. A name missing from utRollen gets the default colour. The stated return type spares
    // the two returns from having to agree on one.
    const auto farbeVon = [&](const QString& name) -> int64_t {
        for (const UebertitelRolle& r : utRollen)
            if (r.name() == name) return r.farbe();
        return UebertitelRolle::vorgabeFarbe;
    };
    // Pointers into p.scenes; they would dangle if the list were resized before the loop ends.
    const Scene* szenen[] = {&p.scenes[0], &p.scenes[1], &p.scenes[2]};
    for (const DemoTitel& t : demoTitel()) {
        QList<UebertitelStimme> stimmen;
        for (const DemoStimme& s : t.stimmen) stimmen.append(UebertitelStimme(s.rolle, farbeVon(s.rolle), s.de, s.en));
        // t.szene counts from 1 and must lie within 1 to 3, as the array access is not checked.
        // Scene 2 reads szenen[1] and gives the title "2 · Hamlet & Geist" with the label "S. 2".
        p.uebertitel.append(UebertitelTitel(neueId(), szenen[t.szene - 1]->title,
                                            QStringLiteral("S. ") + QString::number(t.szene), 0, t.hinweis, stimmen));
    }
    p.uebertitelRollen = utRollen;

    // ---- Prompt-book marks (page 0 is the title page) ----
    const auto marke = [](const char* label, int64_t seite, const char* typ, double x, double y, const Scene& s,
                          const Cue* c, const Role* r) {
        // Cue and role are optional: null leaves cueId or roleId at its default. The scene is
        // required, as its id is read without a test.
        TextbookMarker m;
        m.label = QString::fromUtf8(label);
        m.page = seite;
        m.type = QString::fromLatin1(typ);
        m.x = x;
        m.y = y;
        m.sceneId = s.id;
        if (c) m.cueId = c->id;
        if (r) m.roleId = r->id;
        return m;
    };
    // The page equals the scene number, because the PDF has one page per scene after the title
    // page. The "LX" labels repeat the cue notes printed there, so both texts have to change
    // together.
    p.textbookMarkers = {marke("LX 1", 1, "cue", 0.16, 0.44, s1, &licht1, nullptr),
                         marke("A 1", 1, "cue", 0.16, 0.52, s1, &ton1, nullptr),
                         marke("V 1", 1, "cue", 0.16, 0.60, s1, &video1, nullptr),
                         marke("", 1, "auftritt", 0.82, 0.70, s1, nullptr, &hamlet),
                         marke("", 2, "standby", 0.82, 0.20, s2, nullptr, &geist),
                         marke("LX 2", 2, "cue", 0.16, 0.40, s2, &licht2, nullptr),
                         marke("Achtung", 2, "warning", 0.16, 0.24, s2, &ton2, nullptr),
                         marke("LX 3", 3, "cue", 0.16, 0.30, s3, &licht3, nullptr)};
    // The area runs from 0.13 to 0.53 across and from 0.30 to 0.335 down. The arrow of the note
    // below ends at 0.52 and 0.30, on its upper edge near the right end.
    p.textbookHighlights = {TextbookHighlight{.page = 1, .x = 0.13, .y = 0.30, .w = 0.40, .h = 0.035, .color = 0x66FFE082}};
    // Both ends share y 0.56, which makes the stroke horizontal.
    p.textbookStrikes = {
        TextbookStrike{.page = 2, .x1 = 0.14, .y1 = 0.56, .x2 = 0.55, .y2 = 0.56, .width = 3, .color = 0xFFE24B4A}};
    TextbookNote regie;
    regie.page = 1;
    regie.y = 0.34;
    regie.hasArrow = true;
    regie.arrowX = 0.52;
    regie.arrowY = 0.30;
    regie.text = QStringLiteral("Regie: hier 2 Sek. warten, bevor das Mondlicht kommt.");
    p.textbookNotes = {regie};
    return p;
}

}  // namespace kulisso
