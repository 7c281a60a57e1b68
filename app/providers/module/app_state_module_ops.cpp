/*
 * Changes the custom modules of the current production and the template list that is kept apart
 * from it. Most changes pass a lambda to aendereModul, which finds the module by id, runs the
 * lambda and saves through gesichert only if it returns true. The template functions share one
 * list cached in the state: vorlagenListe fills it on first use, and vorlagenSchreiben writes it
 * back as a whole after a change. A file import copies on a worker thread and comes back to the
 * state's thread before it touches a module.
 */
#include "providers/module/app_state_module_ops.h"

#include "models/custom_module.h"
#include "providers/app_state.h"
#include "utils/absturz/crash_log.h"
#include "providers/tafel/app_state_tafel_ops.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/module/modules_pdf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>
#include <limits>

namespace kulisso::AppStateModuleOps {

namespace {

const QString kVorlagenSchluessel = QStringLiteral("moduleTemplates");
// Where a stored template value that could not be read is kept before a new list
// replaces it: the user's templates are never written over unseen.
const QString kVorlagenUnlesbar = QStringLiteral("moduleTemplatesUnlesbar");

// The index is signed, so -1 is refused instead of turning into a huge number. An empty list
// accepts no index.
bool imBereich(qsizetype i, qsizetype n) { return i >= 0 && i < n; }

// The save step and the notice of one changed module.
void gesichert(AppState& s, const QString& id) {
    // The id is only passed on, not looked up: deleteCustomModule calls this when the module is
    // already gone.
    s.aendern(Aenderung::Produktion, id);
    s.persistAndNotify();
}

// Runs `aenderung` on the module and saves when it is there and the change says it
// changed something; nothing at all otherwise.
template <class F>
void aendereModul(AppState& s, const QString& id, F&& aenderung) {
    CustomModule* m = _module(s, id);
    if (!m) return;
    // Many callers write `return change, true;`: the comma operator carries out the change and
    // yields true. Setting a value equal to the old one therefore saves as well.
    if (!aenderung(*m)) return;
    gesichert(s, id);
}

// Gives a new module its starting title and content. The texts are German whatever the program's
// language, and an unknown type leaves the module as its constructor made it.
void fuelleNachTyp(CustomModule& m) {
    const QString& t = m.type;
    if (t == u"table") {
        m.title = QStringLiteral("Neue Tabelle");
        m.columns = {QStringLiteral("Spalte 1"), QStringLiteral("Spalte 2"), QStringLiteral("Spalte 3")};
        // Two blank rows of three empty cells, as wide as the three columns above.
        m.rows = {QStringList(3), QStringList(3)};
    } else if (t == u"checklist") {
        m.title = QStringLiteral("Neue Checkliste");
        m.items = {CustomCheckItem{}};
    } else if (t == u"note") {
        m.title = QStringLiteral("Notiz");
    } else if (t == u"photos") {
        m.title = QStringLiteral("Fotos");
    } else if (t == u"datasheet") {
        m.title = QStringLiteral("Datenblatt");
        m.columns = {QStringLiteral("Feld"), QStringLiteral("Wert")};
        m.rows = {QStringList(2), QStringList(2)};
    } else if (t == u"links") {
        m.title = QStringLiteral("Links & Dateien");
        m.columns = {QStringLiteral("Titel"), QStringLiteral("Pfad / URL")};
        m.rows = {QStringList(2)};
    } else if (t == u"budget") {
        m.title = QStringLiteral("Budget");
        m.posten = {KostenPosten{}};
    } else if (t == u"leihe") {
        m.title = QStringLiteral("Leihliste");
        m.leihe = {LeihEintrag{}};
    }
}

// ---- Templates -------------------------------------------------------------------------

// The cached list, read on first use once the box is open; null while it is not (a
// read then would find nothing and, cached, would be written over the stored list).
QList<Json>* vorlagenListe(AppState& s) {
    // The pointer leads into the state's own cache, so changes made through it are seen by the
    // next caller; they reach the box only with vorlagenSchreiben.
    if (s.modulVorlagen) return &*s.modulVorlagen;
    if (!s.boxReady) return nullptr;
    QList<Json> liste;
    const QuelmValue wert = s._boxWert(kVorlagenSchluessel);
    if (!wert.isNull()) {
        // The templates are stored as one JSON text. An empty text counts as an empty list and not
        // as an error, while a value of another kind is reported with its type name.
        const QuelmText* text = wert.getIf<QuelmText>();
        QString fehler;
        if (!text) {
            fehler = QStringLiteral("kein Text: ") + quelmTypeName(wert);
        } else if (!text->utf8().isEmpty()) {
            // A parse error must not escape to whoever just opened the template menu; it becomes
            // the reason noted below, and the list stays empty.
            try {
                Json a = liesJsonBegrenzt(text->utf8().toStdString());
                if (a.is_array())
                    for (Json& e : a) liste.append(std::move(e));
                else
                    fehler = QStringLiteral("keine Liste");
            } catch (const std::exception& e) {
                fehler = QString::fromUtf8(e.what());
            }
        }
        // The empty list is cached right after this, so the old value is set aside and recorded
        // once and not again at every call.
        if (!fehler.isEmpty()) {
            s._put(kVorlagenUnlesbar, wert);
            CrashLog::record(QStringLiteral("Modulvorlagen unlesbar, bewahrt unter \"%1\": %2")
                                 .arg(kVorlagenUnlesbar, fehler),
                             std::nullopt, QStringLiteral("module-templates"));
        }
    }
    s.modulVorlagen = std::move(liste);
    return &*s.modulVorlagen;
}

// Writes the whole list, including elements that are no object. moduleTemplates skips those, but
// they survive a save or delete of another template.
void vorlagenSchreiben(AppState& s) {
    if (!s.boxReady || !s.modulVorlagen) return;
    Json a = Json::array();
    for (const Json& e : std::as_const(*s.modulVorlagen)) a.push_back(e);
    s._put(kVorlagenSchluessel, QString::fromStdString(a.dump()));
}

// A missing key and a value that is no text both give the empty text. A caller that must tell them
// from a stored empty text checks the key itself, as moduleTemplates does.
QString textUnter(const Json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? qText(*it) : QString();
}

}  // namespace

// fuelleNachTyp has a branch for each of these keys, so a new type needs an entry in both places.
// addCustomModule does not check its type against this list.
const QStringList& modulTypen() {
    static const QStringList t = {QStringLiteral("table"),  QStringLiteral("checklist"), QStringLiteral("note"),
                                  QStringLiteral("photos"), QStringLiteral("datasheet"), QStringLiteral("links"),
                                  QStringLiteral("budget"), QStringLiteral("leihe")};
    return t;
}

// ---- Finding --------------------------------------------------------------------------

QList<const CustomModule*> modulesForGewerk(const AppState& s, const QString& gewerk) {
    QList<const CustomModule*> r;
    if (const Production* p = s.currentProduction())
        for (const CustomModule& m : p->customModules)
            if (m.gewerk == gewerk) r.append(&m);
    return r;
}

// The pointer is good until the module list changes. Work that spans a wait has to keep the id and
// look the module up again, as addModuleFile does.
CustomModule* _module(AppState& s, const QString& id) {
    Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (CustomModule& m : p->customModules)
        if (m.id == id) return &m;
    return nullptr;
}

const CustomModule* _module(const AppState& s, const QString& id) {
    const Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (const CustomModule& m : p->customModules)
        if (m.id == id) return &m;
    return nullptr;
}

QList<const CustomModule*> modulesNotInChecklists(const AppState& s) {
    QList<const CustomModule*> r;
    if (const Production* p = s.currentProduction())
        for (const CustomModule& m : p->customModules)
            if (!m.inChecklists) r.append(&m);
    return r;
}

// A card belongs to a module when its kind is "modul" and its `bezug` holds the module's id.
// modulAufsWhiteboard relies on this test to lay no second card.
bool modulAufDemWhiteboard(const AppState& s, const QString& id) {
    const Production* p = s.currentProduction();
    if (!p) return false;
    return std::any_of(p->tafel.cbegin(), p->tafel.cend(),
                       [&](const TafelElement& e) { return e.art == u"modul" && e.bezug == id; });
}

// ---- Creating, deleting, general changes ---------------------------------------------

QString addCustomModule(AppState& s, const QString& gewerk, const QString& type) {
    Production* p = s.currentProduction();
    if (!p) return {};
    CustomModule m(gewerk, type);
    fuelleNachTyp(m);
    // The list takes a copy, so `m` remains usable for its id afterwards.
    p->customModules.append(m);
    gesichert(s, m.id);
    return m.id;
}

void deleteCustomModule(AppState& s, const QString& id) {
    if (Production* p = s.currentProduction())
        p->customModules.removeIf([&](const CustomModule& m) { return m.id == id; });
    gesichert(s, id);
}

void setCustomModuleTitle(AppState& s, const QString& id, const QString& title) {
    aendereModul(s, id, [&](CustomModule& m) { return m.title = title, true; });
}

void setModuleInChecklists(AppState& s, const QString& id, bool an) {
    aendereModul(s, id, [&](CustomModule& m) { return m.inChecklists = an, true; });
}

void modulAendern(AppState& s, const QString& id, const std::function<void(CustomModule&)>& aenderung) {
    aendereModul(s, id, [&](CustomModule& m) { return aenderung(m), true; });
}

// ---- Rows and columns -----------------------------------------------------------------

void addModuleRow(AppState& s, const QString& id) {
    // The row is as wide as the table is now: three columns give three empty cells.
    aendereModul(s, id, [](CustomModule& m) { return m.rows.append(QStringList(m.columns.size())), true; });
}

void removeModuleRow(AppState& s, const QString& id, int row) {
    aendereModul(s, id, [&](CustomModule& m) {
        if (!imBereich(row, m.rows.size())) return false;
        m.rows.removeAt(row);
        // `rowDone` runs parallel to the rows but may be shorter, as it grows only when a row is
        // ticked. With four rows and [false, true], removing row 0 leaves [true], so the tick
        // stays with its row; removing row 3 leaves the list alone.
        if (row < m.rowDone.size()) m.rowDone.removeAt(row);
        return true;
    });
}

void setModuleCell(AppState& s, const QString& id, int row, int column, const QString& text) {
    aendereModul(s, id, [&](CustomModule& m) {
        if (!imBereich(row, m.rows.size()) || column < 0) return false;
        // Rows may be shorter than the column list. Setting column 2 in a row with one cell first
        // appends two empty ones; without them the index would lie outside the row.
        QStringList& z = m.rows[row];
        while (z.size() <= column) z.append(QString());
        z[column] = text;
        return true;
    });
}

void toggleModuleRowDone(AppState& s, const QString& id, int row) {
    aendereModul(s, id, [&](CustomModule& m) {
        if (row < 0) return false;
        while (m.rowDone.size() <= row) m.rowDone.append(false);
        // With an empty list and row 2, the padding gives three times false and the flip turns the
        // third into true.
        m.rowDone[row] = !m.rowDone[row];
        return true;
    });
}

void addModuleColumn(AppState& s, const QString& id) {
    aendereModul(s, id, [](CustomModule& m) {
        // The count is read before the append, so a table with three columns gets "Spalte 4".
        m.columns.append(QStringLiteral("Spalte ") + QString::number(m.columns.size() + 1));
        for (QStringList& z : m.rows) z.append(QString());
        return true;
    });
}

void removeModuleColumn(AppState& s, const QString& id, int column) {
    aendereModul(s, id, [&](CustomModule& m) {
        if (!imBereich(column, m.columns.size())) return false;
        m.columns.removeAt(column);
        // A row can have fewer cells than there are columns, so the cell is removed only where it
        // exists.
        for (QStringList& z : m.rows)
            if (column < z.size()) z.removeAt(column);
        return true;
    });
}

void setModuleColumnName(AppState& s, const QString& id, int column, const QString& name) {
    aendereModul(s, id, [&](CustomModule& m) {
        if (!imBereich(column, m.columns.size())) return false;
        return m.columns[column] = name, true;
    });
}

void entferneLeereModulZeilen(AppState& s, const QString& id) {
    // A cell with nothing but spaces counts as blank, and a row without any cells goes too, since
    // all_of is true for an empty range.
    if (CustomModule* m = _module(s, id))
        m->rows.removeIf([](const QStringList& z) {
            return std::all_of(z.cbegin(), z.cend(), [](const QString& c) { return c.trimmed().isEmpty(); });
        });
    gesichert(s, id);
}

// ---- Check items, note, photos ---------------------------------------------------------

void addModuleCheckItem(AppState& s, const QString& id) {
    aendereModul(s, id, [](CustomModule& m) { return m.items.append(CustomCheckItem{}), true; });
}

void removeModuleCheckItem(AppState& s, const QString& id, int index) {
    aendereModul(s, id, [&](CustomModule& m) {
        if (!imBereich(index, m.items.size())) return false;
        return m.items.removeAt(index), true;
    });
}

void setModuleCheckText(AppState& s, const QString& id, int index, const QString& text) {
    aendereModul(s, id, [&](CustomModule& m) {
        if (!imBereich(index, m.items.size())) return false;
        return m.items[index].text = text, true;
    });
}

void toggleModuleCheck(AppState& s, const QString& id, int index) {
    aendereModul(s, id, [&](CustomModule& m) {
        if (!imBereich(index, m.items.size())) return false;
        return m.items[index].done = !m.items[index].done, true;
    });
}

void setModuleNote(AppState& s, const QString& id, const QString& text) {
    aendereModul(s, id, [&](CustomModule& m) { return m.text = text, true; });
}

void addModulePhoto(AppState& s, const QString& id, const QString& data) {
    // The photo text is stored as it is handed over, with an empty caption that
    // setModulePhotoCaption can fill later.
    aendereModul(s, id, [&](CustomModule& m) { return m.photos.append(CustomPhoto{data, {}}), true; });
}

void setModulePhotoCaption(AppState& s, const QString& id, int index, const QString& caption) {
    aendereModul(s, id, [&](CustomModule& m) {
        if (!imBereich(index, m.photos.size())) return false;
        return m.photos[index].caption = caption, true;
    });
}

void removeModulePhoto(AppState& s, const QString& id, int index) {
    aendereModul(s, id, [&](CustomModule& m) {
        if (!imBereich(index, m.photos.size())) return false;
        return m.photos.removeAt(index), true;
    });
}

// ---- Files -----------------------------------------------------------------------------

QFuture<ModulDateiImport> importModuleFile(AppState& s, const QString& quelle) {
    // The worker gets copies of both paths and no reference to the state, which belongs to another
    // thread and may be gone before the copy ends.
    const QString support = s.supportDir;
    return QtConcurrent::run([support, quelle] { return kopiereInModulOrdner(support, quelle); });
}

void addModuleFile(AppState& s, const QString& id, const QString& quelle,
                   std::function<void(const ModulDateiImport&)> fertig) {
    // The import outlives this call, so the continuation holds its own copies of the arguments.
    // Passing &s as the context makes it run in the state's thread, where the module list may be
    // changed.
    QPointer<AppState> sp(&s);
    importModuleFile(s, quelle).then(&s, [sp, id, quelle, fertig](const ModulDateiImport& e) {
        // The module may have been deleted, or another production opened, while the file was
        // copied. aendereModul then finds nothing and adds no row, although the outcome passed on
        // still says the copy succeeded.
        if (sp && e.ok())
            aendereModul(*sp, id, [&](CustomModule& m) { return m.rows.append(QStringList{basisName(quelle), e.pfad}), true; });
        // Called for success and failure alike, and after the row was added, so the callback
        // already sees it.
        if (fertig) fertig(e);
    });
}

void addModuleFileLink(AppState& s, const QString& id, const QString& pfad) {
    aendereModul(s, id, [&](CustomModule& m) { return m.rows.append(QStringList{basisName(pfad), pfad}), true; });
}

// ---- Whiteboard ------------------------------------------------------------------------

bool modulAufsWhiteboard(AppState& s, const QString& id) {
    Production* p = s.currentProduction();
    const CustomModule* m = _module(s, id);
    if (!p || !m || modulAufDemWhiteboard(s, id)) return false;
    double x = 0, y = 0;
    // The first card of the department sets the values outright because coordinates can be
    // negative. A single card at x = -500 with width 200 ends at -300; a maximum that started from
    // 0 would ignore it.
    bool erstes = true;
    for (const TafelElement& e : std::as_const(p->tafel)) {
        if (e.gewerk != m->gewerk) continue;
        // x becomes the rightmost edge and y the topmost position of the department's cards; cards
        // of other departments do not count.
        x = erstes ? e.x + e.b : std::max(x, e.x + e.b);
        y = erstes ? e.y : std::min(y, e.y);
        erstes = false;
    }
    // A gap of 60 to the rightmost card: an edge at -300 puts the new card at -240. A department
    // with no cards yet starts at (0, 0) without the gap.
    if (!erstes) x += 60;
    TafelElement karte(m->gewerk, QStringLiteral("modul"));
    karte.bezug = m->id;
    karte.x = x, karte.y = y;
    // The card's size depends on the module's type alone, not on how much the module holds.
    const KartenMass mass = modulKartenMass(m->type);
    karte.b = mass.breite, karte.h = mass.hoehe;
    // The number is the colour for a department that modulGewerkFarbe has none for.
    karte.farbe = modulGewerkFarbe(m->gewerk).value_or(0xFFF2D46B);
    p->tafel.append(karte);
    gesichert(s, id);
    return true;
}

// ---- Templates -------------------------------------------------------------------------

QList<ModulVorlage> moduleTemplates(AppState& s) {
    QList<ModulVorlage> r;
    const QList<Json>* liste = vorlagenListe(s);
    if (!liste) return r;
    for (const Json& t : *liste) {
        if (!t.is_object()) continue;
        ModulVorlage v{textUnter(t, "id"), textUnter(t, "name"), QString()};
        // Only a missing name or one that is no text is replaced; a stored empty name stays empty.
        if (!t.contains("name") || !t["name"].is_string()) v.name = QStringLiteral("Vorlage");
        const auto modul = t.find("module");
        if (modul != t.end() && modul->is_object()) v.type = textUnter(*modul, "type");
        // "table" stands in when there is no module object or it has no type key. A type that is
        // there but is no text stays empty.
        if (modul == t.end() || !modul->is_object() || !modul->contains("type")) v.type = QStringLiteral("table");
        r.append(v);
    }
    return r;
}

void saveModuleAsTemplate(AppState& s, const QString& id, const QString& name) {
    const CustomModule* m = _module(s, id);
    QList<Json>* liste = vorlagenListe(s);
    if (!m || !liste) return;
    QString n = name.trimmed();
    // The fallbacks run in order: a name of spaces gives way to the module's title, and an empty
    // title to "Vorlage".
    if (n.isEmpty()) n = m->title;
    if (n.isEmpty()) n = QStringLiteral("Vorlage");
    Json t = Json::object();
    t["id"] = jText(neueId());
    t["name"] = jText(n);
    // A snapshot of the module as it is now; later edits of the module do not reach the template.
    t["module"] = m->toJson();
    liste->append(std::move(t));
    vorlagenSchreiben(s);
    // This is a change of the settings and not of the production, so only listeners are told and
    // persistAndNotify is not called.
    s.aendern(Aenderung::Einstellungen);
    s.notifyListeners();
}

void deleteModuleTemplate(AppState& s, const QString& templateId) {
    QList<Json>* liste = vorlagenListe(s);
    if (!liste) return;
    // Elements that are no object are kept, as their id cannot be read.
    liste->removeIf([&](const Json& t) { return t.is_object() && textUnter(t, "id") == templateId; });
    vorlagenSchreiben(s);
    s.aendern(Aenderung::Einstellungen);
    s.notifyListeners();
}

void insertModuleFromTemplate(AppState& s, const QString& templateId, const QString& gewerk) {
    Production* p = s.currentProduction();
    const QList<Json>* liste = vorlagenListe(s);
    if (!p || !liste) return;
    for (const Json& t : *liste) {
        if (!t.is_object() || textUnter(t, "id") != templateId) continue;
        const auto modul = t.find("module");
        // A template without a module map has nothing to insert.
        if (modul == t.end() || !modul->is_object()) return;
        // Stored templates may hold anything, so a failure while building the module is recorded
        // instead of thrown on. The append comes after the conversion, so a template that cannot
        // be read leaves the production unchanged and unsaved.
        try {
            // cloneFresh takes the target department, so a template can be inserted in a
            // department other than the one it was saved from.
            const CustomModule neu = CustomModule::fromJson(*modul).cloneFresh(gewerk);
            p->customModules.append(neu);
            gesichert(s, neu.id);
        } catch (const std::exception& e) {
            CrashLog::record(e, std::nullopt, QStringLiteral("module-templates"));
        }
        // The search ends at the first template with the id, whether inserting it worked or not.
        return;
    }
}

// ---- PDF -------------------------------------------------------------------------------

ModulesPdfDaten modulesPdfDaten(const AppState& s, const QString& gewerk) {
    ModulesPdfDaten d;
    d.englisch = s.tr().istEnglisch();
    d.gewerk = gewerk;
    d.gewerkLabel = gewerkLabel(s.tr(), gewerk);
    if (const Production* p = s.currentProduction()) d.produktion = p->name;
    // The modules are copied by value because the pointers hold only until the module list
    // changes, while the PDF may still be in the making after this call.
    for (const CustomModule* m : modulesForGewerk(s, gewerk)) d.module.append(*m);
    d.budget = AppStateTafelOps::tafelBudget(s, gewerk);
    d.kosten = AppStateTafelOps::gewerkKosten(s, gewerk);
    d.heute = QDate::currentDate();
    return d;
}

QFuture<QByteArray> modulesPdf(const AppState& s, const QString& gewerk) {
    return ModulesPdf::generate(modulesPdfDaten(s, gewerk));
}

}  // namespace kulisso::AppStateModuleOps
