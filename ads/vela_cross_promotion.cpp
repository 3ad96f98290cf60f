/*
 * Shows other games of a studio in a banner or frame tile and opens the store page of the one on
 * show. The first component to start reads the studio's XML list into state kept by the App, which
 * later components reuse. A repeating call then walks through that list, setting icon and link
 * together, and a tap opens the current link. The position in the list and the link belong to each
 * component, not to the shared state.
 */
#include "ads/vela_cross_promotion.hpp"

#include <pugixml.hpp>

#include <string_view>

#include "ads/cross_promotion_ad_handler.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {
// Kept by the App and not by a component, so the list outlives a single panel. The flag means that
// a read was tried, not that it succeeded.
struct PromoState {
    bool initialized = false;
    std::vector<Games> games;
};
}  // namespace

bool& Vela_CrossPromotion::Initialized() { return App::current().state<PromoState>().initialized; }
std::vector<Games>& Vela_CrossPromotion::PromoGames() { return App::current().state<PromoState>().games; }

// start() asks for RepeatPromo by its registered name, so the text here and the text there must
// change together.
void Vela_CrossPromotion::describe(Describe<Vela_CrossPromotion>& d) {
    d.field("EnabePromotion", &Vela_CrossPromotion::EnabePromotion)
        .field("Developr", &Vela_CrossPromotion::Developr)
        .field("PromoType", &Vela_CrossPromotion::PromoType)
        .field("RepeatRate", &Vela_CrossPromotion::RepeatRate)
        .field("PromotionPanel", &Vela_CrossPromotion::PromotionPanel)
        .field("BannerPanel", &Vela_CrossPromotion::BannerPanel)
        .field("FramePanel", &Vela_CrossPromotion::FramePanel)
        .field("Icon_banner", &Vela_CrossPromotion::Icon_banner)
        .field("Icon_frame", &Vela_CrossPromotion::Icon_frame)
        .field("Name_banner", &Vela_CrossPromotion::Name_banner)
        .field("DeveloperFile", &Vela_CrossPromotion::DeveloperFile)
        .field("storePagePrefix", &Vela_CrossPromotion::storePagePrefix)
        .op("OpenPromoGame", &Vela_CrossPromotion::OpenPromoGame)
        .op("RepeatPromo", &Vela_CrossPromotion::RepeatPromo);
}

void Vela_CrossPromotion::start() {
    // Comes before the EnabePromotion check, so even a switched-off panel fills the shared list.
    // As only the first read counts, that component's Developr and DeveloperFile decide the list
    // for the others.
    if (!Initialized()) GetGames();
    if (!EnabePromotion) {
        if (GameObject* p = PromotionPanel.get()) p->set_active(false);
        return;
    }
    // The first change comes after one second, the later ones RepeatRate apart.
    invoke_repeating("RepeatPromo", 1.0f, RepeatRate);
    // Until the first change the panel shows the icon the screen was made with; a tap opens that game.
    const Image* shown = PromoType == Promo::Banner ? Icon_banner.get() : Icon_frame.get();
    // A match needs the sprite's path to equal the Icon path built in GetGames(). Without one the
    // link stays empty, and a tap does nothing until RepeatPromo() sets it.
    if (shown && promoLink.empty())
        for (const Games& g : PromoGames())
            if (!shown->sprite.empty() && g.Icon == shown->sprite) {
                promoLink = storePagePrefix + g.BundleID;
                promoName = g.Name;
            }
    if (GameObject* p = PromotionPanel.get()) p->set_active(true);
    if (GameObject* b = BannerPanel.get()) b->set_active(PromoType == Promo::Banner);
    if (GameObject* f = FramePanel.get()) f->set_active(PromoType == Promo::Frame);
}

