// The venue category: the house with its stages, the standard locations, the own
// appointment types, the permanent contacts and the resident ensemble. A typed text is
// stored at every keystroke without notifying, so nothing rebuilds while the user
// types; adding, deleting and a contact's department store and notify.

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"
#include "views/felder/stand_feld.h"
#include "views/termine/standardorte_liste.h"
#include "views/termine/termintypen_liste.h"
#include "views/stil/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Used both as the height of each entry and to work out the height of the whole list, so the two
// can't drift apart. The limit below comes to 12 × 38 = 456 pixels.
constexpr int kZeilenHoehe = 38;
// Up to this height a list shows all its rows; a longer one scrolls and makes only
// the rows in view.
constexpr int kListenHoechstens = 12 * kZeilenHoehe;

// Finds the entry with this id, or returns null if there is none, for instance because it was
// deleted meanwhile. The pointer leads into the list's own storage and is valid only until the
// list changes, so the handlers look the entry up anew at each event and don't keep it.
template <class T>
T* nachId(QList<T>& liste, const QString& id) {
    for (T& t : liste)
        if (t.id == id) return &t;
    return nullptr;
}

// A compact outlined field; its border takes the accent while it has the focus.
StandFeld* hausFeld(const QString& hinweis, std::function<void(const QString&)> geaendert, int breite = 0) {
    auto* f = new StandFeld;
    f->setPlaceholderText(hinweis);
    f->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid palette(mid);border-radius:6px;padding:3px 6px;}"
                                    "QLineEdit:focus{border:1px solid %1;}")
                         .arg(einstellungsAkzent().name()));
    // With 0 the width stays free, and the stretch factor in the row's layout decides it.
    if (breite > 0) f->setFixedWidth(breite);
    // `textEdited` fires only for typing, not for a text set from code, so filling the field at a
    // refresh or for a reused row stores nothing.
    QObject::connect(f, &QLineEdit::textEdited, f, [g = std::move(geaendert)](const QString& t) { g(t); });
    return f;
}

QPushButton* hausPlus(const QString& label, std::function<void()> tap) {
    auto* k = new QPushButton(QStringLiteral("+  ") + label);
    k->setFlat(true);
    k->setCursor(Qt::PointingHandCursor);
    // The hover background is mostly transparent, so its name is written with the alpha channel;
    // the plain form used for the text colour would drop it and give a solid accent.
    k->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:4px 8px;border-radius:6px;}"
                                    "QPushButton:hover{color:%1;background:%2;}")
                         .arg(einstellungsAkzent().name(), mitDeckkraft(einstellungsAkzent(), 0.08).name(QColor::HexArgb)));
    QObject::connect(k, &QPushButton::clicked, k, std::move(tap));
    return k;
}

// A row of one house object; `binden` ties it to an id (rows are reused for other ids).
class HausZeile : public QWidget {
public:
    // The handlers of a row read `id` when they run. An id captured at build time would go stale
    // once the row is reused, and an edit would land in the wrong entry.
    QString id;
    // Set by the row's builder and called after every change of `id`, to load that entry's values
    // into the fields.
    std::function<void(HausZeile*)> zeigen;
};

