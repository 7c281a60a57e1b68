// The legal category: imprint, privacy, licence terms, intended use, withdrawal and the
// open-source licences, each as a card with its summary and the full text in a dialog.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "utils/dateien/extern_oeffnen.h"
#include "utils/host/build_angaben.h"
#include "utils/recht/drittlizenzen_volltexte.h"
#include "utils/recht/rechtstexte.h"
#include "views/dialoge/app_dialog.h"
#include "views/programm/desktop_oeffnen.h"
#include "views/anordnung/fliess_layout.h"
#include "views/knoepfe/knoepfe.h"
#include "views/programm/lizenz_seite.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Builds the button that opens one full text. `text` is a function rather than a finished string,
// so it runs at the click and gets the language in force at that moment; the title is fixed when
// the button is built.
QWidget* volltextKnopf(const SeitenBau& b, const QString& key, const QString& titel, std::function<QString(bool)> text) {
    // The pointer is copied out of `b` because the click handler runs long after this call, when
    // the reference may no longer hold. The handler still needs the context widget to be alive
    // when it runs.
    QWidget* kontext = b.kontext;
    auto* k = new AktionsKnopf(ic::description, b.w("Vollständigen Text lesen", "Read the full text"), einstellungsAkzent(),
                               [kontext, titel, text] { zeigeRechtstext(kontext, titel, text(rechtDeutsch(kontext))); });
    k->setObjectName(key);
    return k;
}

// One line of the maker's details: icon and text, a link when it has an action.
QWidget* legalZeile(Icon icon, const QString& text, std::function<void()> aktion, const QString& name) {
    // An empty `aktion` is what tells the two forms apart: with one the text becomes an underlined
    // link, without one it stays plain text. Callers pass `{}` for name, address and phone.
    auto* w = new QWidget;
    w->setObjectName(name);
    auto* z = new QHBoxLayout(w);
    z->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top so that the icon stays beside the first line when the text has several,
    // as the postal address does.
    z->addWidget(iconLabel(icon, AppTheme::aktuell().textLeise, 16), 0, Qt::AlignTop);
    if (aktion) {
        auto* link = new Hoverable;
        auto* l = textLabel(text, 13, QFont::Normal, einstellungsAkzent());
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        link->setInhalt(l);
        // `aktion` is moved away here, so it must not be tested or called after this line.
        link->setTap(std::move(aktion));
        link->setZeiger(Qt::PointingHandCursor);
        link->setTreffer(Hoverable::Treffer::Flaeche);
        z->addWidget(link);
    } else {
        auto* l = textLabel(text, 13);
        // A plain line has no click action, so its text can be marked with the mouse and copied,
        // for instance the phone number.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        z->addWidget(l);
    }
    z->addStretch(1);
    return w;
}

