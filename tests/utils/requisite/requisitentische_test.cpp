// The props department's model: prop tables by place, performer and no place, the
// running list in show order, and the cue, scene and labels of one prop.

#include "utils/requisite/requisitentische.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

TEST(RequisitSzeneKurz, TitelBisZumDoppelpunktSonstNummer) {
    Production p;
    for (const char* t : {"Szene 3: Im Wald", "", ": Ohne Namen", "  Prolog  ", "A:B:C"})
        p.scenes.append(Scene{.id = QStringLiteral("s%1").arg(p.scenes.size() + 1), .title = QString::fromUtf8(t)});
    struct Fall {
        QString id, kurz;
    } faelle[] = {{"s1", "Szene 3"}, {"s2", "2"}, {"s3", "3"}, {"s4", "Prolog"}, {"s5", "A"}, {"", ""}, {"weg", ""}};
    for (const Fall& f : faelle) EXPECT_EQ(requisitSzeneKurz(p, f.id), f.kurz) << f.id.toStdString();
}

}  // namespace
