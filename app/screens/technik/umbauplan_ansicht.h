#pragma once
// The set-change plan: every stage-technology cue with the change that hangs on it,
// then the changes without a listed cue; the picked one in full in its card, or the
// run sheets per person. Only the list rows in view are built.

#include "views/stand_ansicht.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;
class QStackedWidget;

namespace kulisso {

class AppState;
class AnsichtKopf;
class SichtListe;
struct Production;
struct UmbauListenEintrag;

// The card of one entry: kind, planned and needed time, the fly moves at the cue, the
// task chart and the task table; keyed by the entry's cue id (or its change's id).
class _UmbauKarte : public QWidget {
    Q_OBJECT
public:
    _UmbauKarte(AppState& state, QWidget* parent = nullptr);
    // Shows the entry of that key; the fields stay while the entry and its rows stay.
    void zeigen(const QString& schluessel);
    const QString& schluessel() const { return schluessel_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    // A change of language builds the card again in the new one.
    void changeEvent(QEvent* e) override;

private:
    void bauen(const Production& p, const UmbauListenEintrag& e);
    QString umbauHolen();  // the entry's change, made for a bare cue

    AppState& s_;
    QString schluessel_;
    QString gestalt_ = QStringLiteral("?");
    QBoxLayout* spalte_;
    QList<std::function<void()>> auffrischen_;
    bool rot_ = false;
};

// The run sheets: per person, the tasks in show order.
class _Laufzettel : public QWidget {
    Q_OBJECT
public:
    _Laufzettel(AppState& state, QWidget* parent = nullptr);
    void auffrischen();

private:
    AppState& s_;
    QBoxLayout* spalte_;
};

class _UmbauplanView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _UmbauplanView(AppState& state, QWidget* parent = nullptr);
    // Picks the entry of a key ("umbau-cue-<cue>" or "umbau-ohne-<change>").
    void _waehle(const QString& schluessel);
    void setJePerson(bool an);
    bool jePerson() const { return jePerson_; }
    // The key of the entry shown now; empty for none.
    QString gewaehlt() const;
    _UmbauKarte* karte() const { return karte_; }
    SichtListe* liste() const { return liste_; }

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void kopfBauen();
    void anordnen();
    // Puts the head, the chooser and the empty-list line where the layout of the width has them.
    void schmalOderBreit();

    AppState& s_;
    std::optional<QString> cueId_, umbauId_;
    bool jePerson_ = false;
    bool breit_ = true;
    QString gewaehlt_;
    QWidget* leer_;
    QWidget* inhalt_;
    QWidget* kopfPlatz_;
    AnsichtKopf* kopf_ = nullptr;
    QWidget* listenSpalte_;
    SichtListe* liste_;
    QWidget* keineCues_;
    QWidget* wahl_;
    QScrollArea* detail_;
    QVBoxLayout* aussen_ = nullptr;  // the page: head, then the row of list and detail
    QVBoxLayout* rechts_ = nullptr;  // beside the list: chooser, empty-list line, detail
    QVBoxLayout* schmal_ = nullptr;  // the top of the scrolling detail column
    QStackedWidget* detailStapel_;
    _UmbauKarte* karte_;
    _Laufzettel* laufzettel_;
};

}  // namespace kulisso
