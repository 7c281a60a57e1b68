// The keyboard reference: twelve groups of keys and gestures, in which the performance
// keys, the surtitle keys and the stage-layout editor's tool keys are bound anew.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/einstellungen/einstellungen_tasten.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "utils/keymap/keymap.h"
#include "views/dialoge/app_dialog.h"
#include "views/stil/icon_kachel.h"
#include "views/stil/theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// A key cell: a key reference ("@show:next") or a fixed text (German, English; one text
// when the English is null).
struct TastenZeile {
    // A cell that starts with "@" is a reference, and the code splits it at the colon:
    // "@show:next" names the action "next" among the show keys. Everything else is shown
    // literally. A new prefix must be added in tastenChipText and in tastenSeite, where the tap,
    // the object name and the reset button are chosen; until then its chip is blue but shows the
    // raw cell and captures nothing.
    const char* tasteDe;
    // Null means the key reads the same in both languages. References leave it null, so the same
    // token reaches the prefix checks whichever language is active.
    const char* tasteEn;
    // The description in both languages. Unlike tasteEn and titelEn, these two go to the language
    // choice without a null check, so a row needs both, even where the words are equal, as with
    // "Zoom".
    const char* de;
    const char* en;
};

// One card of the page. Its rows may mix fixed keys and references, but the references should
// share one prefix: the card has room for a single reset button, and that button resets one family
// of keys.
struct TastenGruppe {
    const char* titelDe;
    // Null for a title that is the same in both languages, such as "Whiteboard"; the German text
    // is then used for both.
    const char* titelEn;
    Icon icon;
    // Read as 0xAARRGGBB with its alpha, so the leading FF is needed: 0xFF185FA5 is opaque, while
    // 0x185FA5 would have alpha 0 and make the title invisible.
    QRgb farbe;
    QList<TastenZeile> zeilen;
};

