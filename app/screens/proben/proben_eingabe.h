#pragma once
// The note input of the rehearsal screen: the seven category buttons with the context
// badge, the quick templates of the selected category, the multi-line field that
// colours the role names it recognises, the add button and the line of roles found.
//
// Enter adds the note right after the current frame; Shift+Enter breaks the line; Up
// and Down (not their repeats) step through the cues. Every change the user makes to the
// text tells the live session whether something is being typed; changes made by the
// program (a template, clearing after adding) tell nothing.
//
// The text typed and not yet added is kept as the draft of its production
// (notiz_entwurf.h): a second after the last change, when another production becomes
// current, and at the quit before the state's last write. The field shows the current
// production's draft: at the next start, and after a switch of production.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QLabel;
class QHBoxLayout;
class QTimer;

namespace kulisso {

class AppState;
class ProbenChip;
class RollenTextController;
class FliessLayout;

class ProbenEingabe : public QWidget {
    Q_OBJECT
public:
    struct Aktionen {
        std::function<void()> hinzufuegen;        // add the note in the field
        std::function<void(int richtung)> cue;    // previous (-1) or next (+1) cue
        std::function<void(bool tippt)> tippen;   // the user changed the text
    };
    ProbenEingabe(AppState& state, Aktionen aktionen, QWidget* parent = nullptr);
    ~ProbenEingabe() override;

    // Brings category look, badge, templates and roles up to date.
    void zeigen();
    QString text() const;
    // Replaces the text as the program (no typing indicator).
    void setzeText(const QString& text);
    const QString& kategorie() const { return kategorie_; }
    void setzeKategorie(const QString& key);
    // Appends a template phrase to the text, caret at the end, focus in the field.
    void vorlageEinfuegen(const QString& phrase);

    QPlainTextEdit* feld() const { return feld_; }
    RollenTextController* faerber() const { return faerber_; }
    ProbenChip* kategorieKnopf(const QString& key) const { return knoepfe_.value(key); }
    QList<ProbenChip*> vorlagenChips() const;
    QWidget* erkannt() const { return erkannt_; }
    QLabel* kontextBadge() const { return kontext_; }
    ProbenChip* hinzufuegenKnopf() const { return plus_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void vorlagenBauen();
    void rollenZeigen();
    void feldHoehe();
    // Keeps the text as the draft of its production when it differs from the one kept.
    void entwurfSichern();
    // When another production is current: keeps the text for the one it was typed for
    // and shows the current one's draft.
    void entwurfDerProduktion();

    AppState& state_;
    Aktionen aktionen_;
    QString kategorie_ = QStringLiteral("licht");
    QHash<QString, ProbenChip*> knoepfe_;
    QLabel* kontext_ = nullptr;
    QWidget* vorlagen_ = nullptr;
    QHBoxLayout* vorlagenZeile_ = nullptr;
    QString vorlagenFuer_;
    bool vorlagenEnglisch_ = false;
    QPlainTextEdit* feld_ = nullptr;
    RollenTextController* faerber_ = nullptr;
    ProbenChip* plus_ = nullptr;
    QWidget* erkannt_ = nullptr;
    QLabel* erkanntText_ = nullptr;
    FliessLayout* erkanntChips_ = nullptr;
    QStringList erkanntIds_;
    bool programm_ = false;
    quint64 rollenStand_ = 0;
    const void* rollenProduktion_ = nullptr;
    QTimer* entwurfUhr_ = nullptr;
    QString entwurf_;     // the draft as last kept
    // The production the text in the field belongs to; none before the first look.
    std::optional<QString> entwurfFuer_;
};

}  // namespace kulisso
