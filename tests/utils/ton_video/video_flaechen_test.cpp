// The video running order and its small questions: labels and the outputs a tag value
// names, stop words, clip ends, cue names, the worked example and the hand settings.

#include "utils/ton_video/video_ausgabe.h"
#include "utils/ton_video/video_flaechen.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Empty lists leave the tag out altogether instead of storing an empty value, so calls without
// devices or actions exercise the case of a missing tag.
Cue videoCue(const QString& num, const QString& titel, QStringList geraete = {}, QStringList aktion = {}) {
    Cue c{.num = num, .gewerk = "video", .title = titel};
    if (!geraete.isEmpty()) c.tagValues.insert("vi_geraet", geraete);
    if (!aktion.isEmpty()) c.tagValues.insert("vi_aktion", aktion);
    return c;
}

TimeMarker zeit(const Cue& c, int64_t ms) { return TimeMarker{.timestampMs = ms, .cueId = c.id}; }

}  // namespace

// A label is the shortest text that tells outputs apart: the surface if it is unique, else the
// device, else both joined. Comparison ignores case and outer blanks, but the label keeps its own
// spelling. Without a surface the device is used even when repeated, and a blank output gets its
// position counted from 1, here 3.
TEST(VideoAusgabe, EtikettenUndName) {
    struct Fall {
        QList<VideoOutput> liste;
        QStringList etiketten;
    };
    const QList<Fall> faelle{
        {{VideoOutput{.device = "Beamer 1", .surface = "Bühne"}, VideoOutput{.device = "Beamer 2", .surface = "Bühne"},
          VideoOutput{.device = "LED", .surface = "Rückwand"}},
         {"Beamer 1", "Beamer 2", "Rückwand"}},
        {{VideoOutput{.device = "Beamer", .surface = "Bühne"}, VideoOutput{.device = "Beamer", .surface = " bühne "}},
         {"Beamer · Bühne", "Beamer · bühne"}},
        {{VideoOutput{.device = "A"}, VideoOutput{.device = "a "}, VideoOutput{}}, {"A", "a", "3"}},
    };
    for (const Fall& f : faelle)
        for (int i = 0; i < f.liste.size(); ++i) EXPECT_EQ(videoAusgabeEtikett(f.liste[i], f.liste), f.etiketten[i]);
    // The name, unlike the label, does not look at the other outputs. A blank part is dropped
    // without a separator, and two blank parts give an empty name instead of a number.
    EXPECT_EQ(videoAusgabeName(VideoOutput{.device = " LED ", .surface = ""}), u"LED");
    EXPECT_EQ(videoAusgabeName(VideoOutput{.device = "", .surface = " Gaze"}), u"Gaze");
    EXPECT_EQ(videoAusgabeName(VideoOutput{}), u"");
}

TEST(VideoAusgabe, WasEinEtikettAnspricht) {
    // The second device contains the word Prospekt on purpose: a search by containment alone would
    // return it together with the first output.
    const QList<VideoOutput> o{VideoOutput{.device = "Beamer", .surface = "Prospekt"},
                               VideoOutput{.device = "Beamer Prospekt links", .surface = "Gaze"},
                               VideoOutput{.device = "LED", .surface = "Rückwand"}};
    // Equal to a label: exactly those, even though it stands inside another name.
    EXPECT_EQ(videoAusgabenFuer(" prospekt ", o), (QList<const VideoOutput*>{&o[0]}));
    // Equal to no label: containment either way.
    EXPECT_EQ(videoAusgabenFuer("beam", o), (QList<const VideoOutput*>{&o[0], &o[1]}));
    // The tag value contains the whole device name LED. The word "links", which also occurs in the
    // second device, is not enough, because whole names are compared and not single words.
    EXPECT_EQ(videoAusgabenFuer("LED-Wand links", o), (QList<const VideoOutput*>{&o[2]}));
    // Blank text has to be refused up front, since an empty string is contained in every name and
    // would address all outputs.
    EXPECT_TRUE(videoAusgabenFuer("  ", o).isEmpty());
    EXPECT_FALSE(videoEtikettPasst("", o[0]));
    EXPECT_TRUE(videoEtikettPasst("Rückwand Mitte", o[2]));
}

