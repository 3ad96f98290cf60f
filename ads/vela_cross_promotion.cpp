#include "ads/vela_cross_promotion.hpp"

#include <pugixml.hpp>

#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {
struct PromoState {
    bool initialized = false;
    std::vector<Games> games;
};
}  // namespace

bool& Vela_CrossPromotion::Initialized() { return App::current().state<PromoState>().initialized; }
std::vector<Games>& Vela_CrossPromotion::PromoGames() { return App::current().state<PromoState>().games; }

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
    if (!Initialized()) GetGames();
    if (!EnabePromotion) {
        if (GameObject* p = PromotionPanel.get()) p->set_active(false);
        return;
    }
    invoke_repeating("RepeatPromo", 1.0f, RepeatRate);
    if (GameObject* p = PromotionPanel.get()) p->set_active(true);
    if (GameObject* b = BannerPanel.get()) b->set_active(PromoType == Promo::Banner);
    if (GameObject* f = FramePanel.get()) f->set_active(PromoType == Promo::Frame);
}

void Vela_CrossPromotion::GetGames() {
    const std::string studio = enum_name(Developr);
    const std::string file = app().content_path(DeveloperFile.empty() ? "CrossPromotion/Developers/" + studio + ".xml" : DeveloperFile);
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(file.c_str());
    if (!result) {
        app().log().error("Cross promotion list " + file + " cannot be read: " + result.description());
    } else {
        int number = 0;
        for (pugi::xml_node game : doc.document_element().children()) {
            if (game.type() != pugi::node_element) continue;
            ++number;
            const pugi::xml_node name = game.child("name"), bundle = game.child("bundleid"), app_id = game.child("appid");
            // A game without all three entries would open a broken store page; it is left out.
            if (!name || !bundle || !app_id) {
                app().log().warning("Cross promotion list " + file + ": game " + std::to_string(number) + " lacks name, bundleid or appid");
                continue;
            }
            const std::string id = bundle.text().as_string();
            PromoGames().push_back({name.text().as_string(), "CrossPromotion/Icons/" + studio + "/" + id + ".png", id, app_id.text().as_string()});
        }
    }
    Initialized() = true;
}

void Vela_CrossPromotion::RepeatPromo() {
    const auto& games = PromoGames();
    if (games.empty()) return;
    if (index < 0 || index >= static_cast<int>(games.size())) index = 0;
    const Games& g = games[static_cast<size_t>(index)];
    if (PromoType == Promo::Banner) {
        if (Image* i = Icon_banner.get()) i->set_sprite(g.Icon);
        if (Text* t = Name_banner.get()) t->set_text(g.Name);
    } else if (Image* i = Icon_frame.get()) {
        i->set_sprite(g.Icon);
    }
    promoName = g.Name;
    promoLink = storePagePrefix + g.BundleID;
    index = (index + 1) % static_cast<int>(games.size());
}

void Vela_CrossPromotion::OpenPromoGame() {
    if (!promoLink.empty()) app().device().open_url(promoLink);
}

}  // namespace sy