// The table is built on the first call and then shared by reference. It holds both languages side
// by side and no current binding, so neither a language change nor a rebound key touches it;
// tastenSeite picks the language and tastenChipText looks up the key. The order of the list is the
// order of the cards and of their rows.
const QList<TastenGruppe>& tastenGruppen() {
    static const QList<TastenGruppe> g{
        {"Grundbühnen-Editor", "Stage-layout editor", ic::layers, 0xFF185FA5,
         {{"@editor:pointer", nullptr, "Auswahl-Werkzeug", "Selection tool"},
          {"@editor:rect", nullptr, "Rechteck zeichnen", "Draw rectangle"},
          {"@editor:circle", nullptr, "Kreis zeichnen", "Draw circle"},
          {"@editor:line", nullptr, "Linie zeichnen", "Draw line"},
          {"@editor:poly", nullptr, "Polygon zeichnen", "Draw polygon"},
          {"@editor:connector", nullptr, "Verbinder", "Connector"},
          {"@editor:text", nullptr, "Text einfügen", "Insert text"},
          {"@editor:audience", nullptr, "Zuschauerraum", "Auditorium"},
          {"Enter", nullptr, "Polygon bestätigen", "Confirm polygon"},
          {"Escape", nullptr, "Abbrechen / Abwählen", "Cancel / deselect"},
          {"Strg+Z", "Ctrl+Z", "Rückgängig", "Undo"},
          {"Strg+Shift+Z", "Ctrl+Shift+Z", "Wiederholen", "Redo"},
          {"Strg+D", "Ctrl+D", "Element duplizieren", "Duplicate element"},
          {"Strg+G", "Ctrl+G", "Gruppieren", "Group"},
          {"Strg+Shift+G", "Ctrl+Shift+G", "Gruppierung aufheben", "Ungroup"},
          {"Entf / Backspace", nullptr, "Element löschen", "Delete element"},
          {"Rechte Maustaste, mittlere Taste, Alt oder Leertaste + Ziehen", "Right-drag, middle button, Alt or Space + drag",
           "Canvas verschieben", "Pan canvas"},
          {"Mausrad / Pinch", "Scroll wheel / pinch", "Zoom", "Zoom"},
          {"Klick auf den Drehknopf", "Click the rotate knob", "Um 90 Grad drehen", "Rotate by 90 degrees"},
          {"Shift + Drehen", nullptr, "Rotation in 15°-Schritten", "Rotate in 15° steps"},
          {"Shift + Ecke ziehen", "Shift + drag corner", "Proportional skalieren", "Scale proportionally"},
          {"Shift + Klick", "Shift + click", "Mehrfachauswahl", "Multi-select"},
          {"T + Ziehen", "T + drag", "Textbox aufziehen (direkt reinschreiben)", "Draw text box (type directly)"},
          {"Doppelklick auf Text", "Double-click text", "Text bearbeiten", "Edit text"}}},
        {"Whiteboard", nullptr, ic::edit_note, 0xFF26A69A,
         {{"V", nullptr, "Auswählen und verschieben", "Select and move"},
          {"N", nullptr, "Notiz anlegen", "Add a note"},
          {"T", nullptr, "Text anlegen", "Add text"},
          {"P", nullptr, "Mit dem Stift zeichnen", "Draw with the pen"},
          {"R", nullptr, "Rechteck aufziehen", "Draw a rectangle"},
          {"E", nullptr, "Kreis aufziehen", "Draw a circle"},
          {"L", nullptr, "Linie ziehen", "Draw a line"},
          {"A", nullptr, "Pfeil ziehen", "Draw an arrow"},
          {"M", nullptr, "Strecke messen", "Measure a distance"},
          {"K", nullptr, "Kostenrechnung anlegen", "Add a cost calculation"},
          {"Enter / Doppelklick", "Enter / double-click", "Notiz oder Text beschreiben", "Write in a note or text"},
          {"Entf / Backspace", nullptr, "Gewähltes Element entfernen", "Remove the selected item"},
          {"Escape", nullptr, "Auswahl aufheben, Schreiben beenden", "Deselect, stop writing"},
          {"Strg+C", "Ctrl+C", "Auswahl kopieren", "Copy the selection"},
          {"Strg+X", "Ctrl+X", "Auswahl ausschneiden", "Cut the selection"},
          {"Strg+V", "Ctrl+V", "Einfügen: Elemente, Bilder, Dateien oder Text", "Paste items, images, files or text"},
          {"Strg+D", "Ctrl+D", "Auswahl verdoppeln", "Duplicate the selection"},
          {"Strg+A", "Ctrl+A", "Alles auswählen, außer Festgehaltenem", "Select all except locked items"},
          {"Ziehen auf freier Fläche", "Drag on empty space", "Mehrere mit einem Rahmen auswählen", "Select several with a frame"},
          {"Shift + Klick", "Shift + click", "Zur Auswahl hinzufügen oder herausnehmen", "Add to or remove from the selection"},
          {"Mausrad, zwei Finger, rechte Maustaste ziehen oder Leertaste + Ziehen",
           "Scroll wheel, two fingers, right-drag or Space + drag", "Fläche verschieben", "Move the canvas"},
          {"Strg + Mausrad / Pinch", "Ctrl + scroll wheel / pinch", "Vergrößern und verkleinern", "Zoom in and out"},
          {"Datei hereinziehen", "Drag a file in", "Bild oder PDF aufs Whiteboard legen", "Place an image or PDF on the whiteboard"}}},
        {"Bühnenplan", "Stage plan", ic::lightbulb_outline, 0xFFEF6C00,
         {{"Doppelklick auf die Bühne", "Double-click on the stage", "Neuen Scheinwerfer an dieser Stelle anlegen",
           "Create a new fixture at this spot"},
          {"Alt oder Strg + Ziehen", "Alt or Ctrl + drag", "Scheinwerfer kopieren", "Copy a fixture"},
          {"Vom Plan ziehen", "Drag off the plan", "Gewählten Scheinwerfer vom Plan nehmen", "Take the selected fixture off the plan"},
          {"Entf / Backspace", nullptr, "Gewählten Scheinwerfer vom Plan nehmen", "Take the selected fixture off the plan"},
          {"Runden Griff ziehen", "Drag the round handle", "Richtung des Scheinwerfers drehen", "Turn the fixture’s direction"},
          {"Escape", nullptr, "Auswahl aufheben", "Clear the selection"}}},
        {"Global", nullptr, ic::keyboard, 0xFF546E7A,
         {{"Strg+F", "Ctrl+F", "Globale Suche (Cues, Szenen, Notizen, Termine, Rollen …)",
           "Global search (cues, scenes, notes, dates, roles …)"},
          {"Strg+Z", "Ctrl+Z", "Rückgängig (global)", "Undo (global)"},
          {"Strg+Shift+Z", "Ctrl+Shift+Z", "Wiederholen (global)", "Redo (global)"},
          {"Strg+1 … Strg+9 / Strg+0", "Ctrl+1 … Ctrl+9 / Ctrl+0", "Schnell zwischen Tabs wechseln",
           "Quickly switch between tabs"}}},
        {"Vorstellung", "Show", ic::theater_comedy, 0xFFC62828,
         {{"@show:next", nullptr, "Nächster Cue", "Next cue"},
          {"@show:prev", nullptr, "Vorheriger Cue", "Previous cue"},
          {"@show:pageNext", nullptr, "Nächste Seite", "Next page"},
          {"@show:pagePrev", nullptr, "Vorherige Seite", "Previous page"},
          {"Leertaste", "Space", "Play/Pause (Zeit-Ansicht)", "Play/pause (time view)"},
          {"Verankerter Cue + ↓", "Anchored cue + ↓", "Audio/Video abspielen (Zeit-Ansicht)", "Play audio/video (time view)"},
          {"N", nullptr, "Live-Notiz zum aktuellen Cue", "Live note on the current cue"},
          {"F", nullptr, "Schlanke Ansicht: Seitenleiste und Reiter aus und ein", "Lean view: sidebar and tabs off and on"},
          {"?", nullptr, "Hilfe zu den Tasten einblenden", "Show the key help"},
          {"Shift", nullptr, "Eine Seite zurück, fest belegt", "One page back, fixed"}}},
        {"Übertitel", "Surtitles", ic::subtitles, 0xFF7E57C2,
         {{"@ub:go", nullptr, "Ausgabe und Fahren: GO, der nächste Titel. Dazu immer → und Bild ab, für einen Presenter",
           "Output and Drive: GO, the next title. → and Page Down always work too, for a presenter"},
          {"@ub:zurueck", nullptr, "Zurück zum vorigen Titel. Dazu immer Bild auf", "Back to the previous title. Page Up always works too"},
          {"@ub:leer", nullptr, "Leer: nur den Titel wegnehmen, GO zeigt den nächsten", "Blank: remove just the title, GO shows the next one"},
          {"@ub:aus", nullptr, "Ausgabe aus und wieder an: ganzes Bild schwarz, Fahren geht weiter",
           "Output off and on: whole picture black, driving continues"},
          {"@ub:testbild", nullptr, "Testbild am gewählten Ausgang", "Test pattern on the selected output"},
          {"@ub:gross", nullptr, "Fahren: Beamer groß, dieselbe Taste oder Escape schließt ihn",
           "Drive: large beamer view, the same key or Escape closes it"},
          {"@ub:suche", nullptr, "Fahren: in die Suche im Ablauf", "Drive: into the search of the running order"},
          {"Pfeiltasten", "Arrow keys", "Ausgabe, nach Klick in die Vorschau: Text um 1 Pixel schieben",
           "Output, after clicking the preview: move the text by 1 pixel"},
          {"Shift + Pfeil", "Shift + arrow", "Text um 10 Pixel schieben", "Move the text by 10 pixels"},
          {"Alt + Pfeil", "Alt + arrow", "Ausgabebereich verschieben", "Move the output area"},
          {"Enter", nullptr, "Bearbeiten: neue Zeile, im vollen Titel der nächste Titel", "Edit: new line, in a full title the next title"},
          {"Strg + Enter", "Ctrl + Enter", "Bearbeiten: ab dieser Zeile ein neuer Titel", "Edit: a new title from this line on"},
          {"Rücktaste, Zeile leer", "Backspace, empty line", "Bearbeiten: die leere Zeile entfernen", "Edit: remove the empty line"},
          {"Escape", nullptr, "Beamer groß schließen, Suche leeren, Umbenennen abbrechen",
           "Close the large beamer view, clear the search, cancel renaming"}}},
        {"Cue Planer", "Cue Planner", ic::event_note, 0xFF185FA5,
         {{"Strg + Klick", "Ctrl + click", "Cues mehrfach auswählen (Seitenleiste)", "Multi-select cues (sidebar)"},
          {"Klick auf Zeile", "Click row", "Cue öffnen/schließen", "Open/close cue"},
          {"Langer Klick", "Long click", "Multi-Select Modus", "Multi-select mode"},
          {"Pfeil hoch/runter", "Arrow up/down", "Eintrag darüber oder darunter wählen", "Select the entry above or below"},
          {"Shift + Pfeil hoch/runter", "Shift + arrow up/down", "Auswahl erweitern", "Extend the selection"},
          {"Escape", nullptr, "Auswahl aufheben, neuen Reiter abbrechen", "Clear the selection, cancel a new tab"},
          {"Entf / Backspace", nullptr, "Gewählten Fokuspunkt in der kleinen Bühne löschen",
           "Delete the selected focus point on the small stage"}}},
        {"Regiebuch", "Prompt Book", ic::menu_book, 0xFF8D6E63,
         {{"Strg + Mausrad", "Ctrl + scroll wheel", "PDF zoomen", "Zoom PDF"},
          {"Drag & Drop (Sidebar)", nullptr, "Cue/Szene auf PDF-Seite markieren", "Mark cue/scene on PDF page"},
          {"Klick (Marker-Modus)", "Click (marker mode)", "Neue Markierung zeichnen", "Draw new marker"},
          {"Ziehen auf Markierung", "Drag on marker", "Markierung verschieben", "Move marker"},
          {"Shift + Ziehen (Außen)", "Shift + drag (Outside)", "Nur Schild oder nur Punkt verschieben, die Linie knickt",
           "Move only the badge or only the dot, the line bends"},
          {"Langer Klick auf Marker", "Long click on marker", "Marker löschen", "Delete marker"},
          {"Ziehen am blauen Punkt", "Drag the blue dot", "Notiz-Pfeil verschieben (Notiz folgt)", "Move note arrow (note follows)"},
          {"Escape", nullptr, "Verknüpfen per Klick abbrechen", "Cancel linking by click"}}},
        {"Probe", "Rehearsal", ic::record_voice_over, 0xFF66BB6A,
         {{"Enter", nullptr, "Notiz speichern", "Save note"},
          {"Shift + Enter", nullptr, "Neue Zeile in Notiz", "New line in note"},
          {"Pfeil hoch/runter", "Arrow up/down", "Cue wechseln", "Switch cue"},
          {"Leertaste", "Space", "Video/Audio Play/Pause", "Video/audio play/pause"},
          {"Escape", nullptr, "Notiz bearbeiten abbrechen", "Cancel editing a note"}}},
        {"Audio Mark", nullptr, ic::graphic_eq, 0xFF2E7D32,
         {{"Leertaste", "Space", "Wiedergabe Play/Pause", "Playback play/pause"},
          {"Klick auf Timeline-Leiste", "Click timeline bar", "An Position springen", "Jump to position"},
          {"Klick auf Flagge", "Click flag", "Cue auswählen + dorthin springen", "Select cue + jump to it"},
          {"Klick auf Audio-Symbol (Seitenleiste)", "Click audio icon (sidebar)", "Zur Zeitmarkierung des Cues springen",
           "Jump to the cue's time marker"},
          {"Ziehen am Griff", "Drag the handle", "Medien-Reihenfolge ändern", "Reorder media"},
          {"Enter (im Dialog)", "Enter (in dialog)", "Bestätigen", "Confirm"}}},
        {"Checklisten", "Checklists", ic::checklist, 0xFF00897B,
         {{"Strg + Klick", "Ctrl + click", "Kanäle für Gruppe auswählen (Scheinwerfer-Check)", "Select channels for group (fixture check)"},
          {"Klick auf Zeile", "Click row", "Punkt abhaken", "Check off item"},
          {"Pfeil hoch/runter", "Arrow up/down", "Eintrag darüber oder darunter wählen", "Select the entry above or below"},
          {"Shift + Pfeil hoch/runter", "Shift + arrow up/down", "Auswahl erweitern", "Extend the selection"},
          {"Escape", nullptr, "Auswahl beenden", "End the selection"}}},
        {"Dialoge (überall)", "Dialogs (everywhere)", ic::apps, 0xFF78909C,
         {{"Enter", nullptr, "Dialog bestätigen", "Confirm dialog"},
          {"Escape", nullptr, "Dialog abbrechen", "Cancel dialog"}}},
    };
    return g;
}