// Builds the provider's card in one of two forms, depending on whether the build carries the
// provider's details. The row with the full-text and copy buttons follows in both, so the legal
// notice can be opened even when the details are absent.
QWidget* impressumKarte(const SeitenBau& b) {
    const Theme& t = AppTheme::aktuell();
    const AnbieterAngaben& a = anbieterAngaben();
    auto* karte = new EinstellungsKarte;
    karte->setObjectName(QStringLiteral("recht-impressum"));
    if (a.vorhanden()) {
        karte->spalte()->addWidget(textLabel(b.w("Anbieter", "Provider"), 11, QFont::DemiBold, t.textLeise));
        karte->spalte()->addWidget(legalZeile(ic::person, a.name, {}, QStringLiteral("recht-name")));
        // The three parts are joined with line breaks into one label, so street, place and country
        // stand on three lines and can be marked together. An empty part would leave an empty
        // line.
        karte->spalte()->addWidget(legalZeile(ic::place, QStringList{a.strasse, a.ort, a.land}.join(QLatin1Char('\n')), {},
                                              QStringLiteral("recht-adresse")));
        karte->spalte()->addWidget(textLabel(b.w("Kontakt", "Contact"), 11, QFont::DemiBold, t.textLeise));
        // Local copies for the two click handlers, which capture them by value and so don't depend
        // on the reference `a`.
        const QString mail = a.email, web = a.web;
        // `oeffneLink` drops an address without a scheme, so the bare mail address gets `mailto:`
        // in front.
        karte->spalte()->addWidget(legalZeile(ic::contact_page, mail, [mail, k = b.kontext] { oeffneLink(k, QStringLiteral("mailto:") + mail); },
                                              QStringLiteral("recht-email")));
        karte->spalte()->addWidget(legalZeile(ic::phone, a.telefon, {}, QStringLiteral("recht-telefon")));
        // The web address is handed over as it stands. It has to carry its own scheme, such as
        // `https:`, or `oeffneLink` returns without opening it.
        karte->spalte()->addWidget(legalZeile(ic::link, web, [web, k = b.kontext] { oeffneLink(k, web); }, QStringLiteral("recht-web")));
    } else {
        // Replaces the whole block of details, so a build without them shows one sentence instead
        // of rows with an icon and no text.
        auto* l = textLabel(b.w("Diese Fassung wurde ohne Anbieterangaben gebaut.", "This build was made without the provider's details."),
                            13, QFont::Normal, t.textLeise);
        l->setObjectName(QStringLiteral("recht-ohne-anbieter"));
        karte->spalte()->addWidget(l);
    }
    auto* knoepfe = new QWidget;
    auto* fl = new FliessLayout(knoepfe, 8, 8);
    fl->addWidget(volltextKnopf(b, QStringLiteral("recht-impressum-volltext"), b.w("Impressum", "Legal notice"), impressumText));
    QWidget* kontext = b.kontext;
    // The button is created in both forms of the card; its last argument passes on whether there
    // are details to copy.
    auto* kopieren = new PillButton(ic::content_copy, b.w("Angaben kopieren", "Copy details"), [kontext] { kopiereAnbieter(kontext); },
                                    a.vorhanden());
    kopieren->setObjectName(QStringLiteral("recht-kopieren"));
    fl->addWidget(kopieren);
    karte->spalte()->addWidget(knoepfe);
    return karte;
}

// Puts together the card that five of the six sections share. The order on the card differs from
// the order of the parameters: `fuss` comes last in the call but stands between the content and
// the buttons. `inhalt` and `knopf` must not be null, while `zweiter` and `fuss` may be; the
// layouts take over the widgets passed in.
QWidget* karteMit(const QString& name, QWidget* inhalt, QWidget* knopf, QWidget* zweiter = nullptr, QWidget* fuss = nullptr) {
    auto* karte = new EinstellungsKarte;
    karte->setObjectName(name);
    karte->spalte()->addWidget(inhalt);
    if (fuss) karte->spalte()->addWidget(fuss);
    auto* knoepfe = new QWidget;
    auto* fl = new FliessLayout(knoepfe, 8, 8);
    fl->addWidget(knopf);
    if (zweiter) fl->addWidget(zweiter);
    karte->spalte()->addWidget(knoepfe);
    return karte;
}

}  // namespace

// Compares with exactly "de", so every other locale name gets the English texts. It is asked when
// a text is opened, unlike `b.englisch()`, which decides while the page is being built.
bool rechtDeutsch(const QWidget* kontext) { return AppLocalizations::of(kontext).localeName() == u"de"; }

// Opens a mail or web address through the system, after removing white space at both ends.
void oeffneLink(QWidget* kontext, const QString& adresse) {
    const QUrl url(adresse.trimmed());
    // An address the system cannot take is dropped without a word.
    if (!url.isValid() || url.scheme().isEmpty()) return;
    desktopOeffnen(kontext, url.toString());
}

// Puts the provider's lines on the clipboard as one text with line breaks, then confirms it with a
// short message in the language of the context.
void kopiereAnbieter(QWidget* kontext) {
    QApplication::clipboard()->setText(anbieterAngaben().zeilen().join(QLatin1Char('\n')));
    const AppLocalizations& l = AppLocalizations::of(kontext);
    einstellungsMeldung(kontext, l.waehle(QStringLiteral("Angaben kopiert"), QStringLiteral("Details copied")), 2000,
                        std::nullopt, QStringLiteral("recht-kopiert"));
}