namespace {
// pugixml's default parsing keeps the blanks and line breaks around an element's text, which would
// otherwise end up in the link and the icon path.
std::string trimmed(const char* text) {
    std::string_view s(text);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// A bundle id becomes part of the icon's file name and of the store page's address, so it holds only what
// bundle ids are made of: letters, digits, '.', '_' and '-'.
bool plain_bundle_id(const std::string& id) {
    if (id.empty() || id.front() == '.') return false;
    for (char c : id) {
        // The ranges are spelled out because isalnum() depends on the locale. '/' is not among
        // them, so an id cannot add a folder to the icon path: "com.studio.game" passes,
        // "com/studio" does not.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

void Vela_CrossPromotion::GetGames() {
    const std::string studio = enum_name(Developr);
    // DeveloperFile replaces only the path of the list; the icons are still looked up under the
    // studio's name.
    const std::string file = app().content_path(DeveloperFile.empty() ? "CrossPromotion/Developers/" + studio + ".xml" : DeveloperFile);
    // pugixml skips a DTD and expands only the built-in and numeric character references, so the list can
    // name no other file.
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(file.c_str());
    // Set before the result is checked, so an unreadable list is reported once and not read again
    // by the next component.
    Initialized() = true;
    if (!result) {
        app().log().error("Cross promotion list " + file + " cannot be read: " + result.description() +
                          (result.status == pugi::status_file_not_found || result.status == pugi::status_io_error
                               ? std::string()
                               : " at byte " + std::to_string(result.offset)));
        return;
    }
    // Games are appended to the shared list, so comparing sizes at the end tells whether this file
    // added one.
    const size_t before = PromoGames().size();
    int number = 0;
    for (pugi::xml_node game : doc.document_element().children()) {
        if (game.type() != pugi::node_element) continue;
        // Counts rejected games too, so the number in a warning is the game's place in the file,
        // starting at 1.
        ++number;
        const pugi::xml_node name = game.child("name"), bundle = game.child("bundleid"), app_id = game.child("appid");
        const std::string where = "Cross promotion list " + file + ": game " + std::to_string(number);
        // A game left out is named once; the others still show.
        if (!name || !bundle || !app_id) {
            app().log().warning(where + " lacks name, bundleid or appid");
            continue;
        }
        // The appid element must exist but may be empty; name and bundleid need text.
        Games g{trimmed(name.text().get()), "", trimmed(bundle.text().get()), trimmed(app_id.text().get())};
        if (g.Name.empty() || g.BundleID.empty()) {
            app().log().warning(where + " has an empty name or bundleid");
            continue;
        }
        if (!plain_bundle_id(g.BundleID)) {
            app().log().warning(where + " has a bundleid with characters other than letters, digits, '.', '_' and '-'");
            continue;
        }
        g.Icon = "CrossPromotion/Icons/" + studio + "/" + g.BundleID + ".png";
        PromoGames().push_back(std::move(g));
    }
    if (PromoGames().size() == before) app().log().error("Cross promotion list " + file + " holds no game to show");
}

void Vela_CrossPromotion::RepeatPromo() {
    const auto& games = PromoGames();
    // With no games the tile keeps the icon and link it has.
    if (games.empty()) return;
    if (index < 0 || index >= static_cast<int>(games.size())) index = 0;
    // The game the screen's featured tile shows is passed over, so the two tiles never show one game.
    if (const CrossPromotionAdHandler* featured = app().find_object_of_type<CrossPromotionAdHandler>())
        if (games.size() > 1 && featured->shown_url() == storePagePrefix + games[static_cast<size_t>(index)].BundleID)
            index = (index + 1) % static_cast<int>(games.size());
    // With three games, index 2 and game 2 on the featured tile, the step above wraps to (2 + 1) %
    // 3 = 0. Game 0 is shown and the index moves on to 1 for the next call. A list of one game is
    // shown even if it is featured.
    const Games& g = games[static_cast<size_t>(index)];
    if (PromoType == Promo::Banner) {
        if (Image* i = Icon_banner.get()) i->set_sprite(g.Icon);
        if (Text* t = Name_banner.get()) t->set_text(g.Name);
    } else if (Image* i = Icon_frame.get()) {
        i->set_sprite(g.Icon);
    }
    // Name and link change in the same call as the icon, so a tap opens the game on show.
    promoName = g.Name;
    promoLink = storePagePrefix + g.BundleID;
    index = (index + 1) % static_cast<int>(games.size());
}

void Vela_CrossPromotion::OpenPromoGame() {
    if (!promoLink.empty()) app().device().open_url(promoLink);
}

}  // namespace sy