TEST(VideoCue, NameStoppUndClipEnde) {
    // The name falls back in steps: the trimmed title, then V with the trimmed number, then a
    // question mark.
    EXPECT_EQ(videoCueName(videoCue(" 7 ", "  ")), u"V7");
    EXPECT_EQ(videoCueName(videoCue(" ", "")), u"?");
    EXPECT_EQ(videoCueName(videoCue("7", " Regen ")), u"Regen");
    // Every value of the action tag counts, not just the first, hence the leading "x". Case and
    // outer blanks do not matter.
    for (const char* w : {"Fade Out", " OFF ", "aus", "Stopp"}) EXPECT_TRUE(videoCueBeendet(videoCue("1", "", {}, {"x", w}))) << w;
    EXPECT_FALSE(videoCueBeendet(videoCue("1", "", {}, {"Einblenden"})));
    EXPECT_FALSE(videoCueBeendet(videoCue("1", "")));

    Production p;
    Cue c = videoCue("1", "");
    c.lengthMs = 0;
    // A cue length of 0 counts as not given, so the time plan decides. The 5000 belongs to another
    // cue and the 0 is skipped; the first positive entry, 7000, wins over the later 9000.
    p.timePlan = {TimelineEntry{.durationMs = 5000, .cueId = "anderer"}, TimelineEntry{.durationMs = 0, .cueId = c.id},
                  TimelineEntry{.durationMs = 7000, .cueId = c.id}, TimelineEntry{.durationMs = 9000, .cueId = c.id}};
    EXPECT_EQ(videoClipEndet(p, c), 7000);
    // A positive length on the cue itself takes precedence over the time plan.
    c.lengthMs = 30000;
    EXPECT_EQ(videoClipEndet(p, c), 30000);
    // A loop has no end and a stop cue starts no clip, so both yield nothing although the cue
    // still has its 30000 ms.
    c.tagValues.insert("vi_aktion", {"Loop"});
    EXPECT_FALSE(videoClipEndet(p, c));
    c.tagValues.insert("vi_aktion", {"aus"});
    EXPECT_FALSE(videoClipEndet(p, c));
    EXPECT_FALSE(videoClipEndet(Production{}, videoCue("1", "")));
}

TEST(VideoCue, NummerNachEinemCue) {
    // Candidates start at .5 and go up to .9; 12.1 to 12.4 are not tried. Once those five are
    // taken, letters follow. A number that already has a decimal part gets a 5 appended, so 3.5
    // becomes 3.55.
    EXPECT_EQ(videoNummerNach("12", {"12.5"}), u"12.6");
    EXPECT_EQ(videoNummerNach("12", {"12.5", "12.6", "12.7", "12.8", "12.9"}), u"12a");
    EXPECT_EQ(videoNummerNach("3.5", {}), u"3.55");
    EXPECT_EQ(videoNummerNach(" ", {}), u"");
    QSet<QString> alle;
    // All 31 candidates are taken here, five decimals and 26 letters. The result is then empty,
    // and a caller has to handle that.
    for (const char d : {'5', '6', '7', '8', '9'}) alle << QStringLiteral("4.") + QLatin1Char(d);
    for (char c = 'a'; c <= 'z'; ++c) alle << QStringLiteral("4") + QLatin1Char(c);
    EXPECT_EQ(videoNummerNach("4", alle), u"");
}