// Takes size and weight from the app's own font and only the family name from the system's
// fixed-width font, so the system font's size has no influence. The style hint steers Qt to
// another monospaced font if that family can't be matched.
QFont monoSchrift(qreal px, QFont::Weight gewicht) {
    QFont f = schrift(px, gewicht);
    f.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    f.setStyleHint(QFont::Monospace);
    return f;
}

// A key chip: grey and fixed, or blue and customisable (pencil, click to capture).
class TastenChip : public Hoverable {
public:
    // The tap is used only when the chip is customisable; for a fixed chip it is dropped, so the
    // caller may pass an empty function. The kind is settled here for good, because font, margins,
    // colours and pencil all depend on it.
    TastenChip(bool anpassbar, std::function<void()> tap) : anpassbar_(anpassbar) {
        setMinimumWidth(110);
        setMinimumHeight(26);
        // A long list of keys wraps between its keys where the card is narrower than it.
        QSizePolicy sp = sizePolicy();
        sp.setHeightForWidth(true);
        // sizePolicy() handed out a copy, so the changed flag counts only once it is written back.
        setSizePolicy(sp);
        if (anpassbar) {
            setTap(std::move(tap));
            setZeiger(Qt::PointingHandCursor);
            setDruckSkala(0.95);
            setTreffer(Treffer::Flaeche);
        }
    }
    // Equal text returns early, so a refresh that runs over all customisable chips lays out and
    // repaints only those whose key changed. The size hints are computed from the text, so the
    // layout must be told with updateGeometry() as well as the chip repainted. The accessible name
    // is set because the text is only painted, and a screen reader would otherwise find nothing to
    // read.
    void setText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QString text() const { return text_; }
    // The width for the text on one line, never below 110. A fixed text of 60 pixels needs 60 + 20
    // = 80 and gets 110; one of 150 pixels gets 170, or 188 on a customisable chip, whose pencil
    // takes 18 more.
    QSize sizeHint() const override {
        const int breite = QFontMetrics(schriftArt()).horizontalAdvance(text_) + rand();
        return {std::max(110, breite), 26};
    }
    // Each key is shown whole: the chip is at least as wide as its widest word, and
    // wraps between words below its full width.
    QSize minimumSizeHint() const override {
        const QFontMetrics m(schriftArt());
        int wort = 0;
        for (const QString& w : text_.split(QLatin1Char(' '), Qt::SkipEmptyParts)) wort = std::max(wort, m.horizontalAdvance(w));
        return {std::max(110, wort + rand()), 26};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override {
        // The width is held at 1 or more, since a layout may ask about widths smaller than the
        // margins. The 10000 is merely a height that the wrapped text won't reach.
        const QRect r = QFontMetrics(schriftArt()).boundingRect(QRect(0, 0, std::max(1, breite - rand()), 10000),
                                                                Qt::TextWordWrap, text_);
        return std::max(26, r.height() + 8);
    }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& t = AppTheme::aktuell();
        const QColor blau = einstellungsAkzent();
        // Moved in by half a pixel on each side, so that the one pixel wide outline lies on whole
        // pixels and is not cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (anpassbar_) {
            p.setPen(QPen(mitDeckkraft(blau, 0.5), 1));
            // The fill grows stronger with the hover share: 0.12 at rest, 0.17 at a share of 0.5
            // and 0.22 at 1.
            p.setBrush(mitDeckkraft(blau, 0.12 + 0.10 * hoverAnteil()));
        } else {
            p.setPen(QPen(t.linie, 1));
            p.setBrush(t.neutralFuellung);
        }
        p.drawRoundedRect(r, 6, 6);
        p.setFont(schriftArt());
        p.setPen(anpassbar_ ? blau : t.text);
        // Starts 10 pixels in and is narrower than the chip by rand(). On a fixed chip that leaves
        // 10 pixels on the right; on a customisable one the text ends 28 pixels before the edge,
        // and the pencil's box begins 4 pixels after it, at width - 24.
        const QRectF textRahmen(10, 0, width() - rand(), height());
        p.drawText(textRahmen, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text_);
        if (anpassbar_) zeichneIcon(p, QRectF(width() - 24, 0, 16, height()), ic::edit, blau, 12);
    }

