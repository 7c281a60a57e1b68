/*
 * Registers a small props page and a saver that records its key without writing a document. The
 * view buttons change the page's view value, and its signal turns a stack between two labels. That
 * value comes from the frame, or is the page's own when the frame gives none.
 */
#include "requisiten_testseite.h"

#include "providers/app_state.h"
#include "screens/gewerk/gewerk_anmeldung.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kulisso::test {

namespace {

class RequisitenTestseite : public QWidget {
public:
    RequisitenTestseite(AppState&, AnsichtWert* rahmen, QWidget* parent) : QWidget(parent) {
        setObjectName("test-requisiten");
        AnsichtWert* wert = AnsichtWert::oderEigener(rahmen, "liste", this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(_ansichtKnoepfe("requisiten", *wert,
                                     {{"liste", "Requisitenliste", "Props list", "ansicht-liste", {}},
                                      {"tische", "Requisitentische", "Prop tables", "ansicht-tische", "requisitentische"}},
                                     this));
        auto* stapel = new QStackedWidget(this);
        stapel->addWidget(new QLabel("liste"));
        stapel->addWidget(new QLabel("tische"));
        l->addWidget(stapel, 1);
        const auto zeigen = [stapel, wert] { stapel->setCurrentIndex(wert->wert() == u"tische" ? 1 : 0); };
        QObject::connect(wert, &AnsichtWert::geaendert, stapel, zeigen);
        // The signal reports later changes only, so the stack is set once by hand; a value already
        // at "tische" must open on index 1.
        zeigen();
    }
};

}  // namespace

void requisitenTestseiteAnmelden(QStringList& gespeichert) {
    gewerkSeiteAnmelden("requisiten", [](AppState& s, AnsichtWert* w, QWidget* p) -> QWidget* {
        return new RequisitenTestseite(s, w, p);
    });
    // The list is captured by reference and must outlive the registered saver.
    gewerkPdfAnmelden("requisitentische", [&gespeichert](QWidget*, AppState&) { gespeichert << "requisitentische"; });
}

}  // namespace kulisso::test
