#pragma once
// The dialog in which a colour filter is picked from the catalogue: brand buttons, a
// family menu and a search over code and name, the matching filters as tiles. A tile
// calls the choice callback; the callback closes the dialog (callers close it first
// and then record the choice). The close icon closes it without a choice.

#include "views/dialoge/app_dialog.h"

#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kulisso {

struct GelFilter;

class FilterPickerDialog : public RahmenDialog {
    Q_OBJECT
public:
    static constexpr int kBreite = 560;
    static constexpr int kHoehe = 500;
    static constexpr int kSpalten = 4;

    FilterPickerDialog(QWidget* parent, std::function<void(const QString& brand, const QString& code)> onChoice);

    // The state of the picker: the chosen brand ("Lee" at start), the family ("alle"
    // for every family) and the search text.
    QString brand() const { return brand_; }
    QString familie() const { return familie_; }
    QString suche() const { return suche_; }
    void brandWaehlen(const QString& brand);
    void familieWaehlen(const QString& familie);

    // The entries shown, in catalogue order.
    QList<const GelFilter*> gezeigt() const { return gezeigt_; }
    QLineEdit* suchFeld() const { return suchFeld_; }
    QComboBox* familienMenue() const { return familien_; }
    QPushButton* brandKnopf(const QString& brand) const;
    QWidget* kachel(int index) const;
    // What the picker shows for a brand, family and search text.
    static QList<const GelFilter*> auswahl(const QString& brand, const QString& familie, const QString& suche);

protected:
    void changeEvent(QEvent* e) override;

private:
    void neuAufbauen();
    void familienFuellen();
    void texteSetzen();

    std::function<void(const QString&, const QString&)> onChoice_;
    QString brand_ = QStringLiteral("Lee");
    QString familie_ = QStringLiteral("alle");
    QString suche_;
    QList<const GelFilter*> gezeigt_;
    QLabel* titel_ = nullptr;
    QPushButton* lee_ = nullptr;
    QPushButton* rosco_ = nullptr;
    QComboBox* familien_ = nullptr;
    QLineEdit* suchFeld_ = nullptr;
    QWidget* kacheln_ = nullptr;
    QGridLayout* gitter_ = nullptr;
    QList<QWidget*> kachelListe_;
};

}  // namespace kulisso