private:
    // Measuring and painting both take the font from here. Bold glyphs can be wider than normal
    // ones, so a font set in just one of the two places would make the text wrap differently from
    // the size reserved for it.
    QFont schriftArt() const { return monoSchrift(12, anpassbar_ ? QFont::Bold : QFont::Normal); }
    // The room beside the text: the margins and, on a customisable chip, the pencil.
    int rand() const { return 20 + (anpassbar_ ? 18 : 0); }
    bool anpassbar_;
    QString text_;
};

// The body of a capture dialog: holds the focus and hands every key press on.
class FangFlaeche : public QLabel {
public:
    // The strong focus policy lets the label take the keyboard focus, which a QLabel does not do
    // by default; without the focus no key press would arrive here.
    explicit FangFlaeche(std::function<bool(QKeyEvent*)> taste) : taste_(std::move(taste)) {
        setFocusPolicy(Qt::StrongFocus);
        setObjectName(QStringLiteral("tasten-fang"));
        setWordWrap(true);
        setMinimumHeight(60);
        setAlignment(Qt::AlignCenter);
    }

protected:
    // QWidget::event() would use Tab and Backtab to move the focus before keyPressEvent() saw
    // them. Key presses are therefore sent there directly and reported as handled; all other
    // events take the usual way.
    bool event(QEvent* e) override {
        // Tab and Backtab count as keys here, not as focus moves.
        if (e->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
        return QLabel::event(e);
    }
    // The event is accepted whether or not the key was usable. Passed on to the dialog, Escape
    // would close it and Enter could press a default button, so neither could be examined as a key
    // by the callback. The callback's result is not looked at here; closing the dialog is up to
    // the function that fangDialog installs.
    void keyPressEvent(QKeyEvent* e) override {
        taste_(e);
        e->accept();
    }

private:
    std::function<bool(QKeyEvent*)> taste_;
};

// The common frame of both capture functions. It blocks in exec() until a key is taken or the
// dialog is cancelled. The callback examines each key press, stores a usable key itself and
// returns true to close the dialog; false leaves it open for another try. Because of the blocking
// call, what the callback refers to must live until the dialog has closed.
void fangDialog(QWidget* kontext, const QString& beschreibung, const QString& text,
                std::function<bool(QKeyEvent*)> taste) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* inhalt = new QWidget;
    auto* s = new QVBoxLayout(inhalt);
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    abbrechen->setObjectName(QStringLiteral("tasten-abbrechen"));
    // Without this a click on the button could take the focus from the capture area, and later key
    // presses would go to the button instead. The button still works with the mouse.
    abbrechen->setFocusPolicy(Qt::NoFocus);
    // The dialog deletes itself when it closes, however it closed.
    auto* dialog = new AppDialog(kontext,
                                 l.waehle(QStringLiteral("Taste für „") + beschreibung + QStringLiteral("“"),
                                          QStringLiteral("Key for “") + beschreibung + QStringLiteral("”")),
                                 {}, ic::keyboard, std::nullopt, inhalt, {abbrechen});
    dialog->setObjectName(QStringLiteral("tasten-dialog"));
    auto* flaeche = new FangFlaeche([dialog, taste](QKeyEvent* e) {
        // Once accepted, the dialog is hidden, so a further press that still arrives, for instance
        // from a key held down, is ignored and can't bind the action a second time. The visibility
        // must be tested first, because the callback already stores the key.
        if (dialog->isVisible() && taste(e)) dialog->accept();
        return true;
    });
    flaeche->setText(text);
    s->addWidget(flaeche);
    // Cancelling only closes the dialog. The callback is not run, so the binding stays as it was.
    QObject::connect(abbrechen, &QPushButton::clicked, dialog, &QDialog::reject);
    // The dialog is not on screen yet; Qt remembers the focus widget and gives it the focus when
    // the window becomes active, so the first key press already counts.
    flaeche->setFocus();
    dialog->exec();
}

}  // namespace

