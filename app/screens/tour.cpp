#include "screens/tour.h"

#include "l10n/app_localizations.h"
#include "screens/tab_tabelle.h"
#include "utils/rollen/arbeitsrollen.h"

namespace kulisso {

namespace {

TourStep tourSchritt(const AppLocalizations& l, const char* tabId, TourAnchor anker, Icon icon, const QString& de,
                     const QString& en, const QString& textDe, const QString& textEn) {
    TourStep s;
    s.tab = tabIndex(QString::fromLatin1(tabId));
    s.anchor = anker;
    s.icon = icon;
    s.title = l.waehle(de, en);
    s.body = l.waehle(textDe, textEn);
    return s;
}

}  // namespace

QList<TourStep> _basisTour(const AppLocalizations& l) {
    using A = TourAnchor;
    QList<TourStep> r;
    TourStep eins = tourSchritt(
        l, "uebersicht", A::tab, ic::waving_hand, QStringLiteral("Willkommen bei Kulisso"), QStringLiteral("Welcome to Kulisso"),
        QStringLiteral("In zwei Minuten zeigt diese Tour, was wo liegt. Die Reiter oben stehen in der Reihenfolge der "
                       "Arbeit, von der Vorbereitung bis zum Abend:"),
        QStringLiteral("In two minutes this tour shows you what lives where. The tabs along the top follow the order of "
                       "the work, from prep to the night:"));
    eins.intro = true;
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
    r << eins;
    r << tourSchritt(l, "uebersicht", A::sidebar, ic::folder, QStringLiteral("Die Seitenleiste"), QStringLiteral("The sidebar"),
                     QStringLiteral("Links wählst du die Produktion und das Gewerk, an dem du arbeitest. Von hier aus legst du "
                                    "neue Shows an und gibst sie weiter."),
                     QStringLiteral("On the left you choose the production and the department you work on. From here you "
                                    "create new shows and hand them on."));
    r << tourSchritt(l, "uebersicht", A::sidebar, ic::movie, QStringLiteral("Szenen & Cues"), QStringLiteral("Scenes & cues"),
                     QStringLiteral("Darunter stehen die Szenen mit ihren Cues. Ein Klick öffnet einen Cue auf jeder Seite, "
                                    "ziehen legt ihn ins Regiebuch."),
                     QStringLiteral("Below are the scenes with their cues. A click opens a cue on every page, dragging "
                                    "puts it into the prompt book."));
    r << tourSchritt(l, "uebersicht", A::tab, ic::grid_view, QStringLiteral("Übersicht"), QStringLiteral("Overview"),
                     QStringLiteral("Die Übersicht zeigt den Stand der Produktion auf einen Blick: offene Cues, nächste "
                                    "Termine und die Zeitachse der Szenen."),
                     QStringLiteral("The overview shows the state of the production at a glance: open cues, the next "
                                    "dates and the timeline of the scenes."));
    r << tourSchritt(l, "grundbuehnen", A::tab, ic::layers, QStringLiteral("Grundbühnen"), QStringLiteral("Stage layouts"),
                     QStringLiteral("Hier zeichnest du die Bühne und ihre Grundaufstellungen, auf die sich Licht, Technik "
                                    "und Requisite beziehen."),
                     QStringLiteral("Here you draw the stage and its layouts, which lighting, stage crew and props refer "
                                    "to."));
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
    r << tourSchritt(l, "planer", A::tab, ic::table_chart, QStringLiteral("Cue Planer"), QStringLiteral("Cue planner"),
                     QStringLiteral("Im Cue Planer schreibst du die Cues deines Gewerks Szene für Szene, mit Status, Tags und "
                                    "Zeiten."),
                     QStringLiteral("In the cue planner you write your department's cues scene by scene, with status, tags "
                                    "and times."));
    r << tourSchritt(l, "zeitplaner", A::tab, ic::audiotrack, QStringLiteral("Audio Mark"), QStringLiteral("Audio Mark"),
                     QStringLiteral("Audio Mark legt die Cues auf die Aufnahme einer Probe, so stimmen sie auf die Sekunde."),
                     QStringLiteral("Audio Mark places the cues on the recording of a rehearsal, so they fit to the "
                                    "second."));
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
    r << tourSchritt(l, "vorstellung", A::tab, ic::theater_comedy, QStringLiteral("Vorstellung"), QStringLiteral("Performance"),
                     QStringLiteral("Am Abend fährst du hier die Show: der nächste Cue groß, GO mit der Leertaste, Notizen "
                                    "für den Abendbericht."),
                     QStringLiteral("On the night you run the show here: the next cue large, GO with the space bar, notes "
                                    "for the show report."));
    r << tourSchritt(l, "uebertitel", A::tab, ic::subtitles, QStringLiteral("Übertitel"), QStringLiteral("Surtitles"),
                     QStringLiteral("Übertitel schreiben, einteilen und während der Vorstellung auf einen zweiten Bildschirm "
                                    "fahren."),
                     QStringLiteral("Write surtitles, divide them up and run them on a second screen during the show."));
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

QList<TourStep> _rollenTour(const AppLocalizations& l, const QString& rolle) {
    const QList<TourStep> basis = _basisTour(l);
    const QStringList seiten = seitenDerRolle(rolle);
    if (seiten.isEmpty()) return basis;
    QList<TourStep> r;
    for (const QString& id : seiten) {
        const int tab = tabIndex(id);
        for (const TourStep& s : basis)
            if (s.tab == tab) {
                r << s;
                break;
            }
    }
    TourStep ende;
    ende.tab = tabIndex(seiten.first());
    ende.anchor = TourAnchor::center;
    ende.icon = ic::apps;
    ende.title = l.waehle(QStringLiteral("Alles andere ist auch da"), QStringLiteral("Everything else is here too"));
    ende.body = l.waehle(QStringLiteral("Die übrigen Seiten bleiben oben in der Leiste, für alle gleich. Deine Aufgabe und die "
                                        "ganze Tour findest du unter „Hilfe & Einführung“ in den Einstellungen."),
                         QStringLiteral("The other pages stay in the bar at the top, the same for everyone. Your role and the "
                                        "full tour are under “Help & Intro” in the settings."));
    r << ende;
    return r;
}

}  // namespace kulisso
