#pragma once
// Pages made ahead at normal priority while an object of this stands (a fixture member,
// so before the screens are built): the tests wait for those pages, and at the idle
// priority the program gives them they get almost no processor while every core is busy.

#include "services/seitenbilder/seiten_dekodierer.h"

namespace kulisso::test {

class VorausNormal {
public:
    VorausNormal() : alt_(SeitenDekodierer::setVorausPrioritaet(QThread::NormalPriority)) {}
    ~VorausNormal() { SeitenDekodierer::setVorausPrioritaet(alt_); }
    VorausNormal(const VorausNormal&) = delete;
    VorausNormal& operator=(const VorausNormal&) = delete;

private:
    QThread::Priority alt_;
};

}  // namespace kulisso::test
