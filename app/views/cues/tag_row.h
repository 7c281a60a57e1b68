#pragma once
// The tags of one section for one cue: set and clear them, add a tag to the section,
// delete one from it, and open the tag dialog in which its colour and its effects on
// the department plans and the safety list are chosen. Everything goes through the
// state; the row keeps no copy of tags or values.

#include "views/dialoge/app_dialog.h"
#include "views/stand_ansicht.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kulisso {

class AppState;
class EtikettFlaeche;

// The 20 tag colours as circles in wrapped rows; the current one has a white ring.
class _TagColorGrid : public QWidget {
    Q_OBJECT
public:
    static const QList<uint32_t>& farben();
    _TagColorGrid(uint32_t aktuell, std::function<void(uint32_t)> onPick, QWidget* parent = nullptr);
    void setAktuell(uint32_t farbe);
    uint32_t aktuell() const { return aktuell_; }
    QWidget* kreis(int index) const;

private:
    uint32_t aktuell_;
    std::function<void(uint32_t)> onPick_;
    QList<QWidget*> kreise_;
};

// The tag dialog: colour and effects of one tag of a section, following every change
// of the state while it is open.
class _EtikettFenster : public AppDialog {
    Q_OBJECT
public:
    _EtikettFenster(QWidget* parent, AppState& state, const QString& sectionId, const QString& label,
                    const QString& gewerk, QWidget* inhalt, QPushButton* vorschlag, QPushButton* fertig);
    void aufbauen();
    QCheckBox* haken(const QString& key) const;
    _TagColorGrid* farbGitter() const { return gitter_; }

private:
    AppState& state_;
    QString sectionId_;
    QString label_;
    QString gewerk_;
    QList<std::pair<QString, QCheckBox*>> haken_;
    QList<std::pair<QLabel*, int>> ueberschriften_;
    _TagColorGrid* gitter_ = nullptr;
    QPushButton* vorschlag_ = nullptr;
    QPushButton* fertig_ = nullptr;

    friend class TagRow;
};

class TagRow : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr uint32_t kNeutral = 0xFF888780;

    TagRow(const QString& sectionId, const QString& sectionLabel, AppState& state, const QString& sceneId,
           const QString& cueId, QWidget* parent = nullptr);

    void setSectionLabel(const QString& label);
    QString sectionId() const { return sectionId_; }
    void _etikettFenster(const QString& label);
    void _confirmDeleteTag(const QString& label);

    // The tags are painted by the row's chip area, one item each, in the section's
    // order: a row per section of every open card made dozens of widgets.
    QWidget* chipFlaeche() const;
    QStringList etiketten() const;
    // A tag's chip in the chip area's coordinates (empty when the row has none), its
    // tip, and whether it shows the lightning of a tag with effects, carries a "×"
    // and is a value no tag of the section matches.
    QRect chipRect(const QString& label) const;
    QRect chipWegRect(const QString& label) const;
    QString chipTip(const QString& label) const;
    bool chipWirkt(const QString& label) const;
    bool chipMitWeg(const QString& label) const;
    bool chipFremd(const QString& label) const;
    QPushButton* addKnopf() const { return add_; }
    QLineEdit* addFeld() const { return feld_; }
    bool adding() const { return adding_; }
    _EtikettFenster* fenster() const { return fenster_; }

protected:
    void aufbauen() override;
    // Only what the view of its cue shows (not a selection, a tab or another cue).
    bool betrifftMich(const Aenderung& a) const override { return a.betrifftCueAnsicht(sceneId_, cueId_); }

private:
    void addingSetzen(bool an);
    void neuerTag();

    QString sectionId_;
    QString sectionLabel_;
    AppState& state_;
    QString sceneId_;
    QString cueId_;
    bool adding_ = false;
    QLabel* kopf_ = nullptr;
    EtikettFlaeche* flaeche_ = nullptr;
    QWidget* addBox_ = nullptr;
    QPushButton* add_ = nullptr;
    QLineEdit* feld_ = nullptr;
    QToolButton* feldWeg_ = nullptr;
    QPointer<_EtikettFenster> fenster_;
    // What the chips were last made from (see `aufbauen`).
    bool gezeigt_ = false;
    QString gezeigtGewerk_;
    QStringList gezeigtWerte_;
};

}  // namespace kulisso
