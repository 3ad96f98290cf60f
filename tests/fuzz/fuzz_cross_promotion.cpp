// The studio's game list of the promotion banner (content/CrossPromotion/Developers/<studio>.xml): any
// bytes as the list. A list that is not XML is one error naming the file; every game element of a good
// list either becomes a game or is named in one warning; a list with no game left is one error. The games
// read have a name and a bundle id that keeps the icon inside the studio's icon folder and the store
// address as it is; the banner then cycles through them and shows the game its store link opens.
#include <pugixml.hpp>

#include <nlohmann/json.hpp>

#include "ads/vela_cross_promotion.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/text.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

namespace {

int count_lines(App& app, LogLevel level, const std::string& text) {
    int n = 0;
    for (const auto& l : app.log().lines())
        if (l.level == level && l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<App> app_slot;
    if (!app_slot) fuzz::fresh_app(app_slot);
    App& app = *app_slot;
    static const std::string file = fuzz::in_data_folder("Studio.xml");
    static const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
          {"name": "Promo", "components": [{"type": "RectTransform"}], "children": [
            {"name": "Banner", "components": [{"type": "RectTransform"}], "children": [
              {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
              {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
            {"name": "Frame", "components": [{"type": "RectTransform"}], "children": [
              {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]},
        {"name": "Promotion", "components": [{"type": "Vela_CrossPromotion", "Developr": "Talvora", "PromoType": "Banner",
          "RepeatRate": 0.25, "PromotionPanel": "Canvas/Promo", "BannerPanel": "Canvas/Promo/Banner", "FramePanel": "Canvas/Promo/Frame",
          "Icon_banner": "Canvas/Promo/Banner/Icon", "Icon_frame": "Canvas/Promo/Frame/Icon", "Name_banner": "Canvas/Promo/Banner/Name"}]}]})");
    fuzz::write_bytes(file, data, size);
    nlohmann::json s = scene;
    s["objects"][1]["components"][0]["DeveloperFile"] = file;

    Vela_CrossPromotion::Initialized() = false;
    Vela_CrossPromotion::PromoGames().clear();
    app.log().clear();
    if (!app.scenes().load_json_now(s, "PromoFuzz")) fuzz::fuzz_fail("the banner scene does not load: " + app.scenes().last_error());
    app.step_seconds(1.6);  // the first game after 1 s, then a change every 0.25 s

    // What the list holds, read on its own.
    pugi::xml_document doc;
    const bool parsed = static_cast<bool>(doc.load_buffer(data, size));
    int elements = 0;
    if (parsed)
        for (pugi::xml_node n : doc.document_element().children())
            if (n.type() == pugi::node_element) ++elements;
    const auto& games = Vela_CrossPromotion::PromoGames();
    const int unreadable = count_lines(app, LogLevel::Error, "cannot be read"), empty = count_lines(app, LogLevel::Error, "holds no game");
    const int left_out = count_lines(app, LogLevel::Warning, "Cross promotion list " + file + ": game ");
    if (app.log().count_level(LogLevel::Error) != unreadable + empty) fuzz::fuzz_fail("an error line of another kind");
    if (!parsed) {
        if (unreadable != 1 || !games.empty()) fuzz::fuzz_fail("a list that is not XML is not one error");
    } else {
        if (unreadable != 0) fuzz::fuzz_fail("an XML list reported unreadable");
        if (static_cast<int>(games.size()) + left_out != elements) fuzz::fuzz_fail("a game element neither read nor named");
        if ((games.empty() ? 1 : 0) != empty) fuzz::fuzz_fail("an empty list not named, or a list with games called empty");
    }
    for (const Games& g : games) {
        if (g.Name.empty() || g.BundleID.empty()) fuzz::fuzz_fail("a game without a name or bundle id");
        if (g.BundleID.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") != std::string::npos ||
            g.BundleID.front() == '.')
            fuzz::fuzz_fail("a bundle id that reaches outside the icon folder or into the store address");
        if (g.Icon != "CrossPromotion/Icons/Talvora/" + g.BundleID + ".png") fuzz::fuzz_fail("an icon outside the studio's folder");
    }
    auto* promo = app.find_by_path("Promotion", true)->get_component<Vela_CrossPromotion>();
    if (games.empty()) {
        if (!promo->promoLink.empty()) fuzz::fuzz_fail("a store link with no game");
    } else {
        const int n = static_cast<int>(games.size());
        if (promo->index < 0 || promo->index >= n) fuzz::fuzz_fail("the next game is outside the list");
        const Games& shown = games[static_cast<size_t>((promo->index + n - 1) % n)];
        if (promo->promoLink != promo->storePagePrefix + shown.BundleID || promo->promoName != shown.Name ||
            app.find_by_path("Canvas/Promo/Banner/Name", true)->get_component<Text>()->text != shown.Name)
            fuzz::fuzz_fail("the banner shows one game and links another");
    }
    app.scenes().load_json_now(nlohmann::json{{"objects", nlohmann::json::array()}}, "Empty");
    app.step_frames(1);
    return 0;
}