// Passes on the first key press that yields a token. onKey runs while the dialog is still open,
// which closes only after it returns; on cancel it isn't called at all. The token is what
// keyTokenLabel later turns into the chip's label.
void captureKey(QWidget* kontext, const QString& beschreibung, std::function<void(const QString&)> onKey) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    fangDialog(kontext, beschreibung, l.waehle(QStringLiteral("Drücke eine Taste …"), QStringLiteral("Press a key …")),
               [onKey](QKeyEvent* e) {
                   // A press without a token returns false, so the dialog goes on waiting instead
                   // of binding nothing.
                   const std::optional<QString> token = keyTokenFromEvent(*e);
                   if (!token) return false;
                   onKey(*token);
                   return true;
               });
}

// Stores the typed character, not a key token, and therefore does not go through captureKey. The
// editor keys are kept as single characters, and tastenChipText shows them in upper case.
void captureEditorKey(QWidget* kontext, AppState& state, const QString& aktion, const QString& beschreibung) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    fangDialog(kontext, beschreibung,
               l.waehle(QStringLiteral("Drücke eine Buchstaben-Taste (A bis Z) …"), QStringLiteral("Press a letter key (A to Z) …")),
               [&state, aktion](QKeyEvent* e) {
                   // The text follows the keyboard layout, and lower case makes R and Shift+R the
                   // same key "r". Shift on its own or an arrow key yields no text and is turned
                   // away by the length test.
                   const QString z = e->text().toLower();
                   if (z.size() != 1) return false;
                   const QChar c = z[0];
                   // The range is compared directly, since QChar::isLetter() would also accept
                   // letters such as ä or é. A space or the carriage return of Enter is one
                   // character long as well and fails here.
                   if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
                       return false;
                   state.setEditorKey(aktion, z);
                   return true;
               });
}