// The rows of one list of the house, made only while in view.
class HausListe : public SichtListe {
public:
    using Bauen = std::function<void(HausZeile* zeile, QHBoxLayout* z)>;
    // Making and binding a row are separate steps. The first function creates the widgets and
    // handlers while there is no id yet; the second assigns an entry and may run many times on the
    // same row. A builder must therefore not read `zeile->id` directly, only inside its handlers
    // and `zeigen`.
    explicit HausListe(Bauen bauen)
        : SichtListe([bauen](const Eintrag&) -> QWidget* {
                         auto* zeile = new HausZeile;
                         auto* z = new QHBoxLayout(zeile);
                         z->setContentsMargins(0, 2, 0, 2);
                         z->setSpacing(8);
                         bauen(zeile, z);
                         return zeile;
                     },
                     [](QWidget* w, const Eintrag& e) {
                         // The cast holds because the function above creates nothing but
                         // `HausZeile` widgets for this list.
                         auto* zeile = static_cast<HausZeile*>(w);
                         // The id is set before `zeigen` is called, since that looks the entry up
                         // by it.
                         zeile->id = e.schluessel;
                         zeile->setObjectName(QStringLiteral("haus-zeile-") + e.schluessel);
                         if (zeile->zeigen) zeile->zeigen(zeile);
                     }) {
        // With no frame the viewport takes the full height, so the fixed height set in `ids` fits
        // the rows exactly.
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Takes the complete list of ids in display order and replaces the previous entries.
    void ids(const QStringList& ids) {
        QVector<Eintrag> e;
        e.reserve(ids.size());
        for (const QString& id : ids) e.append(Eintrag{.schluessel = id, .art = 0, .hoehe = kZeilenHoehe});
        setEintraege(std::move(e));
        // 3 ids give 114 pixels and show every row; 20 would need 760, are held at 456, and the
        // rest is reached by scrolling.
        setFixedHeight(std::min<int>(int(ids.size()) * kZeilenHoehe, kListenHoechstens));
        // An empty list would have height 0 but still take up the card's spacing, so it is hidden;
        // the card shows its note instead.
        setVisible(!ids.isEmpty());
    }
};

QLabel* erklaerung(const QString& text) { return textLabel(text, 12, QFont::Normal, AppTheme::aktuell().textLeise); }

// A card of one list: explanation, an optional head, the note of the empty list, the
// rows and the add button.
template <class T>
EinstellungsTeil* listenKarte(const SeitenBau& b, const QString& name, const QString& text, std::function<QWidget*()> kopf,
                              const QString& leerText, const QString& plusText, std::function<QList<T>&()> liste,
                              HausListe::Bauen zeileBauen, std::function<void()> anhaengen) {
    AppState& state = b.state;
    // The shape is always the empty string, so the card is built once and kept. Adding or deleting
    // an entry changes only the ids passed to the list, and the head field keeps its focus.
    return b.teil([] { return QString(); }, [=, &state](EinstellungsTeil& t, QVBoxLayout* s) {
        auto* karte = new EinstellungsKarte;
        karte->setObjectName(name);
        karte->spalte()->addWidget(erklaerung(text));
        // `kopf` may be an empty function, as for the contacts and the ensemble, and the card then
        // has no head. It is called once per build and hands over a new widget.
        if (kopf) karte->spalte()->addWidget(kopf());
        auto* leer = textLabel(leerText, 12, QFont::Normal, AppTheme::aktuell().textLeise);
        leer->setObjectName(QStringLiteral("haus-leer"));
        karte->spalte()->addWidget(leer);
        auto* zeilen = new HausListe(zeileBauen);
        zeilen->setObjectName(QStringLiteral("haus-liste"));
        karte->spalte()->addWidget(zeilen);
        // The entry is appended before the save, so that whatever refreshes on the notification
        // already finds it in the list.
        karte->spalte()->addWidget(hausPlus(plusText, [&state, anhaengen] {
                                       anhaengen();
                                       state.saveHouse(true);
                                   }),
                                   0, Qt::AlignLeft);
        s->addWidget(karte);
        // `liste` is a function, not a stored reference, so each refresh asks for the list as it
        // is then. Only ids are passed on; the rows fetch their values themselves through
        // `zeigen`.
        t.beimAuffrischen([liste, leer, zeilen] {
            QStringList ids;
            for (const T& o : liste()) ids << o.id;
            // The note and the rows exclude each other: no ids show the note and hide the list,
            // one or more do the opposite.
            leer->setVisible(ids.isEmpty());
            zeilen->ids(ids);
        });
    });
}

}  // namespace

