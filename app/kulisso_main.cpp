#include "kulisso_main.h"

#include <QLayout>
#include <QWidget>

namespace kulisso {

void kulissoMain(KulissoHost& host) {
    // Until the start-up sequence and the main shell stand, the window stays empty.
    auto* wurzel = new QWidget(&host.ansicht);
    wurzel->setObjectName(QStringLiteral("kulissoWurzel"));
    host.ansicht.layout()->addWidget(wurzel);
}

}  // namespace kulisso
