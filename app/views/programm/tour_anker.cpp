#include "views/programm/tour_anker.h"

#include <QHash>

namespace kulisso {

namespace {
// The property by which an element names the anchor it carries.
constexpr const char* kAnkerEigenschaft = "kulissoTourAnker";
}  // namespace

TourAnker::TourAnker(const QString& name) { setObjectName(name); }

void TourAnker::anheften(QWidget* element) {
    if (element_ == element) return;
    if (element_) element_->setProperty(kAnkerEigenschaft, QVariant());
    element_ = element;
    if (element_) element_->setProperty(kAnkerEigenschaft, name());
    emit elementGeaendert(element_);
}

void TourAnker::loesen(QWidget* element) {
    if (element && element_ == element) anheften(nullptr);
}

QRect TourAnker::globalerRahmen() const {
    if (!element_ || !element_->isVisible() || element_->size().isEmpty()) return {};
    return QRect(element_->mapToGlobal(QPoint(0, 0)), element_->size());
}

TourAnker* tourAnchor(const QString& name) {
    // The anchors live for the whole run and are never freed: they have no parent and
    // outlive every screen, and freeing them at exit would run after the application
    // object is gone.
    static auto* anker = new QHash<QString, TourAnker*>();
    auto it = anker->find(name);
    if (it == anker->end()) it = anker->insert(name, new TourAnker(name));
    return it.value();
}

}  // namespace kulisso
