/*
 * Builds the six legal texts as plain strings, in German or English by the flag handed in. Each
 * text is one long literal with numbered markers; helpers make the parts that depend on the build,
 * namely the provider's details and the list of GPL components, and `QString::arg` puts them in
 * together with the shared date. Where provider details are missing, the helpers supply a note or
 * a general phrase, so a text still comes out whole. The component list comes from the build's
 * licence table, which is loaded on first use. Nothing is cached here: a call makes its text anew.
 */
#include "utils/recht/rechtstexte.h"

#include "utils/host/build_angaben.h"
#include "utils/recht/drittlizenzen_volltexte.h"

namespace kulisso {

namespace {

// The literals hold umlauts, typographic quotes, arrows and § as UTF-8 bytes, so they must be
// decoded as such: read as Latin-1, "§" (C2 A7) would turn into "Â§". This also means the source
// has to stay saved as UTF-8. Adjacent literals are joined before the call, so a whole text
// arrives here as one string, and a space or line break between two pieces has to stand inside the
// quotes.
QString u(const char* s) { return QString::fromUtf8(s); }

// The maker's details as a block of lines, or the note that the build has none.
QString anbieterBlock(bool deutsch) {
    const AnbieterAngaben& a = anbieterAngaben();
    // The note takes the place of the whole block, in square brackets so that a reader sees a gap
    // and not an address. The texts around it need no case of their own for a build without
    // details.
    if (!a.vorhanden())
        return deutsch ? u("[Diese Fassung wurde ohne Anbieterangaben gebaut.]")
                       : u("[This build was made without the provider's details.]");
    // The four address fields go in unchecked, since an empty one is taken out again below. The
    // contact fields that follow must be tested first: with its label, an empty phone number would
    // become "Telefon: ", which is no longer empty and would stay as a bare line.
    QStringList z{a.name, a.strasse, a.ort, a.land};
    if (!a.email.isEmpty()) z << (deutsch ? u("E-Mail: ") : u("E-mail: ")) + a.email;
    if (!a.telefon.isEmpty()) z << (deutsch ? u("Telefon: ") : u("Phone: ")) + a.telefon;
    if (!a.web.isEmpty()) z << u("Web: ") + a.web;
    // Null and empty strings compare equal in Qt, so this removes both kinds. Name "A", no street,
    // town "B" and no country leave the two lines "A" and "B" without a gap between them.
    z.removeAll(QString());
    // No line break at the end: the texts put their own empty lines around the marker.
    return z.join(QLatin1Char('\n'));
}

// The name alone, for places inside a sentence or on a line of its own where the block with its
// line breaks would not fit. It asks `vorhanden` just as `anbieterBlock` does, so both switch to
// their substitutes together and a text cannot show an address in one place and the general phrase
// in another.
QString anbieterName(bool deutsch) {
    const AnbieterAngaben& a = anbieterAngaben();
    return a.vorhanden() ? a.name : (deutsch ? u("der Anbieter") : u("the provider"));
}

// Tests the address itself and not `vorhanden`, because `anbieterBlock` treats e-mail as a detail
// that may be missing while others are there. The substitute is worded to stand in mid-sentence,
// as in "E-Mail an %2".
QString anbieterEmail(bool deutsch) {
    const AnbieterAngaben& a = anbieterAngaben();
    return !a.email.isEmpty() ? a.email : (deutsch ? u("[E-Mail-Adresse nicht hinterlegt]") : u("[no e-mail address given]"));
}

// The components under the GPL or LGPL, one line each with the route by which the
// program comes to it, made from the build's own table (what `ldd` finds in the
// binaries), so the summary cannot name less than the build contains.
QString gplAbschnitt(bool deutsch) {
    // Has to come before the list is read: the table lies in a resource file that this call
    // registers, and without it `gplBestandteile` would find nothing. The answer is not needed,
    // since a failure shows up as an empty list below. Later calls return at once, so it may stand
    // in front of every use.
    drittlizenzenAnmelden();
    const QList<GplBestandteil> teile = gplBestandteile();
    // The list is empty when the table could not be loaded, and also when no licence in it
    // contains "GPL". Both cases get this sentence, which points to the full licence texts, so the
    // section never ends up blank under its heading.
    if (teile.isEmpty())
        return deutsch ? u("Die Liste dieser Fassung ließ sich nicht lesen; die Lizenztexte unter „Alle Lizenztexte“ "
                           "nennen jeden Bestandteil.")
                       : u("The list of this build could not be read; the licence texts under “All licence texts” "
                           "name every component.");
    QStringList zeilen;
    // The order of the tests matters. A separate program, a font or a compiled-in part has no
    // route, so its role must be looked at first; otherwise it would fall into the case of an
    // empty route list and be called linked by the program itself. With several roles the first
    // match wins: "programm", then "schrift", then "eingebettet". After the roles, the first route
    // decides: a route runs from the package the program links down to this component, so one with
    // a single step means a direct link.
    for (const GplBestandteil& b : teile) {
        QString weg;
        if (b.rollen.contains(u("programm")))
            weg = deutsch ? u("als eigenes Programm gestartet, nicht gebunden") : u("started as a program of its own, not linked");
        else if (b.rollen.contains(u("schrift")))
            weg = deutsch ? u("Schrift, nicht gebunden") : u("font, not linked");
        else if (b.rollen.contains(u("eingebettet")))
            weg = deutsch ? u("in das Programm übersetzt") : u("compiled into the program");
        else if (b.wege.isEmpty() || b.wege.front().size() <= 1)
            weg = deutsch ? u("vom Programm selbst gebunden") : u("linked by the program itself");
        else {
            // Reached only when the first route has two steps or more. The arrow joins the steps
            // of one route, the semicolon separates routes: {a, b, c} and {d, c} become "über a →
            // b → c; d → c". All routes are shown, because a component can come in through more
            // than one library.
            QStringList wege;
            for (const QStringList& w : b.wege) wege << w.join(u(" → "));
            weg = (deutsch ? u("über ") : u("through ")) + wege.join(u("; "));
        }
        // One finished line reads "• c (GPL-2): über a → b → c". Source and licence are taken over
        // from the table as they are, so a wrong entry has to be corrected where the table is made
        // and not here.
        zeilen << u("• ") + b.quelle + u(" (") + b.lizenz + u("): ") + weg;
    }
    // Without a line break at the end; the text that takes the list in adds the empty line after
    // it.
    return zeilen.join(QLatin1Char('\n'));
}

}  // namespace

// The one date shown by all six texts. It is written by hand, once for each language, and does not
// follow the build: after a change to any text both wordings have to be set to the same day. Since
// the texts share it, a change to one of them moves the date of the other five as well.
QString rechtstexteStand(bool deutsch) { return deutsch ? u("17. Dezember 2026") : u("17 December 2026"); }

// Fills three markers: %1 the address block, %2 the provider's name, %3 the date. They go into one
// `arg` call on purpose. With several strings `arg` replaces all markers in a single pass and does
// not look into what it has put in; in a chain of single calls a "%2" inside the provider's
// details would be taken for a marker and swallow the next value.
QString impressumText(bool deutsch) {
    // The German text leaves the function here, so what follows the statement is reached for
    // English only. The same flag value must go to every helper in the call, as each one chooses
    // its language by itself; one left at the other value would mix, say, "Phone: " into the
    // German address.
    if (deutsch)
        return u("Impressum\n\n"
                 "Angaben gemäß § 5 Digitale-Dienste-Gesetz (DDG)\n\n%1\n\n"
                 "Verantwortlich für den Inhalt nach § 18 Abs. 2 MStV\n%2\n\n"
                 "Umsatzsteuer\n"
                 "Umsatzsteuer-Identifikationsnummer: [vom Anbieter einzutragen]. Als Kleinunternehmer im Sinne von § 19 UStG "
                 "wird keine Umsatzsteuer berechnet.\n\n"
                 "Streitbeilegung\n"
                 "Wir sind nicht bereit und nicht verpflichtet, an Streitbeilegungsverfahren vor einer "
                 "Verbraucherschlichtungsstelle teilzunehmen.\n\n"
                 "Urheberrecht\n"
                 "Das Programm Kulisso und die mitgelieferten Inhalte (Texte, Bilder, Hilfeseiten, Beispielproduktion) sind "
                 "urheberrechtlich geschützt. Eine Lizenz erlaubt die Nutzung, nicht die Weitergabe.\n\n"
                 "Marken\n"
                 "Die Namen der Lichtpulte, Zuspielprogramme und Betriebssysteme, mit denen Kulisso zusammenarbeitet, sind "
                 "Marken ihrer Inhaber. Kulisso steht mit ihnen in keiner Verbindung.\n\n"
                 "Haftung\n"
                 "Zur Haftung und zum bestimmungsgemäßen Gebrauch siehe die Zweckbestimmung unter „Rechtliches“.\n\n"
                 "Stand: %3")
            .arg(anbieterBlock(true), anbieterName(true), rechtstexteStand(true));
    // The same sections in the same order as above, with the same marker numbers. Nothing ties the
    // two versions together in code, so a section added, dropped or renumbered in one has to be
    // changed in the other by hand. The closing reference to “Legal” matches „Rechtliches“ in the
    // German text and names the place where the statement of intended use is found.
    return u("Legal notice\n\n"
             "Information according to § 5 of the German Digital Services Act (DDG)\n\n%1\n\n"
             "Responsible for the content under § 18 (2) MStV\n%2\n\n"
             "VAT\n"
             "VAT identification number: [to be entered by the provider]. As a small business under § 19 UStG no VAT is "
             "charged.\n\n"
             "Dispute resolution\n"
             "We are neither willing nor obliged to take part in dispute resolution proceedings before a consumer "
             "arbitration board.\n\n"
             "Copyright\n"
             "The program Kulisso and the content shipped with it (texts, pictures, help pages, example production) are "
             "protected by copyright. A licence grants their use, not passing them on.\n\n"
             "Trademarks\n"
             "The names of the lighting consoles, playback programs and operating systems that Kulisso works with are "
             "trademarks of their owners. Kulisso is not affiliated with them.\n\n"
             "Liability\n"
             "On liability and intended use see the statement of intended use under “Legal”.\n\n"
             "Last updated: %3")
        .arg(anbieterBlock(false), anbieterName(false), rechtstexteStand(false));
}

// Only two markers: %1 is the provider's block as the controller, %2 the date. The rest is fixed
// wording about what the program and the update server do, such as backups of the last five
// states, a search at start and on request but not during a performance, and logs kept for 14 days
// at most. None of these figures is read from the code that carries them out, so a change of that
// behaviour needs a change of the wording here, in both languages.
QString datenschutzText(bool deutsch) {
    // The names of the button and the switch in section 3 are typed out here and not taken from
    // the interface texts; if one is renamed there, the policy would send readers to a label that
    // no longer exists. Section 8 leans on section 3: it grants the objection for the legal basis
    // named there and offers the same switch as the way to use it. The two should be changed
    // together.
    if (deutsch)
        return u("Datenschutzerklärung\n\n"
                 "Kulisso läuft auf deinem eigenen Rechner. Es gibt kein Konto, keine Cloud, keine Werbung, keine Analyse und "
                 "kein Profiling. Kulisso greift weder auf Mikrofon noch auf Kamera zu.\n\n"
                 "1. Verantwortlicher\n%1\n\n"
                 "2. Was auf dem Gerät bleibt\n"
                 "Alles, was du in Kulisso anlegst, mit den gewählten Bildern, PDF-, Audio- und Videodateien, wird nur lokal im "
                 "Programmdatenordner gespeichert, zusammen mit den automatischen Sicherungen der letzten fünf Stände. Das "
                 "Diagnose-Protokoll bleibt auf dem Gerät und wird nie von selbst verschickt.\n\n"
                 "3. Suche nach Updates\n"
                 "Kulisso fragt einmal beim Start und bei jedem Druck auf „Nach Updates suchen“ die Update-Adresse des Anbieters "
                 "nach neuen Fassungen, nie während einer Vorstellung. Die Suche beim Start lässt sich mit „Beim Start auf neue "
                 "Fassungen hinweisen“ abschalten. Der Server der Update-Adresse erfährt dabei, was jede Anfrage im Netz "
                 "mitbringt: IP-Adresse, Zeitpunkt und die angefragte Adresse. Rechtsgrundlage ist das berechtigte Interesse an "
                 "sicherer, aktueller Software (Art. 6 Abs. 1 lit. f DSGVO); die Protokolle des Servers werden nach höchstens "
                 "14 Tagen gelöscht.\n\n"
                 "4. E-Mail, Bestellungen und Rechnungen\n"
                 "Schreibst du uns oder bestellst du eine Lizenz, verarbeiten wir die Angaben, die du dabei machst, zur "
                 "Bearbeitung und für die gesetzlichen Aufbewahrungsfristen (Art. 6 Abs. 1 lit. b und c DSGVO).\n\n"
                 "5. Zusammenarbeit im Haus\n"
                 "Der geteilte Server-Ordner, die Live-Session und Showcontrol bleiben im eigenen Netz des Hauses und erreichen "
                 "niemanden außerhalb.\n\n"
                 "6. Daten, die ihr selbst eingebt\n"
                 "Besetzung, Team, Kontakte und Unterschriften auf Abendberichten gibt ihr selbst ein; verantwortlich dafür ist "
                 "das Haus, das Kulisso einsetzt.\n\n"
                 "7. Kein Tracking, keine Weitergabe\n"
                 "Kulisso enthält keine Tracker, und wir geben keine Daten an Dritte weiter.\n\n"
                 "8. Widerspruch\n"
                 "Du kannst der Verarbeitung nach Art. 6 Abs. 1 lit. f DSGVO jederzeit widersprechen, zum Beispiel, indem du die "
                 "Update-Suche beim Start abschaltest.\n\n"
                 "9. Deine Rechte\n"
                 "Du hast das Recht auf Auskunft, Berichtigung, Löschung, Einschränkung der Verarbeitung und "
                 "Datenübertragbarkeit, und das Recht, dich bei einer Aufsichtsbehörde zu beschweren.\n\n"
                 "Stand: %2")
            .arg(anbieterBlock(true), rechtstexteStand(true));
    // Here the labels are the English ones, “Check for updates” and “Mention new versions at
    // startup”, so a renamed control has to be followed in this literal separately. The section
    // numbers agree with the German text, which lets a reader of either language find the same
    // point.
    return u("Privacy policy\n\n"
             "Kulisso runs on your own computer. There is no account, no cloud, no advertising, no analysis and no profiling. "
             "Kulisso accesses neither microphone nor camera.\n\n"
             "1. Controller\n%1\n\n"
             "2. What stays on the device\n"
             "Everything you create in Kulisso, with the pictures, PDF, audio and video files you choose, is stored only "
             "locally in the application data folder, together with the automatic backups of the last five states. The "
             "diagnostic log stays on the device and is never sent by itself.\n\n"
             "3. Search for updates\n"
             "Kulisso asks the provider's update address for new versions once at start and at each press of “Check for "
             "updates”, never during a performance. The search at start can be switched off with “Mention new versions at "
             "startup”. The server of the update address learns what every request on the net carries: IP address, time and "
             "the address asked for. The legal basis is the legitimate interest in safe, current software (Art. 6 (1) (f) "
             "GDPR); the server's logs are deleted after 14 days at most.\n\n"
             "4. E-mail, orders and invoices\n"
             "When you write to us or order a licence, we process the details you give for handling it and for the legal "
             "retention periods (Art. 6 (1) (b) and (c) GDPR).\n\n"
             "5. Working together in the venue\n"
             "The shared server folder, the live session and show control stay within the venue's own network and reach "
             "nobody outside.\n\n"
             "6. Data you enter yourselves\n"
             "Cast, crew, contacts and signatures on show reports are entered by you; the venue that uses Kulisso is the "
             "controller for them.\n\n"
             "7. No tracking, no passing on\n"
             "Kulisso contains no trackers, and we pass no data on to third parties.\n\n"
             "8. Right to object\n"
             "You may object at any time to processing under Art. 6 (1) (f) GDPR, for example by switching off the update "
             "search at start.\n\n"
             "9. Your rights\n"
             "You have the right of access, rectification, erasure, restriction of processing and data portability, and the "
             "right to lodge a complaint with a supervisory authority.\n\n"
             "Last updated: %2")
        .arg(anbieterBlock(false), rechtstexteStand(false));
}

// Takes %1 as the provider's name and %2 as the date. The name and not the block is used, because
// it stands in the middle of the sentence on the parties; without details the general phrase fills
// the same spot. The terms refer to two other texts by their titles, the statement of intended use
// in points 3 and 7 and the open source licences in point 5. If the title in `zweckbestimmungText`
// or `drittlizenzenText` changes, these references have to follow.
QString lizenzText(bool deutsch) {
    // Still a template with its markers unfilled, made before the language is known. It must not
    // be returned as it is: only the German branch below puts in name and date, and the English
    // text is a literal of its own that takes nothing from this one.
    const QString de = u(
        "Lizenzbedingungen für Kulisso\n\n"
        "1. Vertragspartner\nDer Vertrag kommt zustande zwischen dir (Lizenznehmer) und %1 (Anbieter).\n\n"
        "2. Gegenstand\nDer Anbieter räumt dir ein einfaches, nicht übertragbares Recht ein, Kulisso für die erworbene Zahl "
        "von Arbeitsplätzen zu nutzen. Die Weitergabe, Vermietung oder Veröffentlichung des Programms ist nicht gestattet.\n\n"
        "3. Zweckbestimmung\nDie Zweckbestimmung & Sicherheitshinweise sind Teil dieser Bedingungen. Kulisso ist eine "
        "Planungs- und Ansagehilfe und kein Sicherheitssystem.\n\n"
        "4. Pflichten des Lizenznehmers\nDu sicherst sicherheitsrelevante Funktionen unabhängig von Kulisso ab, "
        "beaufsichtigst laufende Abfolgen und sicherst deine Daten regelmäßig.\n\n"
        "5. Bestandteile Dritter\nKulisso enthält Bestandteile Dritter unter deren eigenen Lizenzen (siehe "
        "„Open-Source-Lizenzen“). Deren Bedingungen gehen diesen Bedingungen für den jeweiligen Bestandteil vor.\n\n"
        "6. Gewährleistung\nEs gelten die gesetzlichen Vorschriften. Der Anbieter stellt Fehlerbehebungen als neue Fassungen "
        "bereit.\n\n"
        "7. Haftung\nDer Anbieter haftet unbeschränkt bei Vorsatz, grober Fahrlässigkeit und für Schäden an Leben, Körper "
        "und Gesundheit. Bei leicht fahrlässiger Verletzung wesentlicher Vertragspflichten ist die Haftung auf den "
        "vorhersehbaren, vertragstypischen Schaden begrenzt. Für Mängel, die eine bereitgestellte neuere Fassung behebt, "
        "haftet der Anbieter nur, wenn diese Fassung installiert wurde. Für Schäden aus nicht bestimmungsgemäßem Gebrauch "
        "(siehe Zweckbestimmung) haftet der Anbieter nicht.\n\n"
        "8. Schlussbestimmungen\nEs gilt deutsches Recht. Sollte eine Bestimmung unwirksam sein, bleibt der Rest wirksam.\n\n"
        "Stand: %2");
    // Both values go in with one call, for the reason given at `impressumText`: a percent sign
    // followed by a digit in the provider's name stays as it is.
    if (deutsch) return de.arg(anbieterName(true), rechtstexteStand(true));
    // This version declares the German one binding. A change of substance therefore belongs in the
    // German template first and is then carried over here; wording that exists only in English
    // would have no force under the text's own first sentence. The point numbers are the same in
    // both.
    return u("Licence terms for Kulisso\n\n"
             "This English text is a convenience translation; the German version is binding.\n\n"
             "1. Parties\nThe contract is made between you (licensee) and %1 (provider).\n\n"
             "2. Subject\nThe provider grants you a simple, non-transferable right to use Kulisso on the number of "
             "workstations acquired. Passing on, renting out or publishing the program is not permitted.\n\n"
             "3. Intended use\nThe statement of intended use & safety notes is part of these terms. Kulisso is a planning and "
             "cueing aid, not a safety system.\n\n"
             "4. Duties of the licensee\nYou secure safety-relevant functions independently of Kulisso, supervise running "
             "sequences and back up your data regularly.\n\n"
             "5. Components of others\nKulisso contains components of others under their own licences (see “Open source "
             "licences”). Their terms take precedence over these terms for the component concerned.\n\n"
             "6. Warranty\nThe statutory provisions apply. The provider supplies fixes as new versions.\n\n"
             "7. Liability\nThe provider is liable without limit for intent, gross negligence and for injury to life, body and "
             "health. For slightly negligent breach of essential contractual duties, liability is limited to the foreseeable "
             "damage typical of the contract. For defects that a newer version made available fixes, the provider is liable "
             "only once that version is installed. The provider is not liable for damage from use other than intended (see "
             "the statement of intended use).\n\n"
             "8. Final provisions\nGerman law applies. Should a provision be invalid, the rest remains valid.\n\n"
             "Last updated: %2")
        .arg(anbieterName(false), rechtstexteStand(false));
}

// The only one of the six texts that needs no provider details; its single marker is the date, and
// it stands in the second line instead of at the end. The licence terms make this statement part
// of the contract and base an exclusion of liability on it in point 7, so the description of
// intended use and other use is contract wording and not just help for the user.
QString zweckbestimmungText(bool deutsch) {
    // `arg` reads up to two digits after a percent sign, so the character after a marker matters:
    // "%1." is marker 1 and a full stop, while "%12" would be marker 12. The same holds for
    // ordinary text, where a percent sign must not be followed directly by a digit. Two places
    // describe the program itself, the button „Signale stoppen“ in 2.1 and the confirmation with
    // its log entry in section 4; they have to keep matching what the program does.
    if (deutsch)
        return u("Zweckbestimmung & Sicherheitshinweise\n"
                 "Stand: %1. Teil der Lizenzbedingungen.\n\n"
                 "Kulisso ist eine Hilfe zum Planen und Ansagen von Cues. Es ist kein Sicherheitssystem, keine Steuerung für "
                 "Bühnenmaschinerie, kein Not-Halt und keine Überwachungseinrichtung, und insbesondere keine Zündanlage für "
                 "Pyrotechnik und keine Lasersteuerung. Die Lizenzbedingungen machen diese Zweckbestimmung zum Teil des "
                 "Vertrags.\n\n"
                 "1. Bestimmungsgemäßer Gebrauch\n"
                 "Planen, Dokumentieren und Ansagen von Cues, Proben und Vorstellungen; das Senden von Befehlen an Licht-, Ton- "
                 "und Videosysteme, die eigene Sicherheitsfunktionen haben und von Fachpersonal bedient werden.\n\n"
                 "2. Nicht bestimmungsgemäßer Gebrauch\n"
                 "Das Auslösen oder Überwachen sicherheitsrelevanter Vorgänge, das Steuern von Bühnenmaschinerie, Hubpodien, "
                 "Zügen oder Flugwerken, und jeder Einsatz, bei dem ein Fehler von Kulisso Menschen gefährden kann.\n\n"
                 "2.1 Pyrotechnik und Laser im Besonderen\n"
                 "Kulisso darf Pyrotechnik nicht zünden und Laser nicht freigeben. Beides bleibt bei den dafür zugelassenen "
                 "Geräten und Personen. Der Knopf „Signale stoppen“ beendet nur die eigenen Signale von Kulisso; er ist kein "
                 "Not-Halt und wirkt nicht auf angeschlossene Geräte.\n\n"
                 "3. Verantwortung\n"
                 "Die Verantwortung für jede ausgelöste Aktion trägt die Person, die sie bedient. Befehle aus einer Zeitleiste "
                 "(Audio Mark, Autopilot, Timecode) gelten als von ihr ausgelöst; eine laufende Abfolge ist zu beaufsichtigen.\n\n"
                 "4. Anschluss an andere Geräte (Showcontrol)\n"
                 "Showcontrol sendet Befehle an Pulte und Zuspieler im Netz des Hauses. Beim ersten Einschalten zeigt Kulisso "
                 "diesen Hinweis und verlangt eine ausdrückliche Bestätigung; Zeitpunkt und Programmfassung werden ins "
                 "Diagnose-Protokoll geschrieben.\n\n"
                 "5. Betriebsvoraussetzungen\n"
                 "Ein aktuelles, gewartetes Linux-System mit genügend Speicher; ein eigenes, geschütztes Netz für Showcontrol; "
                 "eine unterbrechungsfreie Stromversorgung während der Vorstellung.\n\n"
                 "6. Datenverlust\n"
                 "Kulisso speichert sofort und legt Sicherungen an; sichere deine Daten trotzdem regelmäßig auf einem anderen "
                 "Datenträger.\n\n"
                 "7. Weiterentwicklung\n"
                 "Neue Fassungen beheben Fehler; installiere sie bald, aber nicht unmittelbar vor einer Vorstellung.")
            .arg(rechtstexteStand(true));
    // The second line carries more than in German: besides the date it says that this is a
    // translation and that the German version is binding. The button is quoted by its English
    // label, “Stop signals”, which needs the same care as the German one when the interface
    // changes.
    return u("Intended Use & Safety Notes\n"
             "Last updated: %1. Part of the licence terms. This English text is a convenience translation; the German version "
             "is binding.\n\n"
             "Kulisso is an aid for planning and calling cues. It is not a safety system, not a control for stage machinery, "
             "not an emergency stop and not a monitoring device, and in particular not a firing system for pyrotechnics and "
             "not a laser control. The licence terms make this statement part of the contract.\n\n"
             "1. Intended use\n"
             "Planning, documenting and calling cues, rehearsals and performances; sending commands to lighting, sound and "
             "video systems that have safety functions of their own and are operated by trained staff.\n\n"
             "2. Use other than intended\n"
             "Triggering or monitoring safety-relevant processes, controlling stage machinery, lifts, hoists or flying "
             "systems, and any use in which a fault of Kulisso can endanger people.\n\n"
             "2.1 Pyrotechnics and lasers in particular\n"
             "Kulisso must not fire pyrotechnics nor enable lasers. Both remain with the devices and persons approved for "
             "them. The button “Stop signals” only ends Kulisso's own signals; it is no emergency stop and has no effect on "
             "connected devices.\n\n"
             "3. Responsibility\n"
             "Responsibility for every action triggered lies with the person who operates it. Commands from a timeline (Audio "
             "Mark, auto-pilot, timecode) count as triggered by that person; a running sequence must be supervised.\n\n"
             "4. Connection to other devices (show control)\n"
             "Show control sends commands to consoles and playback systems in the venue's network. When show control is "
             "switched on for the first time, Kulisso shows this notice and asks for explicit confirmation; the time and the "
             "program version are written to the diagnostic log.\n\n"
             "5. Operating requirements\n"
             "A current, maintained Linux system with enough memory; a separate, protected network for show control; an "
             "uninterruptible power supply during the performance.\n\n"
             "6. Data loss\n"
             "Kulisso saves at once and makes backups; still back up your data regularly to another medium.\n\n"
             "7. Further development\n"
             "New versions fix faults; install them soon, but not immediately before a performance.")
        .arg(rechtstexteStand(false));
}

// Three values: %1 the provider's block, %2 the e-mail address, %3 the date. %1 occurs twice, in
// the instruction and as the addressee of the model form, and `arg` replaces every occurrence of a
// number with the same value. So the form cannot name anyone other than the instruction does, and
// a second argument for it would only shift the others.
QString widerrufText(bool deutsch) {
    // The periods are written out in words, three times: twice for the time to withdraw and once
    // for the repayment. None is computed, so a changed period has to be found in each place and
    // in the English text too. The underscores in the form are blanks for the customer to fill in
    // and not markers; `arg` leaves them alone.
    const QString de = u(
        "Widerrufsbelehrung\n\n"
        "Das Widerrufsrecht gilt nur für Verbraucher, also für Käufe, die nicht überwiegend einer gewerblichen oder "
        "selbständigen beruflichen Tätigkeit zugerechnet werden können. Kauft ein Theater oder ein Unternehmen, besteht es "
        "nicht.\n\n"
        "Widerrufsrecht\n"
        "Du hast das Recht, binnen vierzehn Tagen ohne Angabe von Gründen diesen Vertrag zu widerrufen. Die Widerrufsfrist "
        "beträgt vierzehn Tage ab dem Tag des Vertragsabschlusses. Um dein Widerrufsrecht auszuüben, musst du uns\n\n%1\n\n"
        "mittels einer eindeutigen Erklärung (z. B. E-Mail an %2) über deinen Entschluss informieren. Zur Wahrung der Frist "
        "reicht es aus, dass du die Mitteilung vor Ablauf der Frist absendest.\n\n"
        "Folgen des Widerrufs\n"
        "Wenn du diesen Vertrag widerrufst, zahlen wir dir alle Zahlungen, die wir von dir erhalten haben, unverzüglich und "
        "spätestens binnen vierzehn Tagen zurück, mit demselben Zahlungsmittel, das du verwendet hast.\n\n"
        "Vorzeitiges Erlöschen\n"
        "Bei einem Vertrag über digitale Inhalte erlischt das Widerrufsrecht, wenn wir mit der Ausführung begonnen haben, "
        "nachdem du ausdrücklich zugestimmt und deine Kenntnis davon bestätigt hast, dass du dein Widerrufsrecht damit "
        "verlierst.\n\n"
        "Muster-Widerrufsformular\n"
        "(Wenn du den Vertrag widerrufen willst, fülle dieses Formular aus und sende es zurück.)\n"
        "An: %1\n"
        "Hiermit widerrufe(n) ich/wir den von mir/uns abgeschlossenen Vertrag über den Kauf der folgenden Lizenz: ______\n"
        "Bestellt am: ______\n"
        "Name des/der Verbraucher(s): ______\n"
        "Anschrift des/der Verbraucher(s): ______\n"
        "Datum, Unterschrift (nur bei Mitteilung auf Papier): ______\n\n"
        "Stand: %3");
    // The e-mail address is asked for separately although the block may hold it already, because
    // the sentence needs it without its label. If the build has none, the block simply lacks that
    // line, while the sentence shows the note in brackets.
    if (deutsch) return de.arg(anbieterBlock(true), anbieterEmail(true), rechtstexteStand(true));
    // Same marker numbers as in the German template, so the arguments below stand in the same
    // order. After "To: " the block begins on that line and its further lines follow underneath,
    // starting at the left edge.
    return u("Right of withdrawal\n\n"
             "This English text is a convenience translation; the German version is binding.\n\n"
             "The right of withdrawal applies only to consumers, that is to purchases that cannot mainly be attributed to a "
             "commercial or self-employed professional activity. It does not apply when a theatre or a company buys.\n\n"
             "Right of withdrawal\n"
             "You have the right to withdraw from this contract within fourteen days without giving any reason. The "
             "withdrawal period is fourteen days from the day the contract is concluded. To exercise the right of "
             "withdrawal, you must inform us\n\n%1\n\n"
             "of your decision by an unequivocal statement (e.g. an e-mail to %2). To meet the deadline it is sufficient that "
             "you send your communication before the period has expired.\n\n"
             "Effects of withdrawal\n"
             "If you withdraw from this contract, we reimburse all payments received from you without undue delay and at the "
             "latest within fourteen days, using the same means of payment you used.\n\n"
             "Early expiry\n"
             "For a contract on digital content the right of withdrawal expires when we have begun performance after you "
             "expressly agreed and acknowledged that you thereby lose your right of withdrawal.\n\n"
             "Model withdrawal form\n"
             "(If you want to withdraw from the contract, fill in this form and send it back.)\n"
             "To: %1\n"
             "I/We hereby withdraw from the contract concluded by me/us for the purchase of the following licence: ______\n"
             "Ordered on: ______\n"
             "Name of consumer(s): ______\n"
             "Address of consumer(s): ______\n"
             "Date, signature (only if on paper): ______\n\n"
             "Last updated: %3")
        .arg(anbieterBlock(false), anbieterEmail(false), rechtstexteStand(false));
}

// Joins a description written by hand with a list made from the build's table. The call has a side
// effect: through `gplAbschnitt` the first one loads the licence table and adds its source to
// `LizenzRegister`, if nothing has done so before. Values are matched to markers by number and not
// by place in the text. The list is %3 though it comes first, then follow %1, the e-mail address
// for requests, and %2, the date; the arguments are therefore address, date, list.
QString drittlizenzenText(bool deutsch) {
    // Only the section with %3 follows the build. The groups above it, from the foundation to the
    // separate programs, are fixed text: a library that is added, dropped or put under another
    // licence has to be entered there by hand, or the summary and the list below it will disagree.
    // The single pass of `arg` matters here too, since the list holds names from the table that
    // are then not searched for markers.
    if (deutsch)
        return u("Open-Source-Lizenzen\n\n"
                 "Kulisso selbst ist kein Open Source; sein Quelltext wird nicht mitgeliefert. Es enthält aber Bestandteile "
                 "anderer, die ihren Urhebern gehören und unter eigenen Lizenzen stehen. Sie sind hier genannt, weil diese "
                 "Lizenzen es verlangen. Diese Fassung für Linux bringt sie nicht selbst mit, sondern nutzt die Pakete des "
                 "Systems (Debian 12); die Liste unter „Alle Lizenztexte“ nennt jedes Paket, das diese Fassung wirklich "
                 "verwendet, mit seiner Version, seiner Urheberrechtsdatei und den Lizenztexten.\n\n"
                 "Grundlage\n"
                 "Qt 6 (Core, Gui, Widgets, Network, Concurrent, Svg, Pdf, DBus, WebSockets, OpenGL, OpenGLWidgets), The Qt "
                 "Company und Mitwirkende, LGPL 3. Qt PDF enthält PDFium (BSD 3-Clause).\n\n"
                 "Ton und Video\n"
                 "libmpv und FFmpeg, wie Debian 12 sie baut: Sie binden Bibliotheken unter der GPL ein (unten einzeln "
                 "genannt). Für diese Bestandteile gilt damit in dieser Fassung die GPL, nicht allein die LGPL. RtMidi (MIT) "
                 "für MIDI.\n\n"
                 "Dateien und Text\n"
                 "libzip (BSD 3-Clause), zlib (Zlib), libdeflate (MIT) für die Seitenbilder des Regiebuchs, libsecret (LGPL 2.1 "
                 "oder später), libheif (LGPL 3 oder später) für HEIC-Fotos, Tesseract (Apache 2.0) mit seinen "
                 "Erkennungsdaten, nlohmann/json (MIT, in das Programm übersetzt). Was libheif und Tesseract ihrerseits "
                 "einbinden, steht unten.\n\n"
                 "Schriften\n"
                 "Inter (SIL Open Font License 1.1), Material Icons (Apache 2.0) und die Schrift der PDF-Dokumente.\n\n"
                 "Eigenständige Programme\n"
                 "pdftohtml aus poppler-utils (GPL 2 oder 3) und soffice aus LibreOffice (MPL 2.0) werden, wenn vorhanden, als "
                 "eigene Programme gestartet und nicht eingebunden.\n\n"
                 "Unter der GPL oder LGPL\n"
                 "Diese Bestandteile stehen ganz oder wahlweise unter einer Lizenz der GPL-Familie (GPL, LGPL, AGPL); "
                 "genannt ist, über welche Bibliothek das Programm zu ihnen kommt. Die Liste ist aus dem gemacht, was diese "
                 "Fassung wirklich bindet:\n"
                 "%3\n\n"
                 "Was das für Sie bedeutet\n"
                 "Die Bibliotheken liegen als eigene Dateien des Systems neben dem Programm und sind nicht hineinübersetzt; Sie "
                 "können sie durch eigene Bauten derselben Bibliothek ersetzen. Auf Anfrage an %1 nennt der Anbieter die "
                 "genauen Fassungen und schickt den Quelltext der verwendeten Pakete kostenlos.\n\n"
                 "Die vollständigen Lizenztexte stehen im Programm unter Einstellungen, „Rechtliches“, "
                 "„Open-Source-Lizenzen“, Knopf „Alle Lizenztexte“. Fehlt eine Bibliothek oder stimmt ein Eintrag nicht, "
                 "bitte melden.\n\n"
                 "Stand: %2")
            .arg(anbieterEmail(true), rechtstexteStand(true), gplAbschnitt(true));
    // The hand-written groups are repeated here in translation, so each change to the components
    // is due twice. The list itself needs no such care: `gplAbschnitt` takes sources, licences and
    // routes from the same table for both languages and translates only the words around them. The
    // path to the full licence texts at the end quotes the English labels of the settings page.
    return u("Open source licences\n\n"
             "Kulisso itself is not open source; its source code is not supplied. It does contain components of others, which "
             "belong to their authors and stand under their own licences. They are named here because those licences require "
             "it. This Linux build does not ship them itself but uses the packages of the system (Debian 12); the list under "
             "“All licence texts” names every package this build really uses, with its version, its copyright file and the "
             "licence texts.\n\n"
             "Foundation\n"
             "Qt 6 (Core, Gui, Widgets, Network, Concurrent, Svg, Pdf, DBus, WebSockets, OpenGL, OpenGLWidgets), The Qt "
             "Company and contributors, LGPL 3. Qt PDF contains PDFium (BSD 3-Clause).\n\n"
             "Audio and video\n"
             "libmpv and FFmpeg as Debian 12 builds them: they link libraries under the GPL (each named below). For these "
             "components the GPL therefore applies in this build, not the LGPL alone. RtMidi (MIT) for MIDI.\n\n"
             "Files and text\n"
             "libzip (BSD 3-Clause), zlib (Zlib), libdeflate (MIT) for the prompt book's page pictures, libsecret (LGPL 2.1 "
             "or later), libheif (LGPL 3 or later) for HEIC photos, Tesseract (Apache 2.0) with its recognition data, "
             "nlohmann/json (MIT, compiled into the program). What libheif and Tesseract link in turn is listed below.\n\n"
             "Fonts\n"
             "Inter (SIL Open Font License 1.1), Material Icons (Apache 2.0) and the face of the PDF documents.\n\n"
             "Separate programs\n"
             "pdftohtml from poppler-utils (GPL 2 or 3) and soffice from LibreOffice (MPL 2.0) are started, when present, as "
             "programs of their own and are not linked.\n\n"
             "Under the GPL or LGPL\n"
             "These components stand wholly or at choice under a licence of the GPL family (GPL, LGPL, AGPL); named is the "
             "library through which the program comes to each. The list is made from what this build really links:\n"
             "%3\n\n"
             "What this means for you\n"
             "The libraries lie beside the program as separate files of the system and are not compiled into it; you may "
             "replace them with your own build of the same library. On request to %1 the provider names the exact versions "
             "and sends the source code of the packages used free of charge.\n\n"
             "The full licence texts are in the program under Settings, “Legal”, “Open source licences”, button “All licence "
             "texts”. Please report a missing library or a wrong entry.\n\n"
             "Last updated: %2")
        .arg(anbieterEmail(false), rechtstexteStand(false), gplAbschnitt(false));
}

}  // namespace kulisso
