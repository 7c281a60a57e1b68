#pragma once
// Work the program does at a lowered priority (pages made ahead, pages drawn ahead and
// packed for the cache) runs at normal priority while an object of this stands (a
// fixture member, so before the screens are built): the tests wait for that work, and
// at the priority the program gives it, it gets almost no processor while every core is
// busy with other work.

#include "services/seitenbilder/seiten_dekodierer.h"
#include "utils/host/hintergrund.h"

namespace kulisso::test {

class VorausNormal {
public:
    VorausNormal()
        : alt_(SeitenDekodierer::setVorausPrioritaet(QThread::NormalPriority)), senkenAlt_(setHintergrundSenken(false)) {}
    ~VorausNormal() {
        setHintergrundSenken(senkenAlt_);
        SeitenDekodierer::setVorausPrioritaet(alt_);
    }
    VorausNormal(const VorausNormal&) = delete;
    VorausNormal& operator=(const VorausNormal&) = delete;

private:
    QThread::Priority alt_;
    bool senkenAlt_;
};

}  // namespace kulisso::test
