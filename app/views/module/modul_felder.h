#pragma once
// The small controls every module body shares: the inline text field, the add chip
// and the date chip.

#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace kulisso {

class StandFeld;
class StandTextFeld;

// A text field bound to one value of a module: every keystroke hands the whole text
// to `aenderung`; a new value from the state shows unless the user is typing here.
class ModulFeld : public QWidget {
    Q_OBJECT
public:
    struct Art {
        QString hint;
        bool boxed = true;
        bool mehrzeilig = false;  // grows with its text, Return makes a new line
        int minZeilen = 1;
        qreal pt = 13;
        bool fett = false;
        // One line only: report when the edit ends (Enter, Tab, leaving), not at every
        // key, as a number field does ("1,5" never passes through "1,").
        bool beimVerlassen = false;
    };
    ModulFeld(const QString& wert, Art art, std::function<void(const QString&)> aenderung, QWidget* parent = nullptr);
    void setWert(const QString& wert);
    void setGestrichen(bool an);
    QString text() const;
    bool wirdBearbeitet() const;
    // The editing widget (a StandFeld or a StandTextFeld).
    QWidget* editor() const;

private:
    void hoeheAnpassen();
    StandFeld* zeile_ = nullptr;
    StandTextFeld* text_ = nullptr;
    Art art_;
};

// The small add chip ("+ Zeile", "+ Feld", …): neutral at rest, the accent under the mouse.
class ModulPlusKnopf : public Hoverable {
    Q_OBJECT
public:
    ModulPlusKnopf(Icon icon, const QString& label, const QColor& akzent, std::function<void()> tap,
                   QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QString label() const { return label_; }
    void setLabel(const QString& label);

protected:
    void malen(QPainter& p) override;

private:
    Icon icon_;
    QString label_;
    QColor akzent_;
};

// The date chip: `_tag` of the day or "–", red when overdue; a tap opens a date picker,
// the × beside it removes the day.
class TagFeld : public QWidget {
    Q_OBJECT
public:
    TagFeld(std::optional<QDate> tag, std::function<void(std::optional<QDate>)> aenderung, bool ueberfaellig,
            const QColor& akzent, QWidget* parent = nullptr);
    void setzen(std::optional<QDate> tag, bool ueberfaellig);
    QString text() const;
    bool hatEntfernen() const;
    void waehlen();  // opens the picker

private:
    std::optional<QDate> tag_;
    bool ueberfaellig_ = false;
    std::function<void(std::optional<QDate>)> aenderung_;
    QColor akzent_;
    QToolButton* chip_ = nullptr;
    QToolButton* weg_ = nullptr;
};

}  // namespace kulisso
