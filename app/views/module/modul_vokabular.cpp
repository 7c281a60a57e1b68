/*
 * One table with a row per module type ties the type key to its names, icon and colour; the
 * lookups read it, each with its own answer for a key the table lacks. The clock is a replaceable
 * function in a static, and the day label asks it whether the year has to be shown. Badges and
 * icons of link entries come from the text alone, by its prefix or by what follows the last dot;
 * no file is opened. Both link-or-copy questions only prepare their texts and share one modal
 * dialog, which hands back the chosen key or nothing.
 */
#include "views/module/modul_vokabular.h"

#include "l10n/app_localizations.h"
#include "views/knoepfe/hoverable.h"
#include "views/module/modul_stil.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <utility>

namespace kulisso {

namespace {

// The names are UTF-8 literals and need `fromUtf8`, while the key is plain ASCII and is compared
// as Latin-1. `farbe` is 0xAARRGGBB and is read with `fromRgba`, so a row must carry its alpha
// byte.
struct TypZeile {
    const char* key;
    const char* de;
    const char* en;
    char32_t icon;
    QRgb farbe;
};

// The program's order of the types: palette, names, icons, colours.
const TypZeile kTypen[] = {
    {"table", "Tabelle", "Tabelle", 0xe265, 0xFF3FA69A},
    {"checklist", "Checkliste", "Checkliste", 0xe6b3, 0xFF52A05C},
    {"note", "Notiz", "Note", 0xe26c, 0xFFD9A441},
    {"photos", "Fotos", "Photos", 0xe413, 0xFF9B6FD1},
    {"datasheet", "Datenblatt", "Datenblatt", 0xf0c5, 0xFFD07A4E},
    {"links", "Links & Dateien", "Links & Dateien", 0xe157, 0xFF4A8FD4},
    {"budget", "Budgetrechner", "Budget calculator", 0xea5f, 0xFFD0607A},
    {"leihe", "Leihliste", "Rental list", 0xe933, 0xFF8E9B4A},
};

// Compares with case, so "table" is found and "Table" is not. The pointer leads into the static
// table and stays valid while the program runs; null means an unknown type, which callers must
// handle.
const TypZeile* typZeile(const QString& type) {
    for (const TypZeile& z : kTypen)
        if (type == QLatin1String(z.key)) return &z;
    return nullptr;
}

// A static inside the function exists from the first call on, whatever the order of static
// initialisation. It starts empty, which `modulJetzt` takes as the system clock, and is returned
// by reference so that `setzeModulUhr` can assign to it.
std::function<QDateTime()>& uhr() {
    static std::function<QDateTime()> u;
    return u;
}

}  // namespace

QString customModuleArt(const AppLocalizations& l, const QString& type) {
    const TypZeile* z = typZeile(type);
    return z ? l.waehle(QString::fromUtf8(z->de), QString::fromUtf8(z->en)) : type;
}

Icon _iconFor(const QString& type) {
    const TypZeile* z = typZeile(type);
    return z ? Icon{z->icon} : kDashboardCustomize;
}

QColor modulTypFarbe(const QString& type, const QColor& fallback) {
    const TypZeile* z = typZeile(type);
    return z ? QColor::fromRgba(z->farbe) : fallback;
}

// Passing an empty function brings the system clock back.
void setzeModulUhr(std::function<QDateTime()> u) { uhr() = std::move(u); }

QDateTime modulJetzt() { return uhr() ? uhr()() : QDateTime::currentDateTime(); }

QString _tag(const QDate& tag) {
    QString t = QStringLiteral("%1.%2.").arg(tag.day(), 2, 10, QLatin1Char('0')).arg(tag.month(), 2, 10, QLatin1Char('0'));
    // "Current year" is that of `modulJetzt`, so a clock that was set moves this limit too. With
    // the clock in 2025, 5 March 2026 gives "05.03.26". An invalid date has day, month and year 0
    // and comes out as "00.00.0".
    if (tag.year() != modulJetzt().date().year()) t += QString::number(tag.year() % 100);
    return t;
}

QColor _artFarbe(const QString& label) {
    // The labels are matched exactly, in upper case and cut to four characters as `_plakette`
    // makes them: "NUMB" and "PAGE" stand for the endings numbers and pages. A longer ending added
    // here must be cut the same way or it is not found.
    static const QList<std::pair<QStringList, QRgb>> tabelle = {
        {{"XLSX", "XLS", "CSV", "NUMB", "ODS"}, 0xFF52A05C},
        {{"DOCX", "DOC", "PAGE", "ODT", "RTF", "TXT"}, 0xFF4A8FD4},
        {{"PDF"}, 0xFFCE5B4E},
        {{"PNG", "JPG", "JPEG", "HEIC", "GIF", "WEBP"}, 0xFF9B6FD1},
        {{"MP3", "WAV", "AIFF", "M4A"}, 0xFFD9A441},
        {{"MOV", "MP4", "AVI", "MKV"}, 0xFFD07A4E},
        {{"WEB"}, 0xFF3FA69A},
    };
    for (const auto& [labels, farbe] : tabelle)
        if (labels.contains(label)) return QColor::fromRgba(farbe);
    return modulGrau();
}

Plakette _plakette(const QString& text) {
    const QString t = text.trimmed().toLower();
    QString l;
    if (t.startsWith(QStringLiteral("http"))) l = QStringLiteral("WEB");
    else if (t.contains(QLatin1Char('.'))) l = t.mid(t.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
    else l = QStringLiteral("—");
    // The cut comes before the colour lookup, whose table knows only the short forms: "NUMBERS"
    // becomes "NUMB" and is found as such.
    l = l.left(4);
    return {l, _artFarbe(l)};
}

Icon _fileIcon(const QString& eintrag) {
    const QString t = eintrag.trimmed().toLower();
    if (t.startsWith(QStringLiteral("http://")) || t.startsWith(QStringLiteral("https://")) ||
        t.startsWith(QStringLiteral("www.")))
        return ic::link;
    const qsizetype punkt = t.lastIndexOf(QLatin1Char('.'));
    // Without a dot the ending is empty; no row lists an empty ending, so the entry falls through
    // to the general icon at the end.
    const QString e = punkt < 0 ? QString() : t.mid(punkt + 1);
    // Endings stand here in lower case and at full length ("numbers", "pages"), unlike the cut
    // labels of `_artFarbe`. A new file kind needs a row in both tables to get its icon and its
    // badge colour.
    static const QList<std::pair<QStringList, char32_t>> tabelle = {
        {{"pdf"}, 0xe415},
        {{"xls", "xlsx", "csv", "numbers"}, 0xe265},
        {{"doc", "docx", "pages", "rtf", "txt"}, 0xe873},
        {{"ppt", "pptx", "key"}, 0xe41b},
        {{"png", "jpg", "jpeg", "gif", "heic", "tiff"}, 0xe3f4},
        {{"mp3", "wav", "aiff", "m4a", "flac"}, 0xe3a1},
        {{"mp4", "mov", "avi", "mkv"}, 0xe02c},
        {{"zip", "rar", "7z"}, 0xeb2c},
    };
    for (const auto& [endungen, code] : tabelle)
        if (endungen.contains(e)) return Icon{code};
    return Icon{0xe24d};
}

// ---- The link-or-copy question -----------------------------------------------------------

namespace {

// Blocks in `exec` until the dialog is closed. The dialog lives on the stack, and the widgets made
// without a parent are adopted through its layouts, so they are deleted with it on return. A null
// `kontext` gives a dialog without a parent.
std::optional<QString> frage(QWidget* kontext, const QColor& akzent, const QString& titel, const QString& linkText) {
    QDialog d(kontext ? kontext->window() : nullptr);
    d.setObjectName(QStringLiteral("frage-verknuepfen-oder-kopieren"));
    d.setWindowTitle(titel);
    d.setMaximumWidth(420);
    auto* v = new QVBoxLayout(&d);
    auto* t = label(titel, 15, true);
    t->setWordWrap(true);
    v->addWidget(t);
    v->addWidget(label(tr2s("Wie soll die Datei eingebunden werden?", "How should the file be embedded?"), 11, false,
                       modulGrau()));
    // Written only by a tap on an option, so Cancel, Escape and closing the window all leave it
    // empty.
    std::optional<QString> antwort;
    auto option = [&](const QString& wert, Icon icon, const QString& name, const QString& text) {
        auto* h = new Hoverable;
        h->setObjectName(QStringLiteral("frage-") + wert);
        auto* zeile = new QHBoxLayout(h);
        auto* i = new QLabel;
        i->setPixmap(alsQIcon(icon, akzent, 20).pixmap(20, 20));
        zeile->addWidget(i, 0, Qt::AlignTop);
        auto* spalte = new QVBoxLayout;
        spalte->addWidget(label(name, 12, true));
        auto* b = label(text, 10, false, modulGrau());
        b->setWordWrap(true);
        spalte->addWidget(b);
        zeile->addLayout(spalte, 1);
        h->setDruckSkala(0.98);
        // `wert` is copied because the call of `option` is long over when the tap comes; `d` and
        // `antwort` may be references, as both outlive `exec`.
        h->setTap([&d, &antwort, wert] {
            antwort = wert;
            d.accept();
        });
        // A plain child widget fills itself with its palette's Window colour only when this is on;
        // the hover tint below is set through that colour.
        h->setAutoFillBackground(true);
        h->setGestalter([h, akzent](bool hover, bool) {
            QPalette p = h->palette();
            p.setColor(QPalette::Window, hover ? mitAlpha(akzent, 0.10) : QColor(Qt::transparent));
            h->setPalette(p);
        });
        v->addWidget(h);
    };
    option(QStringLiteral("link"), ic::link, tr2s("Verknüpfen", "Link"), linkText);
    option(QStringLiteral("copy"), ic::save, tr2s("In Produktion kopieren", "Copy into the production"),
           tr2s("Kopie in voller Qualität in der App. Bleibt erhalten und reist mit Backups, braucht Speicherplatz.",
                "A full-quality copy inside the app. It stays and travels with backups, it needs disk space."));
    auto* abbrechen = new QPushButton(tr2s("Abbrechen", "Cancel"));
    abbrechen->setObjectName(QStringLiteral("frage-abbrechen"));
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    v->addWidget(abbrechen, 0, Qt::AlignRight);
    d.exec();
    return antwort;
}

}  // namespace

std::optional<QString> frageVerknuepfenOderKopieren(QWidget* kontext, const QColor& akzent, const QString& name,
                                                    int weitere) {
    QString titel = tr2(QStringLiteral("„") + name + QStringLiteral("“ hinzufügen"),
                        QStringLiteral("Add “") + name + QStringLiteral("”"));
    // With `weitere` 3 the title ends in "  + 3"; 0 or less leaves it as it is.
    if (weitere >= 1) titel += QStringLiteral("  + ") + QString::number(weitere);
    return frage(kontext, akzent, titel,
                 tr2s("Zeigt auf das Original an seinem Ort. Kein Speicherplatz, aber der Link bricht, wenn du die "
                      "Datei verschiebst.",
                      "Points at the original where it sits. No disk space, but the link breaks if you move the file."));
}

std::optional<QString> _askLinkOrCopy(QWidget* kontext, const QColor& akzent, const QString& name) {
    return frage(kontext, akzent,
                 tr2(QStringLiteral("„") + name + QStringLiteral("“ hinzufügen"),
                     QStringLiteral("Add “") + name + QStringLiteral("”")),
                 tr2s("Zeigt auf das Original an seinem Ort. Kein Speicherplatz, aber der Link bricht, wenn du die "
                      "Datei verschiebst.",
                      "Points to the original where it is. Uses no space, but the link breaks if you move the file."));
}

}  // namespace kulisso