// Each video cue makes a row, and each output carries its picture from row to row until a cue
// changes it or its clip runs out. The scene titled Pause has no cues and so no row, but it
// affects the first row after it.
TEST(VideoAblauf, DasBeispiel) {
    Production p;
    p.videoOutputs = {VideoOutput{.device = "Beamer 1", .surface = "Prospekt"}, VideoOutput{.device = "Beamer 2", .surface = "Gaze"}};
    p.scenes = {Scene{.title = "Akt 1"}, Scene{.title = "Pause"}, Scene{.title = "Akt 2"}};
    Cue v2 = videoCue("2", "Regen", {"Gaze"});
    v2.lengthMs = 20000;
    p.scenes[0].cues = {videoCue("1", "Sterne", {"Prospekt"}), v2, videoCue("3", "Nebel")};
    p.scenes[2].cues = {videoCue("4", "", {"Gaze"}, {"aus"}), videoCue("5", "")};
    p.timeMarkers = {zeit(p.scenes[0].cues[0], 0), zeit(p.scenes[0].cues[1], 10000), zeit(p.scenes[0].cues[2], 40000),
                     zeit(p.scenes[2].cues[0], 100000), zeit(p.scenes[2].cues[1], 110000)};
    const VideoAblauf a = videoAblauf(p);
    ASSERT_EQ(a.zeilen.size(), 5);
    // The fields of a row are looked up by output id, not by label or column position.
    const QString pr = p.videoOutputs[0].id, ga = p.videoOutputs[1].id;

    EXPECT_TRUE(a.zeilen[0].ersteInSzene);
    EXPECT_EQ(a.zeilen[0].feld(pr).text, u"Sterne");
    EXPECT_TRUE(a.zeilen[0].feld(pr).neu);
    // An output that nothing has addressed yet is empty without being marked as new.
    EXPECT_TRUE(a.zeilen[0].feld(ga).text.isEmpty() && !a.zeilen[0].feld(ga).neu);

    EXPECT_EQ(a.zeilen[1].feld(ga).text, u"Regen");
    EXPECT_EQ(a.zeilen[1].feld(ga).laenge, 20000);
    EXPECT_FALSE(a.zeilen[1].feld(pr).neu);
    EXPECT_EQ(a.zeilen[1].feld(pr).text, u"Sterne");

    // Cue 3 names no output, so its row is flagged and changes no surface. Regen started at 10000
    // and lasts 20000, so it ended at 30000, before this row at 40000.
    EXPECT_TRUE(a.zeilen[2].ohneFlaeche);
    EXPECT_TRUE(a.zeilen[2].feld(ga).clipZuEnde);
    EXPECT_TRUE(a.hatOhneFlaeche());

    EXPECT_TRUE(a.zeilen[3].ersteInSzene);
    // Sterne has no length and was not stopped, so it is still showing after the interval. The
    // carried field keeps pointing at the cue in p that started it, so p must outlive the result.
    EXPECT_TRUE(a.zeilen[3].feld(pr).ueberPause);
    EXPECT_EQ(a.zeilen[3].feld(pr).cue, &p.scenes[0].cues[0]);
    // Switching to black is a change like any other and is marked as new, but it has neither text
    // nor length.
    EXPECT_TRUE(a.zeilen[3].feld(ga).neu && a.zeilen[3].feld(ga).schwarz && a.zeilen[3].feld(ga).text.isEmpty());
    EXPECT_FALSE(a.zeilen[3].feld(ga).laenge);
    // The warning is given once per picture; black never warns.
    EXPECT_FALSE(a.zeilen[4].feld(pr).ueberPause);
    EXPECT_FALSE(a.zeilen[4].feld(ga).ueberPause);
    EXPECT_FALSE(a.zeilen[4].feld(ga).neu);
}

TEST(VideoAblauf, ClipEndeNachZeit) {
    Production p;
    p.videoOutputs = {VideoOutput{.surface = "Wand"}};
    Cue clip = videoCue("1", "Clip", {"Wand"});
    clip.lengthMs = 30000;
    p.scenes = {Scene{.title = "1"}};
    p.scenes[0].cues = {clip, videoCue("2", ""), videoCue("3", ""), videoCue("4", "")};
    // The clip runs from 60000 to 90000. The end belongs to the finished side: at 89999 it still
    // shows, at exactly 90000 it is over.
    p.timeMarkers = {zeit(p.scenes[0].cues[0], 60000), zeit(p.scenes[0].cues[1], 89999), zeit(p.scenes[0].cues[2], 90000),
                     zeit(p.scenes[0].cues[3], 95000)};
    VideoAblauf a = videoAblauf(p);
    const QString w = p.videoOutputs[0].id;
    ASSERT_EQ(a.zeilen.size(), 4);
    EXPECT_EQ(a.zeilen[1].feld(w).text, u"Clip");
    EXPECT_TRUE(a.zeilen[2].feld(w).clipZuEnde);
    // The end is reported in one row; after that the surface is simply empty.
    EXPECT_FALSE(a.zeilen[3].feld(w).clipZuEnde);
    EXPECT_TRUE(a.zeilen[3].feld(w).text.isEmpty());
    // Without any time the very next row ends it.
    p.timeMarkers.clear();
    // The running order is a snapshot, so it has to be built again after the markers change.
    a = videoAblauf(p);
    EXPECT_TRUE(a.zeilen[1].feld(w).clipZuEnde);
}

