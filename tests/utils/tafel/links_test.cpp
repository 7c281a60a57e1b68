// Dealer links: how a typed link is stored, and which links may reach the system opener.

#include "utils/tafel/tafel_links.h"

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

TEST(Links, AdresseUndOeffenbar) {
    EXPECT_EQ(kostenAdresse("  shop.de/led  "), "https://shop.de/led");
    EXPECT_EQ(kostenAdresse(" http://a.de "), "http://a.de");
    EXPECT_EQ(kostenAdresse("mailto:x@y.de"), "mailto:x@y.de");
    EXPECT_EQ(kostenAdresse("   "), "");

    struct Fall {
        const char* link;
        bool offen;
    };
    const Fall faelle[] = {
        {"https://shop.de/led?x=1", true},
        {"http://shop.de", true},
        {"HTTPS://SHOP.DE", true},
        {"mailto:verkauf@shop.de", true},
        {"file:///etc/passwd", false},
        {"file:///home/x/programm.desktop", false},
        {"smb://server/share", false},
        {"javascript:alert(1)", false},
        {"steam://run/1", false},
        {"https://", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    for (const Fall& f : faelle) EXPECT_EQ(haendlerLinkOeffenbar(f.link), f.offen) << f.link;
}

}  // namespace
}  // namespace kulisso::test