// Shows a text in a modal dialog and returns once it is closed. The legal cards reach it through
// `volltextKnopf`, which passes the text already in the right language.
void zeigeRechtstext(QWidget* kontext, const QString& titel, const QString& text) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* browser = new QTextBrowser;
    browser->setObjectName(QStringLiteral("rechtstext"));
    // Set as plain text, so that characters such as < and & in a licence appear as written instead
    // of being read as markup.
    browser->setPlainText(text.trimmed());
    browser->setMinimumHeight(420);
    browser->setFrameShape(QFrame::NoFrame);
    // The close button has to exist before the dialog, because the dialog's constructor takes it.
    // Its handler therefore holds a shared, still empty pointer that is filled right after the
    // dialog is created. The QPointer inside turns null when the dialog is destroyed, which the
    // handler checks before calling `accept`.
    auto dialog = std::make_shared<QPointer<QDialog>>();
    auto* schliessen = new AppDialogPrimaryButton(l.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")), ic::check, [dialog] {
        if (*dialog) (*dialog)->accept();
    });
    schliessen->setObjectName(QStringLiteral("rechtstext-schliessen"));
    auto* d = new AppDialog(kontext, titel, {}, ic::gavel, std::nullopt, browser, {schliessen}, 620);
    *dialog = d;
    d->setObjectName(QStringLiteral("rechtstext-dialog"));
    // The dialog deletes itself on closing, so `d` must not be used after `exec` returns.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->exec();
}

// Opens the page with the third-party licence texts. They are registered first, so that the page
// is created after they have been announced.
void alleLizenztexte(QWidget* kontext) {
    drittlizenzenAnmelden();
    // The version text needs no waiting here: it is known at once.
    const QString version = programmFassung();
    // The guarded pointer covers a context that is null as well as one that is hidden; in both
    // cases no page opens, since a modal window would have nothing visible to belong to.
    QPointer<QWidget> k(kontext);
    if (!k || !k->isVisible()) return;
    auto* seite = new LizenzSeite(version, k);
    seite->setAttribute(Qt::WA_DeleteOnClose);
    seite->exec();
}

