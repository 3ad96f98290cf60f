// The studio's game list as the promotion banner reads it: a table of lists, good and bad. A bad list or
// a bad game in it is named in the log, the good games still cycle, and the screen goes on.
#include <gtest/gtest.h>

#include "ads/vela_cross_promotion.hpp"
#include "platform/ui/text.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class CrossPromotionListTest : public AppTest {
protected:
    // A banner screen reading `xml` as its studio's list; a RepeatRate of 0.5 s so a few changes are quick.
    bool open_banner(const std::string& xml) {
        // The list has to be on disk before the scene that names it loads. Its path is pasted into
        // the JSON text as it is, so it must hold no character that JSON would need escaped, such
        // as a quote or a backslash.
        write_text(data_.file("Studio.xml"), xml);
        return load_scene_json(R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
              {"name": "Promo", "components": [{"type": "RectTransform"}], "children": [
                {"name": "Banner", "components": [{"type": "RectTransform"}], "children": [
                  {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                  {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
                {"name": "Frame", "components": [{"type": "RectTransform"}], "children": [
                  {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]},
            {"name": "Promotion", "components": [{"type": "Vela_CrossPromotion", "Developr": "Talvora", "PromoType": "Banner",
              "RepeatRate": 0.5, "PromotionPanel": "Canvas/Promo", "BannerPanel": "Canvas/Promo/Banner", "FramePanel": "Canvas/Promo/Frame",
              "Icon_banner": "Canvas/Promo/Banner/Icon", "Icon_frame": "Canvas/Promo/Frame/Icon", "Name_banner": "Canvas/Promo/Banner/Name",
              "DeveloperFile": ")" + data_.file("Studio.xml") + R"("}]}]})");
    }
    // The games are kept in static state, not in the component, so they can be read without
    // finding the object and outlive the scene that loaded them.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& g : Vela_CrossPromotion::PromoGames()) out.push_back(g.Name);
        return out;
    }
    // Takes lines of exactly this level, so errors do not turn up among the warnings.
    std::vector<std::string> lines(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : app_->log().lines())
            if (l.level == level) out.push_back(l.text);
        return out;
    }
};

// One list and its expected outcome. Games must match exactly; log lines must match in number and
// order, but each only has to contain the given text.
struct ListCase {
    const char* what;
    const char* xml;
    std::vector<std::string> games;     // names read, in order
    std::vector<const char*> warnings;  // what each warning line says, in order
    const char* error;                  // what the one error line says, or nullptr
};

const char* const kGame1 = "<game><name>One</name><bundleid>com.studio.one</bundleid><appid>1</appid></game>";

// The rules these cases pin down: a game needs all three elements, and its name and bundle id must
// not be empty once trimmed, while an empty appid is accepted. A bundle id may hold letters,
// digits, dots, underscores and hyphens but not start with a dot, as it becomes part of a file
// path and a link. Games are numbered from 1 in the warnings, counting those left out. A list that
// cannot be parsed gives one error and no games.
const ListCase kCases[] = {
    {"two games, names of the outer elements ignored",
     "<list><a><name>One</name><bundleid>com.studio.one</bundleid><appid>1</appid></a>"
     "<b><appid>2</appid><bundleid>com.studio.two</bundleid><name>Two</name></b></list>",
     {"One", "Two"}, {}, nullptr},
    {"comments, text and a processing instruction between games are not games",
     "<?xml version=\"1.0\"?><!-- studio --><games>stray text<!-- x --><?pi y?><game><name>One</name><bundleid>com.studio.one</bundleid>"
     "<appid>1</appid></game></games>",
     {"One"}, {}, nullptr},
    {"values padded by the layout are read without the padding; escapes are expanded",
     "<games><game>\n  <name>\n    Tom &amp; Jerry's &#x1F697;\n  </name>\n  <bundleid> com.studio.tj </bundleid><appid>7</appid></game></games>",
     {"Tom & Jerry's \xF0\x9F\x9A\x97"}, {}, nullptr},
    {"a game without its bundle id is left out, the others stay",
     "<games><game><name>Lost</name><appid>1</appid></game><game><name>Two</name><bundleid>com.studio.two</bundleid><appid>2</appid></game></games>",
     {"Two"}, {"game 1 lacks name, bundleid or appid"}, nullptr},
    {"an empty name or bundle id is left out",
     "<games><game><name/><bundleid>com.a</bundleid><appid>1</appid></game><game><name>B</name><bundleid>  </bundleid><appid>2</appid></game>"
     "<game><name>C</name><bundleid>com.c</bundleid><appid/></game></games>",
     {"C"}, {"game 1 has an empty name or bundleid", "game 2 has an empty name or bundleid"}, nullptr},
    {"a bundle id that would leave the icon folder or change the store address is left out",
     "<games><game><name>A</name><bundleid>../../../../etc/passwd</bundleid><appid>1</appid></game>"
     "<game><name>B</name><bundleid>com.b&amp;referrer=x</bundleid><appid>2</appid></game>"
     "<game><name>C</name><bundleid>.hidden</bundleid><appid>3</appid></game>"
     "<game><name>D</name><bundleid>com.d_e-f.G9</bundleid><appid>4</appid></game></games>",
     {"D"},
     {"game 1 has a bundleid with characters", "game 2 has a bundleid with characters", "game 3 has a bundleid with characters"}, nullptr},
    {"a list of no game", "<games><!-- none yet --></games>", {}, {}, "holds no game to show"},
    {"a list whose every game is broken", "<games><game><name>A</name></game></games>", {}, {"game 1 lacks"}, "holds no game to show"},
    {"an empty file", "", {}, {}, "cannot be read: No document element found"},
    {"not XML", "{\"games\": []}", {}, {}, "cannot be read: No document element found"},
    {"cut off in the middle", "<games><game><name>One</name><bundleid>com.studio", {}, {}, "cannot be read: Start-end tags mismatch"},
    {"only the first document element is the list",
     "<games><game><name>One</name><bundleid>com.one</bundleid><appid>1</appid></game></games><more><game><name>Two</name>"
     "<bundleid>com.two</bundleid><appid>2</appid></game></more>",
     {"One"}, {}, nullptr},
    {"an unknown entity", "<games><game><name>&bogus;</name><bundleid>com.a</bundleid><appid>1</appid></game></games>", {"&bogus;"}, {}, nullptr},
};

TEST_F(CrossPromotionListTest, EachListReadsItsGoodGamesAndNamesWhatItLeavesOut) {
    for (const ListCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // The list is read once per run and kept in static state, so without this reset each later
        // case would see the first one's games. The log is cleared because its lines are counted
        // exactly.
        Vela_CrossPromotion::Initialized() = false;
        Vela_CrossPromotion::PromoGames().clear();
        log().clear();
        ASSERT_TRUE(open_banner(c.xml));
        // That makes three changes, at 1.0, 1.5 and 2.0 s, which is more than the two games of the
        // longest list, so the cycle also wraps round.
        step_seconds(2.2);  // the first change after 1 s, then every 0.5 s
        EXPECT_EQ(names(), c.games);
        const auto warnings = lines(LogLevel::Warning), errors = lines(LogLevel::Error);
        // An ASSERT, because the loop below indexes both lists by the same i.
        ASSERT_EQ(warnings.size(), c.warnings.size());
        for (size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
            EXPECT_NE(warnings[i].find("Studio.xml"), std::string::npos) << "names the file: " << warnings[i];
        }
        if (c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("Studio.xml"), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << errors.front();
        }
        // What the banner shows is one of the games read, and its store page is that game's.
        auto* promo = obj("Promotion")->get_component<Vela_CrossPromotion>();
        // With no game to show, the store link must stay empty rather than point to a page without
        // a bundle id.
        if (c.games.empty()) {
            EXPECT_TRUE(promo->promoLink.empty());
        } else {
            const auto& games = Vela_CrossPromotion::PromoGames();
            // index already points at the next game, so the one on screen is the one before it.
            // Adding the size first keeps the result from going negative: with two games, index 0
            // gives (0 + 2 - 1) % 2 = 1, the last game.
            const size_t shown = static_cast<size_t>((promo->index + static_cast<int>(games.size()) - 1) % static_cast<int>(games.size()));
            EXPECT_EQ(promo->promoName, games[shown].Name);
            EXPECT_EQ(promo->promoLink, promo->storePagePrefix + games[shown].BundleID);
            EXPECT_EQ(obj("Canvas/Promo/Banner/Name")->get_component<Text>()->text, games[shown].Name);
            // The icon's path is built from the component's Developr value and the game's bundle
            // id, which is why the id's characters are restricted.
            EXPECT_EQ(games[shown].Icon, "CrossPromotion/Icons/Talvora/" + games[shown].BundleID + ".png");
        }
    }
}

// The list is read once per run: a second screen shows the same games without reading (or complaining) again.
TEST_F(CrossPromotionListTest, ABadListIsNamedOncePerRun) {
    // The element is never closed, so the list cannot be parsed and a single error is logged.
    ASSERT_TRUE(open_banner("<games>"));
    step();
    ASSERT_EQ(lines(LogLevel::Error).size(), 1u);
    // This list is good and would yield one game if it were read. The static state is deliberately
    // not reset here, unlike in the table test.
    ASSERT_TRUE(open_banner(std::string("<games>") + kGame1 + "</games>"));
    step_seconds(1.5);
    EXPECT_EQ(lines(LogLevel::Error).size(), 1u);
    // Still empty after 1.5 s, past the first change: a failed read counts as the run's one read
    // and is not tried again.
    EXPECT_TRUE(Vela_CrossPromotion::PromoGames().empty());
}

}  // namespace
}  // namespace sy::test