// Turns a table cell into the chip's text. "@editor:rect" looks up "rect" among the editor keys
// and shows a stored "r" as "R"; surtitle and show keys are tokens and get their label from
// keyTokenLabel. A cell without a known prefix comes back unchanged.
QString tastenChipText(const AppState& state, const QString& zelle, const AppLocalizations& l) {
    const qsizetype doppelpunkt = zelle.indexOf(QLatin1Char(':'));
    // For "@show:next" the colon is at 5 and the action is the rest from 6, "next". Without a
    // colon indexOf gives -1 and the whole cell is taken, which does no harm, as the action is
    // used only behind a prefix test.
    const QString aktion = zelle.mid(doppelpunkt + 1);
    QString text = zelle;
    if (zelle.startsWith(QLatin1String("@editor:"))) text = state.editorKeyFor(aktion).toUpper();
    else if (zelle.startsWith(QLatin1String("@ub:"))) text = keyTokenLabel(state.uebertitelTasteFuer(aktion), &l);
    // Only a key that really triggers the action: one whose key went to another action
    // has none until it is bound again or reset.
    else if (zelle.startsWith(QLatin1String("@show:"))) text = keyTokenLabel(state.showKeyFor(aktion), &l);
    // An action without a key shows a dash, so its chip stays visible and can be clicked to bind a
    // key.
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// Builds the page from the table, one card for each group. A click on a chip or on a reset button
// changes only the state; the texts follow when the refresh registered at the end runs.
void tastenSeite(const SeitenBau& b) {
    AppState& state = b.state;
    QWidget* kontext = b.kontext;
    // The builder function copies b and the context pointer, so it does not depend on this
    // function's locals if it runs later. The state is held by reference and must outlive the page
    // with its buttons and chips.
    b.abschnitt(b.w("Tastenkürzel", "Keyboard Shortcuts"), ic::keyboard, b.teil([] { return QString(); }, [b, &state, kontext](EinstellungsTeil& t, QVBoxLayout* s) {
        const AppLocalizations& l = AppLocalizations::of(kontext);
        // Collects one function for each customisable chip that reads its key from the state anew.
        // The fixed chips get their text once and are not in the list.
        QList<std::function<void()>> werte;
        for (const TastenGruppe& g : tastenGruppen()) {
            const QColor farbe = QColor::fromRgba(g.farbe);
            auto* karte = new EinstellungsKarte;
            karte->setObjectName(QStringLiteral("tasten-gruppe"));
            const QString titel = g.titelEn ? b.w(g.titelDe, g.titelEn) : QString::fromUtf8(g.titelDe);
            // All cards share one object name; the title as a property tells them apart.
            karte->setProperty("titel", titel);
            auto* kopf = new QHBoxLayout;
            auto* kachel = new IconKachel(g.icon, 24, 6, 14);
            kachel->setFarbe(farbe, 0.15);
            kopf->addWidget(kachel);
            kopf->addWidget(textLabel(titel, 14, QFont::Bold, farbe), 1);
            bool hatRef = false, hatEditor = false, hatShow = false, hatUb = false;
            // The rows are looked through before any is built, because the reset button and the
            // hint stand above them. The German cell is enough for this, as it is the one that
            // holds the references.
            for (const TastenZeile& z : g.zeilen) {
                const QString k = QString::fromUtf8(z.tasteDe);
                hatRef |= k.startsWith(QLatin1Char('@'));
                hatEditor |= k.startsWith(QLatin1String("@editor:"));
                hatShow |= k.startsWith(QLatin1String("@show:"));
                hatUb |= k.startsWith(QLatin1String("@ub:"));
            }
            // Groups without references, such as the whiteboard, get no button. The tests below
            // run in the order editor, show, surtitles and stop at the first match.
            if (hatEditor || hatShow || hatUb) {
                auto* reset = new QPushButton(b.w("Zurücksetzen", "Reset"));
                reset->setFlat(true);
                reset->setFont(schrift(11));
                reset->setCursor(Qt::PointingHandCursor);
                if (hatEditor) {
                    reset->setObjectName(QStringLiteral("editor-tasten-zuruecksetzen"));
                    // The button is also the context of the connection, so the connection ends
                    // with it.
                    QObject::connect(reset, &QPushButton::clicked, reset, [&state] { state.resetEditorKeys(); });
                } else if (hatShow) {
                    reset->setObjectName(QStringLiteral("show-tasten-zuruecksetzen"));
                    QObject::connect(reset, &QPushButton::clicked, reset, [&state] { state.resetShowKeys(); });
                } else {
                    reset->setObjectName(QStringLiteral("ub-tasten-zuruecksetzen"));
                    QObject::connect(reset, &QPushButton::clicked, reset, [&state] { state.resetUebertitelTasten(); });
                }
                kopf->addWidget(reset);
            }
            karte->spalte()->addLayout(kopf);
            if (hatRef) {
                auto* hinweis = new QHBoxLayout;
                hinweis->addWidget(textLabel(QStringLiteral("●"), 10, QFont::Normal, einstellungsAkzent()));
                auto* ht = textLabel(b.w("blau = anpassbar: anklicken und neue Taste drücken",
                                         "blue = customisable: click and press a new key"),
                                     11, QFont::Normal, einstellungsAkzent());
                ht->setObjectName(QStringLiteral("tasten-hinweis"));
                hinweis->addWidget(ht, 1);
                karte->spalte()->addLayout(hinweis);
            }
            for (const TastenZeile& z : g.zeilen) {
                const QString zelle = z.tasteEn ? b.w(z.tasteDe, z.tasteEn) : QString::fromUtf8(z.tasteDe);
                const QString beschreibung = b.w(z.de, z.en);
                const bool ref = zelle.startsWith(QLatin1Char('@'));
                const QString aktion = zelle.mid(zelle.indexOf(QLatin1Char(':')) + 1);
                // Stays empty for a fixed key. The functions below copy the action and the
                // description, because both are locals of this pass of the loop and the click
                // comes long after it.
                std::function<void()> tap;
                if (zelle.startsWith(QLatin1String("@editor:")))
                    tap = [kontext, &state, aktion, beschreibung] { captureEditorKey(kontext, state, aktion, beschreibung); };
                else if (zelle.startsWith(QLatin1String("@ub:")))
                    tap = [kontext, &state, aktion, beschreibung] {
                        captureKey(kontext, beschreibung, [&state, aktion](const QString& t) { state.setUebertitelTaste(aktion, t); });
                    };
                else if (zelle.startsWith(QLatin1String("@show:")))
                    tap = [kontext, &state, aktion, beschreibung] {
                        captureKey(kontext, beschreibung, [&state, aktion](const QString& t) { state.setShowKey(aktion, t); });
                    };
                auto* chip = new TastenChip(ref, std::move(tap));
                if (ref) {
                    chip->setToolTip(b.w("Anpassbar, klicken und neue Taste drücken", "Customisable, click and press a new key"));
                    const QString praefix = zelle.left(zelle.indexOf(QLatin1Char(':')) + 1);
                    // The name is built from prefix and action: "@ub:go" gives "ub-taste-go" and
                    // "@show:next" gives "show-taste-next". What matches neither of the two
                    // prefixes is named as an editor key.
                    chip->setObjectName(praefix == QLatin1String("@ub:") ? QStringLiteral("ub-taste-") + aktion
                                        : praefix == QLatin1String("@show:") ? QStringLiteral("show-taste-") + aktion
                                                                             : QStringLiteral("editor-taste-") + aktion);
                    // The customisable chip gets its text only through this function, so it is
                    // still empty while the row is laid out. The chip is held by a plain pointer,
                    // so the function may run only as long as the card exists. The localisation is
                    // fetched on each run instead of being kept.
                    werte.append([&state, chip, zelle, kontext] {
                        chip->setText(tastenChipText(state, zelle, AppLocalizations::of(kontext)));
                    });
                } else {
                    chip->setText(zelle);
                }
                // A long list of keys stands over its description, not beside it: the two
                // side by side do not fit the card of a narrow window.
                QBoxLayout* zeile = chip->sizeHint().width() > 240 ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                                                   : new QHBoxLayout;
                // Below each other the two need only a small gap, side by side a wider one. A
                // fixed text of 230 pixels makes a chip of 250, over the limit of 240, and goes on
                // top; one of 220 makes exactly 240 and stays beside its description.
                zeile->setSpacing(zeile->direction() == QBoxLayout::TopToBottom ? 4 : 12);
                // In the vertical arrangement the left alignment keeps the chip at its own width
                // instead of stretching it across the card. Beside the description it needs none,
                // as the description's stretch of 1 takes the spare width.
                zeile->addWidget(chip, 0, zeile->direction() == QBoxLayout::TopToBottom ? Qt::AlignLeft : Qt::Alignment());
                zeile->addWidget(textLabel(beschreibung, 12, QFont::Normal, AppTheme::aktuell().textLeise), 1);
                karte->spalte()->addLayout(zeile);
            }
            s->addWidget(karte);
        }
        Q_UNUSED(l);
        // The list is captured by value, since the local one ends with the builder. Each refresh
        // goes through all chips, so a change that affects more than one action shows on each of
        // them.
        t.beimAuffrischen([werte] {
            for (const auto& f : werte) f();
        });
    }));
}

}  // namespace kulisso