TEST(VideoAblauf, VonHandJeSzene) {
    Production p;
    p.videoOutputs = {VideoOutput{.surface = "Wand"}, VideoOutput{.surface = "Gaze"}};
    p.scenes = {Scene{.title = "1"}, Scene{.title = "2"}, Scene{.title = "3"}, Scene{.title = "4"}};
    p.scenes[0].cues = {videoCue("1", "Wald", {"Wand"})};
    p.scenes[2].cues = {videoCue("2", "", {"Gaze"}), videoCue("3", "", {"Gaze"}), videoCue("4", "Meer", {"Wand"})};
    p.scenes[3].cues = {videoCue("5", "", {"Gaze"})};
    // Hand settings are stored on the output by scene id. The text is trimmed when it is shown,
    // and an empty entry means black, which differs from having no entry.
    p.videoOutputs[0].szenen.insert(p.scenes[2].id, " Schloss ");
    p.videoOutputs[1].szenen.insert(p.scenes[1].id, "");  // a scene row of its own
    const VideoAblauf a = videoAblauf(p);
    const QString wand = p.videoOutputs[0].id, gaze = p.videoOutputs[1].id;
    // One row for scene 1, one for the hand entry in scene 2, three for the cues of scene 3 and
    // one for scene 4 make six.
    ASSERT_EQ(a.zeilen.size(), 6);
    // Scene 2 has no video cue but a hand entry: one row without a cue.
    EXPECT_FALSE(a.zeilen[1].cue);
    EXPECT_TRUE(a.zeilen[1].feld(gaze).neu && a.zeilen[1].feld(gaze).vonHand && a.zeilen[1].feld(gaze).schwarz);
    EXPECT_EQ(a.zeilen[1].feld(wand).text, u"Wald");
    // Scene 3: the hand text highlighted, then carried, then replaced by a cue.
    EXPECT_EQ(a.zeilen[2].feld(wand).text, u"Schloss");
    EXPECT_TRUE(a.zeilen[2].feld(wand).neu && a.zeilen[2].feld(wand).vonHand);
    // A picture set by hand has no cue behind it, even though this row itself belongs to cue 2.
    // Code that reads the field's cue must expect null.
    EXPECT_FALSE(a.zeilen[2].feld(wand).cue);
    // The origin stays with the picture while it is carried, but the mark for new lasts one row.
    EXPECT_TRUE(!a.zeilen[3].feld(wand).neu && a.zeilen[3].feld(wand).vonHand);
    EXPECT_TRUE(a.zeilen[4].feld(wand).neu && !a.zeilen[4].feld(wand).vonHand);
    // Scene 4 carries what the cue started; it was shown last, so it is not new.
    EXPECT_EQ(a.zeilen[5].feld(wand).text, u"Meer");
    EXPECT_FALSE(a.zeilen[5].feld(wand).neu);
    // An unknown output id gives an empty field instead of failing.
    EXPECT_EQ(a.zeilen[5].feld("keine").text, u"");
}

// Without outputs each video cue still gets its row, flagged as having no surface, whether it
// names a device or not. The cue of the other department is left out, so two rows remain.
TEST(VideoAblauf, OhneAusgaben) {
    Production p;
    p.scenes = {Scene{.title = "1"}};
    p.scenes[0].cues = {videoCue("1", "A", {"x"}), videoCue("2", "B"), Cue{.gewerk = "licht"}};
    const VideoAblauf a = videoAblauf(p);
    ASSERT_EQ(a.zeilen.size(), 2);
    for (const AblaufZeile& z : a.zeilen) {
        EXPECT_TRUE(z.ohneFlaeche);
        EXPECT_TRUE(z.felder.isEmpty());
    }
}