// Adds the five sections in display order. Three of them go through `listenKarte` and differ in
// the list they name, the row they build and the entry they append; locations and appointment
// types put a ready-made list widget into a plain card. The handlers outlive this call, so they
// capture the state as a pointer and the small helpers by value.
void hausSeite(const SeitenBau& b) {
    AppState& state = b.state;
    const AppLocalizations& l = AppLocalizations::of(b.kontext);
    AppState* s = &state;
    // For typing: the handler has already written the text into the profile, and this stores it
    // without the notification that would refresh the page under the caret.
    const auto speichern = [s] { s->saveHouse(false); };
    // Works on each of the house lists, as their entries all have an `id`. The rows pass their own
    // `id` by reference, and it is used up before the save, whose notification may bind the row to
    // another entry. An id that isn't found removes nothing, but the save still runs.
    const auto entfernen = [s](auto& liste, const QString& id) {
        liste.removeIf([&](const auto& o) { return o.id == id; });
        s->saveHouse(true);
    };

    // Venue and stages.
    {
        const auto kopf = [b, s, speichern]() -> QWidget* {
            auto* w = new QWidget;
            auto* v = new QVBoxLayout(w);
            v->setContentsMargins(0, 0, 0, 0);
            auto* name = hausFeld(b.w("Name des Hauses (z. B. Stadttheater Musterstadt)", "Name of the venue (e.g. Municipal Theatre)"),
                                  [s, speichern](const QString& t) {
                                      s->houseProfile.name = t;
                                      speichern();
                                  });
            name->setObjectName(QStringLiteral("haus-name"));
            // The name belongs to no list row, so the card's updater doesn't reach it. It is
            // filled here once and afterwards by the connection below, which ends with the field
            // because the field is its context object.
            name->setStand(s->houseProfile.name);
            // The name follows the state at every refresh of the page, like the rows.
            QObject::connect(s, &AppState::changed, name, [s, name] { name->setStand(s->houseProfile.name); });
            v->addWidget(name);
            auto* buehnen = textLabel(b.w("BÜHNEN", "STAGES"), 11, QFont::Bold, AppTheme::aktuell().textLeise);
            QFont f = buehnen->font();
            f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
            buehnen->setFont(f);
            v->addWidget(buehnen);
            return w;
        };
        // Stages are the one list with a head: the venue's name and the caption stand above the
        // rows in the same card.
        b.abschnitt(b.w("Haus & Bühnen", "Venue & stages"), ic::theater_comedy,
                    listenKarte<HouseStage>(
                        b, QStringLiteral("haus-buehnen"),
                        b.w("Gilt für alle Produktionen und steht im Abendbericht, bei den Kontakten der Gewerke und in der Besetzung zur Auswahl.",
                            "Applies to every production and can be picked in the show report, the department contacts and the cast."),
                        kopf, b.w("Noch keine Bühnen angelegt.", "No stages created yet."), b.w("Bühne hinzufügen", "Add stage"),
                        [s]() -> QList<HouseStage>& { return s->houseProfile.stages; },
                        [b, s, speichern, entfernen](HausZeile* zeile, QHBoxLayout* z) {
                            z->addWidget(iconLabel(ic::curtains, AppTheme::aktuell().textLeise, 16));
                            auto* name = hausFeld(b.w("Bühne (z. B. Hauptbühne)", "Stage (e.g. Main stage)"), [s, zeile, speichern](const QString& t) {
                                // The entry may be missing, for example if it was removed while
                                // the row still existed; the text is then not written anywhere.
                                if (HouseStage* o = nachId(s->houseProfile.stages, zeile->id)) o->name = t;
                                speichern();
                            });
                            name->setObjectName(QStringLiteral("buehne-name"));
                            z->addWidget(name, 1);
                            // Seats are kept as the typed text, not as a number, and the digits
                            // hint further down only affects the on-screen keyboard.
                            auto* plaetze = hausFeld(b.w("Plätze", "Seats"), [s, zeile, speichern](const QString& t) {
                                if (HouseStage* o = nachId(s->houseProfile.stages, zeile->id)) o->seats = t;
                                speichern();
                            }, 90);
                            plaetze->setObjectName(QStringLiteral("buehne-plaetze"));
                            plaetze->setInputMethodHints(Qt::ImhDigitsOnly);
                            z->addWidget(plaetze);
                            z->addWidget(new DeleteButton([s, zeile, entfernen] { entfernen(s->houseProfile.stages, zeile->id); }));
                            // Runs each time the row gets an id. The row is passed in and its
                            // current `id` read, so the same function serves every stage the row
                            // stands for. If the entry is missing, the fields keep their previous
                            // texts.
                            zeile->zeigen = [s, name, plaetze](HausZeile* zl) {
                                if (HouseStage* o = nachId(s->houseProfile.stages, zl->id)) {
                                    name->setStand(o->name);
                                    plaetze->setStand(o->seats);
                                }
                            };
                        },
                        [s] { s->houseProfile.stages.append(HouseStage{}); }));
    }

    // Locations for appointments.
    {
        auto* karte = new EinstellungsKarte;
        karte->setObjectName(QStringLiteral("haus-orte"));
        karte->spalte()->addWidget(erklaerung(b.w("Probebühnen, Werkstätten und andere Orte, die bei Terminen zur Auswahl stehen. Die Bühnen oben stehen dort ebenfalls.",
                                                  "Rehearsal rooms, workshops and other places offered when choosing where an appointment takes place. The stages above are offered there too.")));
        // This card isn't an `EinstellungsTeil` and registers no updater, so nothing here
        // refreshes the rows; that is left to the list widget itself.
        karte->spalte()->addWidget(new StandardorteListe(state, false, std::nullopt));
        b.abschnitt(b.w("Orte für Termine", "Locations for appointments"), ic::place, karte);
    }

    // Appointment types.
    {
        auto* karte = new EinstellungsKarte;
        karte->setObjectName(QStringLiteral("haus-termintypen"));
        karte->spalte()->addWidget(erklaerung(b.w("Eigene Typen wie Maske oder Kostümprobe. Sie stehen in jeder Produktion unter Termine zur Auswahl.",
                                                  "Your own types such as make-up or costume rehearsal. They are available in every production under Schedule.")));
        karte->spalte()->addWidget(new TermintypenListe(state));
        b.abschnitt(b.w("Termintypen", "Appointment types"), ic::local_offer, karte);
    }

    // Contacts.
    {
        // The empty code comes first on purpose: the contact rows fall back to index 0 when a
        // stored department isn't in this list, so house-wide must stay at the top.
        QList<QPair<QString, QString>> gewerke{{QString(), b.w("Haus-weit", "House-wide")}};
        // The codes are what gets stored, the labels only what is shown, so "licht" stays "licht"
        // in either language. The labels are fixed when the page is built, and every row receives
        // a copy of the list.
        for (const char* g : {"licht", "audio", "video", "technik", "requisiten", "sonstige"})
            gewerke.append({QString::fromLatin1(g), gewerkLabel(l, QString::fromLatin1(g))});
        b.abschnitt(b.w("Kontakte & Zuständigkeiten am Haus", "Contacts & responsibilities at the venue"), ic::contact_page,
                    listenKarte<Contact>(
                        b, QStringLiteral("haus-kontakte"),
                        b.w("Feste Ansprechpartner am Haus (Gewerksleitung, Inspizienz, Werkstätten …). Auf jeder Gewerk-Seite über „Aus Haus übernehmen“ in die Produktion holbar.",
                            "Permanent contacts at the venue (heads of department, stage management, workshops …). On every department page they can be pulled into the production via “Take from the house”."),
                        {}, b.w("Noch keine Kontakte angelegt.", "No contacts yet."), b.w("Kontakt hinzufügen", "Add contact"),
                        [s]() -> QList<Contact>& { return s->houseProfile.contacts; },
                        [s, speichern, entfernen, gewerke](HausZeile* zeile, QHBoxLayout* z) {
                            auto* gewerk = new QComboBox;
                            gewerk->setObjectName(QStringLiteral("kontakt-gewerk"));
                            for (const auto& [code, label] : gewerke) gewerk->addItem(label, code);
                            // `activated` is limited to choices by the user, so setting the index
                            // while a row is bound doesn't write to the contact.
                            QObject::connect(gewerk, &QComboBox::activated, gewerk, [s, zeile, gewerk](int i) {
                                if (Contact* o = nachId(s->houseProfile.contacts, zeile->id)) {
                                    o->gewerk = gewerk->itemData(i).toString();
                                    // A choice is complete with one click, so it notifies at once,
                                    // unlike the text fields beside it, where that would disturb
                                    // the typing.
                                    s->saveHouse(true);
                                }
                            });
                            z->addWidget(gewerk);
                            // One helper makes all three text fields: the member pointer says
                            // which text of the contact a field edits, so `&Contact::phone` writes
                            // `o->phone`. The helper itself captures by reference, which is fine
                            // as it is called only during this build; the handler inside lives on
                            // with the field and therefore copies what it needs.
                            const auto feld = [&](const QString& hinweis, const char* name, QString Contact::*f) {
                                auto* w = hausFeld(hinweis, [s, zeile, speichern, f](const QString& t) {
                                    if (Contact* o = nachId(s->houseProfile.contacts, zeile->id)) o->*f = t;
                                    speichern();
                                });
                                w->setObjectName(QString::fromLatin1(name));
                                return w;
                            };
                            auto* rolle = feld(QStringLiteral("Funktion (z. B. Leitung Ton)"), "kontakt-funktion", &Contact::role);
                            auto* name = feld(QStringLiteral("Name"), "kontakt-name", &Contact::name);
                            auto* telefon = feld(QStringLiteral("Telefon"), "kontakt-telefon", &Contact::phone);
                            telefon->setInputMethodHints(Qt::ImhDialableCharactersOnly);
                            // Function and name share the free width equally and the phone number
                            // gets less: of 400 spare pixels they take 150, 150 and 100. The
                            // drop-down and the delete button have no stretch and keep their own
                            // width.
                            z->addWidget(rolle, 3);
                            z->addWidget(name, 3);
                            z->addWidget(telefon, 2);
                            z->addWidget(new DeleteButton([s, zeile, entfernen] { entfernen(s->houseProfile.contacts, zeile->id); }));
                            zeile->zeigen = [s, gewerk, rolle, name, telefon](HausZeile* zl) {
                                Contact* o = nachId(s->houseProfile.contacts, zl->id);
                                // Leaves the row as it is when its contact no longer exists.
                                if (!o) return;
                                // A department outside the six codes shows as house-wide and stays stored.
                                const int i = gewerk->findData(o->gewerk);
                                // Loading a contact isn't a choice, so the box stays silent while
                                // its index is set; the blocker lasts until the end of this
                                // function.
                                const QSignalBlocker sb(gewerk);
                                // "licht" is found at index 1 and an empty code at 0. An unknown
                                // code gives -1, which would leave the box blank.
                                gewerk->setCurrentIndex(i < 0 ? 0 : i);
                                rolle->setStand(o->role);
                                name->setStand(o->name);
                                telefon->setStand(o->phone);
                            };
                        },
                        [s] { s->houseProfile.contacts.append(Contact{}); }));
    }

    // Ensemble.
    b.abschnitt(b.w("Festes Ensemble / Darsteller", "Resident ensemble / performers"), ic::groups,
                listenKarte<HousePerson>(
                    b, QStringLiteral("haus-ensemble"),
                    b.w("Die festen Darstellerinnen und Darsteller des Hauses. Sie stehen in jeder Besetzungsliste zur Auswahl.",
                        "The venue’s resident performers. They can be picked in every cast list."),
                    {}, b.w("Noch kein Ensemble angelegt.", "No ensemble created yet."), b.w("Person hinzufügen", "Add person"),
                    [s]() -> QList<HousePerson>& { return s->houseProfile.ensemble; },
                    [b, s, speichern, entfernen](HausZeile* zeile, QHBoxLayout* z) {
                        z->addWidget(iconLabel(ic::person, AppTheme::aktuell().textLeise, 16));
                        // The same pattern as for the stages: the handler finds the person by the
                        // row's current id, writes the text and stores it without notifying.
                        auto* name = hausFeld(QStringLiteral("Name"), [s, zeile, speichern](const QString& t) {
                            if (HousePerson* o = nachId(s->houseProfile.ensemble, zeile->id)) o->name = t;
                            speichern();
                        });
                        name->setObjectName(QStringLiteral("ensemble-name"));
                        // May stay empty; the text is stored as typed, without a check.
                        auto* fach = hausFeld(b.w("Fach / Funktion (optional)", "Speciality / function (optional)"),
                                              [s, zeile, speichern](const QString& t) {
                                                  if (HousePerson* o = nachId(s->houseProfile.ensemble, zeile->id)) o->funktion = t;
                                                  speichern();
                                              });
                        fach->setObjectName(QStringLiteral("ensemble-fach"));
                        z->addWidget(name, 3);
                        z->addWidget(fach, 2);
                        // The id is read at the click, so the button removes the person the row
                        // shows at that moment, not the one it was first made for.
                        z->addWidget(new DeleteButton([s, zeile, entfernen] { entfernen(s->houseProfile.ensemble, zeile->id); }));
                        // Brings both fields to the person now bound to the row; without it a
                        // reused row would still show the previous person's texts.
                        zeile->zeigen = [s, name, fach](HausZeile* zl) {
                            if (HousePerson* o = nachId(s->houseProfile.ensemble, zl->id)) {
                                name->setStand(o->name);
                                fach->setStand(o->funktion);
                            }
                        };
                    },
                    [s] { s->houseProfile.ensemble.append(HousePerson{}); }));
}

}  // namespace kulisso
