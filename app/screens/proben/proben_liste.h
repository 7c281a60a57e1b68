#pragma once
// The filter bar and the notes list of the rehearsal screen. The bar shows the four
// filters with their counts over all notes of the production; the list shows the
// filtered notes as cards, in two columns from 760 wide (dealt left, right, left …),
// else in one. Cards are kept per note id, so a card keeps its edit, its hover and its
// place while the list changes around it.

#include "screens/proben/proben_karte.h"
#include "screens/proben/proben_kategorien.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;
class QStackedWidget;

namespace kulisso {

class AppState;
class ProbenChip;
class EmptyState;

class ProbenFilterLeiste : public QWidget {
    Q_OBJECT
public:
    ProbenFilterLeiste(ProbenFilter& filter, std::function<void()> geaendert, QWidget* parent = nullptr);
    // Counts and looks from the production's whole list of notes.
    void zeigen(const Production* p);
    // Where the role menu reads the production when it opens.
    void setProduktionsQuelle(std::function<const Production*()> quelle) { quelle_ = std::move(quelle); }
    QLineEdit* suchfeld() const { return suche_; }
    QToolButton* rollenKnopf() const { return rollen_; }
    ProbenChip* kategorieChip(const QString& key) const;
    ProbenChip* statusChip(const QString& key) const;

private:
    void rollenMenue();
    ProbenFilter& filter_;
    std::function<void()> geaendert_;
    QHash<QString, ProbenChip*> kategorien_;
    QHash<QString, ProbenChip*> status_;
    QToolButton* rollen_ = nullptr;
    QLineEdit* suche_ = nullptr;
    std::function<const Production*()> quelle_;
};

class ProbenNotizListe : public QWidget {
    Q_OBJECT
public:
    static constexpr int kZweiSpaltenAb = 760;

    ProbenNotizListe(AppState& state, ProbenNotizKarte::Loeschen loeschen, ProbenNotizKarte::Speichern speichern,
                     QWidget* parent = nullptr);
    // Shows `notizen` (pointers into `p`, valid for this call) in this order. `gefiltert`:
    // the production has notes and the filters left out those not shown, so an empty
    // list says that nothing matches, not that there are no notes.
    void zeigen(const Production* p, const QList<const RehearsalNote*>& notizen, bool englisch, bool gefiltert = false);
    ProbenNotizKarte* karte(const QString& id) const { return karten_.value(id); }
    QStringList ids() const { return ids_; }
    // 1 or 2, by the width available.
    int spalten() const { return spalten_; }
    // Which column a card stands in (0 left, 1 right), -1 for none.
    int spalteVon(const QString& id) const;
    bool leer() const;
    QScrollArea* flaeche() const { return scroll_; }
    EmptyState* leerAnsicht() const { return leer_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void legen();
    void leerTexte();
    AppState& state_;
    bool gefiltert_ = false;
    ProbenNotizKarte::Loeschen loeschen_;
    ProbenNotizKarte::Speichern speichern_;
    QStackedWidget* stapel_ = nullptr;
    EmptyState* leer_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* inhalt_ = nullptr;
    QVBoxLayout* spalte_[2] = {nullptr, nullptr};
    QHash<QString, QPointer<ProbenNotizKarte>> karten_;
    QStringList ids_;
    int spalten_ = 1;
};

// What a card shows of a note.
ProbenNotizKarte::Daten probenKartenDaten(const Production* p, const RehearsalNote& n,
                                          const QHash<QString, const Role*>& rollen, bool englisch);

}  // namespace kulisso