// Adds the six sections in the order in which they are to appear. Apart from the legal notice,
// which has a card of its own, they go through `karteMit` and differ in their summary and in the
// text function given to `volltextKnopf`.
void rechtSeite(const SeitenBau& b) {
    const Theme& t = AppTheme::aktuell();
    const QColor blau = einstellungsAkzent();
    b.abschnitt(b.w("Impressum", "Legal notice"), ic::apartment, impressumKarte(b));

    // The note and its date are joined into one label. `rechtstexteStand` takes true for German,
    // hence the negated `englisch()`.
    auto* stand = textLabel(b.w("Dieselben Texte stehen auf der Website des Anbieters.", "The same texts are published on the maker's web site.") +
                                QStringLiteral("  ") + b.w("Stand: ", "Last updated: ") + rechtstexteStand(!b.englisch()),
                            11, QFont::Normal, t.textLeise);
    stand->setWordWrap(true);
    // `stand` belongs to the fifth parameter of `karteMit`, so the place of the second button is
    // filled with nullptr. The note then stands above the button.
    b.abschnitt(b.w("Datenschutz", "Privacy"), ic::privacy_tip,
                karteMit(QStringLiteral("recht-datenschutz"),
                         balkenBox(blau, QStringList{b.w("Deine Produktionsdaten bleiben nur auf deinem Gerät. Kein Konto, keine Cloud, keine Werbung, kein Tracking. Die einzige Verbindung nach außen ist die Suche nach Updates; die beim Start lässt sich unter „Hilfe & Info“ abschalten.",
                                          "Your production data stays on your device only. No account, no cloud, no advertising, no tracking. The only outgoing connection is the search for updates; the one at start can be switched off under “Help & Info”.")}),
                         volltextKnopf(b, QStringLiteral("recht-datenschutz-volltext"), b.w("Datenschutz", "Privacy"), datenschutzText),
                         nullptr, stand));
    b.abschnitt(b.w("Lizenzbedingungen", "Licence terms"), ic::handshake,
                karteMit(QStringLiteral("recht-lizenzbedingungen"),
                         balkenBox(blau, QStringList{b.w("Die Lizenzbedingungen sind der Vertrag zwischen dir und dem Anbieter; die Zweckbestimmung ist Teil davon, und aus ihr folgt, wofür der Anbieter haftet.",
                                          "The licence terms are the contract between you and the maker; the statement of intended use is part of it, and from it follows what the maker is liable for.")}),
                         volltextKnopf(b, QStringLiteral("recht-lizenzbedingungen-volltext"), b.w("Lizenzbedingungen", "Licence terms"), lizenzText)));
    // This box takes the amber colour where the two before it take the accent, because it states
    // what the program must not be used for.
    b.abschnitt(b.w("Zweckbestimmung", "Intended use"), ic::shield,
                karteMit(QStringLiteral("recht-zweckbestimmung"),
                         balkenBox(einstellungsAmber(), QStringList{b.w("Kulisso ist eine Planungs- und Ansagehilfe, ausdrücklich kein Sicherheitssystem, keine Maschinensteuerung und keine Zündanlage; die Lizenzbedingungen machen diese Zweckbestimmung zum Teil des Vertrags.",
                                                         "Kulisso is a planning and cueing aid, expressly not a safety system, not a machinery control and not a firing system; the licence terms make this statement part of the contract.")}),
                         volltextKnopf(b, QStringLiteral("recht-zweckbestimmung-volltext"), b.w("Zweckbestimmung", "Intended use"), zweckbestimmungText)));
    auto* widerruf = textLabel(b.w("Das Widerrufsrecht gilt nur beim Kauf durch eine Privatperson, nicht wenn ein Theater oder ein Unternehmen kauft.",
                                   "The right of withdrawal applies only to a purchase by a private person, not when a theatre or a company buys."),
                               12.5);
    // Without wrapping, the sentence would force the card to the full width of its text.
    widerruf->setWordWrap(true);
    b.abschnitt(b.w("Widerruf", "Right of withdrawal"), ic::undo,
                karteMit(QStringLiteral("recht-widerruf"), widerruf,
                         volltextKnopf(b, QStringLiteral("recht-widerruf-volltext"), b.w("Widerruf", "Right of withdrawal"), widerrufText)));
    auto* quelloffen = textLabel(b.w("Kulisso selbst ist kein Open Source, enthält aber Bestandteile anderer unter deren eigenen Lizenzen, darunter Qt, libmpv und FFmpeg, die hier genannt sind.",
                                     "Kulisso itself is not open source, but it contains components of others under their own licences, among them Qt, libmpv and FFmpeg, which are named here."),
                                 12.5);
    quelloffen->setWordWrap(true);
    QWidget* kontext = b.kontext;
    // The open-source section offers two ways in: this button opens the page with the registered
    // licences, while the one from `volltextKnopf` shows `drittlizenzenText` in the same dialog as
    // the other legal texts.
    auto* alle = new AktionsKnopf(ic::code, b.w("Alle Lizenztexte", "All licence texts"), t.textLeise, [kontext] { alleLizenztexte(kontext); });
    alle->setObjectName(QStringLiteral("recht-drittlizenzen-alle"));
    b.abschnitt(b.w("Open-Source-Lizenzen", "Open source licences"), ic::code,
                karteMit(QStringLiteral("recht-drittlizenzen"), quelloffen,
                         volltextKnopf(b, QStringLiteral("recht-drittlizenzen-volltext"), b.w("Open-Source-Lizenzen", "Open source licences"),
                                       drittlizenzenText),
                         alle));
}

}  // namespace kulisso
