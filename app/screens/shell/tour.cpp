/*
 * Builds the guided tours as lists of TourStep: a short one over the main pages, one reduced to
 * the pages of a role, and a detailed one with exercises. Text is written as German and English
 * pairs, and AppLocalizations picks one while a list is built, so a finished list holds a single
 * language and must be rebuilt after a switch. _rollenTour takes its steps from _basisTour and
 * adds a closing one, which makes the order of steps there matter. Pages are named by string ids
 * that tabIndex resolves. TourTasten supplies the bound keys, and the wording changes when a key
 * is unbound.
 */
#include "screens/shell/tour.h"

#include "l10n/app_localizations.h"
#include "utils/keymap/keymap.h"
#include "views/programm/tab_tabelle.h"
#include "utils/rollen/arbeitsrollen.h"

#include <vector>

namespace kulisso {

namespace {

// Fills the fields that the steps of the basic tour have in common; whatever else a step needs,
// such as intro or bodyRuns, the caller sets on the returned value. The four text parameters have
// the same type, so a swapped pair compiles without complaint and only shows up on screen: the
// order is German title, English title, German body, English body.
TourStep tourSchritt(const AppLocalizations& l, const char* tabId, TourAnchor anker, Icon icon, const QString& de,
                     const QString& en, const QString& textDe, const QString& textEn) {
    TourStep s;
    // The id is resolved at build time instead of storing a number in the tour text, so the steps
    // follow the tab table when pages move. The ids are plain ASCII, which is why fromLatin1 is
    // enough, while the visible texts with umlauts come in as QString.
    s.tab = tabIndex(QString::fromLatin1(tabId));
    s.anchor = anker;
    s.icon = icon;
    // Both languages arrive complete and one of them is dropped here. The step keeps no link to
    // its translation, so it cannot change language later.
    s.title = l.waehle(de, en);
    s.body = l.waehle(textDe, textEn);
    return s;
}

// A key's label in quotes, as the tour names it.
QString tasteGenannt(const AppLocalizations& l, const QString& token) {
    // The quotation marks belong to the translated pattern because German and English use
    // different ones. Callers therefore insert the result as it is and add no marks of their own.
    // They also check for an empty token first, so an unbound key never reaches this point through
    // them.
    return l.waehle(QStringLiteral("„%1“"), QStringLiteral("“%1”")).arg(keyTokenLabel(token, &l));
}

// How GO is given on the performance screen, for the step of the basic tour.
QString goMit(const AppLocalizations& l, const TourTasten& t) {
    // An empty token means that no key is bound to GO. The phrase then names the button, since a
    // pair of quotes with no key in it would tell the reader nothing.
    if (t.go.isEmpty()) return l.waehle(QStringLiteral("GO mit dem GO-Knopf"), QStringLiteral("GO with the GO button"));
    // The result is a fragment without a full stop, made to stand between commas. With a key
    // labelled F5 it reads GO mit „F5“ in German and GO with “F5” in English.
    return l.waehle(QStringLiteral("GO mit %1"), QStringLiteral("GO with %1")).arg(tasteGenannt(l, t.go));
}

// The body of the detailed tour's step on calling the show.
QString callenText(const AppLocalizations& l, const TourTasten& t) {
    // The sentence is put together from fragments and stays open until the return adds the full
    // stop. Each optional fragment brings its own leading punctuation, so any combination of bound
    // keys still reads as one sentence. With neither key bound, the English text is "GO runs the
    // next cue. The next cue always stands large at the top."
    QString s = l.waehle(QStringLiteral("GO fährt den nächsten Cue"), QStringLiteral("GO runs the next cue"));
    // The arg call applies to the new fragment alone and not to the text collected in s, so a
    // percent sign in a key label that is already in s cannot be taken for a placeholder by a
    // later step.
    if (!t.go.isEmpty())
        s += l.waehle(QStringLiteral(", %1 tut dasselbe"), QStringLiteral(", %1 does the same")).arg(tasteGenannt(l, t.go));
    // Independent of the GO key: with only this one bound, and labelled F6, the text runs "GO runs
    // the next cue; “F6” turns the script to the next page." With GO on F5 as well, it becomes "GO
    // runs the next cue, “F5” does the same; “F6” turns the script to the next page."
    if (!t.seiteVor.isEmpty())
        s += l.waehle(QStringLiteral("; %1 blättert im Textbuch eine Seite weiter"), QStringLiteral("; %1 turns the script to the next page"))
                 .arg(tasteGenannt(l, t.seiteVor));
    // The leading full stop closes the sentence begun at the top, which is why no fragment before
    // it may end with one.
    return s + l.waehle(QStringLiteral(". Der nächste Cue steht immer groß oben."), QStringLiteral(". The next cue always stands large at the top."));
}

}  // namespace

// Steps are shown to the user as a walk through the pages, but their order has a second use:
// _rollenTour picks the first step it finds for a page. When a page gets a further step, put it
// after the existing one, unless the role tours are meant to show the new one instead. The keys in
// tasten affect only the step on the performance page.
QList<TourStep> _basisTour(const AppLocalizations& l, const TourTasten& tasten) {
    using A = TourAnchor;
    QList<TourStep> r;
    // The welcome is the first of four steps on "uebersicht", so it is also the one a role tour
    // shows when that page belongs to the role. It is kept in a variable because intro and
    // bodyRuns are not covered by tourSchritt. Its body ends in a colon, since the runs set below
    // continue the sentence.
    TourStep eins = tourSchritt(
        l, "uebersicht", A::tab, ic::waving_hand, QStringLiteral("Willkommen bei Kulisso"), QStringLiteral("Welcome to Kulisso"),
        QStringLiteral("In zwei Minuten zeigt diese Tour, was wo liegt. Die Reiter oben stehen in der Reihenfolge der "
                       "Arbeit, von der Vorbereitung bis zum Abend:"),
        QStringLiteral("In two minutes this tour shows you what lives where. The tabs along the top follow the order of "
                       "the work, from prep to the night:"));
    // Marks the opening step of the tour. No other step of this list carries the flag, and
    // _detailTour sets it in the same way on its own first step.
    eins.intro = true;
    // The runs carry on where the body stops, so the first is a single space after its colon and
    // the last begins with the full stop. In English the whole ends in "from prep to the night:
    // Preparation · Planning · Rehearsals · Performance.  Hit “Next” to begin." Only the four
    // phase names have a colour and the extra flag; separators and closing text leave both at
    // their defaults. The separators are the same in both languages and so skip waehle.
    eins.bodyRuns = QList<TourRun>{
        {QStringLiteral(" ")},
        {l.waehle(QStringLiteral("Vorbereitung"), QStringLiteral("Preparation")), QColor(0x1D, 0x9E, 0x75), true},
        {QStringLiteral(" · ")},
        {l.waehle(QStringLiteral("Planung"), QStringLiteral("Planning")), QColor(0xEF, 0x9F, 0x27), true},
        {QStringLiteral(" · ")},
        {l.waehle(QStringLiteral("Proben"), QStringLiteral("Rehearsals")), QColor(0x7F, 0x77, 0xDD), true},
        {QStringLiteral(" · ")},
        {l.waehle(QStringLiteral("Vorstellung"), QStringLiteral("Performance")), QColor(0x4C, 0xAF, 0x50), true},
        {l.waehle(QStringLiteral(".  Mit „Weiter“ geht es los."), QStringLiteral(".  Hit “Next” to begin."))},
    };
    // The list stores a copy, so intro and bodyRuns have to be set before this; a later change to
    // eins would not reach the tour.
    r << eins;
    // Every step carries a tab, including one that points at the sidebar. Staying on "uebersicht"
    // means the page does not change between the welcome and the two sidebar steps.
    r << tourSchritt(l, "uebersicht", A::sidebar, ic::folder, QStringLiteral("Die Seitenleiste"), QStringLiteral("The sidebar"),
                     QStringLiteral("Links wählst du die Produktion und das Gewerk, an dem du arbeitest. Von hier aus legst du "
                                    "neue Shows an und gibst sie weiter."),
                     QStringLiteral("On the left you choose the production and the department you work on. From here you "
                                    "create new shows and hand them on."));
    // Has the same tab and anchor as the step before and differs only in icon and text: first the
    // choice of production and department, then the scenes below it.
    r << tourSchritt(l, "uebersicht", A::sidebar, ic::movie, QStringLiteral("Szenen & Cues"), QStringLiteral("Scenes & cues"),
                     QStringLiteral("Darunter stehen die Szenen mit ihren Cues. Ein Klick öffnet einen Cue auf jeder Seite, "
                                    "ziehen legt ihn ins Regiebuch."),
                     QStringLiteral("Below are the scenes with their cues. A click opens a cue on every page, dragging "
                                    "puts it into the prompt book."));
    // Here the tour turns from the sidebar to the page itself. As the last of the four steps on
    // "uebersicht", it appears in the complete basic tour but is never picked for a role, because
    // the search in _rollenTour has already stopped at the welcome.
    r << tourSchritt(l, "uebersicht", A::tab, ic::grid_view, QStringLiteral("Übersicht"), QStringLiteral("Overview"),
                     QStringLiteral("Die Übersicht zeigt den Stand der Produktion auf einen Blick: offene Cues, nächste "
                                    "Termine und die Zeitachse der Szenen."),
                     QStringLiteral("The overview shows the state of the production at a glance: open cues, the next "
                                    "dates and the timeline of the scenes."));
    // From here on each page has exactly one step, so the step a role tour finds for it is the
    // same one the full tour shows.
    r << tourSchritt(l, "grundbuehnen", A::tab, ic::layers, QStringLiteral("Grundbühnen"), QStringLiteral("Stage layouts"),
                     QStringLiteral("Hier zeichnest du die Bühne und ihre Grundaufstellungen, auf die sich Licht, Technik "
                                    "und Requisite beziehen."),
                     QStringLiteral("Here you draw the stage and its layouts, which lighting, stage crew and props refer "
                                    "to."));
    // One general step stands for the pages of all departments, so its text has to hold whichever
    // one is selected. The separate lists and plans get their own rows in _detailTour.
    r << tourSchritt(l, "gewerk", A::tab, ic::build, QStringLiteral("Gewerk-Seiten"), QStringLiteral("Department pages"),
                     QStringLiteral("Jedes Gewerk hat seine eigene Seite mit Inventar, Plänen und Listen, vom Scheinwerfer "
                                    "bis zum Requisitentisch."),
                     QStringLiteral("Every department has its own page with inventory, plans and lists, from lanterns to "
                                    "prop tables."));
    r << tourSchritt(l, "termine", A::tab, ic::event_note, QStringLiteral("Termine"), QStringLiteral("Schedule"),
                     QStringLiteral("Bauprobe, Proben, Premiere: alle Termine der Produktion in einem Kalender, für alle "
                                    "Gewerke gleich."),
                     QStringLiteral("Set model, rehearsals, opening night: every date of the production in one calendar, "
                                    "the same for all departments."));
    // The id "planer" belongs to the cue planner; the similar "zeitplaner" in the next step is a
    // different page. Mixing them up would still compile and put the text on the wrong tab.
    r << tourSchritt(l, "planer", A::tab, ic::table_chart, QStringLiteral("Cue Planer"), QStringLiteral("Cue planner"),
                     QStringLiteral("Im Cue Planer schreibst du die Cues deines Gewerks Szene für Szene, mit Status, Tags und "
                                    "Zeiten."),
                     QStringLiteral("In the cue planner you write your department's cues scene by scene, with status, tags "
                                    "and times."));
    // The id and the visible title differ: "zeitplaner" is shown as Audio Mark, a name that is the
    // same in both languages. The id is only the key for tabIndex, so a new title does not call
    // for a new id.
    r << tourSchritt(l, "zeitplaner", A::tab, ic::audiotrack, QStringLiteral("Audio Mark"), QStringLiteral("Audio Mark"),
                     QStringLiteral("Audio Mark legt die Cues auf die Aufnahme einer Probe, so stimmen sie auf die Sekunde."),
                     QStringLiteral("Audio Mark places the cues on the recording of a rehearsal, so they fit to the "
                                    "second."));
    // Here too the id "textbuch" is not the title, which is Regiebuch or Prompt book. _detailTour
    // uses the same id for its rows on this page.
    r << tourSchritt(l, "textbuch", A::tab, ic::menu_book, QStringLiteral("Regiebuch"), QStringLiteral("Prompt book"),
                     QStringLiteral("Dein Textbuch als PDF, mit Cue-Markern, Achtung- und Stand-by-Zeichen und Auftritten der "
                                    "Rollen. Mit Textmarker, Strich und Stift arbeitest du darin wie mit Bleistift im Buch."),
                     QStringLiteral("Your script as a PDF, with cue marks, warning and stand-by signs and role entrances. "
                                    "With highlighter, strike and pen you work in it like with a pencil in the book."));
    r << tourSchritt(l, "probe", A::tab, ic::edit_note, QStringLiteral("Probe"), QStringLiteral("Rehearsal"),
                     QStringLiteral("Während der Probe notierst du hier mit der Uhr mit, was sich ändern soll, für jedes Gewerk "
                                    "getrennt."),
                     QStringLiteral("During rehearsal you note here, along with the clock, what should change, separately "
                                    "for each department."));
    r << tourSchritt(l, "checklisten", A::tab, ic::checklist, QStringLiteral("Checklisten"), QStringLiteral("Checklists"),
                     QStringLiteral("Checklisten für Einleuchten, Aufbau und Vorstellung: abhaken, zuweisen, nichts vergessen."),
                     QStringLiteral("Checklists for focusing, setup and the show: tick off, assign, forget nothing."));
    // The phrase from goMit goes into both texts, because tourSchritt chooses between them only
    // afterwards. goMit has already settled on the current language, so the text in the other
    // language briefly holds a mixed sentence, which is then dropped. With GO on a key labelled
    // F5, the English body reads "the next cue large, GO with “F5”, notes for the show report.";
    // with no key it names the GO button.
    r << tourSchritt(l, "vorstellung", A::tab, ic::theater_comedy, QStringLiteral("Vorstellung"), QStringLiteral("Performance"),
                     QStringLiteral("Am Abend fährst du hier die Show: der nächste Cue groß, %1, Notizen für den "
                                    "Abendbericht.")
                         .arg(goMit(l, tasten)),
                     QStringLiteral("On the night you run the show here: the next cue large, %1, notes for the show "
                                    "report.")
                         .arg(goMit(l, tasten)));
    r << tourSchritt(l, "uebertitel", A::tab, ic::subtitles, QStringLiteral("Übertitel"), QStringLiteral("Surtitles"),
                     QStringLiteral("Übertitel schreiben, einteilen und während der Vorstellung auf einen zweiten Bildschirm "
                                    "fahren."),
                     QStringLiteral("Write surtitles, divide them up and run them on a second screen during the show."));
    // Stands last because it tells the reader where to find this tour again and that a detailed
    // one exists. If the settings page is among a role's pages, this step also appears in the role
    // tour, in addition to the closing step written there.
    r << tourSchritt(
        l, "einstellungen", A::tab, ic::settings, QStringLiteral("Einstellungen"), QStringLiteral("Settings"),
        QStringLiteral("Hier liegen Sicherungen, Export und Import, die Zusammenarbeit im Team und die Anbindung an Pulte. "
                       "Jede Produktion hat ihren eigenen Ordner, gelöschte Shows liegen im Papierkorb. Unter „Hilfe & "
                       "Einführung“ findest du diese Tour wieder. Daneben liegt die ausführliche, die jede Funktion zum "
                       "Ausprobieren zeigt."),
        QStringLiteral("Here you find backups, export and import, working as a team, and the link to your consoles. Every "
                       "production also has its own folder, deleted shows go to the trash. Under “Help & intro” you will "
                       "find this tour again, and next to it the detailed one, which walks you through every function "
                       "hands-on."));
    return r;
}

// Selects from the finished basic tour instead of keeping texts per role, so a change to a basic
// step reaches the role tours by itself. The order comes from seitenDerRolle and not from the
// basic tour. For the pages "planer" and "vorstellung" the result has three steps: cue planner,
// performance, and the closing step on "planer".
QList<TourStep> _rollenTour(const AppLocalizations& l, const QString& rolle, const TourTasten& tasten) {
    // The whole tour is built first and then filtered. That is also how the bound keys get into
    // the performance step of a role tour. Being const, the list is iterated without a detaching
    // copy.
    const QList<TourStep> basis = _basisTour(l, tasten);
    const QStringList seiten = seitenDerRolle(rolle);
    // A role without pages gets the complete basic tour and no closing step, because a remark
    // about everything else being there as well makes sense only after a selection. The return
    // also guarantees that seiten.first() further down has an element.
    if (seiten.isEmpty()) return basis;
    QList<TourStep> r;
    // The outer loop runs over the pages so that their order decides. A page listed twice would
    // put its step into the tour twice, as nothing here filters duplicates.
    for (const QString& id : seiten) {
        // Resolved once per page, before the inner loop. The steps store the index and not the id,
        // so the comparison has to be made on indices.
        const int tab = tabIndex(id);
        // A page that has no step in the basic tour leaves this loop without a match and is passed
        // over silently; the tour just becomes shorter.
        for (const TourStep& s : basis)
            if (s.tab == tab) {
                // Copies the step with all its fields. For "uebersicht" that is the welcome with
                // its intro flag and coloured runs; a role without that page gets a tour in which
                // no step is marked as intro.
                r << s;
                // Keeps it to one step per page. Without the break, "uebersicht" would bring in
                // all four of its steps, including the two about the sidebar.
                break;
            }
    }
    // Filled by hand because the page id is a QString from the role's list, while tourSchritt
    // expects a character literal. The fields not set here keep the defaults of TourStep.
    TourStep ende;
    // Ends on the role's first page, so the user finishes the tour where the role's list begins
    // and not on the page of the last step.
    ende.tab = tabIndex(seiten.first());
    // The text is about the whole tab bar and the settings, not about the page it is shown on, so
    // the step is centred instead of pointing at that page's tab.
    ende.anchor = TourAnchor::center;
    ende.icon = ic::apps;
    ende.title = l.waehle(QStringLiteral("Alles andere ist auch da"), QStringLiteral("Everything else is here too"));
    ende.body = l.waehle(QStringLiteral("Die übrigen Seiten bleiben oben in der Leiste, für alle gleich. Deine Aufgabe und die "
                                        "ganze Tour findest du unter „Hilfe & Einführung“ in den Einstellungen."),
                         QStringLiteral("The other pages stay in the bar at the top, the same for everyone. Your role and the "
                                        "full tour are under “Help & Intro” in the settings."));
    // Added after the loop without any condition, so the tour holds at least this step even if
    // none of the role's pages had one in the basic tour.
    r << ende;
    return r;
}

// Reads the steps from a table in both languages and resolves language, tab index and key labels
// anew on each call. This split allows the table to be built once and still serve a changed
// language or key binding. A new step normally needs just a new row; code is needed only where the
// text depends on something known at call time.
QList<TourStep> _detailTour(const AppLocalizations& l, const TourTasten& tasten) {
    // Rows are initialised by position, so the order of the fields here is the order of the values
    // in each row. Inserting or moving a field means changing all rows.
    struct Zeile {
        // A pointer to a string literal, which lives as long as the program. That makes it fine to
        // keep in a static table; a pointer into a temporary string would not be.
        const char* tab;
        TourAnchor anker;
        // May be nullptr, and then the step keeps its empty anchorKey and has only the general
        // anchor. Several rows can share a key, as the three with "cat_shows" do. The value
        // "goBtn" has an extra effect, because the loop below recognises the row by it.
        const char* key;
        // May be nullptr, as it is in most rows. It is set where the text relies on a particular
        // view and not just on the tab: both drawing steps use "gbEditor", and the two surtitle
        // steps share a tab but have different links, one for editing and one for running.
        const char* link;
        Icon icon;
        // Six strings of one type in pairs, German before English: title, text, exercise. The
        // compiler cannot notice a swapped pair. A step without an exercise leaves both of the
        // last two empty, as the opening row and the two final rows do.
        QString titelDe, titelEn, textDe, textEn, uebungDe, uebungEn;
    };
    // Built on the first call and then kept, which C++ guarantees to happen once even with several
    // threads. Nothing that varies between calls may go into a row, as it would stay frozen at its
    // first value; the row with "goBtn" therefore leaves its text empty. The order of rows is the
    // order of the tour, and some texts depend on it: the exercise for reading a show in uses the
    // package exported in the step before.
    static const std::vector<Zeile> zeilen = {
        {"uebersicht", TourAnchor::center, nullptr, nullptr, ic::waving_hand, QStringLiteral("Die ausführliche Tour"), QStringLiteral("The full tour"), QStringLiteral("Diese Tour zeigt jede Funktion an der Beispielproduktion. Ein grüner Ring mit Pfeil zeigt, worum es geht. Mit „Probier es gleich aus“ legst du die Tour beiseite und probierst es selbst, „Weiter“ geht zum nächsten Schritt, das Kreuz beendet die Tour."), QStringLiteral("This tour shows every function on the example production. A green ring with an arrow shows what it is about. “Try it right now” sets the tour aside so you can try it yourself, “Next” goes on, the cross ends the tour."), QString(), QString()},
        {"uebersicht", TourAnchor::sidebar, nullptr, nullptr, ic::folder, QStringLiteral("Gewerk wählen"), QStringLiteral("Choosing a department"), QStringLiteral("Oben in der Seitenleiste wählst du das Gewerk, für das du planst. Cue Planer und Gewerk-Seiten zeigen dann dessen Cues und Listen."), QStringLiteral("At the top of the sidebar you choose the department you plan for. The cue planner and department pages then show its cues and lists."), QStringLiteral("Wechsle das Gewerk in der Seitenleiste und sieh, wie sich die Cue-Liste ändert."), QStringLiteral("Switch the department in the sidebar and watch the cue list change.")},
        {"uebersicht", TourAnchor::sidebar, "addScene", nullptr, ic::add, QStringLiteral("Szenen und Cues anlegen"), QStringLiteral("Creating scenes and cues"), QStringLiteral("Mit dem Plus legst du eine neue Szene an. Jede Szene sammelt die Cues aller Gewerke in ihrer Reihenfolge."), QStringLiteral("The plus button creates a new scene. Every scene gathers the cues of all departments in running order."), QStringLiteral("Leg eine Szene an und gib ihr einen Titel."), QStringLiteral("Create a scene and give it a title.")},
        {"uebersicht", TourAnchor::center, "timelineToggle", nullptr, ic::grid_view, QStringLiteral("Übersicht und Zeitachse"), QStringLiteral("Overview and timeline"), QStringLiteral("Die Übersicht zeigt die Produktion auf einen Blick. Mit dem Schalter wechselst du zur Zeitachse der Szenen."), QStringLiteral("The overview shows the production at a glance. The switch changes to the timeline of the scenes."), QStringLiteral("Schalte zwischen Übersicht und Zeitachse hin und her."), QStringLiteral("Switch between overview and timeline.")},
        {"uebersicht", TourAnchor::center, nullptr, nullptr, ic::fact_check, QStringLiteral("Was noch fehlt"), QStringLiteral("What is still missing"), QStringLiteral("Die Karte der offenen Punkte zählt alle Cues, die noch nicht final sind oder keinen Titel haben. Ein Klick listet sie nach Gewerk."), QStringLiteral("The card of open points counts every cue that is not final yet or has no title. A click lists them by department."), QStringLiteral("Öffne die Liste der offenen Cues und spring zu einem davon."), QStringLiteral("Open the list of open cues and jump to one of them.")},
        {"grundbuehnen", TourAnchor::center, "theaterLib", "gbEditor", ic::layers, QStringLiteral("Formen zeichnen"), QStringLiteral("Drawing shapes"), QStringLiteral("Kulisso hat den Editor für dich geöffnet. Gezeichnet wird über die Tastatur: R und mit gedrückter Maus ein Rechteck aufziehen, C für Kreis, L für Linie, P für Polygon. Fluchtet beim Verschieben etwas mit einem anderen Element, erscheinen magentafarbene Hilfslinien. In der Theater-Bibliothek liegen fertige Formen, vom Stuhl bis zum Podest und Scheinwerfer."), QStringLiteral("Kulisso has opened the editor for you. Drawing works from the keyboard: R and drag out a rectangle, C for a circle, L for a line, P for a polygon. While you move things, magenta guide lines appear as soon as something lines up with another element. The theatre library holds ready-made shapes from chairs and tables to rostra and lanterns."), QStringLiteral("Drück „R“ und zieh ein Rechteck auf. Öffne dann die hervorgehobene Bibliothek und klick einen Stuhl an, er landet auf der Bühne."), QStringLiteral("Press “R” and drag out a rectangle. Then open the highlighted library and click a chair, it lands on the stage.")},
        {"grundbuehnen", TourAnchor::center, nullptr, "gbEditor", ic::layers, QStringLiteral("Farbe, Ebenen und Format"), QStringLiteral("Colour, layers and format"), QStringLiteral("Rechts stellst du Farbe, Linie und Ebene eines Elements ein. Ebenen lassen sich ausblenden, das Format bestimmt den Maßstab der Bühne."), QStringLiteral("On the right you set an element's colour, line and layer. Layers can be hidden, the format sets the scale of the stage."), QStringLiteral("Gib einem Element eine neue Farbe und leg es auf eine andere Ebene."), QStringLiteral("Give an element a new colour and put it on another layer.")},
        {"gewerk", TourAnchor::center, nullptr, nullptr, ic::build, QStringLiteral("Inventar eintragen"), QStringLiteral("Entering your inventory"), QStringLiteral("Auf der Gewerk-Seite trägst du ein, was dein Gewerk hat: Scheinwerfer, Mikrofone, Zuspieler oder Requisiten."), QStringLiteral("On the department page you enter what your department has: lanterns, microphones, playback devices or props."), QStringLiteral("Trag ein neues Gerät in die Liste ein."), QStringLiteral("Add a new device to the list.")},
        {"gewerk", TourAnchor::center, "customModules", nullptr, ic::add, QStringLiteral("Eigene Module und Dateien"), QStringLiteral("Custom modules and files"), QStringLiteral("Fehlt dir eine Liste, legst du ein eigenes Modul an. Dateien wie Pläne oder Fotos hängst du direkt an."), QStringLiteral("If a list is missing, you create a custom module. Files such as plans or photos are attached directly."), QStringLiteral("Leg ein eigenes Modul an und gib ihm einen Namen."), QStringLiteral("Create a custom module and name it.")},
        {"gewerk", TourAnchor::center, "whiteboard", nullptr, ic::edit, QStringLiteral("Das Whiteboard"), QStringLiteral("The whiteboard"), QStringLiteral("Das Whiteboard ist eine freie Fläche für Skizzen, Notizen und Bilder deines Gewerks."), QStringLiteral("The whiteboard is a free surface for sketches, notes and pictures of your department."), QStringLiteral("Schreib eine Notiz auf das Whiteboard und verschieb sie."), QStringLiteral("Write a note on the whiteboard and move it.")},
        {"gewerk", TourAnchor::center, nullptr, nullptr, ic::lightbulb_outline, QStringLiteral("Der Verfolgerplan"), QStringLiteral("The follow spot plan"), QStringLiteral("Im Verfolgerplan steht, wann welcher Verfolger wen aufnimmt, Szene für Szene."), QStringLiteral("The follow spot plan says when which follow spot picks up whom, scene by scene."), QStringLiteral("Trag einen Einsatz für einen Verfolger ein."), QStringLiteral("Enter a cue for a follow spot.")},
        {"gewerk", TourAnchor::center, "zugplan", nullptr, ic::table_view, QStringLiteral("Der Aufbauplan"), QStringLiteral("The setup plan"), QStringLiteral("Der Aufbauplan zeigt Züge und Positionen über der Bühne, mit Maßen in Metern."), QStringLiteral("The setup plan shows bars and positions above the stage, with measures in metres."), QStringLiteral("Zieh ein Element im Aufbauplan an eine neue Stelle."), QStringLiteral("Drag an element of the setup plan to a new place.")},
        {"gewerk", TourAnchor::center, "mikroSzenen", nullptr, ic::music_note, QStringLiteral("Der Mikrofon-Szenenplan"), QStringLiteral("The microphone scene plan"), QStringLiteral("Hier legst du fest, welches Mikrofon in welcher Szene offen ist."), QStringLiteral("Here you set which microphone is open in which scene."), QStringLiteral("Schalte ein Mikrofon für eine Szene ein."), QStringLiteral("Switch a microphone on for one scene.")},
        {"gewerk", TourAnchor::center, "inputliste", nullptr, ic::table_chart, QStringLiteral("Die Inputliste"), QStringLiteral("The input list"), QStringLiteral("Die Inputliste führt jeden Kanal des Pults mit Quelle, Mikrofon und Stagebox."), QStringLiteral("The input list holds every channel of the desk with source, microphone and stage box."), QStringLiteral("Trag einen neuen Kanal in die Inputliste ein."), QStringLiteral("Add a new channel to the input list.")},
        {"gewerk", TourAnchor::center, "stageplot", nullptr, ic::grid_view, QStringLiteral("Der Stageplot"), QStringLiteral("The stage plot"), QStringLiteral("Der Stageplot zeigt, wo Musiker, Monitore und Stageboxen auf der Bühne stehen."), QStringLiteral("The stage plot shows where musicians, monitors and stage boxes stand on stage."), QStringLiteral("Stell ein Element auf den Stageplot."), QStringLiteral("Place an element on the stage plot.")},
        {"gewerk", TourAnchor::center, "technikZuege", nullptr, ic::build, QStringLiteral("Die Züge der Technik"), QStringLiteral("The bars of the stage crew"), QStringLiteral("Hier stehen die Züge mit Last und Belegung, wie sie die Technik fährt."), QStringLiteral("Here are the bars with load and use, as the stage crew flies them."), QStringLiteral("Belege einen Zug mit einem Prospekt."), QStringLiteral("Hang a cloth on one bar.")},
        {"gewerk", TourAnchor::center, "zugbuch", nullptr, ic::menu_book, QStringLiteral("Zugbuch"), QStringLiteral("Fly plot"), QStringLiteral("Das Zugbuch listet jede Zugfahrt der Vorstellung in ihrer Reihenfolge."), QStringLiteral("The fly plot lists every bar movement of the show in running order."), QStringLiteral("Trag eine Zugfahrt ins Zugbuch ein."), QStringLiteral("Add a bar movement to the fly plot.")},
        {"gewerk", TourAnchor::center, "umbauplan", nullptr, ic::directions_walk, QStringLiteral("Der Umbauplan"), QStringLiteral("The scene change plan"), QStringLiteral("Der Umbauplan sagt, wer bei welchem Umbau was bewegt und wie lange es dauert."), QStringLiteral("The scene change plan says who moves what in which change and how long it takes."), QStringLiteral("Leg einen Umbau an und gib ihm eine Dauer."), QStringLiteral("Create a scene change and give it a duration.")},
        {"gewerk", TourAnchor::center, "videoFlaechen", nullptr, ic::videocam, QStringLiteral("Flächen je Szene"), QStringLiteral("Surfaces per scene"), QStringLiteral("Für Video legst du fest, welche Fläche in welcher Szene bespielt wird."), QStringLiteral("For video you set which surface is used in which scene."), QStringLiteral("Wähle für eine Szene eine Projektionsfläche."), QStringLiteral("Choose a projection surface for one scene.")},
        {"gewerk", TourAnchor::center, "requisitentische", nullptr, ic::chair, QStringLiteral("Die Requisitentische"), QStringLiteral("The prop tables"), QStringLiteral("Die Requisitentische zeigen, was vor der Vorstellung wo bereitliegt."), QStringLiteral("The prop tables show what lies ready where before the show."), QStringLiteral("Leg eine Requisite auf einen Tisch."), QStringLiteral("Put a prop on a table.")},
        {"gewerk", TourAnchor::center, "schnellumzuege", nullptr, ic::directions_walk, QStringLiteral("Die Schnellumzüge"), QStringLiteral("Quick changes"), QStringLiteral("Schnellumzüge stehen mit Rolle, Kostüm, Ort und Zeit in einer Liste."), QStringLiteral("Quick changes are listed with role, costume, place and time."), QStringLiteral("Trag einen Schnellumzug ein."), QStringLiteral("Add a quick change.")},
        {"termine", TourAnchor::center, "addSchedule", nullptr, ic::event_note, QStringLiteral("Termine planen"), QStringLiteral("Planning the schedule"), QStringLiteral("Im Kalender legst du Proben und Termine an, mit Ort, Szenen und gerufenen Rollen."), QStringLiteral("In the calendar you create rehearsals and dates, with place, scenes and called roles."), QStringLiteral("Leg einen Probentermin an."), QStringLiteral("Create a rehearsal date.")},
        {"planer", TourAnchor::center, nullptr, nullptr, ic::table_chart, QStringLiteral("Cue anlegen und Status setzen"), QStringLiteral("Creating a cue and setting its status"), QStringLiteral("Im Cue Planer legst du einen Cue an und setzt seinen Status von Idee über Entwurf bis final."), QStringLiteral("In the cue planner you create a cue and move its status from idea through draft to final."), QStringLiteral("Leg einen Cue an und setz ihn auf „Final“."), QStringLiteral("Create a cue and set it to “final”.")},
        {"planer", TourAnchor::center, "addReiter", nullptr, ic::add, QStringLiteral("Reiter und Tags"), QStringLiteral("Tabs and tags"), QStringLiteral("Mit Reitern und Tags ordnest du Cues nach dem, was dein Gewerk braucht."), QStringLiteral("With tabs and tags you sort cues by what your department needs."), QStringLiteral("Leg einen Reiter an und gib einem Cue ein Tag."), QStringLiteral("Create a tab and tag a cue.")},
        {"planer", TourAnchor::center, nullptr, nullptr, ic::link, QStringLiteral("Cues verknüpfen"), QStringLiteral("Linking cues"), QStringLiteral("Verknüpfte Cues verschiedener Gewerke fahren zusammen und stehen zusammen im Regiebuch."), QStringLiteral("Linked cues of different departments run together and stand together in the prompt book."), QStringLiteral("Verknüpf einen Licht-Cue mit einem Audio-Cue."), QStringLiteral("Link a lighting cue with a sound cue.")},
        {"planer", TourAnchor::center, nullptr, nullptr, ic::check_box, QStringLiteral("Mehrere Cues auf einmal"), QStringLiteral("Several cues at once"), QStringLiteral("Mit gedrückter Umschalttaste wählst du mehrere Cues und änderst sie gemeinsam."), QStringLiteral("Holding Shift you select several cues and change them together."), QStringLiteral("Wähl drei Cues und setz ihren Status auf einmal."), QStringLiteral("Select three cues and set their status at once.")},
        {"zeitplaner", TourAnchor::center, "transport", nullptr, ic::audiotrack, QStringLiteral("Die Medien-Kette bauen"), QStringLiteral("Building the media chain"), QStringLiteral("Lade die Aufnahme einer Probe; Abspielen, Spulen und Tempo steuerst du unten."), QStringLiteral("Load the recording of a rehearsal; play, wind and speed are controlled at the bottom."), QStringLiteral("Spiel die Aufnahme ab und halte sie an."), QStringLiteral("Play the recording and stop it.")},
        {"zeitplaner", TourAnchor::center, "addMarker", nullptr, ic::add, QStringLiteral("Marker setzen"), QStringLiteral("Setting marks"), QStringLiteral("Mit einem Marker legst du einen Cue auf den Moment der Aufnahme."), QStringLiteral("A mark puts a cue on the moment of the recording."), QStringLiteral("Setz einen Marker und weis ihm einen Cue zu."), QStringLiteral("Set a mark and give it a cue.")},
        {"textbuch", TourAnchor::center, nullptr, nullptr, ic::menu_book, QStringLiteral("Cues ins Regiebuch ziehen"), QStringLiteral("Dragging cues into the prompt book"), QStringLiteral("Zieh einen Cue aus der Seitenleiste an seine Stelle im Text, dort steht dann sein Schild."), QStringLiteral("Drag a cue from the sidebar to its place in the text, its sign then stands there."), QStringLiteral("Zieh einen Cue aus der Seitenleiste auf die Seite."), QStringLiteral("Drag a cue from the sidebar onto the page.")},
        {"textbuch", TourAnchor::center, "castBtn", nullptr, ic::person, QStringLiteral("Rollen und Auftritte"), QStringLiteral("Roles and entrances"), QStringLiteral("Unter Besetzung legst du Rollen an und markierst im Text, wo sie auftreten."), QStringLiteral("Under cast you create roles and mark in the text where they enter."), QStringLiteral("Leg eine Rolle an und setz einen Auftritt."), QStringLiteral("Create a role and set an entrance.")},
        {"textbuch", TourAnchor::center, "strikeTool", nullptr, ic::edit_note, QStringLiteral("Anstreichen und Striche"), QStringLiteral("Highlighting and cuts"), QStringLiteral("Mit dem Textmarker hebst du Stellen hervor, mit dem Strich nimmst du gestrichene Passagen heraus."), QStringLiteral("The highlighter marks passages, the cut tool takes out lines that were cut."), QStringLiteral("Streich eine Zeile und mach es wieder rückgängig."), QStringLiteral("Cut a line and undo it.")},
        {"textbuch", TourAnchor::center, "stiftTool", nullptr, ic::edit, QStringLiteral("Mit dem Stift ins Buch"), QStringLiteral("With the pen in the book"), QStringLiteral("Mit dem Stift zeichnest du frei ins Buch, wie mit Bleistift."), QStringLiteral("With the pen you draw freely in the book, like with a pencil."), QStringLiteral("Zeichne einen Pfeil an den Rand."), QStringLiteral("Draw an arrow in the margin.")},
        {"probe", TourAnchor::center, "probeNote", nullptr, ic::edit_note, QStringLiteral("Probennotizen"), QStringLiteral("Rehearsal notes"), QStringLiteral("Während der Probe schreibst du Notizen mit der Uhrzeit, für ein Gewerk oder alle."), QStringLiteral("During rehearsal you write notes with the time, for one department or all."), QStringLiteral("Schreib eine Notiz für das Licht."), QStringLiteral("Write a note for lighting.")},
        {"checklisten", TourAnchor::center, "checklistTpl", nullptr, ic::checklist, QStringLiteral("Checklisten"), QStringLiteral("Checklists"), QStringLiteral("Aus einer Vorlage entsteht eine Checkliste, die du abhakst und Personen zuweist."), QStringLiteral("A template becomes a checklist that you tick off and assign to people."), QStringLiteral("Leg eine Checkliste aus einer Vorlage an und hak einen Punkt ab."), QStringLiteral("Create a checklist from a template and tick one item.")},
        {"vorstellung", TourAnchor::center, "goBtn", nullptr, ic::play_arrow, QStringLiteral("Die Show callen"), QStringLiteral("Calling the show"), /* named with the bound keys below */ QString(), QString(), QStringLiteral("Drück ein paar Mal GO."), QStringLiteral("Press GO a few times.")},
        {"vorstellung", TourAnchor::center, nullptr, nullptr, ic::play_arrow, QStringLiteral("Der Auto-Pilot"), QStringLiteral("Autopilot"), QStringLiteral("Der Auto-Pilot fährt Cues mit Zeit von selbst, du kannst jederzeit eingreifen."), QStringLiteral("Autopilot runs timed cues by itself, you can step in at any time."), QStringLiteral("Schalte den Auto-Piloten ein und wieder aus."), QStringLiteral("Switch autopilot on and off again.")},
        {"vorstellung", TourAnchor::center, "reportBtn", nullptr, ic::note, QStringLiteral("Live-Notiz und Abendbericht"), QStringLiteral("Live notes and the show report"), QStringLiteral("Während der Vorstellung notierst du Vorfälle; daraus entsteht der Abendbericht."), QStringLiteral("During the show you note incidents; they make up the show report."), QStringLiteral("Schreib eine Live-Notiz und öffne den Abendbericht."), QStringLiteral("Write a live note and open the show report.")},
        {"uebertitel", TourAnchor::center, "uebertitelKarte", "uebertitelBearbeiten", ic::subtitles, QStringLiteral("Übertitel bearbeiten"), QStringLiteral("Editing surtitles"), QStringLiteral("Hier schreibst und teilst du die Übertitel, Zeile für Zeile."), QStringLiteral("Here you write and divide the surtitles, line by line."), QStringLiteral("Ändere einen Übertitel und teil ihn in zwei."), QStringLiteral("Change a surtitle and split it in two.")},
        {"uebertitel", TourAnchor::center, "uebertitelGo", "uebertitelFahren", ic::subtitles, QStringLiteral("Übertitel fahren"), QStringLiteral("Running surtitles"), QStringLiteral("Im Fahrmodus schaltest du die Titel während der Vorstellung weiter."), QStringLiteral("In running mode you advance the titles during the show."), QStringLiteral("Drück ein paar Mal auf GO und sieh oben zu, wie die Titel wechseln. Mit B wird es dunkel, der nächste GO geht weiter."), QStringLiteral("Press GO a few times and watch the titles change at the top. B makes it dark, the next GO carries on.")},
        {"einstellungen", TourAnchor::center, "cat_haus", nullptr, ic::settings, QStringLiteral("Dein Haus einrichten"), QStringLiteral("Setting up your venue"), QStringLiteral("Unter Haus trägst du Bühnen, Geräte und Terminarten deines Theaters ein, für alle Produktionen."), QStringLiteral("Under venue you enter the stages, equipment and date types of your theatre, for every production."), QStringLiteral("Trag eine Bühne deines Hauses ein."), QStringLiteral("Add a stage of your venue.")},
        {"einstellungen", TourAnchor::center, "cat_showcontrol", nullptr, ic::hub, QStringLiteral("Pulte anbinden"), QStringLiteral("Connecting consoles"), QStringLiteral("Hier verbindest du Licht- und Tonpulte, damit GO sie mitfährt."), QStringLiteral("Here you connect lighting and sound desks so that GO runs them too."), QStringLiteral("Öffne die Pult-Einstellungen und sieh dir die Verbindung an."), QStringLiteral("Open the console settings and look at the connection.")},
        {"einstellungen", TourAnchor::center, "cat_shows", nullptr, ic::share, QStringLiteral("Die Show weitergeben"), QStringLiteral("Handing the show on"), QStringLiteral("Eine Show gibst du als Paket weiter, mit allen Dateien."), QStringLiteral("You hand a show on as a package, with all its files."), QStringLiteral("Exportiere die Beispielshow als Paket."), QStringLiteral("Export the example show as a package.")},
        {"einstellungen", TourAnchor::center, "cat_shows", nullptr, ic::file_download, QStringLiteral("Eine Show einlesen"), QStringLiteral("Reading a show in"), QStringLiteral("Ein Paket oder eine Show-Datei liest du hier ein, als neue Show oder in eine bestehende."), QStringLiteral("A package or show file is read in here, as a new show or into an existing one."), QStringLiteral("Lies das eben exportierte Paket wieder ein."), QStringLiteral("Read the package you just exported back in.")},
        {"einstellungen", TourAnchor::center, "cat_shows", nullptr, ic::folder, QStringLiteral("Ordner und Papierkorb"), QStringLiteral("Folders and trash"), QStringLiteral("Jede Produktion hat ihren Ordner; gelöschte Shows holst du aus dem Papierkorb zurück."), QStringLiteral("Every production has its folder; deleted shows come back from the trash."), QStringLiteral("Öffne den Papierkorb."), QStringLiteral("Open the trash.")},
        {"einstellungen", TourAnchor::center, nullptr, nullptr, ic::hub, QStringLiteral("Im Team arbeiten"), QStringLiteral("Working as a team"), QStringLiteral("Über einen gemeinsamen Ordner oder eine Live-Session arbeitet das ganze Team an derselben Show."), QStringLiteral("Through a shared folder or a live session the whole team works on the same show."), QString(), QString()},
        {"einstellungen", TourAnchor::center, nullptr, nullptr, ic::check_circle, QStringLiteral("Zum Schluss"), QStringLiteral("One last thing"), QStringLiteral("Das war alles. Unter „Hilfe & Einführung“ findest du beide Touren wieder."), QStringLiteral("That was everything. Under “Help & Intro” you will find both tours again."), QString(), QString()},
    };
    QList<TourStep> r;
    // One step per row, in table order and with none left out. Rows are taken by reference, so
    // their strings are not copied just to be read.
    for (const Zeile& z : zeilen) {
        TourStep s;
        // Looked up on each call and not stored in the table, so the static rows contain no tab
        // positions.
        s.tab = tabIndex(QString::fromLatin1(z.tab));
        s.anchor = z.anker;
        s.icon = z.icon;
        s.title = l.waehle(z.titelDe, z.titelEn);
        s.body = l.waehle(z.textDe, z.textEn);
        // Only the German text is tested, so an exercise has to be present in both languages or in
        // neither. With a German text but no English one, English users would get an empty
        // exercise; the other way round, the English text would never be used. Without an
        // exercise, practice stays at its default.
        if (!z.uebungDe.isEmpty()) s.practice = l.waehle(z.uebungDe, z.uebungEn);
        // The null check leaves anchorKey empty for rows without a key. The comparison with
        // "goBtn" below relies on that and needs no check of its own.
        if (z.key) s.anchorKey = QString::fromLatin1(z.key);
        if (z.link) s.deepLink = QString::fromLatin1(z.link);
        // Replaces the empty body from the table with the text that names the bound keys. It has
        // to come after body and anchorKey are set, because it reads the one and overwrites the
        // other. The match is on the key and not on the position, so the row can move freely, but
        // a second row with "goBtn" would lose its own text to this one.
        if (s.anchorKey == u"goBtn") s.body = callenText(l, tasten);
        r << s;
    }
    // The flag goes to whichever row stands first, so after a reordering it marks the new first
    // step. The call to first() needs a list that is not empty, which the fixed table ensures as
    // long as it has at least one row.
    r.first().intro = true;
    return r;
}

}  // namespace kulisso
